// The Bullet world behind PhysicsWorld: membership of colliders and bodies, who moves with whom,
// and where each collider lives in Bullet. The step is in PhysicsStep.cpp, shapes are built in
// PhysicsShapes.cpp, trigger overlaps found in PhysicsTriggers.cpp and queries answered in
// PhysicsQueries.cpp.
#include "platform/physics/PhysicsScene.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/time/Time.h"

namespace engine::detail {
namespace {

btVector3 bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
btTransform bt(const Pose& p) { return btTransform(bt(p.rotation), bt(p.position)); }

// What a Bullet object's user pointer holds (its user index); user index 2 is its layer.
constexpr int collider_object = 1;
constexpr int body_object = 2;

// The contact solver only needs pairs in which something moves under its own dynamics. Trigger
// volumes find their overlaps with contact tests of their own, so they stay out of its pairs.
struct PairFilter final : btOverlapFilterCallback {
    // With this callback installed, Bullet no longer applies its group and mask test to pairs, so
    // the 1 and -1 passed when objects are added do not decide them. A kinematic mover beside a
    // static wall makes no pair; a dynamic body beside either of them does.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
        return !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
    }
};

// The layer collision matrix is asked for every pair at every step, so that switching two
// layers off takes effect at once, also for pairs that already touch.
class LayerDispatcher final : public btCollisionDispatcher {
public:
    LayerDispatcher(btCollisionConfiguration* config, const PhysicsScene& scene)
        : btCollisionDispatcher(config), scene_(scene) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // Bullet's own rules come first, such as leaving out two objects that both rest. The
        // matrix is read through user index 2, so that index must follow each layer change.
        return btCollisionDispatcher::needsCollision(a, b) &&
               scene_.layers_collide(a->getUserIndex2(), b->getUserIndex2());
    }

private:
    const PhysicsScene& scene_;
};

// Drag as speed times 1 / (1 + drag * dt) per physics step, as Bullet's damping per second.
float damping_for(float drag) {
    // Bullet multiplies the speed by (1 - damping)^dt in each step, so the wanted factor is raised
    // to 1/dt here. For drag 1 and a step of 0.02, 1.02^-50 is about 0.37 and the damping about
    // 0.63; 0.37^0.02 gives back 0.98, which is 1 / 1.02.
    if (drag <= 0.0f) return 0.0f;
    const float dt = Time::fixed_delta_time;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// Sorts colliders by their object's order and then by their place among its components: order 3
// and index 2 give 3 * 65536 + 2 = 196610. A negative index is raised to 0, as its cast to
// unsigned would cover the object's bits.
uint64_t order_key_of(const Collider& c) {
    const int index = c.game_object().component_index(c);
    return (c.game_object().order() << 16) | static_cast<uint64_t>(std::max(index, 0));
}

}  // namespace

// Compares exactly, without tolerance, so even the smallest movement counts as a change. A
// rotation and its negated quaternion count as different although they turn the same way.
bool same_pose(const Pose& a, const Pose& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.position.z == b.position.z &&
           a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y && a.rotation.z == b.rotation.z &&
           a.rotation.w == b.rotation.w;
}

// Tells whether two descriptions would give the same shape. The mesh fields count only for meshes.
bool operator==(const ShapeDesc& a, const ShapeDesc& b) {
    if (a.kind != b.kind || a.trigger != b.trigger || a.upright != b.upright || a.axis != b.axis) return false;
    if (a.dims.x != b.dims.x || a.dims.y != b.dims.y || a.dims.z != b.dims.z) return false;
    if (a.center.x != b.center.x || a.center.y != b.center.y || a.center.z != b.center.z) return false;
    if (a.kind != ShapeDesc::Kind::mesh) return true;
    // The address alone is not enough for a mesh: its counts and revision must agree too. Names
    // are compared by content when both exist; otherwise they are equal only if both are null.
    return a.mesh == b.mesh && a.vertex_count == b.vertex_count && a.index_count == b.index_count &&
           a.revision == b.revision &&
           (a.mesh_name && b.mesh_name ? *a.mesh_name == *b.mesh_name : a.mesh_name == b.mesh_name);
}

