// What the window shows: the floor, a box, a UI button where its layout puts it, cameras in
// depth order with their culling masks, point lights, lines, and the screen's size reaching the cameras.
#include <gtest/gtest.h>

#include "DesktopFixture.h"
#include "platform/desktop/DebugView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine::desktop::testing {
namespace {

const Color sky{0.10f, 0.12f, 0.40f, 1.0f};
const Color floor_green{0.20f, 0.75f, 0.20f, 1.0f};
const Color box_red{0.85f, 0.12f, 0.10f, 1.0f};
const Color button_blue{0.10f, 0.20f, 0.95f, 1.0f};

struct RenderTest : DesktopTest {
    /// The camera looks down at the origin from the south; a 20 x 20 floor, a box of 2 at the origin.
    void fixed_scene() {
        camera({0, 4, -10}, {0, 0, 0}, sky);
        mesh("Floor", PrimitiveMesh::Plane, {0, 0, 0}, {2, 1, 2}, floor_green);
        mesh("Box", PrimitiveMesh::Box, {0, 1, 0}, {2, 2, 2}, box_red);
    }

    /// A 60 x 30 button with its bottom-left corner 20 pixels from the screen's bottom-left.
    RectTransform& button(GameObject*& out) {
        GameObject& canvas = w.create("Canvas");
        canvas.add<RectTransform>();
        canvas.add<Canvas>();
        GameObject& b = w.create("Play", &canvas.transform());
        auto& rt = b.add<RectTransform>();
        rt.pivot = {0, 0};
        rt.place({0, 0}, {20, 20}, {60, 30});
        b.add<Image>().color = button_blue;
        b.add<Button>();
        out = &b;
        return rt;
    }
};

TEST_F(RenderTest, FloorAtTheBottomBoxInTheMiddleSkyAtTheTop) {
    fixed_scene();
    const Pixels& p = run(2);
    ASSERT_EQ(p.width, view_width);
    ASSERT_EQ(p.height, view_height);
    EXPECT_TRUE(mostly(p.at(view_width / 2, view_height - 6), 'g')) << to_string(p.at(view_width / 2, view_height - 6));
    EXPECT_TRUE(mostly(p.at(view_width / 2, view_height / 2), 'r')) << to_string(p.at(view_width / 2, view_height / 2));
    EXPECT_TRUE(near(p.at(view_width / 2, 2), sky)) << to_string(p.at(view_width / 2, 2));
    // The box is lit: its top (facing the sun) and its front differ, so shapes read.
    // (The top face shows between rows 78 and 86 from this camera.)
    EXPECT_TRUE(mostly(p.at(view_width / 2, 82), 'r'));
    EXPECT_FALSE(near(p.at(view_width / 2, view_height / 2), p.at(view_width / 2, 82), 0.01f));
}

TEST_F(RenderTest, ButtonIsDrawnWhereItsRectTransformPutsIt) {
    fixed_scene();
    GameObject* b = nullptr;
    RectTransform& rt = button(b);
    const Pixels& p = run(2);
    // Screen rect 20..80 x 20..50 from the bottom-left: rows 190..220 from the top.
    EXPECT_TRUE(mostly(p.at(50, view_height - 35), 'b')) << to_string(p.at(50, view_height - 35));
    EXPECT_TRUE(mostly(p.at(22, view_height - 48), 'b'));
    EXPECT_FALSE(mostly(p.at(85, view_height - 35), 'b'));
    EXPECT_FALSE(mostly(p.at(50, view_height - 55), 'b'));

    // Moving the layout moves the picture.
    rt.anchored_position = {200, 20};
    const Pixels& moved = run(1);
    EXPECT_FALSE(mostly(moved.at(50, view_height - 35), 'b'));
    EXPECT_TRUE(mostly(moved.at(230, view_height - 35), 'b'));
}

TEST_F(RenderTest, TheCanvasDrawnOnTopIsTheOneAPressReaches) {
    fixed_scene();
    // Two canvases with a panel over the same corner; the one made first sorts above.
    const auto panel = [&](const char* name, int order, Color color) -> Canvas& {
        GameObject& root = w.create(std::string(name) + " Canvas");
        root.add<RectTransform>();
        auto& canvas = root.add<Canvas>();
        canvas.sorting_order = order;
        GameObject& p = w.create(name, &root.transform());
        auto& rt = p.add<RectTransform>();
        rt.pivot = {0, 0};
        rt.place({0, 0}, {20, 20}, {60, 30});
        p.add<Image>().color = color;
        return canvas;
    };
    Canvas& top = panel("Top", 5, box_red);
    panel("Below", 0, button_blue);
    EventSystem* events = w->system<EventSystem>();
    const Vector2 at{50, 35};  // from the bottom-left
    const Pixels& p = run(1);
    EXPECT_TRUE(mostly(p.at(at.x, view_height - at.y), 'r')) << to_string(p.at(at.x, view_height - at.y));
    ASSERT_NE(events->raycast(at), nullptr);
    EXPECT_EQ(events->raycast(at)->name(), "Top");

    top.set_enabled(false);
    const Pixels& q = run(1);
    EXPECT_TRUE(mostly(q.at(at.x, view_height - at.y), 'b')) << to_string(q.at(at.x, view_height - at.y));
    EXPECT_EQ(events->raycast(at)->name(), "Below");
}

TEST_F(RenderTest, InactiveOrDisabledThingsAreNotDrawn) {
    fixed_scene();
    GameObject* b = nullptr;
    button(b);
    MeshRenderer* box = w->find("Box")->get<MeshRenderer>();
    box->set_enabled(false);
    b->set_active(false);
    const Pixels& p = run(2);
    EXPECT_TRUE(mostly(p.at(view_width / 2, view_height / 2), 'g'));  // the floor behind the box
    EXPECT_FALSE(mostly(p.at(50, view_height - 35), 'b'));
    EXPECT_EQ(desktop->renderer().stats().meshes, 1);
}

TEST_F(RenderTest, ASolidHidesWhatIsInsideItWhateverItsScaleMirrors) {
    // Faces turned away from the camera are not drawn: were the front faces taken for the back
    // ones (a mirroring scale turns the winding round), the ball inside would show through.
    camera({0, 4, -10}, {0, 1, 0}, sky);
    MeshRenderer& box = mesh("Box", PrimitiveMesh::Box, {0, 1, 0}, {2, 2, 2}, box_red);
    MeshRenderer& ball = mesh("Ball", PrimitiveMesh::Sphere, {0, 1, 0}, {1.2f, 1.2f, 1.2f}, floor_green);
    const Vector2 centre{view_width / 2.0f, view_height / 2.0f};
    for (const Vector3& scale : {Vector3{2, 2, 2}, Vector3{-2, 2, 2}, Vector3{2, 2, -2}, Vector3{-2, -2, 2}}) {
        box.transform().set_local_scale(scale);
        ball.transform().set_local_scale(scale * 0.6f);
        const Pixels& p = run(1);
        EXPECT_TRUE(mostly(p.at(centre.x, centre.y), 'r'))
            << to_string(scale) << ": " << to_string(p.at(centre.x, centre.y));
    }
    // The ball is there to be hidden.
    box.set_enabled(false);
    const Pixels& q = run(1);
    EXPECT_TRUE(mostly(q.at(centre.x, centre.y), 'g')) << to_string(q.at(centre.x, centre.y));
}

// A grey floor seen from straight above, in the dim light of a low sun, with a point light
// half a metre over its middle (a lamp, a muzzle flash).
struct PointLightTest : RenderTest {
    Light* lamp = nullptr;
    const Vector2 under_the_lamp{view_width / 2.0f, view_height / 2.0f};
    const Vector2 out_of_reach{20.0f, 20.0f};  // about 7 m from the lamp, seen from 10 m up

