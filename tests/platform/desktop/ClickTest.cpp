// Clicks through the window's event path: a mouse event in SDL's queue reaches the input
// system, the event system and the button's event list, unless an ad or the debug view takes it;
// the mouse the game holds for looking round.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "DesktopFixture.h"
#include "platform/desktop/AdOverlay.h"
#include "platform/desktop/DebugView.h"
#include "platform/input/Input.h"
#include "platform/sdk/ads/AdMediation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine::desktop::testing {
namespace {

/// What the button's event list calls.
class ClickCounter : public Behaviour {
public:
    static constexpr const char* type_name = "ClickCounter";
    int clicks = 0;
    void Count() { ++clicks; }
    // SetUp wires the button with the texts "ClickCounter" and "Count", so these must stay equal
    // to type_name and to the name registered here.
    static void reflect(Registry<ClickCounter>& r) { r.op("Count", &ClickCounter::Count); }
};

struct ClickTest : DesktopTest {
    ClickCounter* counter = nullptr;
    Button* button = nullptr;
    // The button covers 20..80 x 20..50 pixels from the bottom-left: its centre in window
    // coordinates (from the top-left) is (50, 205).
    const Vector2 on_button{50, view_height - 35};
    const Vector2 off_button{200, 100};

    // The base SetUp comes first because it opens the window and installs the UI. The frame at the
    // end lets the canvas and the button take their places before a test clicks.
    void SetUp() override {
        DesktopTest::SetUp();
        GameObject& target = w.create("Menu");
        counter = &target.add<ClickCounter>();
        GameObject& canvas = w.create("Canvas");
        canvas.add<RectTransform>();
        canvas.add<Canvas>();
        GameObject& b = w.create("Play_btn", &canvas.transform());
        auto& rt = b.add<RectTransform>();
        // With the pivot in the bottom-left corner, (20, 20) is where that corner goes, and the
        // size of 60 x 30 puts the opposite one at (80, 50).
        rt.pivot = {0, 0};
        rt.place({0, 0}, {20, 20}, {60, 30});
        b.add<Image>();
        button = &b.add<Button>();
        button->on_click.add(Ref<GameObject>(target), "ClickCounter", "Count");
        run(1);
    }

    // Normally the press gets a frame of its own. With same_frame both events wait in the queue
    // together, and the two frames at the end leave room for the release to be handled one frame
    // after the press.
    void click(Vector2 at, bool same_frame = false) {
        desktop->push_mouse_button(at, 0, true);
        if (!same_frame) run(1);
        desktop->push_mouse_button(at, 0, false);
        run(2);
    }
};

// The second click also shows that the first one was fully released.
TEST_F(ClickTest, AMouseClickOnTheButtonRunsItsEventList) {
    click(on_button);
    EXPECT_EQ(counter->clicks, 1);
    click(on_button);
    EXPECT_EQ(counter->clicks, 2);
}

TEST_F(ClickTest, PressAndReleaseArrivingInOneFrameStillClick) {
    click(on_button, true);
    EXPECT_EQ(counter->clicks, 1);
}

TEST_F(ClickTest, ClicksElsewhereOrReleasedElsewhereDoNothing) {
    click(off_button);
    EXPECT_EQ(counter->clicks, 0);
    // The press starts on the button and the release lands outside it: the button must let go of
    // its pressed state without running its list.
    desktop->push_mouse_button(on_button, 0, true);
    run(1);
    EXPECT_TRUE(button->is_pressed());
    desktop->push_mouse_button(off_button, 0, false);
    run(2);
    EXPECT_FALSE(button->is_pressed());
    EXPECT_EQ(counter->clicks, 0);
}

// Window coordinates count y from the top and the input system counts from the bottom, so 40
// becomes 240 - 40 = 200.
TEST_F(ClickTest, TheMouseReachesTheInputSystemInBottomLeftPixels) {
    desktop->push_mouse_button({30, 40}, 1, true);
    run(1);
    const Input* input = w->system<Input>();
    EXPECT_TRUE(input->get_mouse_button(1));
    EXPECT_EQ(input->mouse_position(), (Vector2{30, view_height - 40.0f}));
}

TEST_F(ClickTest, KeysReachTheNamedButtonsAndF1OpensTheDebugView) {
    desktop->push_key(KeyCode::Space, true);
    run(1);
    EXPECT_TRUE(w->system<Input>()->get_button("Jump"));
    desktop->push_key(KeyCode::Space, false);
    EXPECT_FALSE(desktop->debug_view().open());
    // Both F1 events are queued before the frame, along with the release of Space, and that single
    // frame must open the view and let go of Jump.
    desktop->push_key(KeyCode::F1, true);
    desktop->push_key(KeyCode::F1, false);
    run(1);
    EXPECT_FALSE(w->system<Input>()->get_button("Jump"));
    EXPECT_TRUE(desktop->debug_view().open());
}

/// An open full-screen ad on `desktop` while it lives.
struct ShownAd {
    // The settings go in through the constructor, so a lambda fills them in before ads is built.
    sdk::AdMediation ads{[] {
        sdk::AdsSettings s;
        s.load_latency_seconds = 0;
        s.initialize_delay_seconds = 0;
        return s;
    }()};
    Desktop& desktop;

