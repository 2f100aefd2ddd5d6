// Pressing the UI by name, as a player would: tests and the headless runner
// click "Play_btn" or tap the "privacy" link without knowing where they are
// on the screen. Failures say why in the log and answer false.
#pragma once

#include <string_view>

namespace engine {

class World;

namespace ui {

/// Clicks the Button on the active object named `object_name`.
bool click(World& world, std::string_view object_name);
/// Taps the link `link_name` of the Text on the active object named `text_object_name`.
bool tap_link(World& world, std::string_view text_object_name, std::string_view link_name);

}  // namespace ui
}  // namespace engine
