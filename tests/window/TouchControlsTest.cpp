// The heroine's touch controls in the window, worked with the mouse: the action button is up only
// while the HUD offers an action, and pressing it does what the prompt says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "game/GameModules.h"
#include "platform/app/CommandLine.h"
#include "platform/app/GameSession.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/desktop/Desktop.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/ui/RectTransform.h"
#include "player/HUDController.h"
#include "support/TempFolder.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;

struct TouchControls : ::testing::Test {
    engine::testing::TempFolder data;
    std::unique_ptr<engine::desktop::Desktop> desktop;
    std::unique_ptr<engine::GameSession> session;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::desktop::DesktopSettings s;
        s.window = {kWidth, kHeight, false, true, false, "touch controls"};
        s.audio = false;
        std::string error;
        desktop = engine::desktop::Desktop::open(s, error);
        ASSERT_TRUE(desktop) << error;
        engine::CommandLine cl;
        cl.scene = "ThirdPerson";
        cl.data_dir = data.path().string();
        int status = 0;
        session = engine::GameSession::start(cl, false, game_modules(), status);
        ASSERT_TRUE(session) << status;
        desktop->attach(session->world());
    }

    void TearDown() override {
        desktop.reset();
        if (session) session->shutdown();
    }

    engine::World& world() { return session->world(); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(desktop->run_frame(kFrame));
    }
    /// The middle of a UI element, in window pixels from the top-left.
    engine::Vector2 window_point_in(const engine::GameObject& element) {
        const engine::Rect r = element.get<engine::RectTransform>()->screen_rect();
        return {r.x + r.width * 0.5f, kHeight - (r.y + r.height * 0.5f)};
    }
    /// Pixels of the action button's gold (far more red and green than blue) drawn within 60
    /// pixels of `at`.
    int gold_pixels_around(engine::Vector2 at) {
        desktop->capture_next_frame();
        run(1);
        if (const char* dump = std::getenv("GS_TEST_PICTURES")) {
            std::string error;
            engine::desktop::write_png(std::string(dump) + "/TouchControls.png", desktop->captured(), error);
        }
        int gold = 0;
        for (int y = static_cast<int>(at.y) - 60; y <= static_cast<int>(at.y) + 60; ++y)
            for (int x = static_cast<int>(at.x) - 60; x <= static_cast<int>(at.x) + 60; ++x) {
                const engine::Color c = desktop->captured().at(x, y);
                if (c.r > 0.75f && c.g > 0.6f && c.b < c.g - 0.25f) ++gold;
            }
        return gold;
    }
};

TEST_F(TouchControls, TheActionButtonShowsWithThePromptAndItsPressStartsTheAction) {
    engine::LogCapture log;
    run(10);
    HUDController* hud = HUDController::instance(world());
    ASSERT_NE(hud, nullptr);
    engine::GameObject* button = hud->actionButton.get();
    ASSERT_NE(button, nullptr);
    const engine::Vector2 at = window_point_in(*button);
    EXPECT_FALSE(button->active_in_hierarchy());
    EXPECT_EQ(gold_pixels_around(at), 0);

    // At the foot of the ledge, facing it: the HUD offers the climb, with the button.
    engine::GameObject* heroine = world().find("Heroine");
    ASSERT_NE(heroine, nullptr);
    heroine->transform().set_position({0.0f, 0.0f, 49.0f});
    run(10);
    ASSERT_TRUE(button->active_in_hierarchy());
    EXPECT_GT(gold_pixels_around(at), 100);

    desktop->push_mouse_button(at, 0, true);
    run(2);
    desktop->push_mouse_button(at, 0, false);
    run(2);
    EXPECT_EQ(log.count("Heroine: Climb started"), 1);
    EXPECT_TRUE(heroine->get<engine::ThirdPersonController>()->action_in_progress());
    EXPECT_FALSE(button->active_in_hierarchy());
    // A press on the button is the HUD's: the window keeps the pointer for it.
    EXPECT_FALSE(desktop->mouse_captured());
}

}  // namespace