    // The ad must finish loading before it can be shown, hence the wait after each request. The
    // desktop gets the pointer last, when the ad is already up.
    explicit ShownAd(Desktop& d) : desktop(d) {
        ads.initialize();
        ads.wait_idle();
        ads.load_interstitial("inter");
        ads.wait_idle();
        ads.show_interstitial("inter");
        desktop.set_ads(&ads);
    }
    // The desktop holds a pointer to ads, which is destroyed right after this body, so the pointer
    // is taken back first.
    ~ShownAd() { desktop.set_ads(nullptr); }
};

TEST_F(ClickTest, AFullScreenAdTakesTheClickAndItsCloseButtonDismissesIt) {
    ShownAd shown(*desktop);
    sdk::AdMediation& ads = shown.ads;
    ASSERT_TRUE(ads.screen().fullscreen);

    click(on_button);
    EXPECT_EQ(counter->clicks, 0);
    EXPECT_TRUE(ads.screen().fullscreen);

    const Rect close = ad_close_button_rect(view_width, view_height);
    click(close.center());
    ads.wait_idle();
    EXPECT_FALSE(ads.screen().fullscreen);
    // The click that closes the ad must not reach the game as well.
    EXPECT_EQ(counter->clicks, 0);

    click(on_button);
    EXPECT_EQ(counter->clicks, 1);
}

// The game asks to hold the mouse for looking round; the window does so while nothing else
// wants the pointer. The button here is the play screen's HUD button.
struct MouseCapture;
struct CaptureCase {
    const char* name;
    // May be empty, as in the "playing" case, so the test checks it before the call.
    std::function<void(MouseCapture&)> change;
    bool captured;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.name; }

struct MouseCapture : ClickTest, ::testing::WithParamInterface<CaptureCase> {
    std::unique_ptr<ShownAd> ad;
    // ShownAd's destructor calls into the desktop, which the base TearDown destroys, so the ad has
    // to go first.
    void TearDown() override {
        ad.reset();
        ClickTest::TearDown();
    }
};

// Each case starts from a captured mouse and changes one thing; the next frame must then hold or
// release it.
TEST_P(MouseCapture, TheWindowHoldsTheMouseOnlyWhileNothingElseWantsThePointer) {
    button->hud = true;
    w.app();
    w->system<Input>()->set_cursor_locked(true);
    run(1);
    ASSERT_TRUE(desktop->mouse_captured());
    if (GetParam().change) GetParam().change(*this);
    run(1);
    EXPECT_EQ(desktop->mouse_captured(), GetParam().captured);
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, MouseCapture,
    ::testing::Values(
        CaptureCase{"playing", nullptr, true},
        CaptureCase{"not_asked", [](MouseCapture& t) { t.w->system<Input>()->set_cursor_locked(false); }, false},
        CaptureCase{"panel_button", [](MouseCapture& t) { t.button->hud = false; }, false},
        CaptureCase{"debug_view", [](MouseCapture& t) { t.desktop->debug_view().toggle(); }, false},
        CaptureCase{"window_lost_focus", [](MouseCapture& t) { t.w.focus(false); }, false},
        CaptureCase{"full_screen_ad", [](MouseCapture& t) { t.ad = std::make_unique<ShownAd>(*t.desktop); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// While held, the pointer is reported at (160, 120) whatever position the events carry, and that
// is outside the button. After the lock is lifted, the same click counts again.
TEST_F(ClickTest, WhileTheMouseIsHeldItPointsAtTheMiddleAndClicksNoHudButton) {
    button->hud = true;
    w->system<Input>()->set_cursor_locked(true);
    run(1);
    ASSERT_TRUE(desktop->mouse_captured());
    click(on_button);
    EXPECT_EQ(counter->clicks, 0);
    EXPECT_EQ(w->system<Input>()->mouse_position(), (Vector2{view_width / 2.0f, view_height / 2.0f}));

    w->system<Input>()->set_cursor_locked(false);
    run(1);
    click(on_button);
    EXPECT_EQ(counter->clicks, 1);
}

TEST_F(ClickTest, TheWindowsCloseButtonEndsTheFrames) {
    desktop->push_close();
    // The frame is run directly because the fixture's run expects every frame to return true.
    EXPECT_FALSE(desktop->run_frame(engine::testing::TestWorld::default_dt));
    EXPECT_TRUE(desktop->close_requested());
}

}  // namespace
}  // namespace engine::desktop::testing