// Defined here, where Bullet's types are complete, because a unique_ptr to a Bullet object needs
// the full type to delete it.
MeshData::MeshData() = default;
MeshData::~MeshData() = default;
ColliderRec::ColliderRec() = default;
ColliderRec::~ColliderRec() = default;
BodyRec::BodyRec() = default;
BodyRec::~BodyRec() = default;

// --- the world -------------------------------------------------------------------

PhysicsScene::PhysicsScene() {
    // Each Bullet part keeps plain pointers to those built before it, so they are made in this
    // order and the destructor takes them down in reverse.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    // The dispatcher only stores a reference to this scene. It asks for layers when a step runs,
    // by which time the matrix below has been filled.
    dispatcher_ = std::make_unique<LayerDispatcher>(config_.get(), *this);
    {
        // New pairs are looked for once in each step, for all that moved, instead of at every
        // move of a box (a walking mover moves its box at nearly every step).
        auto dbvt = std::make_unique<btDbvtBroadphase>();
        dbvt->m_deferedcollide = true;
        broadphase_ = std::move(dbvt);
    }
    filter_ = std::make_unique<PairFilter>();
    // Set before any object is added, so that every pair passes through the filter. Bullet keeps
    // only the pointer; the scene owns the filter.
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Static colliders are re-boxed only when they move; bodies that sleep keep their boxes.
    world_->setForceUpdateAllAabbs(false);
    // The radius is a starting value that each query replaces. The query object is never added to
    // the world, so it cannot be hit or make pairs.
    query_sphere_ = std::make_unique<btSphereShape>(0.5f);
    query_object_ = std::make_unique<btCollisionObject>();
    // All bits are set, so every layer collides with every other until set_layers_collide says
    // otherwise.
    for (uint32_t& row : collide_) row = 0xffffffffu;
}

PhysicsScene::~PhysicsScene() {
    // Components leave before the world closes; whatever is left goes out of Bullet first.
    for (auto& joint : joints_) release_joint(*joint);
    // The components outlive their records here, so their pointers back are cleared before the
    // records are freed.
    for (auto& joint : joints_) {
        if (joint->joint) joint->joint->rec_ = nullptr;
        if (joint->hinge) joint->hinge->rec_ = nullptr;
    }
    joints_.clear();
    for (auto& rec : colliders_) {
        // Only colliders with an object of their own are known to the world; the others are part
        // of a body's shape and leave with it.
        if (rec->place == ColliderRec::Place::own && rec->object) world_->removeCollisionObject(rec->object.get());
        rec->object.reset();
        rec->collider->rec_ = nullptr;
    }
    for (auto& body : bodies_) {
        if (body->in_world) world_->removeRigidBody(body->rigid.get());
        body->body->rec_ = nullptr;
    }
    // The shapes are freed only now that no rigid body in the world uses them any more.
    colliders_.clear();
    bodies_.clear();
    // The world goes first, because its destructor still uses the broadphase and the dispatcher.
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

Vector3 PhysicsScene::gravity() const { return from_bt(world_->getGravity()); }

void PhysicsScene::set_gravity(const Vector3& g) {
    // Bullet passes the new value only to bodies that are awake. The loop below reaches the
    // sleeping ones too and wakes them; a body not yet in the world gets it when
    // sync_body_settings adds it.
    world_->setGravity(bt(g));
    for (auto& body : bodies_) {
        if (!body->in_world || body->kinematic) continue;
        if (body->gravity) body->rigid->setGravity(bt(g));
        body->rigid->activate(true);
    }
}

void PhysicsScene::set_layers_collide(int a, int b, bool collide) {
    // The limits also protect the rows of the matrix and the shifts below, which are defined only
    // for 0 to 31.
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log_error("physics: layer collision between {} and {}: layers are 0..31", a, b);
        return;
    }
    const uint32_t bit_b = 1u << b, bit_a = 1u << a;
    // The matrix is kept symmetric, because the two objects of a pair may be asked in either
    // order. For layers 3 and 5, bit 5 changes in row 3 and bit 3 in row 5.
    collide_[a] = collide ? (collide_[a] | bit_b) : (collide_[a] & ~bit_b);
    collide_[b] = collide ? (collide_[b] | bit_a) : (collide_[b] & ~bit_a);
    // Pairs that already touch drop their contacts, and resting bodies wake to fall through
    // (or to land, when collisions come back).
    auto* cache = broadphase_->getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) cache->cleanOverlappingPair(pairs[i], dispatcher_.get());
    for (auto& body : bodies_)
        if (body->in_world && !body->kinematic) body->rigid->activate(true);
    all_stoppers_changed();
}

