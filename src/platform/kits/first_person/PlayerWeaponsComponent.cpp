/*
 * Keeps a list of weapon objects and a parallel list of their weapon components, and moves between
 * them through one routine, Switch. Requests by index, by next or previous input and by stored
 * preference all end in SelectWeapon, which decides whether a switch may start. The component list
 * is built in on_create, so on_start can number the weapons and choose one. While switching is
 * set, on_update ignores the selection input, but a direct call to SelectWeapon can still replace
 * the running switch.
 */
#include "platform/kits/first_person/PlayerWeaponsComponent.h"

#include "platform/animation/ClipPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/FPSWeapon.h"
#include "platform/kits/first_person/InputComponent.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/PrefsSystem.h"

namespace engine {

void PlayerWeaponsComponent::on_create() {
    if (weaponOrder.empty())
        for (Transform* child : transform().children()) weaponOrder.emplace_back(&child->game_object());
    weapons_.clear();
    // An entry without an object or weapon component still adds a null, so that both lists share
    // the same indexes.
    for (const Ref<GameObject>& o : weaponOrder) weapons_.push_back(o ? o->get<FPSWeapon>() : nullptr);
}

FPSWeapon* PlayerWeaponsComponent::WeaponAt(int index) const {
    if (index < 0 || index >= static_cast<int>(weapons_.size())) return nullptr;
    // The weapon object may have been destroyed since the list was read.
    return weaponOrder[static_cast<size_t>(index)] ? weapons_[static_cast<size_t>(index)] : nullptr;
}

void PlayerWeaponsComponent::on_start() {
    for (int i = 0; i < WeaponCount(); ++i) {
        if (FPSWeapon* w = WeaponAt(i)) w->weaponNumber = i;
        // Only the drawn weapon is active; the others wait for their switch.
        if (weaponOrder[static_cast<size_t>(i)]) weaponOrder[static_cast<size_t>(i)]->set_active(false);
    }
    FPSWeapon* first = WeaponAt(firstWeapon);
    // Falling back to 0 works even when that weapon is not carried, because SelectWeapon exempts
    // entry 0 from the check.
    SelectWeapon(first && first->haveWeapon ? firstWeapon : 0);

    PrefStore* store = prefs(world());
    const int32_t chosen = store ? store->get_int(selectedWeaponKey, 0) : 0;
    if (chosen == 0) return;  // no gun chosen in the main menu
    // With menuWeaponsFrom at 2 and six weapons, 2 to 5 are accepted; 1, 6 and negative values are
    // refused, as is an entry with no weapon component.
    if (chosen < menuWeaponsFrom || chosen >= WeaponCount() || !WeaponAt(chosen)) {
        log_warning(
            "PlayerWeaponsComponent on \"{}\": stored {} {} names no gun of the weapon list ({} to {}); the "
            "player keeps weapon {}",
            name(), selectedWeaponKey, chosen, menuWeaponsFrom, WeaponCount() - 1, currentWeapon);
        return;
    }
    // Must come before the selection, since SelectWeapon ignores a weapon that is not carried.
    GiveWeapon(chosen);
    SelectWeapon(chosen);
}

void PlayerWeaponsComponent::on_update() {
    if (!inputComponent || switching) return;
    if (inputComponent->selectNextPress) SelectNextWeapon();
    if (inputComponent->selectPreviousPress) SelectPreviousWeapon();
}

void PlayerWeaponsComponent::GiveWeapon(int32_t index) {
    if (FPSWeapon* w = WeaponAt(index)) w->haveWeapon = true;
}

void PlayerWeaponsComponent::SelectWeapon(int32_t index) {
    FPSWeapon* next = WeaponAt(index);
    if (!next || (!next->haveWeapon && index != 0)) return;
    // The active check lets the current weapon be drawn again if its object has been switched off.
    if (index == currentWeapon && weaponOrder[static_cast<size_t>(index)]->active_self()) return;
    // A switch still waiting is dropped for the new one. Since currentWeapon changes only after
    // the wait, the new routine still finds the old weapon and lowers it.
    stop_routines("Switch");
    start_routine("Switch", Switch(index));
}

void PlayerWeaponsComponent::SelectNextWeapon() { Step(1); }
void PlayerWeaponsComponent::SelectPreviousWeapon() { Step(-1); }

void PlayerWeaponsComponent::Step(int direction) {
    const int n = WeaponCount();
    if (n == 0) return;
    // Starts at 1 and stops before n, so the weapon in hand is never its own successor; if no
    // other is carried, nothing happens.
    for (int k = 1; k < n; ++k) {
        // The added n keeps the index from going negative: from entry 0 of 5, one step back gives
        // (-1 + 5) % 5 = 4.
        const int i = ((currentWeapon + direction * k) % n + n) % n;
        if (FPSWeapon* w = WeaponAt(i); w && w->haveWeapon) {
            SelectWeapon(i);
            return;
        }
    }
}

Routine PlayerWeaponsComponent::Switch(int index) {
    switching = true;
    GameObject* old = currentWeapon >= 0 && currentWeapon < WeaponCount()
                          ? weaponOrder[static_cast<size_t>(currentWeapon)].get()
                          : nullptr;
    // With nothing drawn, as at the start when currentWeapon is -1, the clip and the wait are
    // skipped and the new weapon appears without delay.
    if (old && old->active_self()) {
        if (cameraAnimation && cameraAnimation->find("CameraSwitch")) {
            cameraAnimation->rewind("CameraSwitch");
            cameraAnimation->cross_fade("CameraSwitch", 0.1f);
        }
        co_await wait_seconds(switchTime);
        // Looked up again because the object may have been destroyed during the wait.
        if (GameObject* still = weaponOrder[static_cast<size_t>(currentWeapon)].get()) still->set_active(false);
    }
    // The index and component are updated before activation, so they already name the new weapon
    // when its object becomes active.
    currentWeapon = index;
    CurrentWeaponBehaviorComponent = WeaponAt(index);
    if (GameObject* drawn = weaponOrder[static_cast<size_t>(index)].get()) drawn->set_active(true);
    co_await next_frame();
    switching = false;
}

void PlayerWeaponsComponent::reflect(Registry<PlayerWeaponsComponent>& r) {
    r.field("weaponOrder", &PlayerWeaponsComponent::weaponOrder)
        .field("firstWeapon", &PlayerWeaponsComponent::firstWeapon)
        .field("switchTime", &PlayerWeaponsComponent::switchTime)
        .field("selectedWeaponKey", &PlayerWeaponsComponent::selectedWeaponKey)
        .field("menuWeaponsFrom", &PlayerWeaponsComponent::menuWeaponsFrom)
        .field("ammoGuiObjInstance", &PlayerWeaponsComponent::ammoGuiObjInstance)
        .field("waterMuzzleFlashColor", &PlayerWeaponsComponent::waterMuzzleFlashColor)
        .field("inputComponent", &PlayerWeaponsComponent::inputComponent)
        .field("cameraAnimation", &PlayerWeaponsComponent::cameraAnimation)
        .field("currentWeapon", &PlayerWeaponsComponent::currentWeapon)
        .field("switching", &PlayerWeaponsComponent::switching)
        .field("sprintSwitchTime", &PlayerWeaponsComponent::sprintSwitchTime)
        .op("SelectWeapon", &PlayerWeaponsComponent::SelectWeapon)
        .op("SelectNextWeapon", &PlayerWeaponsComponent::SelectNextWeapon)
        .op("SelectPreviousWeapon", &PlayerWeaponsComponent::SelectPreviousWeapon)
        .op("GiveWeapon", &PlayerWeaponsComponent::GiveWeapon);
}

}  // namespace engine
