/*
 * Moves an item between held and free by switching its trigger sphere, solid collider and body
 * together. on_start picks the first state from startUsing. Both state methods call FindParts
 * themselves, so they also work before on_start has run. After a release, on_update watches the
 * body until it sleeps, then freezes it.
 */
#include "player/CollectableMelee.h"

#include "platform/core/GameObject.h"
#include "player/MeleeShield.h"
#include "player/MeleeWeapon.h"

// Fills only the references that are still empty. The sphere has to be resolved before the
// collider, because the collider search takes the first one that is not the sphere; the other way
// round, the trigger sphere could be taken for the solid collider.
void CollectableMelee::FindParts() {
    if (!_meleeItem) _meleeItem = game_object().get_in_children<MeleeItem>(true);
    if (!_rigidbody) _rigidbody = game_object().get<engine::PhysicsBody>();
    if (!_sphere)
        for (auto* s : game_object().get_all<engine::SphereCollider>())
            if (s->is_trigger) {
                _sphere = s;
                break;
            }
    if (!_collider)
        for (auto* c : game_object().get_all<engine::Collider>())
            if (c != _sphere.get()) {
                _collider = c;
                break;
            }
}

void CollectableMelee::on_start() {
    FindParts();
    if (startUsing)
        SetHeldState();
    else
        SetFreeState();
}

void CollectableMelee::SetHeldState() {
    FindParts();
    if (_sphere) _sphere->set_enabled(false);
    if (_rigidbody) {
        _rigidbody->is_kinematic = true;
        _rigidbody->use_gravity = false;
    }
    if (_collider) {
        _collider->set_enabled(false);
        _collider->is_trigger = true;
    }
}

void CollectableMelee::SetFreeState() {
    FindParts();
    if (_sphere) _sphere->set_enabled(true);
    if (_collider) {
        _collider->set_enabled(true);
        _collider->is_trigger = false;
    }
    if (_rigidbody) {
        _rigidbody->is_kinematic = false;
        _rigidbody->use_gravity = true;
    }
    usingPhysics = true;
    if (_meleeItem) _meleeItem->active = false;
}

void CollectableMelee::on_update() {
    // At rest where it fell: it stops simulating, and only its sphere is left for the prompt.
    if (!usingPhysics || !_rigidbody || !_rigidbody->is_sleeping()) return;
    // Cleared so that the freeze runs once per release; SetFreeState arms it again.
    usingPhysics = false;
    if (_collider) _collider->set_enabled(false);
    // With its solid collider off, a dynamic body would fall through the ground, so it turns
    // kinematic in the same step.
    _rigidbody->is_kinematic = true;
    _rigidbody->use_gravity = false;
}

const engine::IMeleeWeapon* CollectableMelee::collectable_weapon() const {
    // Null when there is no item or it is not a MeleeWeapon, so the caller learns the kind from
    // which getter answers.
    return dynamic_cast<const MeleeWeapon*>(_meleeItem.get());
}

const engine::IMeleeShield* CollectableMelee::collectable_shield() const {
    return dynamic_cast<const MeleeShield*>(_meleeItem.get());
}

void CollectableMelee::reflect(engine::Registry<CollectableMelee>& r) {
    r.field("startUsing", &CollectableMelee::startUsing)
        .field("destroyOnDrop", &CollectableMelee::destroyOnDrop)
        .field("message", &CollectableMelee::message)
        .field("handler", &CollectableMelee::handler)
        .field("usingPhysics", &CollectableMelee::usingPhysics)
        .field("_sphere", &CollectableMelee::_sphere)
        .field("_collider", &CollectableMelee::_collider)
        .field("_rigidbody", &CollectableMelee::_rigidbody)
        .field("_meleeItem", &CollectableMelee::_meleeItem);
}
