// Ray casts, sphere casts and overlap tests on the Bullet world, and the sweeps the character
// mover slides with. The callbacks filter by layer mask and trigger flag per collider (a body's
// colliders may lie on different layers), and leave out colliders the query starts inside.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"

namespace engine::detail {
namespace {

btVector3 bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

constexpr int collider_object = 1;
constexpr int body_object = 2;
// A sweep hit this close to its start is checked for overlap at the start.
constexpr btScalar start_fraction = 1e-6f;

bool in_mask(int32_t mask, int layer) { return ((static_cast<uint32_t>(mask) >> (layer & 31)) & 1u) != 0; }

// The object's layer as it is now: a layer set just before a query counts.
bool query_sees(const ColliderRec& rec, int32_t mask, bool triggers) {
    return (triggers || !rec.shape.trigger) && in_mask(mask, rec.collider->game_object().layer());
}

int child_of(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

struct Found {
    ColliderRec* rec = nullptr;
    btScalar fraction = 0;
    btVector3 normal;
    btVector3 point;
};

void keep_nearest_per_collider(std::vector<Found>& found) {
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.rec->serial != b.rec->serial ? a.rec->serial < b.rec->serial : a.fraction < b.fraction;
    });
    found.erase(std::unique(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.rec == b.rec; }),
                found.end());
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.rec->order_key < b.rec->order_key;
    });
}

struct RayQuery final : btCollisionWorld::RayResultCallback {
    RayQuery(const PhysicsScene& scene, const btVector3& from, const btVector3& to, int32_t mask, bool triggers,
             bool all)
        : scene(scene), from(from), to(to), mask(mask), triggers(triggers), all(all) {
        // Triangles face one way: a ray meets a mesh only from the front.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!scene.object_may_match(object, mask, triggers)) return false;
        // A collider the ray starts inside is never hit (addSingleResult drops it): leave it out
        // before the narrow phase, which costs most for exactly that ray (an eye inside its own
        // capsule; about half of a first-person shot's ray).
        return !(object->getUserIndex() == collider_object &&
                 scene.contains_point(*static_cast<const ColliderRec*>(object->getUserPointer()), from));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        ColliderRec* rec = scene.collider_of(r.m_collisionObject, child_of(r.m_localShapeInfo));
        if (!rec || !query_sees(*rec, mask, triggers)) return m_closestHitFraction;
        if (scene.contains_point(*rec, from)) return m_closestHitFraction;
        const btVector3 normal = normal_in_world
                                     ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Found f{rec, r.m_hitFraction, normal, from.lerp(to, r.m_hitFraction)};
        if (all) {
            found.push_back(f);
            return m_closestHitFraction;
        }
        best = f;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }

    const PhysicsScene& scene;
    btVector3 from, to;
    int32_t mask;
    bool triggers, all;
    Found best;
    std::vector<Found> found;
};

