// Physics benchmarks. The query pairs run the same rays and sweeps through our API and straight
// on Bullet, against the same level in the same run: 500 static boxes and 50 capsules spread
// over 200 x 200 m. Bullet's headers are included here only to make that second half of each
// pair; the game never sees them.
//
//     build/release/bench/physics/bench_physics --benchmark_min_time=0.5
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace engine;

// The timed loops walk the same list of 1024 queries with i++ % query_count, so query 1024 is
// query 0 again. A long run repeats the list instead of drawing new rays, and no random number is
// drawn inside a timed loop.
constexpr int box_count = 500;
constexpr int capsule_count = 50;
constexpr int query_count = 1024;
constexpr float ray_length = 60.0f;
constexpr float sweep_radius = 0.1f;

// One body of the level in plain numbers, from which both halves build their own objects. The yaw
// is in degrees about the vertical axis.
struct Placed {
    Vector3 position;
    float yaw;
    Vector3 size;  // box: full size; capsule: (radius, height, 0)
};

struct Level {
    std::vector<Placed> boxes, capsules;
    std::vector<std::pair<Vector3, Vector3>> queries;  // origin, unit direction
};

// Builds the level on the first call and returns the same one afterwards. The fixed seed gives
// each run the same layout with a given standard library. The draws sit in braced lists, which C++
// evaluates left to right, so their order is fixed too. An added or moved draw shifts all that
// follow it and makes older timings hard to compare.
const Level& level() {
    static const Level l = [] {
        Level out;
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> across(-100.0f, 100.0f), unit(0.0f, 1.0f);
        // Box centres lie at height 0, so a box 4 m high reaches from -2 to 2. Sides run from 1 to
        // 5 m and heights from 1 to 6 m.
        for (int i = 0; i < box_count; ++i)
            out.boxes.push_back({{across(rng), 0.0f, across(rng)},
                                 360.0f * unit(rng),
                                 {1.0f + 4.0f * unit(rng), 1.0f + 5.0f * unit(rng), 1.0f + 4.0f * unit(rng)}});
        // The centre at 1 m and a full height of 2 m put each capsule between heights 0 and 2.
        for (int i = 0; i < capsule_count; ++i)
            out.capsules.push_back({{across(rng), 1.0f, across(rng)}, 0.0f, {0.5f, 2.0f, 0.0f}});
        for (int i = 0; i < query_count; ++i) {
            // A heading anywhere on the circle, in radians, with a slight downward tilt. The
            // steepest ray falls about 3 m over its 60 m, so the rays stay near the height of the
            // bodies. Origins start between 0.5 and 2.5 m up and may lie inside a box.
            const float a = 6.2831853f * unit(rng);
            const Vector3 dir = Vector3{std::cos(a), -0.05f * unit(rng), std::sin(a)}.normalized();
            out.queries.push_back({{across(rng), 0.5f + 2.0f * unit(rng), across(rng)}, dir});
        }
        return out;
    }();
    return l;
}

// --- our API -------------------------------------------------------------------------------

struct OurLevel {
    // Types are registered and physics is installed in the world before the first collider is
    // added to it.
    OurLevel() {
        set_log_echo(false);
        register_physics_types();
        physics = &install_physics(world);
        for (const Placed& b : level().boxes) {
            GameObject& o = world.create_object("box");
            o.transform().set_position(b.position);
            o.transform().set_rotation(Quaternion::euler(0, b.yaw, 0));
            o.add<BoxCollider>().size = b.size;
        }
        for (const Placed& c : level().capsules) {
            GameObject& o = world.create_object("capsule");
            o.transform().set_position(c.position);
            auto& cap = o.add<CapsuleCollider>();
            cap.radius = c.size.x;
            cap.height = c.size.y;
        }
        // No frame is stepped before the queries, so the positions and rotations set above are
        // handed to physics here.
        physics->sync_transforms();
    }
    World world;
    PhysicsWorld* physics = nullptr;
};

// Built on the first call and shared by the query benchmarks of this half. They call it ahead of
// their timed loop, so building the level is not measured.
OurLevel& ours() {
    static OurLevel l;
    return l;
}

// --- the same level straight on Bullet ----------------------------------------------------------

