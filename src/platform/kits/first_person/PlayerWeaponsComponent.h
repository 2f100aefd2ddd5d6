// The first-person weapon list: the weapons under the weapon holder, which one is drawn, and the
// switch between them. Before its first frame it numbers its weapons by their place in the list,
// selects its first weapon (firstWeapon when the player carries it, else entry 0), then gives
// the player the weapon at the stored main-menu choice and selects that one. The menu's guns
// are entries menuWeaponsFrom to the end of the list; another stored value is refused with one
// log line and the player keeps the first weapon.
//
// A switch lowers the weapon in hand for switchTime seconds (switching is set from the start of
// the switch until the frame after the new weapon is drawn), then activates the new weapon's
// object: the weapon draws itself when it sees switching set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace engine {

class ClipPlayer;
class FPSWeapon;
class InputComponent;

class PlayerWeaponsComponent : public Behaviour {
public:
    // Scene data.
    /// The weapon objects in list order; the holder's children when left empty.
    std::vector<Ref<GameObject>> weaponOrder;
    int32_t firstWeapon = 0;
    /// Seconds the weapon in hand takes to go down before the next one is drawn.
    float switchTime = 0.3f;
    /// The stored preference that names the main menu's gun, and the first list entry it may name.
    std::string selectedWeaponKey = "Selected_GUN";
    int32_t menuWeaponsFrom = 2;
    /// The ammunition display on the HUD (its ammunition text elements).
    Ref<GameObject> ammoGuiObjInstance;
    /// Tint of the muzzle flash under water.
    Color waterMuzzleFlashColor{0.15f, 0.5f, 0.6f, 1.0f};
    Ref<InputComponent> inputComponent;
    /// The camera's clip player; its "CameraSwitch" clip plays at every switch.
    Ref<ClipPlayer> cameraAnimation;

    // State.
    int32_t currentWeapon = -1;
    bool switching = false;
    /// Game time of the last sprint pose change (the weapon writes it).
    float sprintSwitchTime = 0.0f;
    Ref<FPSWeapon> CurrentWeaponBehaviorComponent;

    /// The weapon at `index` of the list, or nullptr.
    FPSWeapon* WeaponAt(int index) const;
    int WeaponCount() const { return static_cast<int>(weaponOrder.size()); }
    /// Draws the carried weapon at `index` (ignored when it is not carried or already drawn).
    void SelectWeapon(int32_t index);
    /// The next / previous carried weapon of the list, wrapping around.
    void SelectNextWeapon();
    void SelectPreviousWeapon();
    /// Gives the player the weapon at `index` (a pickup or the main menu's choice).
    void GiveWeapon(int32_t index);

    void on_create() override;
    void on_start() override;
    void on_update() override;

    static void reflect(Registry<PlayerWeaponsComponent>& r);

private:
    Routine Switch(int index);
    void Step(int direction);
    std::vector<FPSWeapon*> weapons_;  // per entry of weaponOrder, looked up once
};

}  // namespace engine
