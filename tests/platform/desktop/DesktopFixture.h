// A test world shown in a small offscreen window: render data and UI installed, frames run
// through the desktop (events, step, draw, swap) and the last picture kept for pixel checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/desktop/Desktop.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/input/InputModule.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"
#include "support/TestWorld.h"

namespace engine::desktop::testing {

constexpr int view_width = 320;
constexpr int view_height = 240;

/// Reddest, greenest or bluest: which channel leads, by a clear margin.
inline bool mostly(const Color& c, char channel) {
    const float r = c.r, g = c.g, b = c.b;
    switch (channel) {
        case 'r':
            return r > g + 0.15f && r > b + 0.15f;
        case 'g':
            return g > r + 0.15f && g > b + 0.15f;
        case 'b':
            return b > r + 0.15f && b > g + 0.15f;
    }
    return false;
}

inline bool near(const Color& a, const Color& b, float tolerance = 0.03f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

struct DesktopTest : ::testing::Test {
    engine::testing::TestWorld w;
    std::unique_ptr<Desktop> desktop;
    /// The window's size; a test that needs another sets these before SetUp.
    int width = view_width;
    int height = view_height;

    void SetUp() override {
        // Tests never need a display: the EGL pbuffer gives the same GL context.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        install_render(w.world(), width, height);
        install_ui(w.world());
        install_input(w.world());
        DesktopSettings s;
        s.window = {width, height, false, true, false, "test"};
        s.audio = false;
        std::string error;
        desktop = Desktop::open(s, error);
        ASSERT_TRUE(desktop) << error;
        desktop->attach(w.world());
    }

    void TearDown() override {
        // The world's render system draws with the desktop's renderer: end the world's frames first.
        desktop.reset();
    }

    /// Runs `frames` desktop frames; the last one's picture is kept.
    const Pixels& run(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            if (i + 1 == frames) desktop->capture_next_frame();
            EXPECT_TRUE(desktop->run_frame(engine::testing::TestWorld::default_dt));
        }
        if (const char* dump = std::getenv("GS_TEST_PICTURES")) {
            std::string error;
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            write_png(std::string(dump) + "/" + info->test_suite_name() + "." + info->name() + ".png",
                      desktop->captured(), error);
        }
        return desktop->captured();
    }

    std::shared_ptr<Material> material(std::string name, Color color) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->color = color;
        return m;
    }

    Camera& camera(Vector3 at, Vector3 look_at, Color background) {
        GameObject& o = w.create("Camera");
        o.set_tag(Camera::main_camera_tag);
        o.transform().set_position(at);
        o.transform().look_at(look_at);
        auto& cam = o.add<Camera>();
        cam.clear_flags = CameraClearFlags::SolidColor;
        cam.background_color = background;
        return cam;
    }

    MeshRenderer& mesh(std::string name, PrimitiveMesh kind, Vector3 at, Vector3 scale, Color color) {
        GameObject& o = w.create(std::move(name));
        o.transform().set_position(at);
        o.transform().set_local_scale(scale);
        auto& r = o.add<MeshRenderer>();
        r.mesh = kind;
        r.set_material(material(o.name(), color));
        return r;
    }
};

}  // namespace engine::desktop::testing
