/*
 * Ties a collider's life on its object to its membership in the physics scene. Creation looks up
 * the physics world, enabling adds the collider, and disabling or destruction takes it out.
 * Without a physics world these steps do nothing.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
    // Destruction always runs on_destroy first; this only guards a collider freed some other way.
    if (rec_ && physics_) physics_->scene().remove_collider(*this);
}

void Collider::reflect(Registry<Collider>& r) {
    r.field("isTrigger", &Collider::is_trigger).field("center", &Collider::center);
}

PhysicsBody* Collider::attached_body() const {
    if (!rec_ || !physics_) return nullptr;
    physics_->scene().flush();
    // Checked again because flush() runs scene code that may change this collider's record; the
    // pointer tested before the call cannot be relied on.
    if (!rec_) return nullptr;
    return rec_->body ? rec_->body->body : nullptr;
}

void Collider::on_create() { physics_ = detail::find_physics(*this); }

void Collider::on_enable() {
    if (!physics_) physics_ = world().system<PhysicsWorld>();
    if (physics_) physics_->scene().add_collider(*this);
}

void Collider::on_disable() {
    if (physics_) physics_->scene().remove_collider(*this);
}

void Collider::on_destroy() {
    if (physics_) physics_->scene().collider_destroyed(*this);
}

}  // namespace engine