// --- membership --------------------------------------------------------------------

void PhysicsScene::add_collider(Collider& c) {
    // Adding a collider twice changes nothing. This only makes the record and marks work; the
    // Bullet object is made later, in apply_changes.
    if (c.rec_) return;
    auto owned = std::make_unique<ColliderRec>();
    ColliderRec& rec = *owned;
    rec.collider = &c;
    // Serials are never reused here, so a stored pair can be matched to its collider without
    // following a pointer to a record that may be gone.
    rec.serial = next_serial_++;
    rec.order_key = order_key_of(c);
    rec.layer = c.game_object().layer();
    rec.is_mover = dynamic_cast<CharacterMover*>(&c) != nullptr;
    // The address stays good while colliders_ grows, because the vector moves only the unique_ptrs
    // and not the records.
    c.rec_ = &rec;
    colliders_.push_back(std::move(owned));
    // The first collider ties the scene to its game world and takes the present count of hierarchy
    // changes as the starting point.
    if (!game_world_) {
        game_world_ = &c.world();
        hierarchy_seen_ = game_world_->hierarchy_changes();
    }
    // Its owner is settled with every other new collider's (a new mover takes over the
    // colliders of its object and children).
    ownership_dirty_ = true;
    dirty_ = true;
}

void PhysicsScene::remove_collider(Collider& c) {
    ColliderRec* rec = c.rec_;
    if (!rec) return;
    // Must happen while the record still exists, as its serial is what the pairs are searched for.
    take_pairs_of(*rec);
    // Bullet holds plain pointers to the object and its shape, so both leave Bullet before the
    // record that owns them is deleted.
    unplace(*rec);
    // Colliders that moved with this mover would keep a pointer to a component that is leaving.
    // They lose it at once and get a new owner in resolve_owners.
    if (rec->is_mover) {
        for (auto& other : colliders_)
            if (other->mover == &c && other.get() != rec) {
                other->mover = nullptr;
                other->place_dirty = true;
            }
        ownership_dirty_ = true;
    }
    c.rec_ = nullptr;
    // This deletes the record, so rec must not be used afterwards; the component's own pointer was
    // cleared just before.
    std::erase_if(colliders_, [rec](const std::unique_ptr<ColliderRec>& r) { return r.get() == rec; });
    dirty_ = true;
}

void PhysicsScene::add_body(PhysicsBody& b) {
    // The record begins with an empty compound and stays out of Bullet's world. rebuild_body gives
    // it its shape, and sync_body_settings puts it in.
    if (b.rec_) return;
    auto owned = std::make_unique<BodyRec>();
    BodyRec& body = *owned;
    body.body = &b;
    body.compound = std::make_unique<btCompoundShape>();
    // The mass of 1 is only a start that makes the body dynamic; the real mass and inertia follow
    // in sync_body_settings.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, body.compound.get());
    body.rigid = std::make_unique<btRigidBody>(info);
    body.rigid->setUserPointer(&body);
    body.rigid->setUserIndex(body_object);
    body.rigid->setSleepingThresholds(0.1f, 0.1f);
    // Velocities are held in the component while it has no record. remove_body stores them there
    // again, so a body that leaves and comes back goes on at the speed it had.
    body.rigid->setLinearVelocity(bt(b.initial_velocity_));
    body.rigid->setAngularVelocity(bt(b.initial_angular_velocity_));
    b.rec_ = &body;
    bodies_.push_back(std::move(owned));
    ownership_dirty_ = true;
    dirty_ = true;
}

