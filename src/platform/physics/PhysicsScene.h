// Inside the physics module only: what the simulation keeps per collider and per body, and the
// scene that owns the Bullet world. Bullet types are only named here (their headers are included
// by the module's .cpp files), so nothing outside the module ever sees them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSphereShape;
class btTransform;
class btTypedConstraint;
class btTriangleIndexVertexArray;
class btVector3;
struct btOverlapFilterCallback;

namespace engine {

class CharacterJoint;
class HingeJoint;
class CharacterMover;
class Collider;
class Component;
class GameObject;
class PhysicsWorld;
class MeshCollider;
class PhysicsBody;
class Transform;
class World;

namespace detail {

struct Pose {
    Vector3 position;
    Quaternion rotation;
};
bool same_pose(const Pose& a, const Pose& b);

/// A collider's shape as its fields give it, before scale.
struct ShapeDesc {
    enum class Kind : uint8_t { box, sphere, capsule, mesh };
    Kind kind = Kind::box;
    Vector3 dims;  // box: full size; sphere: (radius, 0, 0); capsule: (radius, height, 0)
    int axis = 1;  // capsule: 0 X, 1 Y, 2 Z
    Vector3 center;
    bool trigger = false;
    bool upright = false;  // the character mover: stays upright, centre not turned
    // Mesh: the collider to read triangles from, and what tells a change.
    const MeshCollider* mesh = nullptr;
    const std::string* mesh_name = nullptr;
    size_t vertex_count = 0;
    size_t index_count = 0;
    uint32_t revision = 0;
};
bool operator==(const ShapeDesc& a, const ShapeDesc& b);

/// Triangles of a mesh collider as Bullet reads them (scale and centre baked in).
struct MeshData {
    MeshData();
    ~MeshData();
    std::vector<float> vertices;  // x, y, z per vertex, in the object's space after its scale
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct BodyRec;

/// What could stop one character mover round where it walks: the colliders Bullet's broadphase
/// holds in a box round its path, gathered once and kept until the mover's path leaves the box
/// or something that could stop it changes (PhysicsScene::stoppers_seen), so that each sweep of
/// a move tests these few instead of walking the broadphase again (PhysicsMoves.cpp).
struct MoverNeighbours {
    struct Near {
        btCollisionObject* object = nullptr;
        Vector3 lo, hi;  // the box of its shape, with no contact margin
    };
    bool gathered = false;
    int layer = 0;           // the mover's layer they were gathered for
    uint64_t stoppers = 0;   // PhysicsScene::stoppers_seen(layer) then
    uint64_t hierarchy = 0;  // the world's hierarchy changes then (what the mover carries)
    Vector3 lo, hi;          // the box gathered
    std::vector<Near> near;
    // Where the last move left the capsule's centre, and that nothing stopping it was there.
    Vector3 rest;
    bool rest_clear = false;
};

/// One collider taking part in the simulation.
struct ColliderRec {
    ColliderRec();
    ~ColliderRec();

    Collider* collider = nullptr;
    uint64_t serial = 0;     // registration number: identity of trigger pairs
    uint64_t order_key = 0;  // scene order (object order, then component index) for reports
    int layer = 0;
    bool is_mover = false;

    // The shape as built.
    ShapeDesc shape;
    Vector3 scale = Vector3::one();
    bool shape_valid = false;
    Vector3 half_extents;      // box
    float radius = 0.0f;       // sphere, capsule
    float half_height = 0.0f;  // capsule: half the cylinder part
    std::unique_ptr<btCollisionShape> bt_shape;
    std::unique_ptr<MeshData> mesh;

