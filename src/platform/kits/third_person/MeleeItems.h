// What the controller kit knows of melee equipment. The weapons, shields and collectable items
// are game code, which the kit cannot name, so they implement these interfaces beside their
// engine base class, and the kit finds them with dynamic casts (get_in_parent<IMeleeShield>()):
//
//   - the kit's hit volumes (HitBox) report a weapon's contacts only while IMeleeWeapon says the
//     weapon is active, and sort them by the weapon's HitProperties;
//   - its pick-up prompt and the equip request read ICollectableMelee and the item on it;
//   - its damage handling asks the heroine's IMeleeCarrier for the shield, and the shield whether
//     the attacker stands in its guarded sector;
//   - its move set comes from the shield when one is held, else from the weapon.
//
// The messages between the kit and the game's equipment manager:
//   "SetWeaponHandler" / "SetShieldHandler"   Ref<Component> of the collectable item (kit -> game)
//   "DropWeapon" / "DropShield"               none (kit -> game)
//   "OnDamageHit" / "OnRecoilHit"             HitInfo, sent upward from the hit volume (kit -> game)
//   "TriggerRecoil"                           int, a Damage::Recoil_ID (game -> kit)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"

namespace engine {

class Collider;
class Component;
class HitBox;
class Transform;

/// Which touches of a weapon count, shared by the heroine's equipment manager and its weapon.
struct HitProperties {
    /// A blade that meets a wall bounces back.
    bool useRecoil = true;
    /// Metres in front of the carrier's chest within which a wall bounces the blade.
    float recoilMaxDistance = 1.0f;
    /// Layers that bounce the blade (the first layer by default).
    LayerMask hitRecoilLayer = 1;
    /// Tags of the bodies a blade damages; empty: every body.
    std::vector<std::string> hitDamageTags{"Enemy"};

    static void reflect(RecordRegistry<HitProperties>& r) {
        r.field("useRecoil", &HitProperties::useRecoil)
            .field("recoilMaxDistance", &HitProperties::recoilMaxDistance)
            .field("hitRecoilLayer", &HitProperties::hitRecoilLayer)
            .field("hitDamageTags", &HitProperties::hitDamageTags);
    }
};

/// The three volumes along a blade: the tip, the middle, and the part by the hilt.
enum class HitBoxType : int32_t { Top = 0, Center = 1, Bottom = 2 };

/// A contact of a weapon volume, as the hit volume reports it.
struct HitInfo {
    /// The collider the volume touched.
    Ref<Collider> targetCollider;
    /// Where, in world space (the point of the touched collider nearest the volume's centre).
    Vector3 hitPoint;
    /// The volume that touched it.
    HitBoxType hitBox = HitBoxType::Center;
    Ref<HitBox> reporter;
};

class IMeleeWeapon {
public:
    virtual ~IMeleeWeapon() = default;
    /// The weapon may deal damage now (an attack window is open).
    virtual bool melee_active() const = 0;
    virtual const HitProperties& melee_hit_properties() const = 0;
    /// The base damage value, shown in the pick-up prompt.
    virtual int32_t melee_damage_value() const = 0;
    virtual int32_t melee_move_set() const = 0;
    virtual float melee_stamina_cost() const = 0;
    virtual float melee_stamina_recovery_delay() const = 0;
};

class IMeleeShield {
public:
    virtual ~IMeleeShield() = default;
    /// The attacker stands inside the sector the shield guards in front of its carrier.
    virtual bool AttackInDefenseRange(const Transform& damageSender) const = 0;
    /// The highest recoil level the shield absorbs.
    virtual int32_t shield_recoil_id() const = 0;
    /// Percent of the damage a block stops.
    virtual float shield_defense_rate() const = 0;
    /// A blocked attacker recoils.
    virtual bool shield_breaks_attack() const = 0;
    virtual int32_t shield_move_set() const = 0;
    virtual float shield_stamina_recovery_delay() const = 0;
};

/// An item lying in the world (or held) that the heroine can pick up.
class ICollectableMelee {
public:
    virtual ~ICollectableMelee() = default;
    /// The prompt's text before the item's value ("Pick up Weapon").
    virtual const std::string& pickup_message() const = 0;
    /// The weapon or the shield the item carries (at most one of them is set).
    virtual const IMeleeWeapon* collectable_weapon() const = 0;
    virtual const IMeleeShield* collectable_shield() const = 0;
    /// The item as a component, the argument of "SetWeaponHandler" / "SetShieldHandler".
    virtual Component& collectable_component() = 0;
};

/// What a character carries: the heroine's equipment manager answers it.
class IMeleeCarrier {
public:
    virtual ~IMeleeCarrier() = default;
    virtual const IMeleeWeapon* carried_weapon() const = 0;
    virtual const IMeleeShield* carried_shield() const = 0;
};

/// "Pick up Weapon (40 ATK)" for a weapon, "Pick up Shield (100 DEF)" for a shield.
std::string melee_pickup_prompt(const ICollectableMelee& item);

}  // namespace engine
