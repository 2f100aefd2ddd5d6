// The tags the stealth levels' components find one another by.
#pragma once

#include <string_view>

namespace DoneTags {

inline constexpr std::string_view player = "Player";
inline constexpr std::string_view alarm = "AlarmLight";
inline constexpr std::string_view siren = "Siren";
inline constexpr std::string_view gameController = "GameController";
inline constexpr std::string_view mainLight = "MainLight";
inline constexpr std::string_view fader = "Fader";
inline constexpr std::string_view enemy = "Enemy";

}  // namespace DoneTags
