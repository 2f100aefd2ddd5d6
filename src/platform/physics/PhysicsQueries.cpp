// Ray casts, sphere casts and overlap tests on the Bullet world. The callbacks filter by layer
// mask and trigger flag per collider (a body's colliders may lie on different layers), and leave
// out colliders the query starts inside. The character mover's sweeps are in PhysicsMoves.cpp.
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
#include "platform/physics/ShapeCasts.h"

namespace engine::detail {
namespace {

btVector3 bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// A Bullet object's user index tells what its user pointer holds: 1 a ColliderRec, 2 a BodyRec.
// PhysicsScene.cpp writes these numbers from constants of its own, so both pairs must stay equal,
// or the casts in this file would read a record as the wrong type.
constexpr int collider_object = 1;
constexpr int body_object = 2;
// A sweep hit this close to its start is checked for overlap at the start.
constexpr btScalar start_fraction = 1e-6f;

// Masking the layer with 31 keeps the shift within 32 bits, and the unsigned cast makes the shift
// of a negative mask well behaved. Mask 5 (binary 101) sees layer 2, since 5 >> 2 is 1, but not
// layer 1, since 5 >> 1 is 2 and its lowest bit is 0.
bool in_mask(int32_t mask, int layer) { return ((static_cast<uint32_t>(mask) >> (layer & 31)) & 1u) != 0; }

// The object's layer as it is now: a layer set just before a query counts.
bool query_sees(const ColliderRec& rec, int32_t mask, bool triggers) {
    return (triggers || !rec.shape.trigger) && in_mask(mask, rec.collider->game_object().layer());
}

// For a compound shape Bullet puts the child's index in m_triangleIndex, for a mesh the
// triangle's. A plain convex shape comes without shape info and gives -1.
int child_of(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// One candidate of a query, still in Bullet's types. A null rec means that nothing has been
// accepted yet.
struct Found {
    ColliderRec* rec = nullptr;
    // The part of the cast segment covered before the hit, from 0 to 1. The queries multiply it by
    // the clipped length to get a distance; overlaps carry 0.
    btScalar fraction = 0;
    btVector3 normal;
    btVector3 point;
};

// Leaves one entry per collider, its nearest, and orders the rest by distance. With serial 7 at
// 0.6 and 0.2 and serial 3 at 0.4, the first sort gives 3 at 0.4, 7 at 0.2, 7 at 0.6; the last
// entry is dropped, and the second sort puts 7 at 0.2 before 3 at 0.4.
void keep_nearest_per_collider(std::vector<Found>& found) {
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.rec->serial != b.rec->serial ? a.rec->serial < b.rec->serial : a.fraction < b.fraction;
    });
    // std::unique removes only neighbours and keeps the first of a run, so the sort above must
    // group by collider and put the smallest fraction first.
    found.erase(std::unique(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.rec == b.rec; }),
                found.end());
    // Equal distances are settled by order_key, so that the result does not depend on the order in
    // which Bullet came upon the objects.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.rec->order_key < b.rec->order_key;
    });
}

// Collects ray hits for both ray casts. With all unset, each accepted hit lowers
// m_closestHitFraction and so shortens the ray for what follows; with all set, the limit stays at
// its start value of 1 and found may hold several hits of one mesh, which
// keep_nearest_per_collider thins out afterwards.
struct RayQuery final : btCollisionWorld::RayResultCallback {
    RayQuery(const PhysicsScene& scene, const btVector3& from, const btVector3& to, int32_t mask, bool triggers,
             bool all)
        : scene(scene), from(from), to(to), mask(mask), triggers(triggers), all(all) {
        // Triangles face one way: a ray meets a mesh only from the front.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // For a body this says only that one of its colliders may match. addSingleResult asks
        // again for the very collider that was hit.
        if (!scene.object_may_match(object, mask, triggers)) return false;
        // A collider the ray starts inside is never hit (addSingleResult drops it): leave it out
        // before the narrow phase, which costs most for exactly that ray (an eye inside its own
        // capsule; about half of a first-person shot's ray).
        return !(object->getUserIndex() == collider_object &&
                 scene.contains_point(*static_cast<const ColliderRec*>(object->getUserPointer()), from));
    }

