// The loading bar that fills in one game second, the loader that outlives a scene load,
// the "Game paused" notice with the first-start key, and the level selection's locks.
#include <gtest/gtest.h>

#include "FrontendWorld.h"
#include "frontend/AppPaused.h"
#include "frontend/DummyBarLoaded.h"
#include "frontend/Filler.h"
#include "frontend/LevelSelection.h"
#include "frontend/TestCaller.h"
#include "melee/EventManager.h"
#include "platform/ui/Gui.h"

using frontend_test::FrontendWorld;

namespace {

// Steps small screen components through frames of chosen length, or sends them focus and pause
// changes, and reads back their scale, labels, stored keys or active objects. Tests that need
// little use a bare TestWorld, while the scene load and the level selection use FrontendWorld.
// Each test builds its own world, so no stored key or object carries over to the next.
float FillOf(const Filler& bar) { return bar.transform().local_scale().x; }

TEST(FillerTest, FillsInOneGameSecondStopsFullAndRestartsWhenShownAgain) {
    engine::testing::TestWorld w;
    auto& bar = w.create_with<Filler>("Bar");
    EXPECT_EQ(FillOf(bar), 0.0f);
    // Three frames of 0.3 give 0.9, compared with a tolerance for float rounding. The fourth would
    // give 1.2 and is cut to exactly 1, so plain equality is right from there on.
    w.step(3, 0.3f);
    EXPECT_NEAR(bar.i, 0.9f, 1e-5f);
    w.step(1, 0.3f);
    EXPECT_EQ(bar.i, 1.0f) << "0.9 + 0.3 is a full bar, not 1.2";
    EXPECT_EQ(FillOf(bar), 1.0f);
    EXPECT_EQ(bar.transform().local_scale().y, 1.0f);

    // Hiding and showing the object resets the bar at once; no frame runs before the checks.
    bar.game_object().set_active(false);
    bar.game_object().set_active(true);
    EXPECT_EQ(bar.i, 0.0f);
    EXPECT_EQ(FillOf(bar), 0.0f);

    // With the time scale at 0 thirty frames add nothing, so the bar follows game time and not
    // real time.
    w->time().set_time_scale(0.0f);
    w.step(30);
    EXPECT_EQ(bar.i, 0.0f);
}

// "Other" is the control: its absence shows that the first scene really was unloaded, so "Bar"
// survives because of its component.
TEST(DummyBarLoadedTest, TheBarOutlivesTheSceneLoad) {
    FrontendWorld s;
    s.add_scene("Loading", R"({"objects": [{"id": "bar", "name": "Bar", "components": [{"type": "DummyBarLoaded"}]},
                                           {"id": "other", "name": "Other"}]})");
    s.add_empty_scene("Next");
    ASSERT_TRUE(s.w.scenes().load_scene_now("Loading"));
    ASSERT_TRUE(s.w.scenes().load_scene_now("Next"));
    EXPECT_TRUE(s.find("Bar"));
    EXPECT_FALSE(s.find("Other"));
}

TEST(AppPausedTest, TheNoticeShowsWhileTheFocusIsAwayOrTheAppIsPaused) {
    engine::testing::TestWorld w;
    engine::install_ui(w.world());
    w.prefs();
    auto& notice = w.create_with<AppPaused>("Notice");
    const auto* gui = w->system<engine::Gui>();
    w.step();
    EXPECT_FALSE(gui->shows("Game paused"));

    // Focus and pause are tried one after the other, each undone before the next, so either alone
    // has to bring up the notice. A frame is stepped after every change before the labels are
    // read.
    w.focus(false);  // a system dialog takes the focus
    w.step();
    ASSERT_TRUE(gui->shows("Game paused"));
    const engine::Rect at = gui->labels().front().rect;
    EXPECT_EQ((std::vector<float>{at.x, at.y, at.width, at.height}), (std::vector<float>{100, 100, 50, 30}));
    w.focus(true);
    w.step();
    EXPECT_FALSE(gui->shows("Game paused"));

    w.pause(true);
    w.step();
    EXPECT_TRUE(notice.isPaused);
    EXPECT_TRUE(gui->shows("Game paused"));
    EXPECT_TRUE(w.log().contains("PausedTrue"));
    w.pause(false);
    w.step();
    EXPECT_FALSE(gui->shows("Game paused"));
    EXPECT_TRUE(w.log().contains("PausedFalse"));
}

TEST(AppPausedTest, FirstTimeIsWrittenOnTheFirstStartAndLeftAloneAfter) {
    engine::testing::TestWorld w;
    w.prefs();
    w.create_with<AppPaused>("Notice");
    w.step();
    EXPECT_EQ(w.prefs().get_int("FirstTime"), 1);
    // Committing empties the pending writes, so that anything the second component stored would
    // show up below, even the same value again.
    w.prefs().commit();
    EXPECT_FALSE(w.prefs().has_pending_writes());
    w.create_with<AppPaused>("Later");
    w.step();
    EXPECT_FALSE(w.prefs().has_pending_writes()) << "a later start stores nothing";
}

// Levels count from 1 and the lists from 0: a stored 3 leaves indexes 0 to 2 open, marks index 2
// and locks 3 to 5.
TEST(LevelSelectionTest, LevelsBeyondTheStoredOneAreLockedAndTheCurrentOneIsMarked) {
    FrontendWorld s;
    s.w.prefs().set_int("levelNo", 3);
    auto& screen = s.w.create_with<LevelSelection>("Levels");
    for (int i = 1; i <= 6; ++i) {
        // Both lists are filled before the first frame, and index i in each stands for level i +
        // 1.
        screen.LockImages.emplace_back(&s.w.create("Lock" + std::to_string(i)));
        screen.CurrentMarks.emplace_back(&s.w.create("Mark" + std::to_string(i)));
    }
    s.w.step();
    std::string locks, marks;
    for (int i = 0; i < 6; ++i) {
        locks += screen.LockImages[i]->active_self() ? 'L' : '-';
        marks += screen.CurrentMarks[i]->active_self() ? 'M' : '-';
    }
    EXPECT_EQ(locks, "---LLL");
    EXPECT_EQ(marks, "--M---");
}

}  // namespace

namespace {

// The caller finds the hub as it is created, before any frame. Once the hub is disabled the count
// must stay at 1: the reference is still held, but nothing is raised.
TEST(TestCallerTest, RaisesTheHubsHitEventWhileTheHubListens) {
    engine::testing::TestWorld w;
    auto& hub = w.create_with<EventManager>("Hub");
    auto& caller = w.create_with<TestCaller>("Caller");
    ASSERT_EQ(caller.eventManger.get(), &hub);
    caller.CallBack();
    EXPECT_EQ(w.log().count("On Hit Called 4rm Event Manager"), 1);
    hub.set_enabled(false);
    caller.CallBack();
    EXPECT_EQ(w.log().count("On Hit Called 4rm Event Manager"), 1);

    hub.game_object().set_active(false);
    auto& alone = w.create_with<TestCaller>("Alone");  // no active hub to find
    EXPECT_FALSE(alone.eventManger);
    // Nothing is checked after this call; it only has to return with an empty reference.
    alone.CallBack();
}

}  // namespace
