/*
 * Checks cameras, renderers, line points, particles and the registration of their types, each test
 * in a TestWorld of its own. The camera tests fix the screen at 1280 by 720, and their expected
 * pixels, rays and aspect ratios are worked out from that size. They go both ways, from screen to
 * ray and from world to screen, so that each direction confirms the other. The particle tests set
 * their fields on an inactive object, activate it and then drive it through simulated time,
 * comparing counts with rate times time. Some tests leave the render system out on purpose, to
 * cover the fallbacks for aspect and main camera.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

::testing::AssertionResult near(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    // The tolerance applies to the distance between the two points, not to each component. A
    // failure carries both vectors, which a plain bool would not show.
    if ((a - b).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << to_string(a) << " is not " << to_string(b);
}

// Takes away the part of v that runs along the ray and measures the rest. The direction must have
// length 1. For a ray from the origin along +Z and p = {3, 0, 5}, the dot product is 5, {3, 0, 0}
// remains and the distance is 3. Points behind the origin are measured against the same line.
float distance_to_ray(const Ray& r, const Vector3& p) {
    const Vector3 v = p - r.origin;
    return (v - r.direction * Vector3::dot(v, r.direction)).magnitude();
}

class CameraTest : public ::testing::Test {
protected:
    // The size behind the numbers below: the centre is {640, 360} and the aspect is 16:9.
    CameraTest() { install_render(w.world(), 1280, 720); }
    Camera& camera(const char* name = "cam") { return w.create_with<Camera>(name); }
    TestWorld w;
};

// --- screen rays --------------------------------------------------------------------------

TEST_F(CameraTest, CentreRayLeavesTheNearPlaneAlongForward) {
    Camera& cam = camera();
    cam.transform().set_position({1, 2, 3});
    // The ray starts on the near plane, not at the camera: z is 3 plus the near distance of 0.3.
    const Ray r = cam.screen_point_to_ray({640, 360, 0});
    EXPECT_TRUE(near(r.origin, {1, 2, 3.3f}));
    EXPECT_TRUE(near(r.direction, Vector3::forward()));
}

// The field of view is the vertical one, and the aspect widens it sideways: at 90 degrees the
// right edge lies 1280 / 720 = 1.78 units out per unit ahead. Screen {0, 0} is the lower left
// corner, hence the negative x and y.
TEST_F(CameraTest, CornerRaysSpanTheFieldOfViewAndAspect) {
    Camera& cam = camera();
    cam.field_of_view = 90.0f;  // tan(45) = 1: the top edge is one unit up per unit ahead
    const float aspect = 1280.0f / 720.0f;
    struct Case {
        Vector3 screen;
        Vector3 direction;
    } cases[] = {
        {{1280, 720, 0}, Vector3{aspect, 1, 1}.normalized()},
        {{0, 0, 0}, Vector3{-aspect, -1, 1}.normalized()},
        {{640, 720, 0}, Vector3{0, 1, 1}.normalized()},
        {{1280, 360, 0}, Vector3{aspect, 0, 1}.normalized()},
    };
    for (const Case& c : cases) EXPECT_TRUE(near(cam.screen_point_to_ray(c.screen).direction, c.direction));
}

TEST_F(CameraTest, RaysTurnWithTheCamera) {
    Camera& cam = camera();
    cam.transform().set_euler_angles({0, 90, 0});  // looking along +X
    EXPECT_TRUE(near(cam.screen_point_to_ray({640, 360, 0}).direction, Vector3::right()));
    // Viewport coordinates run from 0 to 1, so {0.5, 0.5} is the same point as pixel {640, 360}.
    EXPECT_TRUE(near(cam.viewport_point_to_ray({0.5f, 0.5f, 0}).direction, Vector3::right()));
}

// The camera is moved and turned about two axes, so a wrong rotation order or a missing offset
// can't cancel out. Each point goes to the screen and back, once as a ray that must pass through
// it and once as the point itself.
TEST_F(CameraTest, WorldPointsProjectOntoTheRayThroughTheirScreenPoint) {
    Camera& cam = camera();
    cam.transform().set_position({0, 1.5f, -4});
    cam.transform().set_euler_angles({15, 30, 0});
    const Vector3 points[] = {{0, 0, 0}, {3, 2, 5}, {-2, 0.5f, 1}, {0.1f, 1.4f, 20}};
    for (const Vector3& p : points) {
        // s.z holds the depth, and screen_to_world_point needs it to find the way back to p.
        const Vector3 s = cam.world_to_screen_point(p);
        EXPECT_GT(s.z, 0.0f);
        EXPECT_LT(distance_to_ray(cam.screen_point_to_ray(s), p), 1e-3f) << to_string(p);
        EXPECT_TRUE(near(cam.screen_to_world_point(s), p));
    }
}

TEST_F(CameraTest, PointBehindTheCameraHasNegativeDepth) {
    Camera& cam = camera();
    EXPECT_LT(cam.world_to_screen_point({0, 0, -5}).z, 0.0f);
    // Depth counts from the camera and not from the near plane: a point 5 ahead has z = 5.
    EXPECT_TRUE(near(cam.world_to_screen_point({0, 0, 5}), {640, 360, 5}));
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
    Camera& cam = camera();
    cam.orthographic = true;
    // Half the height of the view: the top edge is 2 up and the right edge 2 * 1280 / 720 = 3.56
    // across. The corner shows in the ray's origin, while the direction stays forward.
    cam.orthographic_size = 2.0f;
    const Ray corner = cam.screen_point_to_ray({1280, 720, 0});
    EXPECT_TRUE(near(corner.direction, Vector3::forward()));
    EXPECT_TRUE(near(corner.origin, {2.0f * 1280.0f / 720.0f, 2.0f, 0.3f}));
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    Camera& cam = camera();
    EXPECT_FLOAT_EQ(cam.aspect(), 1280.0f / 720.0f);
    // The camera isn't told about the new size, so aspect() has to take it from the Screen: 1000 /
    // 500 = 2.
    w->system<Screen>()->set_size(1000, 500);
    EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
    w->system<Screen>()->set_size(0, 0);  // a minimised window must not divide by zero
    EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
}

// install_render is not called here, so the aspect has to come out as 1280 / 720 without it.
TEST(CameraWithoutScreen, UsesTheHeadlessDefault) {
    TestWorld w;
    EXPECT_FLOAT_EQ(w.create_with<Camera>("cam").aspect(), 1280.0f / 720.0f);
}

// --- main camera ----------------------------------------------------------------------------

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    Camera& other = camera("other");
    // An enabled camera without the tag isn't taken as a substitute.
    EXPECT_EQ(Camera::main(w.world()), nullptr);
    Camera& a = camera("a");
    a.game_object().set_tag("MainCamera");
    Camera& b = camera("b");
    b.game_object().set_tag("MainCamera");
    EXPECT_EQ(Camera::main(w.world()), &a);
    a.set_enabled(false);
    EXPECT_EQ(Camera::main(w.world()), &b);
    // Now a is disabled and b sits on an inactive object, so each of the two ways to drop out is
    // covered and none is left.
    b.game_object().set_active(false);
    EXPECT_EQ(Camera::main(w.world()), nullptr);
    a.set_enabled(true);
    EXPECT_EQ(Camera::main(w.world()), &a);
    w->destroy(a.game_object());
    // The lookup after this frame must give null and not the destroyed camera; b is still inactive
    // and can't step in.
    w.step();
    EXPECT_EQ(Camera::main(w.world()), nullptr);
    (void)other;
}

// Without install_render there is no list of cameras to consult, and the tagged one must still be
// found.
TEST(CameraWithoutRenderSystem, MainCameraIsFoundBySearch) {
    TestWorld w;
    Camera& c = w.create_with<Camera>("cam");
    c.game_object().set_tag("MainCamera");
    EXPECT_EQ(Camera::main(w.world()), &c);
}

// --- renderers ------------------------------------------------------------------------------

TEST(Renderer, OwnMaterialIsACopyTheSharedOneNeverSees) {
    TestWorld w;
    auto shared = std::make_shared<Material>();
    shared->name = "Flash";
    shared->set_color("_TintColor", {1, 1, 1, 0.5f});
    MeshRenderer& a = w.create_with<MeshRenderer>("a");
    MeshRenderer& b = w.create_with<MeshRenderer>("b");
    a.materials = {shared};
    b.materials = {shared};
    // The first call makes this renderer's own copy. Later calls return the same one, so a caller
    // may keep writing to it.
    Material* own = a.material();
    ASSERT_NE(own, nullptr);
    own->set_color("_TintColor", {1, 1, 1, 0.1f});
    EXPECT_EQ(a.material(), own);  // made once
    EXPECT_FLOAT_EQ(shared->get_color("_TintColor").a, 0.5f);
    EXPECT_EQ(b.shared_material(), shared);
    // Drops the earlier copy. material() must then copy the new shared one instead of handing it
    // out, or a write through a would also change b.
    a.set_material(shared);  // a new shared material: the next write copies again
    EXPECT_NE(a.material(), shared.get());
}

// "_Color" goes to the color field and other names to the colors list. That is why the list holds
// one entry at the end: "_Color" never entered it, and the second "_TintColor" replaced the first.
TEST(Renderer, MaterialColoursByName) {
    Material m;
    m.set_color("_Color", Color::red());
    EXPECT_EQ(m.color, Color::red());
    EXPECT_FALSE(m.has_color("_TintColor"));
    // A name that was never set reads as white, so only has_color can tell it from a colour set to
    // white.
    EXPECT_EQ(m.get_color("_TintColor"), Color::white());
    m.set_color("_TintColor", Color::blue());
    m.set_color("_TintColor", Color::green());
    EXPECT_EQ(m.colors.size(), 1u);
    EXPECT_EQ(m.get_color("_TintColor"), Color::green());
}

// Scaled, the box has half sizes 1, 2 and 1. Turned 45 degrees about y, its reach along x and
// along z becomes cos 45 + sin 45 = 1.414, while the height stays 2.
TEST(Renderer, MeshBoundsFollowTheTransform) {
    TestWorld w;
    MeshRenderer& r = w.create_with<MeshRenderer>("crate");
    r.mesh = PrimitiveMesh::Box;
    r.transform().set_position({10, 0, 0});
    r.transform().set_local_scale({2, 4, 2});
    r.transform().set_euler_angles({0, 45, 0});
    const Bounds b = r.bounds();
    EXPECT_TRUE(near(b.center, {10, 0, 0}));
    EXPECT_TRUE(near(b.extents, {std::sqrt(2.0f), 2, std::sqrt(2.0f)}));
}

TEST(Renderer, LinePointsOutsideTheCountAreRefused) {
    TestWorld w;
    LineRenderer& line = w.create_with<LineRenderer>("shot");
    line.set_position_count(2);
    line.set_position(1, {0, 0, 5});
    // Two points mean indices 0 and 1. Writing index 2 must be logged and must not add a point.
    line.set_position(2, {9, 9, 9});
    EXPECT_TRUE(w.log().contains("LineRenderer.set_position(2) outside its 2 points"));
    EXPECT_EQ(line.get_position(1), (Vector3{0, 0, 5}));
    // The stored point is now read as local, so world_position adds the object's place: {0, 0, 5}
    // becomes {1, 0, 5}.
    line.use_world_space = false;
    line.transform().set_position({1, 0, 0});
    EXPECT_EQ(line.world_position(1), (Vector3{1, 0, 5}));
}

// --- particles --------------------------------------------------------------------------------

class ParticleTest : public ::testing::Test {
protected:
    ParticleSystem& system(bool looping, float duration = 1.0f) {
        GameObject& o = w.create("smoke");
        // An active object would start the system when it is added, before the fields below have
        // their values. Activating it last starts it with all of them set.
        o.set_active(false);  // fields first, as scene data would
        ParticleSystem& p = o.add<ParticleSystem>();
        p.looping = looping;
        p.duration = duration;
        p.start_lifetime = 0.5f;
        p.emission_rate = 20.0f;
        o.set_active(true);
        return p;
    }
    TestWorld w;
};

TEST_F(ParticleTest, EmitsAtItsRateWhilePlaying) {
    ParticleSystem& p = system(true);
    EXPECT_TRUE(p.is_playing());
    // 20 per second for 0.25 s gives 5. The tolerance of 1 allows for where the frames fall.
    w.step_seconds(0.25f);
    EXPECT_NEAR(p.particle_count(), 5, 1);
    w.step_seconds(1.0f);  // lifetime 0.5 s at 20 per second: about 10 alive
    EXPECT_NEAR(p.particle_count(), 10, 1);
}

// Emission ends at 0.5 s and a particle lives 0.5 s, so the last one is gone by about 1.0 s. At
// 0.6 s some still fly, and at 1.1 s none do.
TEST_F(ParticleTest, NonLoopingCycleStopsEmittingAndEndsWhenTheLastParticleDies) {
    ParticleSystem& p = system(false, 0.5f);
    w.step_seconds(0.6f);
    EXPECT_FALSE(p.is_emitting());
    EXPECT_TRUE(p.is_playing());  // its particles still fly
    w.step_seconds(0.5f);
    EXPECT_EQ(p.particle_count(), 0);
    EXPECT_FALSE(p.is_playing());
}

TEST_F(ParticleTest, StopEndsEmissionAndOptionallyClears) {
    ParticleSystem& p = system(true);
    w.step_seconds(0.5f);
    const int alive = p.particle_count();
    ASSERT_GT(alive, 0);
    p.stop();
    // After stop() the system no longer counts as playing even with particles in the air, unlike a
    // cycle that runs out by itself; is_alive() still reports them.
    EXPECT_FALSE(p.is_playing());
    EXPECT_EQ(p.particle_count(), alive);
    EXPECT_TRUE(p.is_alive());
    // Longer than the lifetime of 0.5 s, so the particles left over from before the stop have all
    // died.
    w.step_seconds(0.6f);
    EXPECT_EQ(p.particle_count(), 0);
    p.play();
    w.step_seconds(0.2f);
    p.stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(p.particle_count(), 0);
}

TEST_F(ParticleTest, EmitAddsParticlesEvenWhenStoppedUpToTheMaximum) {
    ParticleSystem& p = system(true);
    // Stopped before any frame has run, so the count starts at 0 and only emit() adds to it.
    p.stop();
    p.max_particles = 3;
    p.emit(2);
    EXPECT_EQ(p.particle_count(), 2);
    EXPECT_FALSE(p.is_playing());
    // Only one of the five fits under the maximum of 3; the rest are dropped.
    p.emit(5);
    EXPECT_EQ(p.particle_count(), 3);
}

TEST_F(ParticleTest, ParticlesStandStillWhileTheGameIsPaused) {
    ParticleSystem& p = system(true);
    w.step_seconds(0.25f);
    const int alive = p.particle_count();
    w->time().set_time_scale(0.0f);
    // Two seconds is four lifetimes, so an unchanged count shows that particles neither age nor
    // are emitted at time scale 0.
    w.step_seconds(2.0f);
    EXPECT_EQ(p.particle_count(), alive);
}

TEST_F(ParticleTest, InstanceMaterialLeavesTheSharedOneAlone) {
    ParticleSystem& p = system(true);
    auto shared = std::make_shared<Material>();
    p.material = shared;
    // The copy takes the shared material's place in p.material, which is why the colour is read
    // back from there below.
    p.instance_material()->set_color("_TintColor", Color::red());
    EXPECT_FALSE(shared->has_color("_TintColor"));
    EXPECT_EQ(p.material->get_color("_TintColor"), Color::red());
}

// --- registration -----------------------------------------------------------------------------

TEST(RenderTypes, SceneDataFindsThemByName) {
    // Puts the types into the global registry, where scene data looks them up by these exact
    // names.
    register_render_types();
    for (const char* name : {"Camera", "MeshRenderer", "LineRenderer", "Light", "ParticleSystem"})
        EXPECT_NE(TypeRegistry::global().find(name), nullptr) << name;
    // The type's fields must include those of its base class as well as its own.
    const ComponentType& line = component_type<LineRenderer>();
    EXPECT_NE(line.field("materials"), nullptr);  // from Renderer
    EXPECT_NE(line.field("positions"), nullptr);
}

}  // namespace
}  // namespace engine
