// The desktop test scene (the one in docs/screenshots): every kind of render data and UI the
// window draws, loaded from scene data, and the debug view over it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DesktopFixture.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/AssetCatalog.h"
#include "platform/core/SceneManager.h"
#include "platform/desktop/DebugView.h"
#include "platform/kits/virtual_input/VirtualInputModule.h"
#include "platform/kits/virtual_input/VirtualJoystick.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::desktop::testing {
namespace {

const std::filesystem::path scene_assets = std::filesystem::path(GS_DESKTOP_TEST_ASSETS);

// A file that cannot be opened gives an empty string and no error here, so a wrong path only shows
// up in the checks of whoever uses the text.
std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct SceneTest : DesktopTest {
    // The order matters: the types are registered before the scene that uses them is loaded, and
    // the catalog is read before the scene file. A failed ASSERT in SetUp makes GoogleTest skip
    // the test body, so no test runs on a half-loaded scene.
    void SetUp() override {
        DesktopTest::SetUp();
        register_render_types();
        register_ui_types();
        register_virtual_input_types();
        register_render_assets(w.assets());
        register_ui_assets(w.assets());
        ASSERT_TRUE(w.load_assets(read(scene_assets / "catalog.json")));
        const auto result = w.load_file(scene_assets / "scenes" / "DesktopTest.json");
        ASSERT_TRUE(result.ok) << result.error;
    }

    /// A window point (from the top-left) inside the element named `name`.
    Vector2 window_point_in(const char* name, Vector2 fraction = {0.5f, 0.5f}) {
        const Rect r = w->find(name)->get<RectTransform>()->screen_rect();
        // The element's rect counts y upwards from the bottom, the window counts it downwards from
        // the top, hence the flip. In a window 720 high, a rect with y 100 and height 40 has its
        // middle at 720 - (100 + 20) = 600. A fraction of y = 0 is therefore the bottom edge.
        return {r.x + r.width * fraction.x, height - (r.y + r.height * fraction.y)};
    }
};

TEST_F(SceneTest, EveryRenderComponentOfTheSceneIsDrawn) {
    run(30);
    const RenderStats& s = desktop->renderer().stats();
    EXPECT_EQ(s.cameras, 1);
    EXPECT_EQ(s.meshes, static_cast<int>(w->find_objects_of_type<MeshRenderer>().size()));
    // The line above follows whatever the scene holds; this one pins the number, so a mesh added
    // to or taken from the scene data means changing it here.
    EXPECT_EQ(s.meshes, 16);
    EXPECT_EQ(s.line_renderers, 1);
    EXPECT_GT(s.particles, 0);
}

TEST_F(SceneTest, TappingALinkOfARichTextReportsItsName) {
    Text* title = w->find("Title")->get<Text>();
    std::string tapped;
    title->add_link_listener(*title, [&](const std::string& link) { tapped = link; });
    run(1);
    // Find a point on the link as the event system measures the drawn font.
    const Rect r = title->rect_transform()->screen_rect();
    const TextMetrics& m = w->system<EventSystem>()->text_metrics;
    ASSERT_TRUE(m.advance) << "the desktop should measure links with the font it draws";
    // A negative x means "not found yet": it keeps the scan going, and if no step hits the link
    // the assertion after the loop stops the test before a click is sent.
    Vector2 on_link{-1, -1};
    // Steps 2 pixels at a time along a row 6 below the text's top edge. The link is tested in
    // bottom-up coordinates, but the point kept is flipped for the window.
    for (float x = r.x; x < r.x_max() && on_link.x < 0; x += 2)
        if (title->link_at({x, r.y_max() - 6}, m)) on_link = {x, height - (r.y_max() - 6)};
    ASSERT_GE(on_link.x, 0.0f);
    // Press and release are queued with no frame between them, so even so quick a tap has to reach
    // the listener.
    desktop->push_mouse_button(on_link, 0, true);
    desktop->push_mouse_button(on_link, 0, false);
    run(3);
    EXPECT_EQ(tapped, "privacy");
}

TEST_F(SceneTest, TheOnScreenStickWorksWithTheMouse) {
    run(1);
    const Vector2 centre = window_point_in("Joystick");
    // The press gets a frame of its own before the pointer moves, so the stick is already held
    // when the drag to its right edge begins.
    desktop->push_mouse_button(centre, 0, true);
    run(1);
    desktop->push_mouse_motion(window_point_in("Joystick", {1.0f, 0.5f}));
    run(2);
    EXPECT_GT(w->system<Input>()->get_axis_raw("Horizontal"), 0.9f);
    // Released at the edge, not at the centre, so the axis can only read zero if letting go resets
    // the stick.
    desktop->push_mouse_button(window_point_in("Joystick", {1.0f, 0.5f}), 0, false);
    run(2);
    EXPECT_FLOAT_EQ(w->system<Input>()->get_axis_raw("Horizontal"), 0.0f);
}

TEST_F(SceneTest, TheDebugViewShowsTheTreeTheInspectorAndTheLog) {
    DebugView& view = desktop->debug_view();
    view.set_open(true);
    // The inspector draws every kind of registered field the scene has.
    for (const char* name :
         {"Main Camera", "Sun", "Floor", "Smoke", "Shot Line", "HUD", "Title", "Play_btn", "Joystick"}) {
        view.select(w->find(name));
        ASSERT_NE(view.selected(), nullptr) << name;
        // Selecting alone draws nothing; the frame run here is what takes the inspector through
        // this object's fields.
        run(1);
    }
    log_info("a line for the debug view");
    run(1);
    ASSERT_FALSE(view.log_tail().empty());
    EXPECT_NE(view.log_tail().back().find("a line for the debug view"), std::string::npos);
    for (int i = 0; i < 400; ++i) log_info("line {}", i);
    run(1);
    EXPECT_EQ(view.log_tail().size(), DebugView::log_lines_kept);
    EXPECT_NE(view.log_tail().back().find("line 399"), std::string::npos);
}

struct SceneOnALaptopScreen : SceneTest {
    // Set in the constructor because GoogleTest runs it before SetUp, so the size is in place when
    // the base fixtures set themselves up.
    SceneOnALaptopScreen() {
        width = 1280;
        height = 720;
    }
};

TEST_F(SceneOnALaptopScreen, AClickInTheDebugViewsTreeSelectsTheObjectUnderThePointer) {
    // The view takes the pointer from the window's own events, in the window's own coordinates,
    // so where the window sits on the desktop does not matter.
    desktop->window().move_to(300, 200);
    DebugView& view = desktop->debug_view();
    view.set_open(true);
    run(2);
    for (const char* name : {"Floor", "Wall Left", "Sun"}) {
        GameObject* o = w->find(name);
        const Rect row = view.row_of(*o);
        ASSERT_GT(row.width, 0.0f) << name;
        // No flip here: the row's rect is already in window coordinates from the top-left. The
        // point lies 20 pixels in from the row's left edge, halfway down.
        const Vector2 at{row.x + 20.0f, row.y + row.height * 0.5f};
        desktop->push_mouse_button(at, 0, true);
        desktop->push_mouse_button(at, 0, false);
        run(2);
        EXPECT_EQ(view.selected(), o) << name;
    }
}

TEST_F(SceneTest, TheDebugViewsWindowsStayInsideASmallWindow) {
    DebugView& view = desktop->debug_view();
    view.set_open(true);
    view.select(w->find("Guard 1"));
    run(3);
    // The count is checked first, since the loop below would pass on an empty list.
    ASSERT_EQ(view.window_rects().size(), 4u);  // stats, tree, inspector, log
    for (const Rect& r : view.window_rects()) {
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.x_max(), static_cast<float>(width));
        EXPECT_LE(r.y_max(), static_cast<float>(height));
    }
}

