// The world-space health bar above a melee fighter.
#include <gtest/gtest.h>

#include <string>

#include "gamestate/FighterHealth.h"
#include "gamestate/HealthBarScript.h"
#include "support/TestWorld.h"

namespace {

// The smallest fighter a bar can sit on.
class StandInFighter : public engine::Behaviour, public FighterHealth {
public:
    // Both fields are read back through the FighterHealth overrides, so a test that changes them
    // in mid-run changes what the bar sees on its next update.
    Side side = Side::Enemy;
    int32_t health = 100;
    Side FighterSide() const override { return side; }
    int32_t FighterHealthNow() const override { return health; }
    static void reflect(engine::Registry<StandInFighter>&) {}
};

class HealthBarTest : public ::testing::Test {
protected:
    // Adds to the shared body object, so calling it twice in one test puts two fighters side by
    // side on the same object.
    StandInFighter& fighter(FighterHealth::Side side, int32_t health) {
        StandInFighter& f = body.add<StandInFighter>();
        f.side = side;
        f.health = health;
        return f;
    }
    // Hangs the bar under the fighter's object and wires fillBar before any frame is stepped. The
    // fill starts at full width, x = 1, so an untouched bar can be told from an updated one.
    HealthBarScript& bar() {
        engine::GameObject& o = tw.create("HealthBar", &body.transform());
        HealthBarScript& b = o.add<HealthBarScript>();
        engine::GameObject& fill = tw.create("Fill", &o.transform());
        fill.transform().set_local_scale({1, 0.1f, 0.02f});
        b.fillBar = &fill;
        return b;
    }

    engine::testing::TestWorld tw;
    // Must stay below tw: members are initialised in the order of declaration, and this one is
    // created through tw.
    engine::GameObject& body = tw.create("Fighter");
};

struct HealthCase {
    const char* name;
    int32_t start, now;
    float fill;
    bool shown;
};

class HealthBarFillTest : public HealthBarTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(HealthBarFillTest, FillFollowsThePartOfTheStartingHealthLeft) {
    const HealthCase& c = GetParam();
    StandInFighter& f = fighter(FighterHealth::Side::Enemy, c.start);
    HealthBarScript& b = bar();
    // This frame lets the bar take the starting health as its full mark. If the health changed
    // first, the new value would count as full.
    tw.step();
    f.health = c.now;
    tw.step();
    EXPECT_FLOAT_EQ(b.fillBar->transform().local_scale().x, c.fill);
    EXPECT_EQ(b.fillBar->transform().local_scale().y, 0.1f) << "only x follows the health";
    EXPECT_EQ(b.game_object().active_self(), c.shown);
}

// The fill is health now over health at the start, without clamping: 25 / 100 = 0.25, 150 / 100 =
// 1.5, -5 / 100 = -0.05. Zero or less hides the bar. A start of 0 must give 0 and a hidden bar,
// not 40 divided by 0.
INSTANTIATE_TEST_SUITE_P(Cases, HealthBarFillTest,
                         ::testing::Values(HealthCase{"Quarter", 100, 25, 0.25f, true},
                                           HealthCase{"AboveTheStart", 100, 150, 1.5f, true},
                                           HealthCase{"Negative", 100, -5, -0.05f, false},
                                           HealthCase{"NoneAtTheStart", 0, 40, 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HealthBarTest, AHiddenBarStaysHiddenWhenTheFighterIsRevived) {
    StandInFighter& f = fighter(FighterHealth::Side::Player, 100);
    HealthBarScript& b = bar();
    tw.step();
    f.health = 0;
    tw.step();
    ASSERT_FALSE(b.game_object().active_self());
    f.health = 100;
    // Several frames at full health give the bar every chance to come back; the fill must also
    // keep the 0 from the moment of death.
    tw.step(5);
    EXPECT_FALSE(b.game_object().active_self());
    EXPECT_EQ(b.fillBar->transform().local_scale().x, 0.0f);
}

TEST_F(HealthBarTest, TheHeroineWinsOverAnEnemyOnTheSameObject) {
    fighter(FighterHealth::Side::Player, 80);
    fighter(FighterHealth::Side::Enemy, 30);
    HealthBarScript& b = bar();
    tw.step();
    EXPECT_EQ(b.PlacedOn, "Player");
    EXPECT_EQ(b.maxHealth, 80.0f);
    EXPECT_EQ(b.parent.get(), &body);
}

TEST_F(HealthBarTest, TurnsToFaceItsTarget) {
    fighter(FighterHealth::Side::Enemy, 100);
    HealthBarScript& b = bar();
    engine::GameObject& camera = tw.create("Camera");
    camera.transform().set_position({5, 0, 0});
    b.lookAtTarget = &camera.transform();
    b.useLookAtFeature = true;
    tw.step();
    // The target lies along +x from the bar, so a dot product of 1 means forward points at it;
    // facing away would give -1.
    EXPECT_NEAR(engine::Vector3::dot(b.transform().forward(), engine::Vector3::right()), 1.0f, 1e-5f);
}

TEST_F(HealthBarTest, ABarOverSomethingThatIsNoFighterSaysSoOnceAndStaysAsItIs) {
    HealthBarScript& b = bar();
    tw.step(3);
    EXPECT_EQ(b.PlacedOn, "");
    EXPECT_EQ(b.fillBar->transform().local_scale().x, 1.0f);
    EXPECT_TRUE(b.game_object().active_self());
    // Three frames were stepped, so a count of 1 rules out a message per frame.
    EXPECT_EQ(tw.log().count("no melee fighter"), 1);
}

}  // namespace
