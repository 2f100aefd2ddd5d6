// The character mover's sweeps, its ground ray and its push-out test.
//
// A move asks for several sweeps round the same spot (lift, slide, ground probe) and most moves
// of a walk meet nothing but the ground. So the broadphase is not walked per sweep: the colliders
// that could stop the mover are gathered once for a box round its path (MoverNeighbours) and kept
// while its paths stay inside the box and nothing that could stop it is added, removed, moved or
// changed (stoppers_changed). A sweep then runs Bullet's narrow phase, exactly as Bullet's own
// convexSweepTest would, on those of them whose box its path comes near; one it moves straight
// away from is left out, since a surface the move leaves never stops it.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/ShapeCasts.h"

namespace engine::detail {
namespace {

btVector3 bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

constexpr int collider_object = 1;
constexpr int body_object = 2;

// Room round a path in the box its neighbours are gathered for: a walk gathers again once every
// half metre or so.
constexpr float neighbour_room = 0.5f;
// Bullet's sweeps count shapes closer than a millimetre as touching; a path is taken to reach
// whatever lies within a centimetre of its box.
constexpr float sweep_reach = 0.01f;

int child_of(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

bool boxes_meet(const Vector3& lo, const Vector3& hi, const btVector3& olo, const btVector3& ohi) {
    return lo.x <= ohi.x() && hi.x >= olo.x() && lo.y <= ohi.y() && hi.y >= olo.y() && lo.z <= ohi.z() &&
           hi.z >= olo.z();
}

bool box_holds(const Vector3& lo, const Vector3& hi, const btVector3& ilo, const btVector3& ihi) {
    return lo.x <= ilo.x() && lo.y <= ilo.y() && lo.z <= ilo.z() && hi.x >= ihi.x() && hi.y >= ihi.y() &&
           hi.z >= ihi.z();
}

// What stops a character mover: static colliders, kinematic bodies and other movers, on layers
// that collide with its own; never trigger volumes, dynamic bodies, or anything it carries (its
// own colliders, and bodies on its children such as a held weapon).
bool stops_mover(const PhysicsScene& scene, const ColliderRec& mover, const ColliderRec& other) {
    if (&other == &mover || other.shape.trigger) return false;
    if (other.mover != nullptr && other.mover == mover.mover) return false;
    if (other.place == ColliderRec::Place::compound && other.placed_in && !other.placed_in->kinematic) return false;
    if (!scene.layers_collide(mover.layer, other.layer)) return false;
    return !other.collider->transform().is_child_of(mover.collider->transform());
}

bool may_stop_mover(const PhysicsScene& scene, const ColliderRec& mover, const btCollisionObject* object) {
    if (object->getUserIndex() == body_object) return static_cast<const BodyRec*>(object->getUserPointer())->kinematic;
    if (object->getUserIndex() != collider_object) return false;
    return stops_mover(scene, mover, *static_cast<const ColliderRec*>(object->getUserPointer()));
}

// A box collider on its own in Bullet, standing upright (turned about Y at most, or upside
// down): a mover's capsule meets it in closed form (ShapeCasts.h) in the box's frame.
const btBoxShape* upright_box(const btCollisionObject* object) {
    if (object->getUserIndex() != collider_object) return nullptr;
    if (static_cast<const ColliderRec*>(object->getUserPointer())->shape.kind != ShapeDesc::Kind::box) return nullptr;
    const btMatrix3x3& m = object->getWorldTransform().getBasis();
    constexpr btScalar tilt = 1e-6f;
    if (std::fabs(m[0][1]) > tilt || std::fabs(m[2][1]) > tilt || std::fabs(m[1][0]) > tilt ||
        std::fabs(m[1][2]) > tilt)
        return nullptr;
    return static_cast<const btBoxShape*>(object->getCollisionShape());
}

RoundedBox rounded(const btBoxShape& box) {
    return RoundedBox{from_bt(box.getHalfExtentsWithoutMargin()), static_cast<float>(box.getMargin())};
}

UprightCapsule capsule_in(const ColliderRec& mover, const btTransform& frame, const Vector3& center) {
    return UprightCapsule{from_bt(frame.invXform(bt(center))), mover.half_height, mover.radius};
}

// The mover's capsule stands upright: its box is its centre give or take these.
btVector3 capsule_half_box(const ColliderRec& mover) {
    return btVector3(mover.radius, mover.half_height + mover.radius, mover.radius);
}

struct NeighbourGather final : btBroadphaseAabbCallback {
    NeighbourGather(const PhysicsScene& scene, const ColliderRec& mover, std::vector<MoverNeighbours::Near>& out)
        : scene(scene), mover(mover), out(out) {}

    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!may_stop_mover(scene, mover, object)) return true;
        btVector3 lo, hi;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
        out.push_back(MoverNeighbours::Near{object, from_bt(lo), from_bt(hi)});
        return true;
    }

