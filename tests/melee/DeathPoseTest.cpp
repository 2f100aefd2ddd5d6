// A brawler killed by any kind of blow ends lying on the ground as a body does: whether it lies
// on its back, its side or its face, no foot stands straight up off the ground or digs into it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/AssetCatalog.h"
#include "platform/kits/figure/FigureModule.h"
#include "platform/kits/figure/HumanoidFigure.h"
#include "support/TestWorld.h"

namespace {

using engine::Vector3;

// The shoe: its toe ahead of the ankle and a little below it, in the foot's own space.
constexpr float kToeAhead = 0.16f;
constexpr float kToeBelow = 0.035f;

class DeathPose : public ::testing::TestWithParam<int> {};

TEST_P(DeathPose, TheFeetLieOnTheGround) {
    engine::testing::TestWorld w;
    engine::register_figure_assets(w.assets());
    engine::install_animation(w.world());
    std::string error;
    ASSERT_TRUE(
        w.assets().load_text(R"({"Figure": {"Humanoid": {"file": "figures/humanoid.json"}}})", "catalogue", error))
        << error;
    engine::GameObject& brawler = w.create("Brawler");
    brawler.set_active(false);
    auto& figure = brawler.add<engine::HumanoidFigure>();
    figure.figure = w.assets().get<engine::Figure>("Humanoid");
    auto& animator = brawler.add<engine::Animator>();
    animator.controller =
        engine::load_animator_controller(std::string(GS_ASSETS_DIR) + "/animators/melee_enemy.json", &error);
    ASSERT_TRUE(animator.controller) << error;
    brawler.set_active(true);
    w.step(10);
    animator.set_int("Dead_ID", GetParam());
    animator.set_bool("Dead", true);
    w.step_seconds(3.0f);
    ASSERT_TRUE(animator.get_current_state_info(0).is_name("Deaths.Dead" + std::to_string(GetParam())))
        << animator.get_current_state_info(0).full_name;

    ASSERT_LT(figure.bone("Hips")->position().y, 0.35f) << "lying down";
    for (const char* side : {"LeftFoot", "RightFoot"}) {
        const engine::Transform& foot = *figure.bone(side);
        // Within about 50 degrees of the ground: not standing up, not pointing down into it.
        EXPECT_LT(std::abs(foot.forward().y), 0.77f) << side << " points along " << engine::to_string(foot.forward());
        const Vector3 toe = foot.position() + foot.forward() * kToeAhead - foot.up() * kToeBelow;
        EXPECT_GT(toe.y, -0.04f) << side << "'s toe is in the ground";
    }
}

INSTANTIATE_TEST_SUITE_P(Deaths, DeathPose, ::testing::Values(200, 201, 202, 203),
                         [](const auto& info) { return "Dead" + std::to_string(info.param); });

}  // namespace