    // The returned fraction is the new limit for Bullet's test, so a hit is ignored by returning
    // the present limit unchanged.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        ColliderRec* rec = scene.collider_of(r.m_collisionObject, child_of(r.m_localShapeInfo));
        if (!rec || !query_sees(*rec, mask, triggers)) return m_closestHitFraction;
        // needsCollision makes this test only for colliders with an object of their own. The
        // children of a body and their hits are sorted out here.
        if (scene.contains_point(*rec, from)) return m_closestHitFraction;
        // Bullet says with normal_in_world whether the normal is already turned. If it is not, the
        // object's rotation turns it; its position plays no part for a direction.
        const btVector3 normal = normal_in_world
                                     ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The point lies on the ray itself: from (0,0,0) to (8,0,0) at fraction 0.25 it is
        // (2,0,0).
        Found f{rec, r.m_hitFraction, normal, from.lerp(to, r.m_hitFraction)};
        if (all) {
            found.push_back(f);
            // The limit stays as it was, so farther colliders, and further triangles of the same
            // mesh, are still reported.
            return m_closestHitFraction;
        }
        // No comparison is needed, because report() and Bullet's mesh test hand over only hits
        // nearer than m_closestHitFraction.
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

// A box, ball or capsule answers a ray in closed form, exactly on its surface (Bullet's convex
// ray test stops up to a centimetre short of a curved one, and costs GJK steps); a mesh is
// Bullet's. The segment is given in the world, the answer in the collider's frame.
std::optional<ShapeContact> exact_ray(const ColliderRec& rec, const btTransform& frame, const btVector3& from,
                                      const btVector3& to) {
    // The start is a point and needs the full inverse transform. The movement on the next line is
    // a direction and needs only the inverse rotation, which for a rotation matrix is its
    // transpose.
    const Vector3 a = from_bt(frame.invXform(from));
    // The movement keeps its full length, so the answer's t is a fraction of the segment: on a
    // segment of length 10 aimed at the centre of a ball of radius 1 that lies 4 away, t is 0.3.
    const Vector3 m = from_bt(frame.getBasis().transpose() * (to - from));
    switch (rec.shape.kind) {
        case ShapeDesc::Kind::box:
            return ray_box(a, m, rec.half_extents);
        case ShapeDesc::Kind::sphere:
            return ray_ball(a, m, rec.radius);
        case ShapeDesc::Kind::capsule:
            return ray_capsule(a, m, rec.shape.axis, rec.half_height, rec.radius);
        // No contact comes from here for a mesh. process() hands a mesh to Bullet instead, and
        // place() in PhysicsScene.cpp never puts one into a body.
        case ShapeDesc::Kind::mesh:
            break;
    }
    return std::nullopt;
}

// Bullet's broadphase walk along a ray, as its rayTest makes it, with the exact tests above for
// each collider it reaches.
struct RayWalk final : btBroadphaseRayCallback {
    // Prepares the values that Bullet's tree walk reads from the callback to test boxes against
    // the ray. The ends must differ, as the direction is normalized; the ray casts return early on
    // a zero direction or length.
    RayWalk(const PhysicsScene& scene, const btVector3& from, const btVector3& to, RayQuery& q)
        : scene(scene), from(from), to(to), q(q) {
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to an axis would divide by zero, so a huge number stands for the
            // inverse.
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            // The sign picks which side of a box the ray enters first on this axis.
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // A unit direction times the whole movement gives the segment's length: for a movement of
        // (3,0,4) the direction is (0.6,0,0.8) and the result 1.8 + 3.2 = 5.
        m_lambda_max = dir.dot(to - from);
    }

    // Called for each object whose box the ray may cross. Bodies are tested child by child, plain
    // colliders directly, and what is left, the meshes, goes to Bullet. All three routes end in
    // q.addSingleResult.
    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at the very start, so the remaining objects are passed
        // over. With all set the limit stays at 1 and this does not apply.
        if (q.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!q.needsCollision(object->getBroadphaseHandle())) return true;
        if (object->getUserIndex() == body_object) {
            const auto& body = *static_cast<const BodyRec*>(object->getUserPointer());
            // The index handed on with each child is its place in children, the same list in which
            // collider_of looks it up, so that a hit finds its way back to this collider.
            for (size_t i = 0; i < body.children.size(); ++i) {
                btTransform frame;
                scene.world_transform_of(*body.children[i], frame);
                report(object, *body.children[i], frame, static_cast<int>(i));
            }
            return true;
        }
        if (object->getUserIndex() == collider_object) {
            const auto& rec = *static_cast<const ColliderRec*>(object->getUserPointer());
            if (rec.shape.kind != ShapeDesc::Kind::mesh) {
                report(object, rec, object->getWorldTransform(), -1);
                return true;
            }
        }
        // Bullet takes the ends of the ray as transforms, of which only the positions matter here.
        // It reports the mesh's triangles to q.
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), object,
                                        object->getCollisionShape(), object->getWorldTransform(), q);
        return true;
    }

    void report(const btCollisionObject* object, const ColliderRec& rec, const btTransform& frame, int child) {
        const auto hit = exact_ray(rec, frame, from, to);
        // A hit must lie strictly before the limit, so of two equally near colliders the one
        // reached first stays, and a contact at t = 1, the very end, is a miss.
        if (!hit || hit->t >= q.m_closestHitFraction) return;
        btCollisionWorld::LocalShapeInfo info;
        // Filled in the way Bullet describes a compound's child, so that child_of reads hits from
        // here and hits from Bullet alike. It lives on the stack and is read only during the call
        // below.
        info.m_shapePart = -1;
        info.m_triangleIndex = child;
        // The exact test answers in the collider's frame. The normal is turned into the world
        // here, which is why addSingleResult is told true.
        btCollisionWorld::LocalRayResult r(object, child >= 0 ? &info : nullptr, frame.getBasis() * bt(hit->normal),
                                           hit->t);
        q.addSingleResult(r, true);
    }

    const PhysicsScene& scene;
    btVector3 from, to;
    RayQuery& q;
};

