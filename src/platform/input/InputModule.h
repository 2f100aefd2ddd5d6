// Registration of the input module: its enumerations for scene data, and the system.
#pragma once

#include <string>

namespace engine {

class World;
class Input;

/// Gives KeyCode, MouseButton, GamepadButton and GamepadAxis their names for scene data.
void register_input_types();
/// Adds the input system with the built-in bindings, overridden by the entries of
/// `bindings_file` when one is given (a file that cannot be read is reported; the
/// built-in bindings stay).
Input& install_input(World& world, const std::string& bindings_file = {});

}  // namespace engine
