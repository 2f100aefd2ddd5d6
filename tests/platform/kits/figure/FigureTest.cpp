// The articulated figure: the bones it builds, its looks and proportions, what it places on
// its bones, and the data it refuses.
#include <gmock/gmock.h>

#include <string>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/AssetCatalog.h"
#include "platform/kits/figure/FigureModule.h"
#include "platform/kits/figure/HumanoidFigure.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// The bone names other data relies on, such as animation clips and sockets. Renaming a bone in the
// figure file breaks those references, and the first test below would show it.
constexpr const char* kHumanoidBones[] = {
    "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperArm",
    "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot"};

// Provides a world with animation installed and a small catalogue. It defines FigureTop and Gold
// but not FigureBottom, and the materials test depends on that gap.
class FigureTest : public ::testing::Test {
protected:
    FigureTest() {
        register_figure_assets(w.assets());
        install_animation(w.world());
        std::string error;
        EXPECT_TRUE(w.assets().load_text(
            R"({"Figure": {"Humanoid": {"file": "figures/humanoid.json"}},
                "Material": {"FigureTop": {"color": "#336677"}, "Gold": {"color": "#FFD700"}}})",
            "test catalogue", error))
            << error;
    }

    // Returns the figure on an inactive object. Bones are built on activation, so a test first
    // sets proportions, materials or attachments and then calls set_active(true); bone() is of use
    // only after that.
    HumanoidFigure& figure(const std::string& name = "Heroine") {
        GameObject& o = w.create(name);
        o.set_active(false);
        auto& f = o.add<HumanoidFigure>();
        f.figure = w.assets().get<Figure>("Humanoid");
        return f;
    }

    testing::TestWorld w;
};

TEST_F(FigureTest, BuildsTheNamedBonesOfAHumanoidInTheirHierarchy) {
    HumanoidFigure& f = figure();
    f.game_object().set_active(true);
    for (const char* bone : kHumanoidBones) {
        Transform* t = f.bone(bone);
        ASSERT_TRUE(t) << bone;
        EXPECT_EQ(t->game_object().name(), bone);
        EXPECT_TRUE(t->game_object().get_in_children<MeshRenderer>()) << bone << " has nothing drawn on it";
    }
    // The checks compare transforms by address, so they prove real links in the hierarchy and not
    // just matching names. The hips hang directly from the character's own transform, which is how
    // the whole skeleton follows it.
    EXPECT_EQ(f.bone("LeftHand")->parent(), f.bone("LeftLowerArm"));
    EXPECT_EQ(f.bone("Head")->parent(), f.bone("Neck"));
    EXPECT_EQ(f.bone("Hips")->parent(), &f.transform());
    // Standing, the feet are at the character's position and the head near 1.75 m.
    EXPECT_NEAR(f.bone("LeftFoot")->position().y, 0.07f, 0.01f);
    EXPECT_GT(f.bone("Head")->position().y, 1.5f);
    EXPECT_LT(f.bone("LeftUpperArm")->position().x, 0.0f);  // her left is -X
}

TEST_F(FigureTest, TheAnimatorFindsTheBonesItPoses) {
    HumanoidFigure& f = figure();
    // Added while the object is still inactive, so the controller is in place by the time the
    // animator starts.
    auto& animator = f.game_object().add<Animator>();
    std::string error;
    animator.controller =
        load_animator_controller(std::string(GS_SOURCE_ASSETS_DIR) + "/animators/heroine.json", &error);
    ASSERT_TRUE(animator.controller) << error;
    f.game_object().set_active(true);
    // Every bone the heroine's clips pose is a bone of the figure.
    for (const std::string& bone : animator.controller->bones) EXPECT_TRUE(f.bone(bone)) << bone;
    // Remembered before any frame runs. The running clip must turn the thigh but leave its offset
    // from the hips alone, or the leg would come away from the body.
    const Vector3 rest = f.bone("LeftUpperLeg")->local_position();
    animator.set_float("InputMagnitude", 1.0f);
    w.step(20);
    EXPECT_FALSE(w.log().contains("no bone"));
    EXPECT_NE(f.bone("LeftUpperLeg")->local_rotation(), Quaternion::identity());  // running
    EXPECT_EQ(f.bone("LeftUpperLeg")->local_position(), rest);
}

