// The controller kit's melee side on the heroine: the attack, block, pick-up and drop buttons,
// the move set of what she carries, the block and recoil animations, and the answer to "does she
// block this attacker?" that the damage handling asks.
//
// Every frame:
//   - the attack button turns her to the nearest enemy (tag "Enemy") within attackAssistRange that
//     lies within attackAssistAngle of where she faces, and sends "AttackPressEvent" to her object
//     (the game's fighter counts the combo), when the kit's controller can swing a blow now
//     (ThirdPersonController::ready_to_attack: a crouch ends for it, in the air or a roll it is refused);
//   - while the defense button is held and she carries a shield she blocks ("Blocking"), turned to
//     the nearest enemy as she raises her guard, as for an attack;
//   - "MoveSet_ID" follows the shield she carries, else her weapon, else 0 (bare hands);
//   - by a collectable item (its pick-up sphere on an object tagged "Weapon") the HUD shows the
//     item's prompt; the interact button then sends "SetWeaponHandler" or "SetShieldHandler"
//     with the item, and the drop buttons send "DropWeapon" / "DropShield".
// "TriggerRecoil" (a bounced blade, a blocked blow) plays the recoil: trigger "Recoil" with the
// level in "HitLevel". "OnGround", which the melee enemies read, mirrors the kit's "IsGrounded".
// Animator parameters the controller lacks are left alone.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/kits/third_person/MeleeItems.h"

namespace engine {

class Animator;
class ThirdPersonController;
class ThirdPersonHud;

class MeleeCombat : public Behaviour {
public:
    // --- scene data: the named buttons --------------------------------------------------------
    std::string attackButton = "RB";
    std::string defenseButton = "LB";
    std::string interactButton = "A";
    std::string dropWeaponButton = "LT";
    std::string dropShieldButton = "RT";

    /// Metres and degrees within which an attack turns her to face an enemy (0: never).
    float attackAssistRange = 2.0f;
    float attackAssistAngle = 100.0f;

    /// She holds her guard up with a shield.
    bool isBlocking = false;

    /// She guards against `attacker` now: blocking, a shield on her arm, the attacker inside its
    /// sector. A blow that ignores defence is never blocked.
    bool blocks(const Transform& attacker, bool ignoreDefense = false) const;
    /// A blow on her guard: the block reaction, and the attacker recoils when her shield breaks
    /// attacks. Answers the part of `damage` that gets through the shield.
    int32_t take_on_guard(const Transform& attacker, int32_t damage);
    /// The nearest of the items she stands by, or null.
    ICollectableMelee* nearby_item() const;

    void TriggerRecoil(int32_t recoilId);

    void on_create() override;
    void on_start() override;
    void on_update() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

    static void reflect(Registry<MeleeCombat>& r);

private:
    void set_bool(int id, bool value);
    void set_int(int id, int value);
    void update_prompt();
    void face_nearest_enemy();
    void forget(const Component* item);

    Ref<Animator> animator_;
    Ref<ThirdPersonHud> hud_;
    /// The kit's controller on her object (none on a figure without one: every press counts).
    Ref<ThirdPersonController> kit_;
    Input::ButtonId attack_, defense_, interact_, drop_weapon_, drop_shield_;
    IMeleeCarrier* carrier_ = nullptr;
    Ref<Component> carrier_component_;
    /// The items whose pick-up spheres she stands in, with how many of her colliders are inside.
    struct Nearby {
        Ref<Component> item;
        int overlaps = 0;
    };
    std::vector<Nearby> nearby_;
    Ref<Component> prompted_;  // the item whose prompt shows
};

}  // namespace engine