TEST_F(SceneTest, TheMouseRayNamesTheMeshItIsOverWithoutACollider) {
    DebugView& view = desktop->debug_view();
    view.set_open(true);
    run(1);
    // The heroine has a mesh and no collider.
    const Vector3 on_screen =
        Camera::main(w.world())->world_to_screen_point(w->find("Heroine")->transform().position());
    // The camera's screen point counts y from the bottom, so it is flipped for the mouse event.
    desktop->push_mouse_motion({on_screen.x, height - on_screen.y});
    run(2);
    EXPECT_NE(view.ray_report().find("mesh Heroine at"), std::string::npos) << view.ray_report();
    EXPECT_NE(view.ray_report().find("collider none"), std::string::npos) << view.ray_report();
}

TEST_F(SceneTest, ASceneThatFailsToLoadLeavesThisOneRunningAndIsShownInTheView) {
    run(1);
    EXPECT_FALSE(w.scenes().load_scene("Mainmenue"));
    // The refusal is known at the call, but the frames still have to run: they show that the old
    // scene survives them and give the view its error text.
    run(3);
    EXPECT_NE(desktop->debug_view().scene_error().find("Mainmenue"), std::string::npos)
        << desktop->debug_view().scene_error();
    EXPECT_NE(w->find("Heroine"), nullptr);
}

}  // namespace
}  // namespace engine::desktop::testing