// The counterpart of RayQuery for a swept sphere, with the same two modes. Bullet's
// convexSweepTest drives it directly, without a walk of its own.
struct SphereSweepQuery final : btCollisionWorld::ConvexResultCallback {
    SphereSweepQuery(const PhysicsScene& scene, const btVector3& from, float radius, int32_t mask, bool triggers,
                     bool all)
        : scene(scene), from(from), radius(radius), mask(mask), triggers(triggers), all(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return scene.object_may_match(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        // For a body this is the index of the child, for a mesh the triangle that was hit. The
        // overlap test below is given the triangle for a mesh and -1 for other shapes.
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
        // In spite of its name, m_hitPointLocal is in world space in a sweep, as Bullet's own
        // closest-hit callback also takes it.
        Found f{rec, r.m_hitFraction, normal, r.m_hitPointLocal};
        if (all) {
            found.push_back(f);
            return m_closestHitFraction;
        }
        // The sweep reports nothing farther than m_closestHitFraction, so the newest accepted hit
        // replaces the last one.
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

    // Called once for each contact point, so one collider may be added several times; both users
    // of found remove the repeats.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may pass the query object as either of the two, and the order decides which
        // wrapper, index and contact point belong to the collider found.
        const bool query_first = w0->getCollisionObject() == query;
        ColliderRec* rec = scene.collider_of(query_first ? w1->getCollisionObject() : w0->getCollisionObject(),
                                             query_first ? index1 : index0);
        // Bullet's contact test ignores the returned value, so 0 serves for both rejected and
        // accepted points.
        if (!rec || !query_sees(*rec, mask, triggers)) return 0;
        // The point kept is the one on the found collider's surface, not the one on the query's.
        // The zero normal is a placeholder that sphere_cast_all fills in and overlap_sphere does
        // not read.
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

}  // namespace

// --- shared helpers ----------------------------------------------------------------------

ColliderRec* PhysicsScene::collider_of(const btCollisionObject* object, int child_index) const {
    // Turns what Bullet hit back into a collider record. Null means an object that is neither a
    // collider nor a body, or a child that cannot be found, and the callbacks ignore such a hit.
    if (object->getUserIndex() == collider_object) return static_cast<ColliderRec*>(object->getUserPointer());
    if (object->getUserIndex() != body_object) return nullptr;
    const auto* body = static_cast<const BodyRec*>(object->getUserPointer());
    // A body with a single shape carries it without a compound, so Bullet has no child index to
    // give and the index is not looked at.
    if (body->single) return body->children.empty() ? nullptr : body->children[0];
    if (child_index < 0 || static_cast<size_t>(child_index) >= body->children.size()) return nullptr;
    return body->children[static_cast<size_t>(child_index)];
}

// A cheap test before any shape is touched. For a body it may be true because of one child only,
// so it can rule an object out but never confirms a hit.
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
    // rec.body is also set for a trigger below a body, although such a trigger has a Bullet object
    // of its own, so a hit on it still names the body.
    h.body = rec.body ? rec.body->body : nullptr;
    // With a body the hit carries the body's transform, not that of the child object on which the
    // collider sits.
    h.transform = h.body ? &h.body->transform() : &rec.collider->transform();
    h.point = point;
    h.normal = normal.normalized();
    h.distance = distance;
    return h;
}

// Shortens a cast to where it leaves the box around all objects. For a box from -50 to 50, an
// origin at 0 and a direction along +x, a maximum of 1000 becomes 50.01; an infinite maximum is
// cut the same way. Zero tells the caller that nothing can be hit. Fractions from Bullet refer to
// the shortened length.
float PhysicsScene::clip_length(const Vector3& origin, const Vector3& dir, float max_distance, float inflate) const {
    // Past the box around everything there is nothing to hit; a long ray loses precision in Bullet.
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    // A sphere can touch something while its centre is still outside the box by up to its radius.
    lo -= btVector3(inflate, inflate, inflate);
    hi += btVector3(inflate, inflate, inflate);
    float t_exit = max_distance;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis], d = dir[axis];
        // Along an axis in which the ray does not move, the division below would blow up. The ray
        // either stays within the box's range there and is not limited by it, or misses it
        // altogether.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return 0.0f;  // runs beside everything
            continue;
        }
        // Whichever way the ray runs, the larger of the two values is where it leaves this pair of
        // sides; the smallest of these over the axes is where it leaves the box.
        const float t1 = (lo[axis] - o) / d, t2 = (hi[axis] - o) / d;
        t_exit = std::min(t_exit, std::max(t1, t2));
    }
    if (t_exit < 0.0f) return 0.0f;  // everything lies behind the origin
    // The small margin keeps a surface that lies exactly on the box's side from falling on the end
    // of the segment, where it would be missed.
    return std::min(max_distance, t_exit + 0.01f);
}

