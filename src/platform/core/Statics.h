// The process-wide reset list: every class with statics registers a function
// that puts them back to their initial values. A new application run and every
// test world call reset_process_statics().
#pragma once

#include <functional>
#include <string>

namespace engine {

/// Registers a reset; returns true so it can initialise a static:
///     const bool registered = register_statics_reset("LayerMask", [] { names() = built_in_names(); });
bool register_statics_reset(std::string owner, std::function<void()> reset);

/// Runs every registered reset, in registration order.
void reset_process_statics();

}  // namespace engine