    // Where it lives: its own object (static, trigger, mover), or a child of its body's compound.
    enum class Place : uint8_t { none, own, compound };
    Place place = Place::none;
    std::unique_ptr<btCollisionObject> object;    // own place only
    BodyRec* body = nullptr;                      // the body it moves with
    BodyRec* placed_in = nullptr;                 // the body whose compound holds it now
    CharacterMover* mover = nullptr;              // the mover it moves with (itself for a mover)
    std::unique_ptr<MoverNeighbours> neighbours;  // a mover's own, from its first move on
    int child_index = -1;                         // in the body's compound
    Pose pose;                                    // own: world pose given to Bullet; compound: relative to the body

    bool shape_dirty = true;
    bool place_dirty = true;
    // The transform's pose_changes() when the step last followed it (pose and scale), and that
    // it has: a collider whose transform has not moved since is not looked at again.
    uint32_t pose_changes = 0;
    bool pose_followed = false;
    bool mesh_error_logged = false;

    bool owned() const { return body != nullptr || mover != nullptr; }
};

struct BodyRec {
    BodyRec();
    ~BodyRec();

    PhysicsBody* body = nullptr;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;  // also the shape of a body without colliders
    std::vector<ColliderRec*> children;         // solid colliders, in compound order
    bool single = false;                        // the one child's shape is the body's shape
    bool dirty = true;
    bool in_world = false;
    bool posed = false;  // has had its first pose from the transform

    // Settings as last given to Bullet.
    float mass = -1.0f;
    bool kinematic = false;
    bool gravity = true;
    int32_t constraints = 0;
    float drag = -1.0f, angular_drag = -1.0f;
    int layer = 0;

    Pose written;        // pose last written to (or read from) the transform
    Pose previous_step;  // for interpolation
    Pose current_step;
    std::optional<Vector3> move_to;
    std::optional<Quaternion> turn_to;
    Vector3 angular_acceleration;  // ForceMode::acceleration torques waiting for the next step
    // Continuous collision: the radius of the largest sphere around the body's origin that lies
    // inside one of its colliders (0: none does), and the radius last given to Bullet.
    float ccd_radius = 0.0f;
    float ccd_given = -1.0f;
};

/// A joint (PhysicsJoints.cpp): its constraint exists while its bodies take part. One of the
/// two joint components is set.
struct JointRec {
    JointRec();
    ~JointRec();

    CharacterJoint* joint = nullptr;
    HingeJoint* hinge = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRec* a = nullptr;  // the joint's own body
    BodyRec* b = nullptr;  // the connected body (none for a hinge held to the world)
};

/// One trigger report waiting for delivery.
struct TriggerEvent {
    enum class Kind : uint8_t { exit, enter, stay };
    Kind kind = Kind::enter;
    Ref<Collider> a, b;  // a is the earlier in scene order
    // The objects of the bodies they move with, when those are other objects: they hear it too.
    Ref<GameObject> body_a, body_b;
    uint64_t key_a = 0, key_b = 0;
};

/// The world's physics for a component, or nullptr (logged once per run).
PhysicsWorld* find_physics(Component& c);

/// Calls the trigger moments for one report (PhysicsWorld.cpp); `destroying`: during a
/// collider's destruction, so the objects being destroyed are left out.
void deliver_trigger_event(const TriggerEvent& event, bool destroying);

/// A hit of the character mover's sweep.
struct MoverHit {
    float distance = 0.0f;
    Vector3 point;
    Vector3 normal;
};

class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // Membership, from the components' moments.
    void add_collider(Collider& c);
    /// Takes the collider out at once; its trigger pairs wait for their exits.
    void remove_collider(Collider& c);
    /// Delivers the waiting exits of a collider that is being destroyed, now.
    void collider_destroyed(Collider& c);
    void add_body(PhysicsBody& b);
    void remove_body(PhysicsBody& b);
    void add_joint(CharacterJoint& j);
    void remove_joint(CharacterJoint& j);
    void add_joint(HingeJoint& j);
    void remove_joint(HingeJoint& j);
    bool joint_holding(const JointRec& rec) const { return rec.constraint != nullptr; }