struct RawLevel {
    // The world is made in the body from the addresses of the dispatcher, broadphase and
    // configuration, which are members and already exist by then.
    RawLevel() {
        world = std::make_unique<btCollisionWorld>(&dispatcher, &broadphase, &config);
        for (const Placed& b : level().boxes) {
            // Bullet's box takes half extents, so a side of 4 m is passed as 2.
            auto shape = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
            shape->setMargin(0.01f);  // as the engine builds its boxes
            add(std::move(shape), b.position, b.yaw);
        }
        // Bullet's capsule height is the distance between the centres of its two end spheres, not
        // the full height. For radius 0.5 and full height 2 it is 2 - 2 * 0.5 = 1.
        for (const Placed& c : level().capsules)
            add(std::make_unique<btCapsuleShape>(c.size.x, c.size.y - 2 * c.size.x), c.position, 0);
        world->updateAabbs();
    }
    // Takes over the shape and puts one body into the world. Bullet keeps plain pointers to both
    // shape and object, so the two vectors own them. Moving a unique_ptr, or growing a vector of
    // them, leaves the pointed-to address unchanged.
    void add(std::unique_ptr<btCollisionShape> shape, const Vector3& p, float yaw) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        btQuaternion q;
        // The second argument is the turn about Y, and 0.01745329 turns degrees into radians: 90
        // becomes about 1.5708.
        q.setEulerZYX(0, yaw * 0.01745329f, 0);
        // The transform is set before the object is added, because Bullet computes the bounding
        // box it enters in the broadphase from it.
        object->setWorldTransform(btTransform(q, btVector3(p.x, p.y, p.z)));
        world->addCollisionObject(object.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(object));
    }
    // Runs before the members are destroyed. The objects vector dies before the world, and the
    // world's own destructor visits the objects still registered, so they are taken out while they
    // are alive.
    ~RawLevel() {
        for (auto& o : objects) world->removeCollisionObject(o.get());
    }
    // The order of these members matters. Destruction runs from the bottom up, so the world goes
    // before the broadphase, dispatcher and configuration it points to.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    std::unique_ptr<btCollisionWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

RawLevel& raw() {
    static RawLevel l;
    return l;
}

btVector3 bt(const Vector3& v) { return {v.x, v.y, v.z}; }

// Both halves ask the same question: one-sided meshes, GJK for convex shapes.
constexpr unsigned ray_flags =
    btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// Gathers the fraction of each reported hit, in the order Bullet finds them, not by distance.
// Returning the untouched m_closestHitFraction, which starts at 1, keeps the sweep at full length.
// Returning the hit's own fraction would shorten it and drop farther hits.
struct AllConvexHits : btCollisionWorld::ConvexResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        fractions.push_back(r.m_hitFraction);
        return m_closestHitFraction;
    }
    std::vector<btScalar> fractions;
};

// Counts contact points rather than bodies, so one body can add more than one.
struct CountContacts : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        ++count;
        return 0;
    }
    int count = 0;
};

// --- query pairs ------------------------------------------------------------------------------

