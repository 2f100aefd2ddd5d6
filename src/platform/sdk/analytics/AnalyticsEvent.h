// What one analytics event carries: a name, the moment it was logged and its
// named parameters in the order the caller gave them.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::sdk {

using ParameterValue = std::variant<std::int64_t, double, std::string>;

struct Parameter {
    Parameter(std::string parameter_name, std::string text) : name(std::move(parameter_name)), value(std::move(text)) {}
    Parameter(std::string parameter_name, const char* text)
        : name(std::move(parameter_name)), value(std::string(text)) {}
    Parameter(std::string parameter_name, double number) : name(std::move(parameter_name)), value(number) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) Parameter(std::string parameter_name, I number)
        : name(std::move(parameter_name)), value(static_cast<std::int64_t>(number)) {}

    std::string name;
    ParameterValue value;

    bool operator==(const Parameter&) const = default;
};

struct AnalyticsEvent {
    double time = 0;  ///< seconds since 1970-01-01 UTC, when the event was logged
    std::string name;
    std::vector<Parameter> parameters;

    /// The parameter of that name, or null.
    const Parameter* find(std::string_view parameter_name) const {
        for (const Parameter& p : parameters)
            if (p.name == parameter_name) return &p;
        return nullptr;
    }
};

}  // namespace engine::sdk
