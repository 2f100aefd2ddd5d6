// One configuration value as the remote configuration service hands it out:
// text underneath, read as string, double or boolean with the service's
// conversion rules.
#pragma once

#include <concepts>
#include <string>

namespace engine::sdk {

enum class ValueSource {
    static_value,   ///< the key is unknown: empty text, 0, false
    default_value,  ///< from the defaults the game registered
    remote_value,   ///< from an activated fetch
};

class RemoteValue {
public:
    /// The value of an unknown key.
    RemoteValue() = default;
    // Defaults are written as plain values: {"FloorID", true}, {"AdDelay", 60}.
    RemoteValue(bool flag);
    RemoteValue(const char* text);
    RemoteValue(std::string text);
    RemoteValue(double number);
    template <std::integral I>
    requires(!std::same_as<I, bool>) RemoteValue(I number) : RemoteValue(std::to_string(number)) {}

    /// The text form: "true"/"false" for flags, numbers in their shortest form ("60", "2.9").
    const std::string& string_value() const { return text_; }
    /// The text read as a decimal number; 0 when it is not one.
    double double_value() const;
    /// True for "1", "true", "t", "yes", "y", "on" (any letter case); false for anything else.
    bool bool_value() const;
    ValueSource source() const { return source_; }

    static RemoteValue from_remote(std::string text);

private:
    std::string text_;
    ValueSource source_ = ValueSource::static_value;
};

}  // namespace engine::sdk