    const PhysicsScene& scene;
    const ColliderRec& mover;
    std::vector<MoverNeighbours::Near>& out;
};

struct MoverSweep final : btCollisionWorld::ConvexResultCallback {
    MoverSweep(const PhysicsScene& scene, const ColliderRec& mover, const btVector3& dir)
        : scene(scene), mover(mover), dir(dir) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return may_stop_mover(scene, mover, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        ColliderRec* rec = scene.collider_of(r.m_hitCollisionObject, child_of(r.m_localShapeInfo));
        if (!rec || !stops_mover(scene, mover, *rec)) return m_closestHitFraction;
        btVector3 normal = normal_in_world
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the move leaves or runs along does not stop it.
        if (normal.dot(dir) >= -1e-4f) return m_closestHitFraction;
        hit = true;
        fraction = r.m_hitFraction;
        this->normal = normal;
        point = r.m_hitPointLocal;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    const PhysicsScene& scene;
    const ColliderRec& mover;
    btVector3 dir;
    bool hit = false;
    btScalar fraction = 1;
    btVector3 normal, point;
};

struct MoverRay final : btCollisionWorld::RayResultCallback {
    MoverRay(const PhysicsScene& scene, const ColliderRec& mover) : scene(scene), mover(mover) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return may_stop_mover(scene, mover, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        ColliderRec* rec = scene.collider_of(r.m_collisionObject, child_of(r.m_localShapeInfo));
        if (!rec || !stops_mover(scene, mover, *rec)) return m_closestHitFraction;
        normal = normal_in_world ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit = true;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    const PhysicsScene& scene;
    const ColliderRec& mover;
    bool hit = false;
    btVector3 normal{0, 0, 0};
};

struct MoverPenetration final : btCollisionWorld::ContactResultCallback {
    MoverPenetration(const PhysicsScene& scene, const ColliderRec& mover, const btCollisionObject* query)
        : scene(scene), mover(mover), query(query) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return may_stop_mover(scene, mover, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool query_first = w0->getCollisionObject() == query;
        ColliderRec* rec = scene.collider_of(query_first ? w1->getCollisionObject() : w0->getCollisionObject(),
                                             query_first ? index1 : index0);
        if (!rec || !stops_mover(scene, mover, *rec)) return 0;
        const btScalar depth = cp.getDistance();
        if (depth < deepest) {
            deepest = depth;
            // The normal lies on the second object and points towards the first.
            push = query_first ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }

    const PhysicsScene& scene;
    const ColliderRec& mover;
    const btCollisionObject* query;
    btScalar deepest = -1e-4f;
    btVector3 push{0, 0, 0};
};

}  // namespace

// --- what could stop a mover round it --------------------------------------------------------

MoverNeighbours& PhysicsScene::neighbours_for(ColliderRec& mover, const btVector3& lo, const btVector3& hi) {
    if (!mover.neighbours) mover.neighbours = std::make_unique<MoverNeighbours>();
    MoverNeighbours& n = *mover.neighbours;
    const uint64_t seen = stoppers_seen(mover.layer);
    const uint64_t hierarchy = game_world_ ? game_world_->hierarchy_changes() : 0;
    if (n.gathered && n.layer == mover.layer && n.stoppers == seen && n.hierarchy == hierarchy) {
        if (box_holds(n.lo, n.hi, lo, hi)) return n;
        // Only its path left the box: where it stands is still clear, if it was.
    } else {
        n.rest_clear = false;
    }
    const btVector3 room(neighbour_room, neighbour_room, neighbour_room);
    n.lo = from_bt(lo - room);
    n.hi = from_bt(hi + room);
    n.near.clear();
    NeighbourGather gather(*this, mover, n.near);
    broadphase_->aabbTest(lo - room, hi + room, gather);
    n.gathered = true;
    n.layer = mover.layer;
    n.stoppers = seen;
    n.hierarchy = hierarchy;
    return n;
}

// --- the mover's queries ------------------------------------------------------------------------

std::optional<MoverHit> PhysicsScene::mover_sweep(ColliderRec& mover, const Vector3& from, const Vector3& delta) {
    flush();
    const float length = delta.magnitude();
    if (length < 1e-7f || !mover.bt_shape) return std::nullopt;
    const auto* shape = static_cast<const btConvexShape*>(mover.bt_shape.get());
    const btVector3 half = capsule_half_box(mover);
    const btVector3 start_lo = bt(from) - half, start_hi = bt(from) + half;
    const btVector3 end_lo = bt(from + delta) - half, end_hi = bt(from + delta) + half;
    const btVector3 reach(sweep_reach, sweep_reach, sweep_reach);
    btVector3 lo = start_lo, hi = start_hi;
    lo.setMin(end_lo);
    hi.setMax(end_hi);
    lo -= reach;
    hi += reach;
    const MoverNeighbours& n = neighbours_for(mover, lo, hi);
    // A straight lift or drop moves away from all that lies wholly below or above the capsule.
    const bool vertical = delta.x == 0.0f && delta.z == 0.0f;
    MoverSweep q(*this, mover, bt(delta / length));
    for (const MoverNeighbours::Near& near : n.near) {
        if (!boxes_meet(near.lo, near.hi, lo, hi)) continue;
        if (vertical && (delta.y > 0.0f ? near.hi.y <= start_lo.y() : near.lo.y >= start_hi.y())) continue;
        const btTransform& frame = near.object->getWorldTransform();
        if (const btBoxShape* box = upright_box(near.object)) {
            const auto hit =
                sweep(capsule_in(mover, frame, from), from_bt(frame.getBasis().transpose() * bt(delta)), rounded(*box));
            if (hit && hit->t < q.m_closestHitFraction) {
                btCollisionWorld::LocalConvexResult r(near.object, nullptr, frame.getBasis() * bt(hit->normal),
                                                      frame * bt(hit->point), hit->t);
                q.addSingleResult(r, true);
            }
        } else {
            // Bullet's own sweep, for the shapes the closed form does not know.
            const btTransform a(btQuaternion::getIdentity(), bt(from)),
                b(btQuaternion::getIdentity(), bt(from + delta));
            btCollisionWorld::objectQuerySingle(shape, a, b, near.object, near.object->getCollisionShape(), frame, q,
                                                0.0f);
        }
        if (q.m_closestHitFraction == 0.0f) break;
    }
    if (!q.hit) return std::nullopt;
    return MoverHit{q.fraction * length, from_bt(q.point), from_bt(q.normal.normalized())};
}

std::optional<MoverHit> PhysicsScene::mover_ray(ColliderRec& mover, const Vector3& from, const Vector3& delta) {
    flush();
    const btVector3 a = bt(from), b = bt(from + delta);
    MoverRay q(*this, mover);
    world_->rayTest(a, b, q);
    if (!q.hit) return std::nullopt;
    return MoverHit{q.m_closestHitFraction * delta.magnitude(), from_bt(a.lerp(b, q.m_closestHitFraction)),
                    from_bt(q.normal.normalized())};
}

Vector3 PhysicsScene::mover_depenetrate(ColliderRec& mover, Vector3 center) {
    flush();
    if (!mover.bt_shape) return center;
    query_object_->setCollisionShape(mover.bt_shape.get());
    const btVector3 half = capsule_half_box(mover);
    for (int pass = 0; pass < 4; ++pass) {
        const btTransform at(btQuaternion::getIdentity(), bt(center));
        const btVector3 lo = at.getOrigin() - half, hi = at.getOrigin() + half;
        const MoverNeighbours& n = neighbours_for(mover, lo, hi);
        if (pass == 0 && n.rest_clear && n.rest.x == center.x && n.rest.y == center.y && n.rest.z == center.z) break;
        query_object_->setWorldTransform(at);
        MoverPenetration q(*this, mover, query_object_.get());
        for (const MoverNeighbours::Near& near : n.near) {
            if (!boxes_meet(near.lo, near.hi, lo, hi)) continue;
            const btTransform& frame = near.object->getWorldTransform();
            if (const btBoxShape* box = upright_box(near.object)) {
                const ShapeContact s = separation(capsule_in(mover, frame, center), rounded(*box));
                if (s.distance < q.deepest && stops_mover(*this, mover, *collider_of(near.object, -1))) {
                    q.deepest = s.distance;
                    q.push = frame.getBasis() * bt(s.normal);
                }
            } else {
                world_->contactPairTest(query_object_.get(), near.object, q);
            }
        }
        if (q.push.isZero()) break;
        center += from_bt(q.push.normalized()) * (-q.deepest + 1e-4f);
    }
    return center;
}

void PhysicsScene::mover_place(ColliderRec& mover, const Vector3& center, bool clear) {
    MoverNeighbours* n = mover.neighbours.get();
    const bool current = n && n->gathered && n->stoppers == stoppers_seen(mover.layer);
    sync_collider_pose(mover);
    if (!n) return;
    // Its own move changes nothing round it for itself.
    if (current) n->stoppers = stoppers_seen(mover.layer);
    n->rest = center;
    n->rest_clear = clear && current;
}

}  // namespace engine::detail
