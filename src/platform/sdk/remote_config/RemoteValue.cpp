/*
 * Holds a configuration value as text and converts it each time it is read as a number or a flag.
 * The constructors here turn their argument into text marked as a default; from_remote takes the
 * same path and then changes the mark.
 */
#include "platform/sdk/remote_config/RemoteValue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

#include <fmt/core.h>

namespace engine::sdk {

RemoteValue::RemoteValue(bool flag) : text_(flag ? "true" : "false"), source_(ValueSource::default_value) {}

// A null pointer becomes empty text, since a std::string must not be built from one.
RemoteValue::RemoteValue(const char* text) : RemoteValue(std::string(text ? text : "")) {}

RemoteValue::RemoteValue(std::string text) : text_(std::move(text)), source_(ValueSource::default_value) {}

RemoteValue::RemoteValue(double number) : text_(fmt::format("{}", number)), source_(ValueSource::default_value) {}

RemoteValue RemoteValue::from_remote(std::string text) {
    RemoteValue v(std::move(text));
    v.source_ = ValueSource::remote_value;
    return v;
}

double RemoteValue::double_value() const {
    double out = 0;
    const char* first = text_.data();
    const char* last = first + text_.size();
    if (first != last && *first == '+') ++first;  // from_chars takes no sign of its own
    auto [end, ec] = std::from_chars(first, last, out);
    // The whole text must be a number: "12abc" stops at the 'a' and gives 0, as does empty or
    // out-of-range text.
    if (ec != std::errc() || end != last) return 0;
    return out;
}

bool RemoteValue::bool_value() const {
    static constexpr std::array<std::string_view, 6> truthy = {"1", "true", "t", "yes", "y", "on"};
    std::string lower = text_;
    // The unsigned char parameter keeps std::tolower defined for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(truthy.begin(), truthy.end(), lower) != truthy.end();
}

}  // namespace engine::sdk
