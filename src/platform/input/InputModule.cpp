/*
 * Builds a binding table from the built-in set with the file's entries merged over it, then gives
 * it to the world's Input system.
 */
#include "platform/input/InputModule.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace engine {

void register_input_types() { reflect_input_enums(); }

Input& install_input(World& world, const std::string& bindings_file) {
    InputBindings bindings = InputBindings::defaults();
    if (!bindings_file.empty())
        if (auto from_file = load_input_bindings(bindings_file)) bindings.merge(*from_file);
    // A repeated call keeps the existing Input and replaces its bindings.
    if (Input* existing = world.system<Input>()) {
        existing->set_bindings(bindings);
        return *existing;
    }
    return world.add_system<Input>(std::move(bindings));
}

}  // namespace engine
