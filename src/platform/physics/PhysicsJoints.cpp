// Joints: Bullet cone-twist constraints between two bodies, made when both bodies take part and
// dropped before either leaves.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"

namespace engine::detail {
namespace {

btVector3 bt(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace

JointRec::JointRec() = default;
JointRec::~JointRec() = default;

void PhysicsScene::add_joint(CharacterJoint& j) {
    if (j.rec_) return;
    auto rec = std::make_unique<JointRec>();
    rec->joint = &j;
    j.rec_ = rec.get();
    joints_.push_back(std::move(rec));
    joints_waiting_ = true;
    dirty_ = true;
}

void PhysicsScene::remove_joint(CharacterJoint& j) {
    JointRec* rec = j.rec_;
    if (!rec) return;
    release_joint(*rec);
    j.rec_ = nullptr;
    std::erase_if(joints_, [rec](const std::unique_ptr<JointRec>& r) { return r.get() == rec; });
}

void PhysicsScene::release_joint(JointRec& rec) {
    if (rec.constraint) {
        world_->removeConstraint(rec.constraint.get());
        rec.constraint.reset();
    }
    rec.a = rec.b = nullptr;
}

void PhysicsScene::release_joints_of(const BodyRec& body) {
    for (auto& rec : joints_)
        if (rec->a == &body || rec->b == &body) {
            release_joint(*rec);
            joints_waiting_ = true;
        }
}

void PhysicsScene::connect_joints() {
    joints_waiting_ = false;
    for (auto& owned : joints_) {
        JointRec& rec = *owned;
        if (rec.constraint) continue;
        CharacterJoint& j = *rec.joint;
        PhysicsBody* own = j.game_object().get_in_parent<PhysicsBody>();
        PhysicsBody* other = j.connectedBody.get();
        BodyRec* a = own ? own->physics_record() : nullptr;
        BodyRec* b = other ? other->physics_record() : nullptr;
        if (!a || !b || !a->in_world || !b->in_world || a == b) {
            joints_waiting_ = true;  // tried again at the next change
            continue;
        }
        // The joint's frame in the world: at the anchor, its X axis along the twist axis (Bullet
        // twists about X and swings about Y and Z).
        const Transform& t = j.transform();
        const Vector3 pivot = t.transform_point(j.anchor);
        Vector3 twist = t.transform_direction(j.axis).normalized();
        if (twist == Vector3::zero()) twist = t.transform_direction(Vector3::down());
        const Quaternion frame = Quaternion::from_to_rotation(Vector3::right(), twist);
        const btTransform world_frame(bt(frame), bt(pivot));
        const btTransform in_a = a->rigid->getWorldTransform().inverse() * world_frame;
        const btTransform in_b = b->rigid->getWorldTransform().inverse() * world_frame;
        auto c = std::make_unique<btConeTwistConstraint>(*a->rigid, *b->rigid, in_a, in_b);
        const float swing = std::clamp(j.swingLimit, 0.0f, 179.0f) * mathf::deg2rad;
        const float twist_limit = std::clamp(j.twistLimit, 0.0f, 179.0f) * mathf::deg2rad;
        c->setLimit(swing, swing, twist_limit, 1.0f, 0.3f, 1.0f);
        world_->addConstraint(c.get(), true);
        a->rigid->activate(true);
        b->rigid->activate(true);
        rec.a = a;
        rec.b = b;
        rec.constraint = std::move(c);
    }
}

}  // namespace engine::detail