// The factors multiply. Height scales everything, so the hips rise from 0.95 to 1.045; shoulder
// width applies on top of it to the arm's sideways offset, 0.2 x 1.1 x 1.2 = 0.264; girth thickens
// the drawn shape, 0.165 x 1.1 x 1.3 = 0.236.
TEST_F(FigureTest, ProportionsAndMaterialsMakeAnotherCharacterOfTheSameFigure) {
    HumanoidFigure& f = figure("Guard");
    f.height = 1.1f;
    f.shoulderWidth = 1.2f;
    f.girth = 1.3f;
    f.materials.push_back({"top", w.assets().get<Material>("Gold")});
    f.game_object().set_active(true);
    EXPECT_NEAR(f.bone("Hips")->local_position().y, 0.95f * 1.1f, 1e-5f);
    EXPECT_NEAR(f.bone("LeftUpperArm")->local_position().x, -0.2f * 1.1f * 1.2f, 1e-5f);
    // The first child of a bone is the object carrying its mesh. These lookups depend on that
    // order, so a figure that added child bones first would fail here.
    const auto* chest = f.bone("Chest")->child(0)->game_object().get<MeshRenderer>();
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->shared_material(), w.assets().get<Material>("Gold"));
    const auto* thigh = f.bone("LeftUpperLeg")->child(0)->game_object().get<MeshRenderer>();
    EXPECT_NEAR(thigh->transform().local_scale().x, 0.165f * 1.1f * 1.3f, 1e-5f);
    // A slot without a material of the character's own takes the figure's.
    EXPECT_EQ(thigh->shared_material(), nullptr);  // "FigureBottom" is not in this catalogue
    // Chest and upper arm share the "top" slot, so the single entry above recolours both.
    const auto* sleeve = f.bone("LeftUpperArm")->child(0)->game_object().get<MeshRenderer>();
    EXPECT_EQ(sleeve->shared_material(), w.assets().get<Material>("Gold"));
}

TEST_F(FigureTest, AttachmentsArePlacedOnTheirBonesUnderTheirNames) {
    // Physics and its types come before the prefab, whose text names a SphereCollider component.
    install_physics(w.world());
    register_physics_types();
    w.add_prefab("FootVolume", R"({"objects": [{"id": "v", "name": "FootVolume",
        "components": [{"type": "SphereCollider", "fields": {"radius": 0.08, "isTrigger": true}}]}]})");
    HumanoidFigure& f = figure();
    std::string error;
    auto prefab = w.assets().prefab("FootVolume", error);
    ASSERT_TRUE(prefab) << error;
    // Each entry holds a bone, a prefab and the name the placed copy receives, so one prefab can
    // serve several bones and still be found by name.
    f.attachments.push_back({"LeftFoot", prefab, "LeftFootVolume"});
    // A bone that does not exist is reported with its index in the list and skipped; the entry
    // before it is still placed.
    f.attachments.push_back({"Tail", prefab, "Nowhere"});
    f.game_object().set_active(true);
    Transform* volume = f.bone("LeftFoot")->find("LeftFootVolume");
    ASSERT_TRUE(volume);
    EXPECT_TRUE(volume->game_object().get<SphereCollider>());
    EXPECT_EQ(w.log().count("HumanoidFigure.attachments[1]: no bone \"Tail\""), 1);
}

// The figure is checked on activation, so leaving the field empty yields one log line naming the
// object and no partly built skeleton.
TEST_F(FigureTest, WithoutAFigureNothingIsBuiltAndOneLineSaysSo) {
    GameObject& o = w.create("Dummy");
    o.set_active(false);
    o.add<HumanoidFigure>();
    o.set_active(true);
    EXPECT_EQ(w.log().count("object \"Dummy\", HumanoidFigure.figure: no figure"), 1);
    EXPECT_EQ(o.transform().child_count(), 0);
}

// Bones must be listed with parents first. "Chest" does exist here, but only after "Arm", and that
// is enough to refuse the asset when the catalogue loads, with the index and both names in the
// error.
TEST_F(FigureTest, AFigureWhoseBoneNamesALaterParentIsRefused) {
    std::string error;
    EXPECT_FALSE(w.assets().load_text(
        R"({"Figure": {"Bad": {"bones": [{"name": "Arm", "parent": "Chest"}, {"name": "Chest"}]}}})", "cat.json",
        error));
    EXPECT_THAT(error, ::testing::HasSubstr("bones[0] \"Arm\": no bone \"Chest\" before it for its parent"));
}

}  // namespace
}  // namespace engine
