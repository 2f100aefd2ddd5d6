/*
 * Forwards a game object's motion requests to a Bullet rigid body held in a scene record.
 * on_enable and on_disable ask the scene to add or remove the body; while rec_ is null, velocities
 * are stored in the initial fields and poses come from the transform. Velocity, force and torque
 * calls go through dynamic_rigid, which brings the record up to date and yields nothing for a
 * kinematic body. Getters read the Bullet body directly and do not flush first, so they report the
 * simulation as it stands.
 */
#include "platform/physics/PhysicsBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {

btVector3 bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The body as the simulation has it, with the fields of this moment applied; nullptr when it
// takes no part or is kinematic (forces and velocities do not move those).
btRigidBody* dynamic_rigid(PhysicsWorld* physics, detail::BodyRec*& rec) {
    if (!rec || !physics) return nullptr;
    physics->scene().flush();
    // rec is a reference to the component's own rec_, so this second test sees a change made
    // during flush(). With a copy of the pointer, a record dropped there would still be used.
    if (!rec) return nullptr;
    physics->scene().sync_body_settings(*rec);
    return rec->kinematic ? nullptr : rec->rigid.get();
}

}  // namespace

PhysicsBody::~PhysicsBody() {
    // Destruction always runs on_destroy first; this only guards a body freed some other way.
    if (rec_ && physics_) physics_->scene().remove_body(*this);
}

void PhysicsBody::reflect(Registry<PhysicsBody>& r) {
    r.field("mass", &PhysicsBody::mass)
        .field("drag", &PhysicsBody::drag)
        .field("angularDrag", &PhysicsBody::angular_drag)
        .field("useGravity", &PhysicsBody::use_gravity)
        .field("isKinematic", &PhysicsBody::is_kinematic)
        .field("interpolate", &PhysicsBody::interpolate)
        .field("constraints", &PhysicsBody::constraints)
        .field("continuousCollision", &PhysicsBody::continuous_collision);
}

void PhysicsBody::on_create() { physics_ = detail::find_physics(*this); }

void PhysicsBody::on_enable() {
    // Looks again because physics_ stays null when the world had no physics system at on_create.
    if (!physics_) physics_ = world().system<PhysicsWorld>();
    if (physics_) physics_->scene().add_body(*this);
}

void PhysicsBody::on_disable() {
    if (physics_) physics_->scene().remove_body(*this);
}

void PhysicsBody::on_destroy() {
    if (physics_) physics_->scene().remove_body(*this);
}

Vector3 PhysicsBody::velocity() const { return rec_ ? from_bt(rec_->rigid->getLinearVelocity()) : initial_velocity_; }

void PhysicsBody::set_velocity(const Vector3& v) {
    if (!rec_) {
        initial_velocity_ = v;
        return;
    }
    if (btRigidBody* rigid = dynamic_rigid(physics_, rec_)) {
        // The linear factor scales velocity per world axis: with a factor of (1, 0, 1), a request
        // for (3, 5, 0) becomes (3, 0, 0).
        rigid->setLinearVelocity(bt(v) * rigid->getLinearFactor());
        // Bullet does not integrate a sleeping body, so without this the new velocity would have
        // no effect until something else woke it.
        rigid->activate(true);
    }
}

Vector3 PhysicsBody::angular_velocity() const {
    return rec_ ? from_bt(rec_->rigid->getAngularVelocity()) : initial_angular_velocity_;
}

void PhysicsBody::set_angular_velocity(const Vector3& w) {
    if (!rec_) {
        initial_angular_velocity_ = w;
        return;
    }
    if (btRigidBody* rigid = dynamic_rigid(physics_, rec_)) {
        rigid->setAngularVelocity(bt(w) * rigid->getAngularFactor());
        rigid->activate(true);
    }
}

