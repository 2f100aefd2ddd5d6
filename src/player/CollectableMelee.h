// A melee weapon or shield as an item of the world: lying free under physics with a pick-up
// sphere for the kit's prompt, or held on a handler of the heroine, kinematic and with its
// solid collider off. Once a dropped item comes to rest it stops simulating where it fell; its
// sphere stays so that it can be picked up again.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/kits/third_person/MeleeItems.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "player/MeleeItem.h"

class CollectableMelee : public engine::Behaviour, public engine::ICollectableMelee {
public:
    bool startUsing = false;
    bool destroyOnDrop = false;
    std::string message = "Pick up Weapon";
    /// Name of the carrier's transform the item attaches to.
    std::string handler = "handler@weaponName";
    bool usingPhysics = false;
    /// The pick-up sphere (the object's sphere trigger when not given).
    engine::Ref<engine::SphereCollider> _sphere;
    /// The item's solid collider (the object's first other collider when not given).
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::PhysicsBody> _rigidbody;
    /// The weapon or shield: on this object, else below it.
    engine::Ref<MeleeItem> _meleeItem;

    void on_start() override;
    void on_update() override;

    /// On a handler: the sphere off, the body kinematic without gravity, the collider off and a trigger.
    void SetHeldState();
    /// In the world: the sphere on, the collider on and solid, the body dynamic under gravity, and
    /// the item unable to deal damage.
    void SetFreeState();

    const std::string& pickup_message() const override { return message; }
    const engine::IMeleeWeapon* collectable_weapon() const override;
    const engine::IMeleeShield* collectable_shield() const override;
    engine::Component& collectable_component() override { return *this; }

    static void reflect(engine::Registry<CollectableMelee>& r);

private:
    void FindParts();
};