void BM_Raycast_Ours(benchmark::State& state) {
    PhysicsWorld& physics = *ours().physics;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const auto& [o, d] = level().queries[i++ % query_count];
        auto hit = physics.raycast(o, d, ray_length);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    // The share of rays that hit something. The Bullet half reports the same counter, so a clear
    // gap between the two means they are not answering the same question. Small differences can
    // come from different iteration counts.
    state.counters["hit_rate"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Raycast_Ours);

void BM_Raycast_Bullet(benchmark::State& state) {
    btCollisionWorld& world = *raw().world;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const auto& [o, d] = level().queries[i++ % query_count];
        // Bullet wants two end points instead of a direction and length, so this conversion is
        // part of the measured time.
        const btVector3 from = bt(o), to = bt(o + d * ray_length);
        // Made anew for each ray because it remembers the closest fraction so far. Reused after a
        // hit at 0.3, it would ignore anything beyond 0.3 of the next ray.
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_flags = ray_flags;
        world.rayTest(from, to, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    state.counters["hit_rate"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Raycast_Bullet);

void BM_RaycastAll_Ours(benchmark::State& state) {
    PhysicsWorld& physics = *ours().physics;
    size_t i = 0;
    for (auto _ : state) {
        const auto& [o, d] = level().queries[i++ % query_count];
        // The result list is built and freed within the iteration, so its memory cost counts.
        auto hits = physics.raycast_all(o, d, ray_length);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_RaycastAll_Ours);

void BM_RaycastAll_Bullet(benchmark::State& state) {
    btCollisionWorld& world = *raw().world;
    size_t i = 0;
    for (auto _ : state) {
        const auto& [o, d] = level().queries[i++ % query_count];
        const btVector3 from = bt(o), to = bt(o + d * ray_length);
        btCollisionWorld::AllHitsRayResultCallback cb(from, to);
        cb.m_flags = ray_flags;
        world.rayTest(from, to, cb);
        benchmark::DoNotOptimize(cb.m_hitFractions.size());
    }
}
BENCHMARK(BM_RaycastAll_Bullet);

void BM_SphereCast_Ours(benchmark::State& state) {
    PhysicsWorld& physics = *ours().physics;
    size_t i = 0;
    for (auto _ : state) {
        const auto& [o, d] = level().queries[i++ % query_count];
        auto hit = physics.sphere_cast(o, sweep_radius, d, ray_length);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_SphereCast_Ours);

void BM_SphereCast_Bullet(benchmark::State& state) {
    btCollisionWorld& world = *raw().world;
    // The shape is the same for each query, so it is made once outside the timing.
    btSphereShape sphere(sweep_radius);
    size_t i = 0;
    for (auto _ : state) {
        const auto& [o, d] = level().queries[i++ % query_count];
        const btVector3 from = bt(o), to = bt(o + d * ray_length);
        btCollisionWorld::ClosestConvexResultCallback cb(from, to);
        world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), cb);
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
}
BENCHMARK(BM_SphereCast_Bullet);

void BM_SphereCastAll_Ours(benchmark::State& state) {
    PhysicsWorld& physics = *ours().physics;
    size_t i = 0;
    for (auto _ : state) {
        const auto& [o, d] = level().queries[i++ % query_count];
        auto hits = physics.sphere_cast_all(o, sweep_radius, d, ray_length);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_SphereCastAll_Ours);

// The same answer on Bullet takes the sweep plus a contact test where the sphere starts.
void BM_SphereCastAll_Bullet(benchmark::State& state) {
    btCollisionWorld& world = *raw().world;
    btSphereShape sphere(sweep_radius);
    // A probe that is never added to the world, so the sweeps cannot hit it. It points to the
    // sphere above, which must outlive it.
    btCollisionObject start;
    start.setCollisionShape(&sphere);
    size_t i = 0;
    for (auto _ : state) {
        const auto& [o, d] = level().queries[i++ % query_count];
        const btVector3 from = bt(o), to = bt(o + d * ray_length);
        // The contact test reads the probe's place from its transform, so this comes first.
        start.setWorldTransform(btTransform(btQuaternion::getIdentity(), from));
        CountContacts overlaps;
        world.contactTest(&start, overlaps);
        AllConvexHits cb;
        world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), cb);
        benchmark::DoNotOptimize(cb.fractions.data());
        benchmark::DoNotOptimize(overlaps.count);
    }
}
BENCHMARK(BM_SphereCastAll_Bullet);

// --- one physics step: 60 characters on a level of 500 static boxes ------------------------------

struct CrowdLevel {
    // A world of its own, since stepping moves the characters and the query benchmarks need theirs
    // to stay put.
    CrowdLevel() {
        set_log_echo(false);
        register_physics_types();
        physics = &install_physics(world);
        GameObject& ground = world.create_object("ground");
        // The slab is 1 m thick and centred at -0.5, which puts its top at height 0.
        ground.transform().set_position(Vector3{0, -0.5f, 0});
        ground.add<BoxCollider>().size = Vector3{220, 1, 220};
        for (const Placed& b : level().boxes) {
            GameObject& o = world.create_object("box");
            // Raised by half its height to stand on the ground: a 4 m box is centred at 2 and
            // spans 0 to 4.
            o.transform().set_position(b.position + Vector3{0, b.size.y * 0.5f, 0});
            o.transform().set_rotation(Quaternion::euler(0, b.yaw, 0));
            o.add<BoxCollider>().size = b.size;
        }
        std::mt19937 rng(99);
        std::uniform_real_distribution<float> across(-90.0f, 90.0f);
        for (int i = 0; i < 60; ++i) {
            GameObject& o = world.create_object("character");
            o.transform().set_position(Vector3{across(rng), 0.1f, across(rng)});
            CharacterMover& m = o.add<CharacterMover>();
            m.center = Vector3{0, 1, 0};
            movers.push_back(&m);
            // Normalizing keeps just the direction of the draw, so each heading is a velocity of 3
            // m/s.
            headings.push_back(Vector3{across(rng), 0, across(rng)}.normalized() * 3.0f);
        }
        world.step_frames(50, Time::fixed_delta_time);  // settle on the ground
    }
    World world;
    PhysicsWorld* physics = nullptr;
    // The world owns the movers. Entry i here belongs to entry i of the headings.
    std::vector<CharacterMover*> movers;
    std::vector<Vector3> headings;
};

// Both step benchmarks share this crowd, so a run carries on from wherever the one before it left
// the characters.
CrowdLevel& crowd() {
    static CrowdLevel l;
    return l;
}

void BM_PhysicsStep_60Characters_500Boxes(benchmark::State& state) {
    CrowdLevel& c = crowd();
    for (auto _ : state) c.physics->simulate_physics(c.world, Time::fixed_delta_time);
}
BENCHMARK(BM_PhysicsStep_60Characters_500Boxes);

// The step as the game has it: every character moves (sweeps and slides), then the simulation.
void BM_PhysicsStepWithMoves_60Characters_500Boxes(benchmark::State& state) {
    CrowdLevel& c = crowd();
    // Frames 0 to 199 go along the headings and 200 to 399 go back, so an unhindered character is
    // where it began after 400 frames. The 0.05 m downward is added per step, not scaled by time,
    // and presses the characters to the ground.
    int frame = 0;
    for (auto _ : state) {
        // Turn round now and then so that the crowd stays on the level.
        const float sign = (frame++ / 200) % 2 == 0 ? 1.0f : -1.0f;
        for (size_t i = 0; i < c.movers.size(); ++i)
            c.movers[i]->move(c.headings[i] * (sign * Time::fixed_delta_time) + Vector3{0, -0.05f, 0});
        c.physics->simulate_physics(c.world, Time::fixed_delta_time);
    }
}
BENCHMARK(BM_PhysicsStepWithMoves_60Characters_500Boxes);

}  // namespace

BENCHMARK_MAIN();