struct SphereSweepQuery final : btCollisionWorld::ConvexResultCallback {
    SphereSweepQuery(const PhysicsScene& scene, const btVector3& from, float radius, int32_t mask, bool triggers,
                     bool all)
        : scene(scene), from(from), radius(radius), mask(mask), triggers(triggers), all(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return scene.object_may_match(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        const int child = child_of(r.m_localShapeInfo);
        ColliderRec* rec = scene.collider_of(r.m_hitCollisionObject, child);
        if (!rec || !query_sees(*rec, mask, triggers)) return m_closestHitFraction;
        // Overlapping where it starts is not a hit of the sweep (sphere_cast_all reports those apart).
        if (r.m_hitFraction <= start_fraction &&
            scene.sphere_overlaps(*rec, from, radius, rec->shape.kind == ShapeDesc::Kind::mesh ? child : -1))
            return m_closestHitFraction;
        const btVector3 normal = normal_in_world
                                     ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Found f{rec, r.m_hitFraction, normal, r.m_hitPointLocal};
        if (all) {
            found.push_back(f);
            return m_closestHitFraction;
        }
        best = f;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    const PhysicsScene& scene;
    btVector3 from;
    float radius;
    int32_t mask;
    bool triggers, all;
    Found best;
    std::vector<Found> found;
};

// Colliders overlapping a shape placed somewhere (the query object), with the point of overlap.
struct OverlapQuery final : btCollisionWorld::ContactResultCallback {
    OverlapQuery(const PhysicsScene& scene, const btCollisionObject* query, int32_t mask, bool triggers)
        : scene(scene), query(query), mask(mask), triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return scene.object_may_match(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool query_first = w0->getCollisionObject() == query;
        ColliderRec* rec = scene.collider_of(query_first ? w1->getCollisionObject() : w0->getCollisionObject(),
                                             query_first ? index1 : index0);
        if (!rec || !query_sees(*rec, mask, triggers)) return 0;
        found.push_back(
            Found{rec, 0, btVector3(0, 0, 0), query_first ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA()});
        return 0;
    }

    const PhysicsScene& scene;
    const btCollisionObject* query;
    int32_t mask;
    bool triggers;
    std::vector<Found> found;
};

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

// --- shared helpers ----------------------------------------------------------------------

ColliderRec* PhysicsScene::collider_of(const btCollisionObject* object, int child_index) const {
    if (object->getUserIndex() == collider_object) return static_cast<ColliderRec*>(object->getUserPointer());
    if (object->getUserIndex() != body_object) return nullptr;
    const auto* body = static_cast<const BodyRec*>(object->getUserPointer());
    if (body->single) return body->children.empty() ? nullptr : body->children[0];
    if (child_index < 0 || static_cast<size_t>(child_index) >= body->children.size()) return nullptr;
    return body->children[static_cast<size_t>(child_index)];
}

bool PhysicsScene::object_may_match(const btCollisionObject* object, int32_t mask, bool triggers) const {
    if (object->getUserIndex() == collider_object)
        return query_sees(*static_cast<const ColliderRec*>(object->getUserPointer()), mask, triggers);
    if (object->getUserIndex() != body_object) return false;
    for (const ColliderRec* child : static_cast<const BodyRec*>(object->getUserPointer())->children)
        if (query_sees(*child, mask, triggers)) return true;
    return false;
}

RaycastHit PhysicsScene::make_hit(const ColliderRec& rec, const Vector3& point, const Vector3& normal,
                                  float distance) const {
    RaycastHit h;
    h.collider = rec.collider;
    h.game_object = &rec.collider->game_object();
    h.body = rec.body ? rec.body->body : nullptr;
    h.transform = h.body ? &h.body->transform() : &rec.collider->transform();
    h.point = point;
    h.normal = normal.normalized();
    h.distance = distance;
    return h;
}

float PhysicsScene::clip_length(const Vector3& origin, const Vector3& dir, float max_distance, float inflate) const {
    // Past the box around everything there is nothing to hit; a long ray loses precision in Bullet.
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    lo -= btVector3(inflate, inflate, inflate);
    hi += btVector3(inflate, inflate, inflate);
    float t_exit = max_distance;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis], d = dir[axis];
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return 0.0f;  // runs beside everything
            continue;
        }
        const float t1 = (lo[axis] - o) / d, t2 = (hi[axis] - o) / d;
        t_exit = std::min(t_exit, std::max(t1, t2));
    }
    if (t_exit < 0.0f) return 0.0f;  // everything lies behind the origin
    return std::min(max_distance, t_exit + 0.01f);
}

// --- queries ------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsScene::raycast(const Vector3& origin, const Vector3& dir, float max_distance,
                                                int32_t mask, bool triggers) {
    flush();
    const Vector3 d = dir.normalized();
    if (d == Vector3::zero() || !(max_distance > 0.0f) || colliders_.empty()) return std::nullopt;
    const float length = clip_length(origin, d, max_distance);
    if (length <= 0.0f) return std::nullopt;
    const btVector3 from = bt(origin), to = bt(origin + d * length);
    RayQuery q(*this, from, to, mask, triggers, false);
    world_->rayTest(from, to, q);
    if (!q.best.rec) return std::nullopt;
    return make_hit(*q.best.rec, from_bt(q.best.point), from_bt(q.best.normal), q.best.fraction * length);
}

std::vector<RaycastHit> PhysicsScene::raycast_all(const Vector3& origin, const Vector3& dir, float max_distance,
                                                  int32_t mask, bool triggers) {
    flush();
    std::vector<RaycastHit> hits;
    const Vector3 d = dir.normalized();
    if (d == Vector3::zero() || !(max_distance > 0.0f) || colliders_.empty()) return hits;
    const float length = clip_length(origin, d, max_distance);
    if (length <= 0.0f) return hits;
    const btVector3 from = bt(origin), to = bt(origin + d * length);
    RayQuery q(*this, from, to, mask, triggers, true);
    world_->rayTest(from, to, q);
    keep_nearest_per_collider(q.found);
    hits.reserve(q.found.size());
    for (const Found& f : q.found)
        hits.push_back(make_hit(*f.rec, from_bt(f.point), from_bt(f.normal), f.fraction * length));
    return hits;
}

std::optional<RaycastHit> PhysicsScene::sphere_cast(const Vector3& origin, float radius, const Vector3& dir,
                                                    float max_distance, int32_t mask, bool triggers) {
    flush();
    const Vector3 d = dir.normalized();
    if (d == Vector3::zero() || !(max_distance > 0.0f) || !(radius > 0.0f) || colliders_.empty()) return std::nullopt;
    const float swept = clip_length(origin, d, max_distance, radius);
    if (swept <= 0.0f) return std::nullopt;
    const btVector3 from = bt(origin), to = bt(origin + d * swept);
    query_sphere_->setUnscaledRadius(radius);
    SphereSweepQuery q(*this, from, radius, mask, triggers, false);
    world_->convexSweepTest(query_sphere_.get(), btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), q);
    if (!q.best.rec) return std::nullopt;
    return make_hit(*q.best.rec, from_bt(q.best.point), from_bt(q.best.normal), q.best.fraction * swept);
}

