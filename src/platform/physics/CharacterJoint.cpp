// CharacterJoint's membership; the constraint itself is made and dropped in PhysicsJoints.cpp.
#include "platform/physics/CharacterJoint.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

CharacterJoint::~CharacterJoint() {
    // Nothing in this class assigns rec_; PhysicsScene can, being a friend. The scene is called
    // only while a record is still set.
    if (rec_ && physics_) physics_->scene().remove_joint(*this);
}

void CharacterJoint::reflect(Registry<CharacterJoint>& r) {
    r.field("connectedBody", &CharacterJoint::connectedBody)
        .field("anchor", &CharacterJoint::anchor)
        .field("axis", &CharacterJoint::axis)
        .field("swingLimit", &CharacterJoint::swingLimit)
        .field("twistLimit", &CharacterJoint::twistLimit);
}

// A record alone is not enough: an enabled joint may still be waiting for both bodies to take
// part, so the scene is asked as well.
bool CharacterJoint::holding() const { return rec_ && physics_ && physics_->scene().joint_holding(*rec_); }

void CharacterJoint::on_create() { physics_ = detail::find_physics(*this); }

void CharacterJoint::on_enable() {
    // Second chance for a joint whose on_create found no physics world. If there is still none,
    // the joint stays out of any simulation.
    if (!physics_) physics_ = world().system<PhysicsWorld>();
    if (physics_) physics_->scene().add_joint(*this);
}

void CharacterJoint::on_disable() {
    if (physics_) physics_->scene().remove_joint(*this);
}

void CharacterJoint::on_destroy() {
    // Unlike the destructor this does not test rec_, so remove_joint has to accept a joint without
    // a record.
    if (physics_) physics_->scene().remove_joint(*this);
}

}  // namespace engine