    /// Applies membership, ownership and shape changes (cheap when there are none).
    void flush() {
        if (dirty_) apply_changes();
    }
    /// Everything follows its transform: static colliders, triggers, kinematic bodies, movers,
    /// and dynamic bodies the game has placed.
    void sync_in(float dt = 0.0f);
    /// One physics step: sync, simulate, write dynamic poses back, find trigger overlaps.
    void step(float dt);
    /// Places interpolating bodies' transforms between the last two steps.
    void interpolate(float alpha);
    /// The reports of the last step (waiting exits first), in delivery order.
    std::vector<TriggerEvent> take_events();
    bool reporting = false;  // reports are being delivered

    // Layer collision matrix.
    bool layers_collide(int a, int b) const { return (collide_[a & 31] >> (b & 31)) & 1u; }
    void set_layers_collide(int a, int b, bool collide);

    Vector3 gravity() const;
    void set_gravity(const Vector3& g);

    // Queries (PhysicsQueries.cpp).
    std::optional<RaycastHit> raycast(const Vector3& origin, const Vector3& dir, float max_distance, int32_t mask,
                                      bool triggers);
    std::vector<RaycastHit> raycast_all(const Vector3& origin, const Vector3& dir, float max_distance, int32_t mask,
                                        bool triggers);
    std::optional<RaycastHit> sphere_cast(const Vector3& origin, float radius, const Vector3& dir, float max_distance,
                                          int32_t mask, bool triggers);
    std::vector<RaycastHit> sphere_cast_all(const Vector3& origin, float radius, const Vector3& dir, float max_distance,
                                            int32_t mask, bool triggers);
    std::vector<Collider*> overlap_sphere(const Vector3& center, float radius, int32_t mask, bool triggers);

    // The character mover (PhysicsMoves.cpp).
    std::optional<MoverHit> mover_sweep(ColliderRec& mover, const Vector3& from, const Vector3& delta);
    /// The first surface that would stop the mover along a ray (its true face normal).
    std::optional<MoverHit> mover_ray(ColliderRec& mover, const Vector3& from, const Vector3& delta);
    /// `center` pushed out of whatever the capsule overlaps there. A capsule still where its last
    /// move left it clear, with nothing moved or added round it since, is not tested again.
    Vector3 mover_depenetrate(ColliderRec& mover, Vector3 center);
    /// Puts the mover's capsule where its transform now is, at once (queries see it there).
    /// `center`: the capsule's centre now; `clear`: the move started clear of everything that
    /// stops it, so its sweeps left it clear.
    void mover_place(ColliderRec& mover, const Vector3& center, bool clear);

    /// Something that may stop movers on `layer` was added, removed, moved or changed: movers
    /// whose layer collides with it gather their neighbours again.
    void stoppers_changed(int layer) {
        // Counted for every layer that meets it, so that a mover reads its own count at once
        // (it asks several times a move; something changes about once a move).
        const int changed = layer & 31;
        for (int l = 0; l < 32; ++l) stoppers_seen_[l] += (collide_[l] >> changed) & 1u;
    }
    void all_stoppers_changed() {
        for (uint64_t& n : stoppers_seen_) ++n;
    }
    /// Changes so far to what may stop a mover on `layer` (to what lies on the layers it meets).
    uint64_t stoppers_seen(int layer) const { return stoppers_seen_[layer & 31]; }