void PhysicsScene::remove_body(PhysicsBody& b) {
    BodyRec* body = b.rec_;
    if (!body) return;
    b.initial_velocity_ = from_bt(body->rigid->getLinearVelocity());
    b.initial_angular_velocity_ = from_bt(body->rigid->getAngularVelocity());
    // Joints refer to the rigid body and must let go of it before it leaves the world and is
    // deleted.
    release_joints_of(*body);
    if (body->in_world) world_->removeRigidBody(body->rigid.get());
    // Its colliders' shapes go with its compound; they find their new owner at the next flush.
    for (auto& rec : colliders_) {
        if (rec->placed_in == body) {
            rec->placed_in = nullptr;
            rec->place = ColliderRec::Place::none;
            rec->child_index = -1;
            rec->place_dirty = true;
        }
        // Tested apart from placed_in, because a collider can belong to a body without being part
        // of its shape, as a trigger does.
        if (rec->body == body) {
            rec->body = nullptr;
            rec->place_dirty = true;
        }
    }
    b.rec_ = nullptr;
    std::erase_if(bodies_, [body](const std::unique_ptr<BodyRec>& r) { return r.get() == body; });
    ownership_dirty_ = true;
    dirty_ = true;
    all_stoppers_changed();
}

// Finds for each collider the nearest object, from its own upwards, that has a registered body or
// mover. Results are remembered per transform, so colliders deep in one hierarchy do not climb the
// same way again. Only a collider whose owner changed is marked for placing.
void PhysicsScene::resolve_owners() {
    struct Owner {
        BodyRec* body = nullptr;
        CharacterMover* mover = nullptr;
    };
    // With a body on A, B below A and C below B, a collider on B settles B and A. A collider on C
    // then climbs one step, meets B here and takes the same body.
    std::unordered_map<const Transform*, Owner> known;
    known.reserve(colliders_.size());
    std::vector<const Transform*> path;
    for (auto& owned : colliders_) {
        ColliderRec& rec = *owned;
        // Up from the collider until an object with a body or mover, or a transform already settled.
        path.clear();
        Owner found;
        for (const Transform* t = &rec.collider->transform(); t != nullptr; t = t->parent()) {
            if (auto it = known.find(t); it != known.end()) {
                found = it->second;
                break;
            }
            path.push_back(t);
            bool owns = false;
            for (const auto& comp : t->game_object().components()) {
                // A component counts only once it has a record. If one object has both a body and
                // a mover, the one that comes first among its components wins.
                if (auto* pb = dynamic_cast<PhysicsBody*>(comp.get()); pb && pb->rec_) {
                    found.body = pb->rec_;
                    owns = true;
                    break;
                }
                if (auto* m = dynamic_cast<CharacterMover*>(comp.get()); m && m->rec_) {
                    found.mover = m;
                    owns = true;
                    break;
                }
            }
            if (owns) break;
        }
        // Everything passed on the way shares the answer, also when it is that there is no owner,
        // so the climb to the root is not repeated either.
        for (const Transform* t : path) known.emplace(t, found);
        BodyRec* body = found.body;
        CharacterMover* mover = found.mover;
        if (rec.is_mover) {
            // A mover moves with itself, never with a body above it.
            body = nullptr;
            // Only the local copies change. What was stored for the transforms stays as found, for
            // the other colliders below them.
            mover = static_cast<CharacterMover*>(rec.collider);
        }
        if (body != rec.body || mover != rec.mover) {
            rec.body = body;
            rec.mover = mover;
            rec.place_dirty = true;
            dirty_ = true;
        }
    }
}