std::vector<RaycastHit> PhysicsScene::sphere_cast_all(const Vector3& origin, float radius, const Vector3& dir,
                                                      float max_distance, int32_t mask, bool triggers) {
    flush();
    std::vector<RaycastHit> hits;
    const Vector3 d = dir.normalized();
    if (d == Vector3::zero() || !(max_distance > 0.0f) || !(radius > 0.0f) || colliders_.empty()) return hits;
    const float swept = clip_length(origin, d, max_distance, radius);
    if (swept <= 0.0f) return hits;
    const btVector3 from = bt(origin), to = bt(origin + d * swept);
    query_sphere_->setUnscaledRadius(radius);

    // Where the sphere starts: everything it overlaps, at distance 0.
    query_object_->setCollisionShape(query_sphere_.get());
    query_object_->setWorldTransform(btTransform(btQuaternion::getIdentity(), from));
    OverlapQuery start(*this, query_object_.get(), mask, triggers);
    world_->contactTest(query_object_.get(), start);
    std::vector<Found> found = std::move(start.found);
    for (Found& f : found) f.normal = bt(-d);

    SphereSweepQuery q(*this, from, radius, mask, triggers, true);
    world_->convexSweepTest(query_sphere_.get(), btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), q);
    found.insert(found.end(), q.found.begin(), q.found.end());
    keep_nearest_per_collider(found);
    hits.reserve(found.size());
    for (const Found& f : found)
        hits.push_back(make_hit(*f.rec, from_bt(f.point), from_bt(f.normal), f.fraction * swept));
    return hits;
}

std::vector<Collider*> PhysicsScene::overlap_sphere(const Vector3& center, float radius, int32_t mask, bool triggers) {
    flush();
    std::vector<Collider*> out;
    if (!(radius > 0.0f) || colliders_.empty()) return out;
    query_sphere_->setUnscaledRadius(radius);
    query_object_->setCollisionShape(query_sphere_.get());
    query_object_->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    OverlapQuery q(*this, query_object_.get(), mask, triggers);
    world_->contactTest(query_object_.get(), q);
    std::sort(q.found.begin(), q.found.end(),
              [](const Found& a, const Found& b) { return a.rec->order_key < b.rec->order_key; });
    for (size_t i = 0; i < q.found.size(); ++i)
        if (i == 0 || q.found[i].rec != q.found[i - 1].rec) out.push_back(q.found[i].rec->collider);
    return out;
}

// --- the character mover --------------------------------------------------------------------

std::optional<MoverHit> PhysicsScene::mover_sweep(const ColliderRec& mover, const Vector3& from, const Vector3& delta) {
    flush();
    const float length = delta.magnitude();
    if (length < 1e-7f || !mover.bt_shape) return std::nullopt;
    const btVector3 a = bt(from), b = bt(from + delta);
    MoverSweep q(*this, mover, bt(delta / length));
    world_->convexSweepTest(static_cast<const btConvexShape*>(mover.bt_shape.get()),
                            btTransform(btQuaternion::getIdentity(), a), btTransform(btQuaternion::getIdentity(), b),
                            q);
    if (!q.hit) return std::nullopt;
    return MoverHit{q.fraction * length, from_bt(q.point), from_bt(q.normal.normalized())};
}

std::optional<MoverHit> PhysicsScene::mover_ray(const ColliderRec& mover, const Vector3& from, const Vector3& delta) {
    flush();
    const btVector3 a = bt(from), b = bt(from + delta);
    MoverRay q(*this, mover);
    world_->rayTest(a, b, q);
    if (!q.hit) return std::nullopt;
    return MoverHit{q.m_closestHitFraction * delta.magnitude(), from_bt(a.lerp(b, q.m_closestHitFraction)),
                    from_bt(q.normal.normalized())};
}

Vector3 PhysicsScene::mover_depenetrate(const ColliderRec& mover, Vector3 center) {
    flush();
    if (!mover.bt_shape) return center;
    query_object_->setCollisionShape(mover.bt_shape.get());
    for (int pass = 0; pass < 4; ++pass) {
        query_object_->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
        MoverPenetration q(*this, mover, query_object_.get());
        world_->contactTest(query_object_.get(), q);
        if (q.push.isZero()) break;
        center += from_bt(q.push.normalized()) * (-q.deepest + 1e-4f);
    }
    return center;
}

}  // namespace engine::detail
