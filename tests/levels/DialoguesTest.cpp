// Dialogue boxes of the intro, dialogue lines in the level, cut-scene shots and route markers.
#include <gtest/gtest.h>

#include <vector>

#include "gamestate/GameConstants.h"
#include "gamestate/LevelFlowWorld.h"
#include "levels/CutScenesHandler.h"
#include "levels/DialogueScript.h"
#include "levels/DialogueTriggerScript.h"
#include "levels/LevelsTypes.h"
#include "levels/MarkerTrigger.h"
#include "platform/ui/Text.h"

using levelflow_test::LevelFlowWorld;
using levelflow_test::trigger_box;
using levelflow_test::walk_to;
using levelflow_test::walker;

namespace {

// --- the intro's dialogue boxes ------------------------------------------------------------

class DialogueScriptTest : public ::testing::Test {
protected:
    /// Five boxes under a container, shown for 3, 4, 3, 3 and 2 seconds.
    void SetUp() override {
        register_levels_types();
        parent = &w.world().create_object("Dialogues");
        parent->set_active(false);
        script = &w.world().create_object("Intro").add<DialogueScript>();
        script->DialogParent = parent;
        for (int i = 0; i < 5; ++i) {
            engine::GameObject& box = w.world().create_object("Box " + std::to_string(i), &parent->transform());
            // Boxes and container are hidden separately: active_self reports an object's own
            // switch, so a box can be checked apart from its container.
            box.set_active(false);
            boxes.push_back(&box);
            script->Dialogs.emplace_back(box);
        }
        script->timeOfDialog = {3.0f, 4.0f, 3.0f, 3.0f, 2.0f};
        // Requests are honoured only while the intro plays, so the fixture turns it on for the
        // tests that need boxes shown.
        GameConstants::isAnimationPlaying = true;
        w.step();
    }
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (auto* b : boxes) out.push_back(b->active_self());
        return out;
    }

    LevelFlowWorld w;
    DialogueScript* script = nullptr;
    engine::GameObject* parent = nullptr;
    std::vector<engine::GameObject*> boxes;
};

TEST_F(DialogueScriptTest, EachBoxStaysItsOwnTimeAndOnlyTheSecondToLastStartsTheNext) {
    const float times[] = {3.0f, 4.0f, 3.0f, 3.0f, 2.0f};
    for (int i = 0; i < 5; ++i) {
        // Names the box in any failure, since the same checks run for all five.
        SCOPED_TRACE("box " + std::to_string(i));
        script->NextDialog(i);
        std::vector<bool> expected(5, false);
        expected[i] = true;
        EXPECT_TRUE(parent->active_self());
        EXPECT_EQ(shown(), expected);
        // The waits stop 0.1 s before and 0.1 s after the box's own time, so a box using a
        // neighbour's duration is caught.
        w.step_seconds(times[i] - 0.1f);
        EXPECT_EQ(shown(), expected);
        w.step_seconds(0.2f);
        expected[i] = false;
        // Box 3 is the second to last of five. When it ends, box 4 appears without a request and
        // the container stays on for it; after the other boxes the container goes off.
        if (i == 3) expected[4] = true;  // the last box follows by itself
        EXPECT_EQ(shown(), expected);
        EXPECT_EQ(parent->active_self(), i == 3);
        // Box 4 has been up for about 0.1 s after box 3, and its 2 s end within this 2.1 s wait.
        // For the other boxes the wait shows that nothing comes up late.
        w.step_seconds(times[4] + 0.1f);  // whatever followed has gone again
        EXPECT_EQ(shown(), std::vector<bool>(5, false));
    }
    EXPECT_EQ(w.log().count("Dialogue shown: Box 4"), 2);  // its own request, then after box 3
}

TEST_F(DialogueScriptTest, WithNoIntroPlayingARequestHidesTheContainerAndShowsNothing) {
    // Turned on first, so that the request has something to hide.
    parent->set_active(true);
    GameConstants::isAnimationPlaying = false;
    script->NextDialog(1);
    EXPECT_FALSE(parent->active_self());
    EXPECT_EQ(shown(), std::vector<bool>(5, false));
}

TEST_F(DialogueScriptTest, ARequestBeyondTheBoxesIsReportedAndShowsNothing) {
    // Indexes run from 0 to 4, so 5 is the first one out of range.
    script->NextDialog(5);
    EXPECT_FALSE(parent->active_self());
    EXPECT_TRUE(w.log().contains("DialogueScript.NextDialog(5): there are 5 dialogue boxes"));
}

// --- a line of the story in the level --------------------------------------------------------

