/*
 * Sets two fields of the third-person kit together, input_enabled and lock_movement, so that they
 * always end up opposite to each other.
 */
#include "levels/HeroineControls.h"

#include "platform/core/GameObject.h"
#include "platform/kits/third_person/ThirdPersonController.h"

namespace levels {

bool set_frozen(engine::GameObject* heroine, bool frozen) {
    auto* kit = heroine ? heroine->get<engine::ThirdPersonController>() : nullptr;
    if (!kit) return false;
    kit->input_enabled = !frozen;
    kit->lock_movement = frozen;
    return true;
}

}  // namespace levels