void PhysicsScene::take_pairs_of(const ColliderRec& rec) {
    std::erase_if(pairs_, [&](Pair& p) {
        if (p.serial_a != rec.serial && p.serial_b != rec.serial) return false;
        // The pair is copied before erase_if drops it, so nothing about it is lost with the
        // collider.
        waiting_exits_.push_back(p);
        return true;
    });
}

// --- applying changes ------------------------------------------------------------------

void PhysicsScene::apply_changes() {
    // Carries out all marked changes in one pass: owners, removal from old places, shapes, new
    // places, bodies, then joints. Each stage relies on the ones before it. The flag is cleared
    // again at the end, because resolve_owners and unplace raise it for work that this same pass
    // completes.
    dirty_ = false;
    if (ownership_dirty_) {
        ownership_dirty_ = false;
        resolve_owners();
    }
    // Out of their old place first, so that no Bullet object holds a shape that is rebuilt.
    for (auto& rec : colliders_)
        if (rec->shape_dirty || rec->place_dirty) unplace(*rec);
    for (auto& rec : colliders_)
        if (rec->shape_dirty) build_shape(*rec);
    // The flags are still set from before, so this finds the colliders that were taken out above.
    // They are cleared just before each one is placed.
    std::vector<ColliderRec*> pending;
    for (auto& rec : colliders_)
        if (rec->shape_dirty || rec->place_dirty) pending.push_back(rec.get());
    for (ColliderRec* rec : placing_order(std::move(pending))) {
        rec->shape_dirty = rec->place_dirty = false;
        place(*rec);
    }
    // Bodies come after all placing, since rebuild_body gathers the colliders that place() has
    // assigned to them.
    for (auto& body : bodies_)
        if (body->dirty) rebuild_body(*body);
    // Joints come last, when the bodies they connect have their shapes and are in the world.
    if (joints_waiting_) connect_joints();
    dirty_ = false;
}

std::vector<ColliderRec*> PhysicsScene::placing_order(std::vector<ColliderRec*> pending) {
    // Bullet's bounding-volume tree grows lopsided when thousands of objects arrive in
    // spatial order (a level's file lists its pieces row by row, a tower floor by floor):
    // each insertion then walks the whole tree. A big batch goes in bit-reversed order,
    // which spreads neighbours apart; the same scene always gets the same order.
    constexpr size_t big_batch = 256;
    if (pending.size() < big_batch) return pending;
    // The smallest number of bits that can count the whole batch: 300 colliders need 9, as 2^8 is
    // only 256.
    size_t bits = 0;
    while ((size_t{1} << bits) < pending.size()) ++bits;
    std::vector<ColliderRec*> order;
    order.reserve(pending.size());
    // Reversing the bits visits each index once. With 9 bits, k = 1 gives 256, k = 2 gives 128 and
    // k = 3 gives 384, which is skipped when only 300 are pending.
    for (size_t k = 0; k < (size_t{1} << bits); ++k) {
        size_t i = 0;
        for (size_t b = 0; b < bits; ++b)
            if (k & (size_t{1} << b)) i |= size_t{1} << (bits - 1 - b);
        if (i < pending.size()) order.push_back(pending[i]);
    }
    return order;
}

