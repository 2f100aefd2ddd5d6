// The heroine's melee equipment: it equips the weapons and shields she picks up onto handlers on
// her right hand and left forearm, drops them, opens and closes the weapon's damage window in
// step with the attack animations, and decides which touches of the blade become damage
// ("TakeDamage" with a Damage record, once per body and volume in a window) and which bounce the
// blade off a wall ("TriggerRecoil").
//
// A failed equip (no handler of the item's name) leaves `changeWeapon` set, and with it every
// later equip request is ignored: the missing handler is a fault of the scene data, reported once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/kits/third_person/Damage.h"
#include "platform/kits/third_person/MeleeItems.h"
#include "platform/physics/Collider.h"

class CollectableMelee;
class MeleeShield;
class MeleeWeapon;

class MeleeEquipmentManager : public engine::Behaviour, public engine::IMeleeCarrier {
public:
    engine::HitProperties hitProperts;
    /// Transforms on the carrier that items attach to, found by the item's `handler` name.
    std::vector<engine::Ref<engine::Transform>> weaponHandlers;
    engine::Ref<MeleeWeapon> currentMeleeWeapon;
    engine::Ref<MeleeShield> currentMeleeShield;
    /// An equip is in progress.
    bool changeWeapon = false;
    engine::Ref<CollectableMelee> currentCollectableShield;
    engine::Ref<CollectableMelee> currentCollectableWeapon;
    bool inAttack = false;
    int32_t currentRecoilLevel = 0;
    /// Colliders already hit in the current attack window, per volume.
    std::vector<engine::Ref<engine::Collider>> hitTopColliders;
    std::vector<engine::Ref<engine::Collider>> hitCenterColliders;
    std::vector<engine::Ref<engine::Collider>> hitBottomColliders;
    /// The carrier's spine, where the wall test of a bouncing blade starts.
    engine::Ref<engine::Transform> bodyCenter;

    void on_start() override;

    /// Finds the weapon held below `bodyPart` (the right hand) and makes it current.
    void SetMeleeWeapon(engine::Transform* bodyPart);
    /// Finds the shield held below `bodyPart` (the left forearm) and makes it current.
    void SetMeleeShield(engine::Transform* bodyPart);

    /// The attack window opens (true) or closes (false); closing forgets who was hit.
    void SetInAttack(bool value);
    void SetRecoilLevel(int32_t recoilLevel);
    void OnDamageHit(const engine::HitInfo& hitInfo);
    void OnRecoilHit(const engine::HitInfo& hitInfo);

    void SetWeaponHandler(CollectableMelee* weapon);
    void SetShieldHandler(CollectableMelee* shield);
    void DropWeapon();
    void DropShield();

    const engine::IMeleeWeapon* carried_weapon() const override;
    const engine::IMeleeShield* carried_shield() const override;

    static void reflect(engine::Registry<MeleeEquipmentManager>& r);

private:
    void TryApplyDamage(engine::Collider& other, engine::Damage damage, engine::HitBoxType volume);
    void ClearHitColliders();
    /// The carrier's handler named by the item, or null with the warning.
    engine::Transform* FindHandler(const CollectableMelee& item) const;
    void Hold(CollectableMelee& item, engine::Transform& handler);
    void Drop(engine::Ref<CollectableMelee>& collectable);
    engine::Transform* Bone(const char* name) const;
};
