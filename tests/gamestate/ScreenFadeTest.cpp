// The screen fade: one single-precision opacity step per physics step.
#include <gtest/gtest.h>

#include "gamestate/ScreenFadeScript.h"
#include "platform/ui/Image.h"
#include "support/TestWorld.h"

namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

class ScreenFadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& object = tw.create("Fade");
        image = &object.add<engine::Image>();
        // Starts fully clear, so the step counts measured in the tests run from an opacity of
        // exactly 0.
        image->color = engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
        fade = &object.add<ScreenFadeScript>();
        fade->img = image;
    }

    /// Physics steps until the fade has turned back (or stopped), at most `limit`.
    int64_t steps_until(bool (*done)(const ScreenFadeScript&), int limit = 1000) {
        // Counts physics steps rather than loop passes. The condition is tested before each step,
        // so a fade that is already done gives 0, and the limit ends the wait for one that never
        // finishes.
        const int64_t before = tw->time().physics_step_count();
        for (int i = 0; i < limit && !done(*fade); ++i) tw.step(1, kStep);
        return tw->time().physics_step_count() - before;
    }

    engine::testing::TestWorld tw;
    engine::Image* image = nullptr;
    ScreenFadeScript* fade = nullptr;
};

// These two mark the halves of a fade: the first turns true when the opacity has reached its top,
// the second when the whole fade has ended.
bool faded(const ScreenFadeScript& f) { return f.hasfaded; }
bool over(const ScreenFadeScript& f) { return !f.isEventTriggered; }

TEST_F(ScreenFadeTest, ThreeSecondsTakeSeventySixStepsInAndSeventySevenOut) {
    fade->ChangeSceneWithFade(3.0f);
    // Three seconds are 150 physics steps of 0.02 s, half of them for each direction, which gives
    // 1/75 per step.
    EXPECT_EQ(fade->alphaAdd, 1.0f / 75.0f);
    EXPECT_EQ(fade->defaultTime, 3.0f);

    // Seventy-five rounded additions stay just below 1, so one more is needed and the opacity ends
    // near 1.013. The way back starts from there, which is why it takes yet another step and ends
    // below 0.
    EXPECT_EQ(steps_until(faded), 76);
    EXPECT_GE(image->color.a, 1.0f);
    EXPECT_EQ(steps_until(over), 77);
    EXPECT_LE(image->color.a, 0.0f);
    EXPECT_FALSE(fade->hasfaded);
    EXPECT_EQ(fade->defaultTime, 1.0f);
    EXPECT_EQ(fade->alphaAdd, 0.0f);
}

TEST_F(ScreenFadeTest, TheNextFadeStartsFromTheSlightlyNegativeOpacityLeftBehind) {
    fade->ChangeSceneWithFade(3.0f);
    steps_until(over);
    const float left = image->color.a;
    // Makes sure there is a leftover to carry; from exactly 0 the next check could not tell a
    // carried opacity from a reset one.
    ASSERT_LT(left, 0.0f);

    fade->ChangeSceneWithFade(3.0f);
    tw.step(1, kStep);
    EXPECT_EQ(image->color.a, left + 1.0f / 75.0f);
    EXPECT_EQ(image->color.r, 0.0f);
}

TEST_F(ScreenFadeTest, AnOvershootTurnsTheFadeBackAtOnce) {
    image->color.a = 0.99f;
    fade->isEventTriggered = true;
    fade->alphaAdd = 0.02f;
    tw.step(1, kStep);
    // The sum of about 1.01 is kept as it is, not cut to 1, and the next step subtracts from that
    // value.
    EXPECT_EQ(image->color.a, 0.99f + 0.02f);
    EXPECT_TRUE(fade->hasfaded);
    tw.step(1, kStep);
    EXPECT_EQ(image->color.a, (0.99f + 0.02f) - 0.02f);
}

TEST_F(ScreenFadeTest, StandsStillWhileTheGameIsPaused) {
    fade->ChangeSceneWithFade(2.0f);
    tw.step(10, kStep);
    const float a = image->color.a;
    // With a time scale of 0, thirty further frames must leave the opacity untouched.
    tw->time().set_time_scale(0.0f);
    tw.step(30, kStep);
    EXPECT_EQ(image->color.a, a);
}

TEST_F(ScreenFadeTest, FieldsWrittenDirectlyStartAFadeToo) {
    // The level-6 opening starts its fade this way.
    fade->isEventTriggered = true;
    fade->defaultTime = 2.0f;
    fade->alphaAdd = 0.02f;
    // Fifty float additions of 0.02 fall just short of 1: the fifty-first turns the fade back.
    EXPECT_EQ(steps_until(faded), 51);
}

TEST_F(ScreenFadeTest, BlackOutShowsTheImageOpaqueOrClear) {
    image->game_object().set_active(false);
    fade->BlackOut(1);
    EXPECT_TRUE(image->game_object().active_self());
    EXPECT_EQ(image->color.a, 1.0f);
    fade->BlackOut(0);
    EXPECT_EQ(image->color.a, 0.0f);
    // A value other than 0 and 1 leaves the clear image clear.
    fade->BlackOut(2);
    EXPECT_EQ(image->color.a, 0.0f);
}

TEST_F(ScreenFadeTest, ResetDataStopsAFadeWhereItStands) {
    fade->ChangeSceneWithFade(2.0f);
    tw.step(5, kStep);
    const float a = image->color.a;
    fade->ResetData();
    tw.step(5, kStep);
    // The opacity is neither cleared nor completed: the image keeps the partial value it had when
    // the fade was stopped.
    EXPECT_EQ(image->color.a, a);
    EXPECT_FALSE(fade->isEventTriggered);
}

TEST_F(ScreenFadeTest, TheInstanceIsTheLastFadeCreated) {
    EXPECT_EQ(ScreenFadeScript::instance.get(), fade);
    // Creating a second fade takes over the shared instance at once, without a frame in between.
    auto& second = tw.create("Fade 2").add<ScreenFadeScript>();
    EXPECT_EQ(ScreenFadeScript::instance.get(), &second);
}

}  // namespace
