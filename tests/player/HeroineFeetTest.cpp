// The heroine's own feet (the foot volumes of her figure) on flat ground: each footfall of her
// walk and her run reaches the surface player, the feet in turn.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/kits/third_person/FootStepSurfacePlayer.h"
#include "platform/kits/third_person/KitFixture.h"
#include "platform/physics/PhysicsModule.h"
#include "player/PlayerTypes.h"

namespace engine {
namespace {

/// Writes down which foot every step it is asked to play came from.
class FootsHeard : public StepSurface {
public:
    std::vector<std::string> feet;
    void PlayRandomClip(const FootStepObject& step) override {
        feet.push_back(step.sender ? step.sender->game_object().name() : "");
    }
};

struct GaitCase {
    const char* name;
    float stick;
    int at_least;  // footfalls in two seconds
};

struct HeroineFeet : kit_test::KitTest, ::testing::WithParamInterface<GaitCase> {};

TEST_P(HeroineFeet, EveryFootfallOnFlatGroundIsHeardTheFeetInTurn) {
    register_physics_types();
    register_player_types();
    std::ifstream in(std::string(GS_SOURCE_ASSETS_DIR) + "/prefabs/HeroineFoot.json");
    std::stringstream json;
    json << in.rdbuf();
    w.add_prefab("HeroineFoot", json.str());
    std::string error;
    auto foot = w.assets().prefab("HeroineFoot", error);
    ASSERT_TRUE(foot) << error;
    block("Ground", {0, -0.5f, 0}, {100, 1, 100}).game_object().set_tag("Terrain");

    ThirdPersonController& kit = heroine({}, true);
    auto heard = std::make_shared<FootsHeard>();
    kit.game_object().add<FootStepSurfacePlayer>().defaultSurface = heard;
    auto* figure = kit.game_object().get<HumanoidFigure>();
    for (const char* bone : {"LeftFoot", "RightFoot"})
        instantiate(w.world(), *foot, figure->bone(bone))->set_name(std::string(bone) + "Volume");
    seconds(0.5f);
    heard->feet.clear();

    stick(0, GetParam().stick);
    seconds(2.0f);
    ASSERT_GE(static_cast<int>(heard->feet.size()), GetParam().at_least);
    for (size_t i = 1; i < heard->feet.size(); ++i) EXPECT_NE(heard->feet[i], heard->feet[i - 1]) << "step " << i;
}

INSTANTIATE_TEST_SUITE_P(Gaits, HeroineFeet,
                         ::testing::Values(GaitCase{"Walking", 0.5f, 3}, GaitCase{"Running", 1.0f, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
