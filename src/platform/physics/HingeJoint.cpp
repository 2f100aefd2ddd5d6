// HingeJoint's membership; the constraint itself is made and dropped in PhysicsJoints.cpp.
#include "platform/physics/HingeJoint.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

HingeJoint::~HingeJoint() {
    // Needs both pointers: rec_ says there is still something to take out, and physics_ leads to
    // the scene that holds it.
    if (rec_ && physics_) physics_->scene().remove_joint(*this);
}

void HingeJoint::reflect(Registry<HingeJoint>& r) {
    r.field("connectedBody", &HingeJoint::connectedBody)
        .field("anchor", &HingeJoint::anchor)
        .field("axis", &HingeJoint::axis)
        .field("useLimits", &HingeJoint::useLimits)
        .field("minAngle", &HingeJoint::minAngle)
        .field("maxAngle", &HingeJoint::maxAngle);
}

// Answers false without a record or a physics world, before rec_ is dereferenced. With both, the
// scene decides, since an enabled hinge takes hold only at a physics step.
bool HingeJoint::holding() const { return rec_ && physics_ && physics_->scene().joint_holding(*rec_); }

void HingeJoint::on_create() { physics_ = detail::find_physics(*this); }

void HingeJoint::on_enable() {
    // The pointer from on_create is kept if there is one; otherwise the world is asked again, so a
    // physics world that appeared in between is still picked up.
    if (!physics_) physics_ = world().system<PhysicsWorld>();
    if (physics_) physics_->scene().add_joint(*this);
}

void HingeJoint::on_disable() {
    if (physics_) physics_->scene().remove_joint(*this);
}

void HingeJoint::on_destroy() {
    if (physics_) physics_->scene().remove_joint(*this);
}

}  // namespace engine