// Decides where a collider lives: nowhere if its shape is not valid, inside its body's shape, or
// in a Bullet object of its own. It expects the collider to have been taken out of its old place.
void PhysicsScene::place(ColliderRec& rec) {
    rec.place = ColliderRec::Place::none;
    if (!rec.shape_valid) return;
    Collider& c = *rec.collider;
    // Triggers below a body stay separate, because the flag that switches off contact response
    // belongs to a whole Bullet object and not to one child of a compound.
    if (rec.body && !rec.shape.trigger && !rec.is_mover) {
        if (rec.shape.kind == ShapeDesc::Kind::mesh) {
            // The message is given once per collider, although place() may come here again with
            // each later change.
            if (!rec.mesh_error_logged)
                log_error(
                    "object \"{}\", MeshCollider: a triangle mesh cannot move with the physics body of \"{}\"; "
                    "it takes no part (use boxes, spheres or capsules on bodies)",
                    c.game_object().name(), rec.body->body->game_object().name());
            rec.mesh_error_logged = true;
            return;
        }
        // This only assigns the collider. Its shape enters the body in rebuild_body, which the
        // dirty flag calls for.
        rec.place = ColliderRec::Place::compound;
        rec.placed_in = rec.body;
        rec.body->dirty = true;
        stoppers_changed(rec.layer);
        return;
    }
    std::unique_ptr<btCollisionObject> object;
    // A mover becomes a kinematic rigid body without mass: dynamic bodies collide with it, but the
    // solver does not push it. It is kept from falling asleep.
    if (rec.is_mover) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, rec.bt_shape.get());
        auto rigid = std::make_unique<btRigidBody>(info);
        rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid->setActivationState(DISABLE_DEACTIVATION);
        object = std::move(rigid);
    } else {
        object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(rec.bt_shape.get());
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        // PairFilter reads this flag and keeps the trigger out of the solver's pairs.
        if (rec.shape.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
    }
    object->setUserPointer(&rec);
    object->setUserIndex(collider_object);
    object->setUserIndex2(rec.layer);
    rec.pose = collider_pose(rec);
    object->setWorldTransform(bt(rec.pose));
    // Bullet works out a kinematic body's speed from the difference between these two transforms,
    // so they start equal and the first step sees no movement.
    object->setInterpolationWorldTransform(bt(rec.pose));
    if (rec.is_mover) {
        world_->addRigidBody(static_cast<btRigidBody*>(object.get()), 1, -1);
    } else {
        world_->addCollisionObject(object.get(), 1, -1);
        // Static shapes never wake; their boxes are updated by hand when they move.
        object->setActivationState(ISLAND_SLEEPING);
    }
    rec.object = std::move(object);
    rec.place = ColliderRec::Place::own;
    if (!rec.shape.trigger) stoppers_changed(rec.layer);
    // A mover's neighbours are gathered again for its new capsule.
    if (rec.is_mover) rec.neighbours.reset();
}

// Takes a collider out of Bullet and leaves its record ready for place(). Calling it for a
// collider that has no place does no harm.
void PhysicsScene::unplace(ColliderRec& rec) {
    if (rec.place != ColliderRec::Place::none && !rec.shape.trigger) stoppers_changed(rec.layer);
    if (rec.place == ColliderRec::Place::own && rec.object) {
        // The dynamics world recognises a mover's rigid body by itself, so this one call serves
        // both kinds of object.
        world_->removeCollisionObject(rec.object.get());
        rec.object.reset();
    } else if (rec.place == ColliderRec::Place::compound && rec.placed_in) {
        BodyRec& body = *rec.placed_in;
        // The body uses this collider's shape directly. It is switched back to its compound before
        // the shape can be rebuilt or freed, so that it never points to a dead shape.
        if (body.single && body.rigid->getCollisionShape() == rec.bt_shape.get()) {
            body.rigid->setCollisionShape(body.compound.get());
            body.single = false;
        } else if (rec.bt_shape) {
            body.compound->removeChildShape(rec.bt_shape.get());
        }
        std::erase(body.children, &rec);
        body.dirty = true;
        dirty_ = true;
    }
    rec.place = ColliderRec::Place::none;
    rec.placed_in = nullptr;
    rec.child_index = -1;
}