    void SetUp() override {
        RenderTest::SetUp();
        desktop->renderer().settings.ambient = {0.2f, 0.2f, 0.2f, 1.0f};
        GameObject& sun = w.create("Sun");
        sun.transform().set_euler_angles({10, 0, 0});
        Light& s = sun.add<Light>();
        s.type = LightType::Directional;
        s.intensity = 0.2f;
        camera({0, 10, 0}, {0, 0, 0.001f}, sky);
        mesh("Floor", PrimitiveMesh::Plane, {0, 0, 0}, {3, 1, 3}, Color{0.5f, 0.5f, 0.5f, 1.0f});
        GameObject& o = w.create("Lamp");
        o.transform().set_position({0, 0.5f, 0});
        lamp = &o.add<Light>();
        lamp->type = LightType::Point;
        lamp->color = {1.0f, 0.6f, 0.2f, 1.0f};
        lamp->intensity = 2.0f;
        lamp->range = 3.0f;
    }
    Color at(const Pixels& p, Vector2 v) const { return p.at(static_cast<int>(v.x), static_cast<int>(v.y)); }
};

TEST_F(PointLightTest, LightsThePatchItReachesInItsColourAndNothingBeyond) {
    lamp->set_enabled(false);
    const Pixels dark = run(2);
    lamp->set_enabled(true);
    const Pixels& lit = run(1);
    EXPECT_EQ(desktop->renderer().stats().point_lights, 1);
    const Color before = at(dark, under_the_lamp), after = at(lit, under_the_lamp);
    EXPECT_GT(after.r, before.r + 0.3f) << to_string(before) << " -> " << to_string(after);
    EXPECT_GT(after.r - after.b, 0.2f) << "in the lamp's orange: " << to_string(after);
    EXPECT_TRUE(near(at(lit, out_of_reach), at(dark, out_of_reach), 0.01f))
        << "beyond its range the floor is as it was";
    // Half a metre aside it is dimmer than right under it, and still lit.
    const Vector2 aside{under_the_lamp.x + 12.0f, under_the_lamp.y};
    EXPECT_LT(at(lit, aside).r, after.r);
    EXPECT_GT(at(lit, aside).r, at(dark, aside).r + 0.05f);
}

struct DarkLamp {
    const char* name;
    void (*make_dark)(Light&);
};

void PrintTo(const DarkLamp& c, std::ostream* os) { *os << c.name; }

struct UnlitLamp : PointLightTest, ::testing::WithParamInterface<DarkLamp> {};

TEST_P(UnlitLamp, LightsNothing) {
    lamp->set_enabled(false);
    const Pixels dark = run(2);
    lamp->set_enabled(true);
    GetParam().make_dark(*lamp);
    const Pixels& p = run(1);
    EXPECT_EQ(desktop->renderer().stats().point_lights, 0);
    EXPECT_TRUE(near(at(p, under_the_lamp), at(dark, under_the_lamp), 0.01f)) << to_string(at(p, under_the_lamp));
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, UnlitLamp,
    ::testing::Values(DarkLamp{"faded_out", [](Light& l) { l.intensity = 0.0f; }},           // a muzzle flash's end
                      DarkLamp{"all_but_faded_out", [](Light& l) { l.intensity = 0.04f; }},  // and just before it
                      DarkLamp{"no_reach", [](Light& l) { l.range = 0.0f; }},
                      DarkLamp{"switched_off", [](Light& l) { l.set_enabled(false); }},
                      DarkLamp{"behind_the_camera",
                               [](Light& l) {
                                   l.transform().set_position({0, 30, 0});
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, CamerasDrawInDepthOrderAndHonourTheirCullingMask) {
    fixed_scene();
    w->find("Box")->set_layer(9);
    // A second camera drawn later, clearing only depth, that sees nothing but layer 9.
    Camera& overlay = camera({0, 4, -10}, {0, 0, 0}, Color::black());
    overlay.depth = 5;
    overlay.clear_flags = CameraClearFlags::Depth;
    overlay.culling_mask = 1 << 9;
    Camera* main = Camera::main(w.world());
    ASSERT_NE(main, nullptr);
    main->culling_mask = ~(1 << 9);
    const Pixels& p = run(2);
    EXPECT_TRUE(mostly(p.at(view_width / 2, view_height / 2), 'r'));
    EXPECT_TRUE(mostly(p.at(view_width / 2, view_height - 6), 'g'));

    // The same overlay camera drawn first is covered by the main camera's solid clear.
    overlay.depth = -5;
    const Pixels& q = run(1);
    EXPECT_TRUE(mostly(q.at(view_width / 2, view_height / 2), 'g'));
}

TEST_F(RenderTest, LineRenderersDrawTheirPointsInTheirColours) {
    camera({0, 0, -10}, {0, 0, 0}, sky);
    GameObject& shot = w.create("Shot");
    auto& line = shot.add<LineRenderer>();
    line.positions = {{-6, 0, 0}, {6, 0, 0}};
    line.start_width = line.end_width = 0.5f;
    line.start_color = line.end_color = Color::green();
    const Pixels& p = run(2);
    EXPECT_TRUE(mostly(p.at(view_width / 2, view_height / 2), 'g'));
    EXPECT_TRUE(near(p.at(view_width / 2, view_height / 2 - 40), sky));
}

TEST_F(RenderTest, WithoutACameraTheScreenIsClearedNotLeftOver) {
    mesh("Box", PrimitiveMesh::Box, {0, 0, 0}, {1, 1, 1}, box_red);
    const Pixels& p = run(2);
    EXPECT_FALSE(mostly(p.at(view_width / 2, view_height / 2), 'r'));
    EXPECT_EQ(desktop->renderer().stats().cameras, 0);
}

TEST_F(RenderTest, TheWindowSizeReachesTheScreenAndTheCameras) {
    // Whatever set the screen before (the world was installed for 1280 x 720), each frame hands
    // it the window's own size.
    Screen* screen = w->system<Screen>();
    screen->set_size(1280, 720);
    Camera& cam = camera({0, 0, -10}, {0, 0, 0}, sky);
    run(1);
    EXPECT_EQ(screen->width(), view_width);
    EXPECT_EQ(screen->height(), view_height);
    EXPECT_FLOAT_EQ(cam.aspect(), static_cast<float>(view_width) / view_height);
}

TEST_F(RenderTest, TheRendererDrawsWhatRendersAndTheDebugViewCanHideTriggerOnlyObjects) {
    // The renderer knows nothing of colliders: a save point's box is drawn like any mesh. The
    // debug view's filter leaves out objects whose colliders are all trigger volumes.
    install_physics(w.world());
    camera({0, 4, -10}, {0, 0, 0}, sky);
    mesh("Floor", PrimitiveMesh::Plane, {0, 0, 0}, {2, 1, 2}, floor_green);
    MeshRenderer& zone = mesh("Save Point", PrimitiveMesh::Box, {0, 1, 0}, {2, 2, 2}, Color::magenta());
    zone.game_object().add<BoxCollider>().is_trigger = true;
    const Vector2 centre{view_width / 2.0f, view_height / 2.0f};

    const Pixels& drawn = run(2);
    const Color c = drawn.at(centre.x, centre.y);
    EXPECT_TRUE(c.r > c.g + 0.15f && c.b > c.g + 0.15f) << to_string(c);
    EXPECT_EQ(desktop->renderer().stats().meshes, 2);

    // (The debug view's own windows cover this small picture: count what was drawn instead.)
    DebugView& view = desktop->debug_view();
    view.set_open(true);
    view.set_hide_trigger_objects(true);
    run(2);
    EXPECT_EQ(desktop->renderer().stats().meshes, 1);

    // A solid collider as well: not trigger-only.
    zone.game_object().add<BoxCollider>();
    run(2);
    EXPECT_EQ(desktop->renderer().stats().meshes, 2);

    // Trigger-only again, but with the view closed nothing is filtered.
    zone.game_object().get_all<BoxCollider>().back()->set_enabled(false);
    view.set_open(false);
    run(2);
    EXPECT_EQ(desktop->renderer().stats().meshes, 2);
}

}  // namespace
}  // namespace engine::desktop::testing
