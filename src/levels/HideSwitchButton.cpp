/*
 * Works out every frame from the gun, the truck, the game-over flag and the heroine's kit whether
 * switching view is allowed, and makes the first child's active state follow.
 */
#include "levels/HideSwitchButton.h"

#include "gamestate/GameConstants.h"
#include "levels/SceneRefs.h"
#include "levels/TruckTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/kits/first_person/FPSWeapon.h"
#include "platform/kits/third_person/ThirdPersonController.h"

void HideSwitchButton::on_start() {
    levels::require(*this, "WB", WB);
    levels::require(*this, "TPC", TPC);
    if (transform().child_count() == 0) levels::log_missing(*this, "switch button (the first child)");
}

bool HideSwitchButton::SwitchAllowed() const {
    // Without a gun reference the button stays hidden, whereas an empty TT or TPC just drops its
    // own condition.
    if (!WB || !WB->haveWeapon) return false;
    if (TT && TT->stillOnTruck) return false;
    if (GameConstants::GameOver) return false;
    if (TPC && TPC->action_in_progress() && !TPC->in_hit_recoil() && !TPC->in_hit_reaction()) return false;
    return true;
}

void HideSwitchButton::on_update() {
    if (transform().child_count() == 0) return;
    engine::GameObject& button = transform().child(0)->game_object();
    const bool shown = SwitchAllowed();
    // Touches the button only when the answer changes, not on each frame.
    if (button.active_self() != shown) button.set_active(shown);
}

void HideSwitchButton::reflect(engine::Registry<HideSwitchButton>& r) {
    r.field("WB", &HideSwitchButton::WB).field("TT", &HideSwitchButton::TT).field("TPC", &HideSwitchButton::TPC);
}