// Builds the body's shape anew from the colliders assigned to it. The body leaves the world for
// this, so that no contacts or box of the old shape survive, and sync_body_settings at the end
// puts it back.
void PhysicsScene::rebuild_body(BodyRec& body) {
    body.dirty = false;
    btRigidBody& rigid = *body.rigid;
    if (body.in_world) {
        world_->removeRigidBody(&rigid);
        body.in_world = false;
    }
    body.children.clear();
    for (auto& rec : colliders_)
        if (rec->place == ColliderRec::Place::compound && rec->placed_in == &body) body.children.push_back(rec.get());
    // Sorted by order_key, so that child indexes do not depend on the order in which the colliders
    // were registered.
    std::sort(body.children.begin(), body.children.end(),
              [](const ColliderRec* a, const ColliderRec* b) { return a->order_key < b->order_key; });
    while (body.compound->getNumChildShapes() > 0)
        body.compound->removeChildShapeByIndex(body.compound->getNumChildShapes() - 1);

    const ColliderRec* first = body.children.empty() ? nullptr : body.children.front();
    // A lone collider on the body's own object, with no offset, has the same frame as the body, so
    // its shape can be used without the compound around it.
    body.single = body.children.size() == 1 && &first->collider->game_object() == &body.body->game_object() &&
                  first->shape.center == Vector3::zero();
    if (body.single) {
        body.children[0]->child_index = 0;
        body.children[0]->pose = Pose{};
        rigid.setCollisionShape(body.children[0]->bt_shape.get());
    } else {
        for (size_t i = 0; i < body.children.size(); ++i) {
            ColliderRec& child = *body.children[i];
            // addChildShape appends, so this equals the child's index in the compound, and
            // collider_of can go from Bullet's index to the entry in children.
            child.child_index = static_cast<int>(i);
            child.pose = relative_pose(child, body);
            body.compound->addChildShape(bt(child.pose), child.bt_shape.get());
        }
        rigid.setCollisionShape(body.compound.get());
    }
    // Only the first build takes the pose from the transform. Later ones keep the pose the
    // simulation has reached.
    if (!body.posed) {
        const Transform& t = body.body->transform();
        body.written = body.previous_step = body.current_step = Pose{t.position(), t.rotation()};
        rigid.setWorldTransform(bt(body.written));
        rigid.setInterpolationWorldTransform(bt(body.written));
        body.posed = true;
    }
    // Continuous collision sweeps a ball from the body's origin: it must lie inside the body.
    body.ccd_radius = 0.0f;
    // Looks for the largest ball around the origin that fits inside one child: its smallest half
    // thickness less the distance of its centre. A box with half extents 0.5, 0.2 and 1 set 0.05
    // off gives 0.15; set 0.3 off it would give -0.1, and the 0 from the start stays.
    for (const ColliderRec* child : body.children) {
        float thickness = 0.0f;
        switch (child->shape.kind) {
            case ShapeDesc::Kind::box:
                thickness = std::min({child->half_extents.x, child->half_extents.y, child->half_extents.z});
                break;
            case ShapeDesc::Kind::sphere:
            case ShapeDesc::Kind::capsule:
                thickness = child->radius;
                break;
            case ShapeDesc::Kind::mesh:
                break;
        }
        const Vector3 centre = body.single ? Vector3::zero() : child->pose.position;
        body.ccd_radius = std::max(body.ccd_radius, thickness - centre.magnitude());
    }
    // The real radius is never negative, so -1 makes sync_body_settings give it again; the same
    // holds for the mass below.
    body.ccd_given = -1.0f;
    body.mass = -1.0f;  // settings are given again to the new shape
    sync_body_settings(body);
}

