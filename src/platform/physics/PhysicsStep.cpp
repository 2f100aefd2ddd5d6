// The physics step: every collider and body follows its transform, Bullet steps, dynamic bodies
// write their poses back, and interpolated bodies are shown between steps.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"

namespace engine::detail {
namespace {

btVector3 bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion from_bt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform bt(const Pose& p) { return btTransform(bt(p.rotation), bt(p.position)); }
Pose from_bt(const btTransform& t) { return {from_bt(t.getOrigin()), from_bt(t.getRotation())}; }

}  // namespace

// --- following transforms ------------------------------------------------------------------

Pose PhysicsScene::collider_pose(const ColliderRec& rec) const {
    const Transform& t = rec.collider->transform();
    const Vector3 offset =
        rec.shape.kind == ShapeDesc::Kind::mesh ? Vector3::zero() : Vector3::scale(rec.shape.center, rec.scale);
    if (rec.shape.upright) return Pose{t.position() + offset, Quaternion::identity()};
    const Quaternion rotation = t.rotation();
    return Pose{t.position() + rotation * offset, rotation};
}

Pose PhysicsScene::relative_pose(const ColliderRec& rec, const BodyRec& body) const {
    const Transform& bt_ = body.body->transform();
    const Quaternion inverse = bt_.rotation().inverse();
    const Pose world = collider_pose(rec);
    return Pose{inverse * (world.position - bt_.position()), (inverse * world.rotation).normalized()};
}

void PhysicsScene::world_transform_of(const ColliderRec& rec, btTransform& out) const {
    if (rec.place == ColliderRec::Place::own) {
        out = rec.object->getWorldTransform();
    } else if (rec.place == ColliderRec::Place::compound && rec.placed_in) {
        out = rec.placed_in->rigid->getWorldTransform() * bt(rec.pose);
    } else {
        out = bt(collider_pose(rec));
    }
}

void PhysicsScene::sync_collider_pose(ColliderRec& rec) {
    if (rec.place != ColliderRec::Place::own) return;
    const Pose p = collider_pose(rec);
    if (same_pose(p, rec.pose)) return;
    rec.pose = p;
    rec.object->setWorldTransform(bt(p));
    if (!rec.shape.trigger) stoppers_changed(rec.layer);
    // A mover's kinematic capsule keeps its last pose for Bullet's estimate of its speed.
    if (!rec.is_mover) rec.object->setInterpolationWorldTransform(bt(p));
    // Its box in the broadphase stays tight: Bullet's contact tests (the trigger volumes') count
    // shapes near each other as touching as far as their boxes let them through.
    world_->updateSingleAabb(rec.object.get());
}

void PhysicsScene::sync_body_pose(BodyRec& body, float dt) {
    btRigidBody& rigid = *body.rigid;
    Transform& t = body.body->transform();
    Pose pose{t.position(), t.rotation()};
    if (body.kinematic) {
        if (body.move_to) pose.position = *body.move_to;
        if (body.turn_to) pose.rotation = *body.turn_to;
        if (!same_pose(pose, body.written)) {
            // Only the pose: Bullet derives the push on dynamic bodies from the last one.
            rigid.setWorldTransform(bt(pose));
            body.written = pose;
            for (const ColliderRec* child : body.children) stoppers_changed(child->layer);
        }
    } else {
        bool placed = !same_pose(pose, body.written);  // the game moved it: a teleport
        if (body.move_to) {
            pose.position = *body.move_to;
            placed = true;
        }
        if (body.turn_to) {
            pose.rotation = *body.turn_to;
            placed = true;
        }
        body.move_to.reset();
        body.turn_to.reset();
        if (placed) {
            rigid.setWorldTransform(bt(pose));
            rigid.setInterpolationWorldTransform(bt(pose));
            rigid.activate(true);
            body.written = body.previous_step = body.current_step = pose;
        }
        // Angular accelerations are spent by a step; a sync between steps keeps them.
        if (dt > 0.0f && body.angular_acceleration != Vector3::zero()) {
            const btVector3 factor = rigid.getAngularFactor();
            rigid.setAngularVelocity(rigid.getAngularVelocity() + bt(body.angular_acceleration * dt) * factor);
            rigid.activate(true);
            body.angular_acceleration = Vector3::zero();
        }
    }
    // Colliders on children that moved against the body (animated parts) move in its compound.
    if (!body.single) {
        bool moved = false;
        for (ColliderRec* child : body.children) {
            const Pose rel = relative_pose(*child, body);
            if (same_pose(rel, child->pose)) continue;
            child->pose = rel;
            body.compound->updateChildTransform(child->child_index, bt(rel), false);
            moved = true;
        }
        if (moved) {
            body.compound->recalculateLocalAabb();
            if (!body.kinematic) rigid.activate(true);
            world_->updateSingleAabb(&rigid);
            if (body.kinematic)
                for (const ColliderRec* child : body.children) stoppers_changed(child->layer);
        }
    }
}

void PhysicsScene::sync_in(float dt) {
    flush();
    // Fields, scale, layer and parents of every collider, as the game left them.
    bool changed = false;
    if (game_world_ && game_world_->hierarchy_changes() != hierarchy_seen_) {
        hierarchy_seen_ = game_world_->hierarchy_changes();
        ownership_dirty_ = true;
        changed = true;
    }
    moved_.clear();
    for (auto& rec : colliders_) {
        Collider& c = *rec->collider;
        ShapeDesc desc;
        c.describe_shape(desc);
        const bool moved = !rec->pose_followed || c.transform().pose_changes() != rec->pose_changes;
        if (moved) moved_.push_back(rec.get());
        if (!(desc == rec->shape) || (moved && c.transform().lossy_scale() != rec->scale)) {
            rec->shape_dirty = true;
            rec->pose_followed = false;
            changed = true;
        }
        const int layer = c.game_object().layer();
        if (layer != rec->layer) {
            stoppers_changed(rec->layer);
            stoppers_changed(layer);
            rec->layer = layer;
            if (rec->object) {
                rec->object->setUserIndex2(layer);
                if (rec->object->getBroadphaseHandle())
                    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(rec->object->getBroadphaseHandle(),
                                                                                dispatcher_.get());
            }
        }
    }
    if (changed) {
        dirty_ = true;
        flush();
    }
    for (auto& body : bodies_) {
        sync_body_settings(*body);
        sync_body_pose(*body, dt);
    }
    // Most colliders stand still (a level's walls and floors): only those whose transform moved
    // since the last step, or whose shape changed, are placed again (after a change, which may
    // have added and taken out colliders, all are looked at).
    const auto follow = [this](ColliderRec& rec) {
        const Transform& t = rec.collider->transform();
        if (rec.pose_followed && t.pose_changes() == rec.pose_changes) return;
        sync_collider_pose(rec);
        rec.pose_changes = t.pose_changes();
        rec.pose_followed = true;
    };
    if (changed) {
        for (auto& rec : colliders_) follow(*rec);
    } else {
        for (ColliderRec* rec : moved_) follow(*rec);
    }
}

void PhysicsScene::write_back() {
    for (auto& owned : bodies_) {
        BodyRec& body = *owned;
        if (!body.in_world) continue;
        Transform& t = body.body->transform();
        if (body.kinematic) {
            if (body.move_to || body.turn_to) {
                if (body.move_to) t.set_position(*body.move_to);
                if (body.turn_to) t.set_rotation(*body.turn_to);
                body.move_to.reset();
                body.turn_to.reset();
                body.written = Pose{t.position(), t.rotation()};
            }
            continue;
        }
        body.previous_step = body.current_step;
        if (!body.rigid->isActive()) continue;
        const Pose p = from_bt(body.rigid->getWorldTransform());
        body.current_step = p;
        t.set_position(p.position);
        t.set_rotation(p.rotation);
        // What the transform reads back, so that the next step tells the game's moves from ours.
        body.written = Pose{t.position(), t.rotation()};
    }
}

void PhysicsScene::step(float dt) {
    sync_in(dt);
    world_->stepSimulation(dt, 0, dt);
    write_back();
    // Trigger volumes carried by dynamic bodies follow them before their overlaps are looked for.
    for (auto& rec : colliders_)
        if (rec->body && rec->shape.trigger) sync_collider_pose(*rec);
    find_trigger_pairs();
}

void PhysicsScene::interpolate(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    for (auto& owned : bodies_) {
        BodyRec& body = *owned;
        if (!body.in_world || body.kinematic || !body.body->interpolate) continue;
        const Pose& a = body.previous_step;
        const Pose& b = body.current_step;
        const Pose shown{Vector3::lerp(a.position, b.position, alpha),
                         Quaternion::slerp(a.rotation, b.rotation, alpha)};
        Transform& t = body.body->transform();
        if (same_pose(shown, Pose{t.position(), t.rotation()})) continue;
        t.set_position(shown.position);
        t.set_rotation(shown.rotation);
        body.written = Pose{t.position(), t.rotation()};
    }
}

std::vector<TriggerEvent> PhysicsScene::take_events() {
    std::vector<TriggerEvent> out;
    out.swap(events_);
    return out;
}

}  // namespace engine::detail