class DialogueTriggerTest : public ::testing::Test {
protected:
    // Builds the scene on request instead of in SetUp, because showAgain differs between tests and
    // has to be set before the first step.
    void build(bool showAgain) {
        register_levels_types();
        box = &w.world().create_object("DialogBox");
        box->set_active(false);
        text = &w.world().create_object("DialogText").add<engine::Text>();
        engine::GameObject& zone = trigger_box(w, "Line", kZone);
        line = &zone.add<DialogueTriggerScript>();
        line->ShowAgain = showAgain;
        line->DialogueString = "The guards change at dusk.";
        line->DialogImg = box;
        line->DialogText = text;
        line->dialogWaitTime = 2.0f;
        heroine = &walker(w, "Heroine", "Player");
        w.step();
    }
    // Leaving matters as much as entering: without it a second walk into the zone would not be a
    // new entry.
    void enter_and_leave() {
        walk_to(w, *heroine, kZone);
        walk_to(w, *heroine, levelflow_test::kFarAway);
    }

    const engine::Vector3 kZone{0.0f, 0.0f, 10.0f};
    LevelFlowWorld w;
    DialogueTriggerScript* line = nullptr;
    engine::GameObject* box = nullptr;
    engine::Text* text = nullptr;
    engine::GameObject* heroine = nullptr;
};

struct LineCase {
    const char* name;
    bool showAgain;
    int shown_after_second_entry;  // "Dialogue line shown" lines after two entries
};

// Adds the parameter on top of the plain fixture, so the test without table rows can keep using
// DialogueTriggerTest directly.
class DialogueTriggerCases : public DialogueTriggerTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(DialogueTriggerCases, ShowsTheLineOnTheFirstEntryAndAgainOnlyWhenAskedTo) {
    const LineCase& c = GetParam();
    build(c.showAgain);
    enter_and_leave();
    // She has already left the zone, so the box stays up by its time and not by her presence.
    EXPECT_TRUE(box->active_self());
    EXPECT_EQ(text->text, "The guards change at dusk.");
    EXPECT_TRUE(line->hasShowed);
    // Back in 1.5 s: a line shown again starts its two seconds over.
    w.step_seconds(1.4f);
    enter_and_leave();
    w.step_seconds(1.0f);
    // This is about 2.5 s after the first entry and 1 s after the second. A line shown once ended
    // at 2 s; one shown again runs until about 3.5 s.
    EXPECT_EQ(box->active_self(), c.showAgain);
    // Brings the time to about 3.7 s, past the end of the repeated line too.
    w.step_seconds(1.2f);
    EXPECT_FALSE(box->active_self());
    EXPECT_EQ(w.log().count("Dialogue line shown"), c.shown_after_second_entry);
}