void PhysicsBody::add_force(const Vector3& force, ForceMode mode) {
    btRigidBody* rigid = dynamic_rigid(physics_, rec_);
    if (!rigid) return;
    // Read only after the null check, since dynamic_rigid may find that rec_ is gone.
    const float m = rec_->mass;
    switch (mode) {
        case ForceMode::force:
            rigid->applyCentralForce(bt(force));
            break;
        case ForceMode::acceleration:
            // Bullet divides force by mass, so multiplying first cancels it: 3 m/s² on a 2 kg body
            // is applied as 6 N and gives 3 m/s² again. The velocity_change case does the same
            // with an impulse.
            rigid->applyCentralForce(bt(force * m));
            break;
        case ForceMode::impulse:
            rigid->applyCentralImpulse(bt(force));
            break;
        case ForceMode::velocity_change:
            rigid->applyCentralImpulse(bt(force * m));
            break;
    }
    rigid->activate(true);
}

void PhysicsBody::add_force_at_position(const Vector3& force, const Vector3& position, ForceMode mode) {
    btRigidBody* rigid = dynamic_rigid(physics_, rec_);
    if (!rigid) return;
    const float m = rec_->mass;
    // Bullet expects the offset from the centre of mass in world axes, not a world point. For a
    // body at (0, 1, 0) pushed at (0, 2, 0), the arm is (0, 1, 0), and a force of (1, 0, 0) adds a
    // torque of (0, 0, -1).
    const btVector3 arm = bt(position) - rigid->getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::force:
            rigid->applyForce(bt(force), arm);
            break;
        case ForceMode::acceleration:
            rigid->applyForce(bt(force * m), arm);
            break;
        case ForceMode::impulse:
            rigid->applyImpulse(bt(force), arm);
            break;
        case ForceMode::velocity_change:
            rigid->applyImpulse(bt(force * m), arm);
            break;
    }
    rigid->activate(true);
}

void PhysicsBody::add_torque(const Vector3& torque, ForceMode mode) {
    btRigidBody* rigid = dynamic_rigid(physics_, rec_);
    if (!rigid) return;
    switch (mode) {
        case ForceMode::force:
            rigid->applyTorque(bt(torque));
            break;
        case ForceMode::impulse:
            rigid->applyTorqueImpulse(bt(torque));
            break;
        // Turning that ignores how the mass lies: spent by the next step.
        case ForceMode::acceleration:
            // Adds up, so several calls before the next step combine.
            rec_->angular_acceleration += torque;
            break;
        case ForceMode::velocity_change:
            // Written straight to the velocity because applyTorqueImpulse would run it through the
            // inertia tensor, and the result would then depend on the body's shape and mass.
            rigid->setAngularVelocity(rigid->getAngularVelocity() + bt(torque) * rigid->getAngularFactor());
            break;
    }
    rigid->activate(true);
}

bool PhysicsBody::is_sleeping() const {
    return rec_ && rec_->in_world && !rec_->kinematic && rec_->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsBody::wake_up() {
    if (rec_ && !rec_->kinematic) rec_->rigid->activate(true);
}

void PhysicsBody::sleep() {
    if (!rec_ || rec_->kinematic) return;
    // Velocities are cleared before the state changes; otherwise the body would carry on with its
    // old motion once woken.
    rec_->rigid->setLinearVelocity(btVector3(0, 0, 0));
    rec_->rigid->setAngularVelocity(btVector3(0, 0, 0));
    rec_->rigid->setActivationState(ISLAND_SLEEPING);
}

void PhysicsBody::move_position(const Vector3& position) {
    if (rec_) {
        // Only records a target, so position() does not change yet, and a second call before it is
        // used replaces the first.
        rec_->move_to = position;
    } else {
        transform().set_position(position);
    }
}

void PhysicsBody::move_rotation(const Quaternion& rotation) {
    if (rec_) {
        rec_->turn_to = rotation.normalized();
    } else {
        transform().set_rotation(rotation);
    }
}

Vector3 PhysicsBody::position() const {
    // A record can exist before its body is in the Bullet world; until then the transform holds
    // the pose.
    if (!rec_ || !rec_->in_world) return transform().position();
    return from_bt(rec_->rigid->getWorldTransform().getOrigin());
}

Quaternion PhysicsBody::rotation() const {
    if (!rec_ || !rec_->in_world) return transform().rotation();
    const btQuaternion q = rec_->rigid->getWorldTransform().getRotation();
    return Quaternion{q.x(), q.y(), q.z(), q.w()};
}

}  // namespace engine
