// What an animator tells about one state of one layer: the current state, or the state a
// transition is heading for. State behaviours receive it, and the fighters get a copy of it in
// the "OnStateEnter" / "OnStateExit" messages.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    /// Animator::string_to_hash of full_name ("Base Layer.Locomotion").
    int full_path_hash = 0;
    /// Animator::string_to_hash of the last part of the name ("Locomotion").
    int short_name_hash = 0;
    /// Loops done plus the part of the current one: 2.3 is 30 % into the third loop. It keeps
    /// growing past 1 for states that do not loop too (they hold their last pose).
    float normalized_time = 0.0f;
    /// Seconds one loop takes at the state's speed.
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;
    /// "Layer.State", or "Layer.Group.State" for a state inside a group; empty when there is no
    /// state (no transition under way, or no controller).
    std::string full_name;

    /// True for the full name ("Base Layer.Action.SnapNeck"), the name inside the layer
    /// ("Action.SnapNeck") and the short name ("SnapNeck"). Layer names hold no dots.
    bool is_name(std::string_view name) const {
        if (full_name.empty() || name.empty()) return false;
        std::string_view full(full_name);
        if (name == full) return true;
        const size_t first_dot = full.find('.');
        if (first_dot != std::string_view::npos && name == full.substr(first_dot + 1)) return true;
        const size_t last_dot = full.rfind('.');
        return last_dot != std::string_view::npos && name == full.substr(last_dot + 1);
    }
};

}  // namespace engine