// Compares the component's settings with those last given to Bullet, kept in the record, and
// passes on only what differs. Values that cannot occur are stored in the record to force a
// setting through.
void PhysicsScene::sync_body_settings(BodyRec& body) {
    PhysicsBody& pb = *body.body;
    btRigidBody& rigid = *body.rigid;
    // Bullet takes a mass of 0 for a body that never moves, so zero and negative masses become a
    // tiny positive one.
    const float mass = std::max(pb.mass, 1e-4f);
    const bool kinematic = pb.is_kinematic;
    if (mass != body.mass || kinematic != body.kinematic || !body.in_world) {
        if (kinematic != body.kinematic)
            for (const ColliderRec* child : body.children) stoppers_changed(child->layer);
        // Bullet and PairFilter sort a body by whether it is static, kinematic or dynamic, so it
        // is taken out before that changes and added again afterwards.
        if (body.in_world) world_->removeRigidBody(&rigid);
        if (kinematic) {
            rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rigid.setMassProps(0.0f, btVector3(0, 0, 0));
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
            rigid.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            btVector3 inertia(0, 0, 0);
            // An empty compound has no extent to work out an inertia from. It stays zero, which
            // Bullet treats as a body that torques cannot turn.
            const btCollisionShape* shape = rigid.getCollisionShape();
            if (!(shape == body.compound.get() && body.compound->getNumChildShapes() == 0))
                shape->calculateLocalInertia(mass, inertia);
            rigid.setMassProps(mass, inertia);
            rigid.updateInertiaTensor();
            // body.kinematic still holds the old value here. A body that was kinematic is in the
            // state that never sleeps, which a plain change of state does not leave, so it is
            // forced.
            if (body.kinematic || !body.in_world) rigid.forceActivationState(ACTIVE_TAG);
            rigid.activate(true);
        }
        body.mass = mass;
        body.kinematic = kinematic;
        world_->addRigidBody(&rigid, 1, -1);
        body.in_world = true;
        // Storing the opposite makes the next block run. Bullet keeps gravity as a force for the
        // mass at that time, so it has to be given again after the mass is set.
        body.gravity = !pb.use_gravity;  // given again below
        body.constraints = -1;
        body.drag = body.angular_drag = -1.0f;
    }
    if (pb.use_gravity != body.gravity) {
        body.gravity = pb.use_gravity;
        if (body.gravity) {
            // The flag matters as well as the value: without it, Bullet would hand the world's
            // gravity back to the body when it is added or when the world's gravity changes.
            rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rigid.setGravity(world_->getGravity());
        } else {
            rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rigid.setGravity(btVector3(0, 0, 0));
        }
        if (!kinematic) rigid.activate(true);
    }
    const int32_t constraints = static_cast<int32_t>(pb.constraints);
    if (constraints != body.constraints) {
        body.constraints = constraints;
        // A factor of 0 blocks an axis and 1 leaves it free: freezing only position y gives the
        // linear factor (1, 0, 1).
        auto axis = [&](BodyConstraints flag) { return has_constraint(pb.constraints, flag) ? 0.0f : 1.0f; };
        rigid.setLinearFactor(btVector3(axis(BodyConstraints::freeze_position_x),
                                        axis(BodyConstraints::freeze_position_y),
                                        axis(BodyConstraints::freeze_position_z)));
        rigid.setAngularFactor(btVector3(axis(BodyConstraints::freeze_rotation_x),
                                         axis(BodyConstraints::freeze_rotation_y),
                                         axis(BodyConstraints::freeze_rotation_z)));
    }
    if (pb.drag != body.drag || pb.angular_drag != body.angular_drag) {
        body.drag = pb.drag;
        body.angular_drag = pb.angular_drag;
        rigid.setDamping(damping_for(pb.drag), damping_for(pb.angular_drag));
    }
    // A step longer than the ball's radius is swept; the swept ball is a little smaller than the
    // body, so that it never stops at something the body itself would only graze.
    const float ccd = pb.continuous_collision && !kinematic ? body.ccd_radius : 0.0f;
    if (ccd != body.ccd_given) {
        body.ccd_given = ccd;
        // With a radius of 0.5, a step longer than 0.5 is swept with a ball of 0.4. Zero switches
        // the sweep off, which is also the case for kinematic bodies and for those whose origin
        // lies in none of their shapes.
        rigid.setCcdMotionThreshold(ccd);
        rigid.setCcdSweptSphereRadius(ccd * 0.8f);
    }
    const int layer = pb.game_object().layer();
    if (layer != body.layer || rigid.getUserIndex2() != layer) {
        body.layer = layer;
        rigid.setUserIndex2(layer);
        // A body outside the world has no handle. For one inside, the contacts stored in its pairs
        // are dropped, since the matrix may answer differently for the new layer; the pairs
        // themselves stay and are asked again in the next step.
        if (rigid.getBroadphaseHandle())
            broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(rigid.getBroadphaseHandle(), dispatcher_.get());
    }
}

}  // namespace engine::detail