INSTANTIATE_TEST_SUITE_P(Lines, DialogueTriggerCases,
                         ::testing::Values(LineCase{"Once", false, 1}, LineCase{"EveryTime", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogueTriggerTest, OnlyThePlayerCountsAndHerSecondBodyComingInShowsNothingMore) {
    build(true);
    engine::GameObject& guard = walker(w, "Guard", "Enemy");
    // The guard stays in the zone from here on, so his presence must not block the heroine's own
    // entry either.
    walk_to(w, guard, kZone);
    EXPECT_FALSE(box->active_self());
    walk_to(w, *heroine, kZone);
    w.step_seconds(1.0f);
    // The first body is still inside when this one enters, so it is not a fresh entry even though
    // the line may be shown again. A restart would keep the box up until about 3 s; at 2.2 s it is
    // already gone.
    engine::GameObject& second = walker(w, "Heroine's other body", "Player");
    walk_to(w, second, kZone);
    // Her first coming in still sets the time: gone two seconds after it.
    w.step_seconds(1.2f);
    EXPECT_FALSE(box->active_self());
    EXPECT_EQ(w.log().count("Dialogue line shown"), 1);
}

// --- cut-scene shots -----------------------------------------------------------------------

TEST(CutScenesHandlerTest, ShowsOneShotAfterAnotherOncePerFrameAndStopsAtTheLast) {
    LevelFlowWorld w;
    register_levels_types();
    engine::GameObject& scene = w.world().create_object("Cut-scene");
    std::vector<engine::GameObject*> shots;
    for (int i = 0; i < 3; ++i) {
        shots.push_back(&w.world().create_object("Shot " + std::to_string(i), &scene.transform()));
        // Only the first shot begins visible, matching the handler's starting index of 0.
        shots.back()->set_active(i == 0);
    }
    auto& handler = w.world().create_object("Handler").add<CutScenesHandler>();
    handler.Scene1Parent.emplace_back(scene);
    w.step();
    // The number of shots comes from the children of the scene object; no count is set by hand.
    EXPECT_EQ(handler.count, 3);
    auto showing = [&] {
        std::vector<bool> out;
        for (auto* s : shots) out.push_back(s->active_self());
        return out;
    };

    // Two requests before one frame are merged into a single advance, from shot 0 to shot 1,
    // although both calls are logged.
    handler.nextCutScene();
    handler.nextCutScene();
    w.step();
    EXPECT_EQ(handler.index, 1);
    EXPECT_EQ(showing(), (std::vector<bool>{false, true, false}));
    // The first of these three requests moves to shot 2, the last one; the other two have nowhere
    // to go and leave it showing.
    for (int i = 0; i < 3; ++i) {
        handler.nextCutScene();
        w.step();
    }
    EXPECT_EQ(handler.index, 2);
    EXPECT_EQ(showing(), (std::vector<bool>{false, false, true}));
    // A request made at the last shot is still used up, so it does not stay pending.
    EXPECT_FALSE(handler.nextScene);
    // Two calls before the first frame and three in the loop make five lines: the log counts
    // requests, not shots changed.
    EXPECT_EQ(w.log().count("in func"), 5);
}

TEST(CutScenesHandlerTest, WithoutItsParentItSaysSoOnceAndShowsNothing) {
    LevelFlowWorld w;
    register_levels_types();
    auto& handler = w.world().create_object("Handler").add<CutScenesHandler>();
    w.step();
    handler.nextCutScene();
    // Neither the request nor the further frames may repeat the missing-parent message.
    w.step(3);
    EXPECT_EQ(handler.index, 0);
    EXPECT_EQ(w.log().count("object \"Handler\", CutScenesHandler.Scene1Parent[0]: not set"), 1);
}

// --- route markers -----------------------------------------------------------------------------

/// A chain of four markers 10 m apart: two of level 1, one of level 2, the last of level 3.
class MarkerChainTest : public ::testing::Test {
protected:
    void build(int storedLevel) {
        register_levels_types();
        // With 0 the key stays absent, and the chain must then behave as for level 1.
        if (storedLevel > 0) w.prefs().set_int("levelNo", storedLevel);
        const int levels[] = {1, 1, 2, 3};
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& m = trigger_box(w, ("Marker " + std::to_string(i)).c_str(), position(i), 2.0f);
            auto& marker = m.add<MarkerTrigger>();
            marker.levelNo = levels[i];
            // Just the first marker starts active, so a later one can appear only by being handed
            // on to along the chain.
            m.set_active(i == 0);
            markers.push_back(&marker);
        }
        // Links are made after all four exist. The last marker gets no successor, which both the
        // table's final row and the walk to the end rely on.
        for (int i = 0; i < 3; ++i) markers[i]->NextMarker = &markers[i + 1]->game_object();
        heroine = &walker(w, "Heroine", "Player");
        // Several frames leave time for the hand-over to run through the chain, and the heroine
        // has not walked to a marker yet.
        w.step(5);
    }
    static engine::Vector3 position(int i) { return {10.0f * static_cast<float>(i), 0.0f, 0.0f}; }
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (auto* m : markers) out.push_back(m->game_object().active_self());
        return out;
    }

    LevelFlowWorld w;
    std::vector<MarkerTrigger*> markers;
    engine::GameObject* heroine = nullptr;
};

// A row gives the stored level and the marker left showing. For level 2 the markers have levels 1,
// 1, 2 and 3, so the first two hand on and index 2 remains.
struct ChainCase {
    const char* name;
    int stored_level;  // 0: nothing stored
    std::vector<bool> shown;
};

class MarkerChainCases : public MarkerChainTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(MarkerChainCases, MarkersOfPassedLevelsHandOnToTheFirstMarkerOfTheCurrentLevel) {
    const ChainCase& c = GetParam();
    build(c.stored_level);
    EXPECT_EQ(shown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(StoredLevels, MarkerChainCases,
                         ::testing::Values(ChainCase{"FreshInstall", 0, {true, false, false, false}},
                                           ChainCase{"Level1", 1, {true, false, false, false}},
                                           ChainCase{"Level2", 2, {false, false, true, false}},
                                           ChainCase{"Level3", 3, {false, false, false, true}},
                                           // The last marker has no successor to hand on to: it stays.
                                           ChainCase{"PastTheChain", 6, {false, false, false, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MarkerChainTest, ReachingAMarkerShowsTheNextAndTheLastIsSimplyHidden) {
    build(0);
    // Reaching marker 0 hides it and shows marker 1, although both belong to level 1: the walk
    // goes link by link and skips nothing.
    walk_to(w, *heroine, position(0));
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false}));
    // The markers must be visited in order, since each is inactive until the one before it has
    // been reached. The last has nothing to show next and just disappears, which leaves four
    // hidden markers and four log lines.
    for (int i = 1; i < 4; ++i) walk_to(w, *heroine, position(i));
    EXPECT_EQ(shown(), std::vector<bool>(4, false));
    EXPECT_EQ(w.log().count("Marker reached"), 4);
}

}  // namespace