// --- queries ------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsScene::raycast(const Vector3& origin, const Vector3& dir, float max_distance,
                                                int32_t mask, bool triggers) {
    // Waiting changes to colliders and bodies are carried out first, so that the query meets them
    // as they are now.
    flush();
    const Vector3 d = dir.normalized();
    // Written as a negated comparison, so that a distance that is not a number is refused as well.
    if (d == Vector3::zero() || !(max_distance > 0.0f) || colliders_.empty()) return std::nullopt;
    const float length = clip_length(origin, d, max_distance);
    if (length <= 0.0f) return std::nullopt;
    const btVector3 from = bt(origin), to = bt(origin + d * length);
    RayQuery q(*this, from, to, mask, triggers, false);
    RayWalk walk(*this, from, to, q);
    // The broadphase calls walk for objects near the ray, and walk feeds q.
    broadphase_->rayTest(from, to, walk);
    if (!q.best.rec) return std::nullopt;
    // The fraction belongs to the clipped segment: 0.2 of a length of 40 is a distance of 8.
    return make_hit(*q.best.rec, from_bt(q.best.point), from_bt(q.best.normal), q.best.fraction * length);
}

// As raycast, but it gathers each collider's nearest hit and returns them by rising distance. An
// empty list is the answer where raycast returns nothing.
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
    RayWalk walk(*this, from, to, q);
    broadphase_->rayTest(from, to, walk);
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
    // The sphere queries share one shape, so each must set its radius before using it.
    query_sphere_->setUnscaledRadius(radius);
    SphereSweepQuery q(*this, from, radius, mask, triggers, false);
    world_->convexSweepTest(query_sphere_.get(), btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), q);
    if (!q.best.rec) return std::nullopt;
    // The distance is how far the centre travels, not how far away the contact point is: a sphere
    // of radius 0.5 moving straight at a wall 5 away gives 4.5.
    return make_hit(*q.best.rec, from_bt(q.best.point), from_bt(q.best.normal), q.best.fraction * swept);
}

// Joins two searches: a contact test at the start for what the sphere already overlaps, and a
// sweep for what it meets on the way.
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
    // An overlap has no surface that was run into, so its normal is set against the direction of
    // the sweep.
    for (Found& f : found) f.normal = bt(-d);

    SphereSweepQuery q(*this, from, radius, mask, triggers, true);
    world_->convexSweepTest(query_sphere_.get(), btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), q);
    found.insert(found.end(), q.found.begin(), q.found.end());
    // A collider found at the start may be met again by the sweep, for instance at another
    // triangle. Its entry with fraction 0 is the nearest and stays.
    keep_nearest_per_collider(found);
    hits.reserve(found.size());
    for (const Found& f : found)
        hits.push_back(make_hit(*f.rec, from_bt(f.point), from_bt(f.normal), f.fraction * swept));
    return hits;
}

// Returns colliders in the order of their order_key, not by distance.
std::vector<Collider*> PhysicsScene::overlap_sphere(const Vector3& center, float radius, int32_t mask, bool triggers) {
    flush();
    std::vector<Collider*> out;
    if (!(radius > 0.0f) || colliders_.empty()) return out;
    query_sphere_->setUnscaledRadius(radius);
    query_object_->setCollisionShape(query_sphere_.get());
    query_object_->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    OverlapQuery q(*this, query_object_.get(), mask, triggers);
    world_->contactTest(query_object_.get(), q);
    // The sort also brings the contact points of one collider together, which the comparison with
    // the previous entry below relies on.
    std::sort(q.found.begin(), q.found.end(),
              [](const Found& a, const Found& b) { return a.rec->order_key < b.rec->order_key; });
    for (size_t i = 0; i < q.found.size(); ++i)
        if (i == 0 || q.found[i].rec != q.found[i - 1].rec) out.push_back(q.found[i].rec->collider);
    return out;
}

}  // namespace engine::detail