    // --- shared by the module's .cpp files ---------------------------------------------
    ColliderRec* collider_of(const btCollisionObject* object, int child_index) const;
    /// The layer mask test of a query for an object as a whole (a body: any of its colliders).
    bool object_may_match(const btCollisionObject* object, int32_t mask, bool triggers) const;
    void world_transform_of(const ColliderRec& rec, btTransform& out) const;
    bool contains_point(const ColliderRec& rec, const btVector3& world_point) const;
    /// Distance from a world point to the collider's surface is below `radius` (sphere overlap);
    /// for meshes, to the triangle `triangle`.
    bool sphere_overlaps(const ColliderRec& rec, const btVector3& center, float radius, int triangle) const;
    RaycastHit make_hit(const ColliderRec& rec, const Vector3& point, const Vector3& normal, float distance) const;
    /// Length that covers every collider along the ray (for rays of unlimited length), with the
    /// box around everything grown by `inflate` (a swept sphere's radius); 0 when nothing is there.
    float clip_length(const Vector3& origin, const Vector3& dir, float max_distance, float inflate = 0.0f) const;

    void apply_changes();
    /// Every collider's body or mover: the nearest one on its object or an ancestor. Each
    /// transform is looked at once, however deep the hierarchy.
    void resolve_owners();
    void build_shape(ColliderRec& rec);
    static std::vector<ColliderRec*> placing_order(std::vector<ColliderRec*> pending);
    void place(ColliderRec& rec);
    void unplace(ColliderRec& rec);
    void rebuild_body(BodyRec& body);
    void sync_body_settings(BodyRec& body);
    void sync_collider_pose(ColliderRec& rec);
    /// The mover's neighbours, gathered again unless they are current and their box holds lo..hi.
    MoverNeighbours& neighbours_for(ColliderRec& mover, const btVector3& lo, const btVector3& hi);
    void sync_body_pose(BodyRec& body, float dt);
    void write_back();
    Pose collider_pose(const ColliderRec& rec) const;
    Pose relative_pose(const ColliderRec& rec, const BodyRec& body) const;
    void find_trigger_pairs();
    /// Fills crossings_ with the pairs of trigger volumes and the colliders of fast bodies whose
    /// path in the last step touched them (PhysicsTriggers.cpp).
    void find_crossings();
    void take_pairs_of(const ColliderRec& rec);
    /// Makes the constraints of joints whose two bodies both take part (PhysicsJoints.cpp).
    void connect_joints();
    /// Drops the constraints that hold `body` (before it leaves); they are made again when it is back.
    void release_joints_of(const BodyRec& body);
    void release_joint(JointRec& rec);
    void add_joint_rec(std::unique_ptr<JointRec> rec);
    void remove_joint_rec(JointRec* rec);
    void connect_character_joint(JointRec& rec);
    void connect_hinge(JointRec& rec);

    std::unique_ptr<btCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btSphereShape> query_sphere_;
    std::unique_ptr<btCollisionObject> query_object_;

    std::vector<std::unique_ptr<ColliderRec>> colliders_;  // registration order
    std::vector<ColliderRec*> moved_;                      // scratch: whose transforms moved this step
    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<std::unique_ptr<JointRec>> joints_;
    bool joints_waiting_ = false;  // a joint may be able to hold now
    uint64_t next_serial_ = 1;
    bool dirty_ = false;
    bool ownership_dirty_ = false;
    const World* game_world_ = nullptr;  // whose hierarchy changes re-settle ownership
    uint64_t hierarchy_seen_ = 0;
    uint32_t collide_[32];
    uint64_t stoppers_seen_[32] = {};

    struct Pair {
        uint64_t serial_a = 0, serial_b = 0;  // serial_a < serial_b
        Ref<Collider> a, b;
        uint64_t key_a = 0, key_b = 0;
        Ref<GameObject> body_a, body_b;
        bool operator<(const Pair& o) const {
            return serial_a != o.serial_a ? serial_a < o.serial_a : serial_b < o.serial_b;
        }
    };
    std::vector<Pair> pairs_;          // overlapping now, sorted
    std::vector<Pair> found_;          // scratch for the step's search
    std::vector<Pair> crossings_;      // scratch: volumes fast bodies crossed in the step
    std::vector<Pair> waiting_exits_;  // pairs whose collider left the simulation
    std::vector<TriggerEvent> events_;
};

}  // namespace detail
}  // namespace engine
