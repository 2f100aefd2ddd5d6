// Joints: Bullet cone-twist constraints between two bodies (CharacterJoint) and hinges to a body
// or the world (HingeJoint), made when their bodies take part and dropped before either leaves.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"

namespace engine::detail {
namespace {

btVector3 bt(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

/// The body's record when it takes part in the simulation now, else nullptr.
BodyRec* taking_part(PhysicsBody* body) {
    BodyRec* rec = body ? body->physics_record() : nullptr;
    // A record alone is not enough: a constraint may only join bodies that are already in the
    // Bullet world.
    return rec && rec->in_world ? rec : nullptr;
}

}  // namespace

JointRec::JointRec() = default;
JointRec::~JointRec() = default;

// Takes ownership and queues the joint; the Bullet constraint is built later by connect_joints,
// once the bodies take part.
void PhysicsScene::add_joint_rec(std::unique_ptr<JointRec> rec) {
    joints_.push_back(std::move(rec));
    joints_waiting_ = true;
    dirty_ = true;
}

void PhysicsScene::remove_joint_rec(JointRec* rec) {
    // Must come before the erase: the Bullet world keeps a raw pointer to the constraint, which
    // dies with the record.
    release_joint(*rec);
    std::erase_if(joints_, [rec](const std::unique_ptr<JointRec>& r) { return r.get() == rec; });
}

void PhysicsScene::add_joint(CharacterJoint& j) {
    if (j.rec_) return;
    auto rec = std::make_unique<JointRec>();
    rec->joint = &j;
    // The joint keeps a plain pointer while joints_ owns the record. It stays valid when the
    // vector grows, because only the unique_ptr moves, not the record.
    j.rec_ = rec.get();
    add_joint_rec(std::move(rec));
}

void PhysicsScene::remove_joint(CharacterJoint& j) {
    JointRec* rec = j.rec_;
    if (!rec) return;
    j.rec_ = nullptr;
    remove_joint_rec(rec);
}

void PhysicsScene::add_joint(HingeJoint& j) {
    if (j.rec_) return;
    auto rec = std::make_unique<JointRec>();
    // A record has either hinge or joint set, and connect_joints picks the builder by which one is
    // not null.
    rec->hinge = &j;
    j.rec_ = rec.get();
    add_joint_rec(std::move(rec));
}

void PhysicsScene::remove_joint(HingeJoint& j) {
    JointRec* rec = j.rec_;
    if (!rec) return;
    j.rec_ = nullptr;
    remove_joint_rec(rec);
}

// Leaves the record in joints_ without a constraint, ready to be connected again. Calling it on an
// unconnected record does no harm.
void PhysicsScene::release_joint(JointRec& rec) {
    if (rec.constraint) {
        world_->removeConstraint(rec.constraint.get());
        rec.constraint.reset();
    }
    rec.a = rec.b = nullptr;
}

// Has to run while the body's rigid still exists, since constraints refer to it. The joints stay
// listed and wait for the body to return.
void PhysicsScene::release_joints_of(const BodyRec& body) {
    for (auto& rec : joints_)
        if (rec->constraint && (rec->a == &body || rec->b == &body)) {
            release_joint(*rec);
            joints_waiting_ = true;
        }
}

void PhysicsScene::connect_joints() {
    // Cleared first and raised again by any record left unconnected: with one joint just connected
    // and another still lacking its body, it ends up true.
    joints_waiting_ = false;
    for (auto& owned : joints_) {
        JointRec& rec = *owned;
        if (rec.constraint) continue;
        if (rec.joint) connect_character_joint(rec);
        if (rec.hinge) connect_hinge(rec);
        if (!rec.constraint) joints_waiting_ = true;  // tried again at the next change
    }
}

void PhysicsScene::connect_character_joint(JointRec& rec) {
    CharacterJoint& j = *rec.joint;
    BodyRec* a = taking_part(j.game_object().get_in_parent<PhysicsBody>());
    BodyRec* b = taking_part(j.connectedBody.get());
    // Returning without a constraint is how a joint waits; connect_joints then keeps
    // joints_waiting_ set.
    if (!a || !b || a == b) return;
    // The joint's frame in the world: at the anchor, its X axis along the twist axis (Bullet
    // twists about X and swings about Y and Z).
    const Transform& t = j.transform();
    const Vector3 pivot = t.transform_point(j.anchor);
    Vector3 twist = t.transform_direction(j.axis).normalized();
    // A zero axis gives no direction to build a frame from, so the object's own down is used.
    if (twist == Vector3::zero()) twist = t.transform_direction(Vector3::down());
    const Quaternion frame = Quaternion::from_to_rotation(Vector3::right(), twist);
    const btTransform world_frame(bt(frame), bt(pivot));
    // Both frames come from one world frame, so the pose at this moment becomes the rest pose with
    // no twist or swing. With unrotated bodies at (0, 2, 0) and (0, 1, 0) and a pivot at (0, 1.5,
    // 0), the local origins are (0, -0.5, 0) and (0, 0.5, 0).
    const btTransform in_a = a->rigid->getWorldTransform().inverse() * world_frame;
    const btTransform in_b = b->rigid->getWorldTransform().inverse() * world_frame;
    auto c = std::make_unique<btConeTwistConstraint>(*a->rigid, *b->rigid, in_a, in_b);
    // Degrees to radians, kept below a half turn: 200 becomes 179, about 3.124 rad, and a negative
    // limit becomes 0.
    const float swing = std::clamp(j.swingLimit, 0.0f, 179.0f) * mathf::deg2rad;
    const float twist_limit = std::clamp(j.twistLimit, 0.0f, 179.0f) * mathf::deg2rad;
    // Equal swing spans make a round cone. The last three values are Bullet's softness, bias and
    // relaxation factors.
    c->setLimit(swing, swing, twist_limit, 1.0f, 0.3f, 1.0f);
    // The true turns off collisions between the two linked bodies, which often overlap at the
    // joint and would otherwise push each other apart.
    world_->addConstraint(c.get(), true);
    a->rigid->activate(true);
    b->rigid->activate(true);
    rec.a = a;
    rec.b = b;
    rec.constraint = std::move(c);
}

void PhysicsScene::connect_hinge(JointRec& rec) {
    HingeJoint& j = *rec.hinge;
    BodyRec* a = taking_part(j.game_object().get_in_parent<PhysicsBody>());
    BodyRec* b = nullptr;
    if (j.connectedBody) {
        b = taking_part(j.connectedBody.get());
        // Without this return, b would stay null and the hinge would be fixed to the world
        // instead.
        if (!b) return;  // waits for the connected body
    }
    if (!a || a == b) return;
    // The hinge frame in the world: at the anchor, its Z axis along the hinge axis (Bullet's
    // hinges turn about Z of their frames).
    const Transform& t = j.transform();
    const Vector3 pivot = t.transform_point(j.anchor);
    Vector3 axis = t.transform_direction(j.axis).normalized();
    if (axis == Vector3::zero()) axis = t.transform_direction(Vector3::right());
    const Quaternion frame = Quaternion::from_to_rotation(Vector3::forward(), axis);
    const btTransform world_frame(bt(frame), bt(pivot));
    const btTransform in_a = a->rigid->getWorldTransform().inverse() * world_frame;
    std::unique_ptr<btHingeConstraint> c;
    if (b) {
        const btTransform in_b = b->rigid->getWorldTransform().inverse() * world_frame;
        c = std::make_unique<btHingeConstraint>(*a->rigid, *b->rigid, in_a, in_b);
    } else {
        // With one body, Bullet pins the hinge to the world at the place the frame has now.
        c = std::make_unique<btHingeConstraint>(*a->rigid, in_a);
    }
    if (j.useLimits) {
        // Sorted because Bullet treats a lower limit above the upper one as no limit. A minAngle
        // of 250 and maxAngle of -30 give -30 to 179 degrees.
        const float lo = std::clamp(std::min(j.minAngle, j.maxAngle), -179.0f, 179.0f) * mathf::deg2rad;
        const float hi = std::clamp(std::max(j.minAngle, j.maxAngle), -179.0f, 179.0f) * mathf::deg2rad;
        c->setLimit(lo, hi);
    }
    world_->addConstraint(c.get(), true);
    a->rigid->activate(true);
    if (b) b->rigid->activate(true);
    rec.a = a;
    // Null for a hinge to the world, so release_joints_of matches such a joint by a alone.
    rec.b = b;
    rec.constraint = std::move(c);
}

}  // namespace engine::detail
