// Bone clips: what an animator does to the bones of its character over time, across
// transitions, layers and blends, and what it does with bad clip data.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "AnimationTestSupport.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace engine {
namespace {

using testing::AnimationWorld;
using testing::controller_from;

// An arm of two bones that swings about X; the hips bob. Frames of 1/8 s (exact times).
constexpr const char* kArm = R"({
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Speed", "type": "float"}],
  "clips": {
    "Swing": {"length": 1, "bones": {
      "Upper": {"rotation": [[0, [0, 0, 0]], [0.5, [40, 0, 0]], [1, [0, 0, 0]]]},
      "Hips": {"position": [[0, [0, 0, 0]], [0.5, [0, 0.2, 0]], [1, [0, 0, 0]]]}}},
    "Raise": {"length": 2, "bones": {"Upper": {"rotation": [[0, [-90, 0, 0]]]}}},
    "Bend": {"length": 1, "bones": {"Lower": {"rotation": [[0, [0, 0, 30]]]}}}
  },
  "layers": [
    {"name": "Base Layer", "states": [
      {"name": "Swing", "clip": "Swing", "loop": true,
       "transitions": [{"to": "Raise", "duration": 0.5, "conditions": [{"parameter": "Go", "mode": "if"}]}]},
      {"name": "Raise", "clip": "Raise", "loop": true},
      {"name": "Blend", "loop": true, "blend": {"parameter": "Speed", "motions": [
        {"clip": "Swing", "threshold": 0}, {"clip": "Raise", "threshold": 1}]}}]},
    {"name": "Arms", "weight": 0, "mask": ["Lower"], "states": [
      {"name": "Bend", "clip": "Bend", "loop": true}]}
  ]})";

class BonePoseTest : public AnimationWorld {
protected:
    /// A character with Hips > Upper > Lower below it; the bones stand at a rest pose of their own.
    Animator& character(const char* json = kArm) {
        Animator& a = animator(json, "Character");
        GameObject& hips = w.create("Hips", &a.transform());
        hips.transform().set_local_position({0, 1, 0});
        GameObject& upper = w.create("Upper", &hips.transform());
        upper.transform().set_local_position({0.2f, 0.3f, 0});
        upper.transform().set_local_rotation(Quaternion::euler(0, 0, 10));
        GameObject& lower = w.create("Lower", &upper.transform());
        lower.transform().set_local_position({0, -0.3f, 0});
        hips_ = &hips.transform();
        upper_ = &upper.transform();
        lower_ = &lower.transform();
        return a;
    }
    static Quaternion rest_upper() { return Quaternion::euler(0, 0, 10); }

    Transform* hips_ = nullptr;
    Transform* upper_ = nullptr;
    Transform* lower_ = nullptr;
};

MATCHER_P(SameRotation, q, "") { return std::fabs(Quaternion::dot(arg, q)) > 1.0f - 1e-5f; }

TEST_F(BonePoseTest, AClipTurnsAndMovesBonesFromTheirRestPoseAndLeavesTheOthersAtRest) {
    character();
    frames(2);  // a quarter of the loop: 20 degrees, 0.1 up
    EXPECT_THAT(upper_->local_rotation(), SameRotation(rest_upper() * Quaternion::euler(20, 0, 0)));
    EXPECT_NEAR(hips_->local_position().y, 1.1f, 1e-5f);
    EXPECT_EQ(lower_->local_position(), (Vector3{0, -0.3f, 0}));
    EXPECT_THAT(lower_->local_rotation(), SameRotation(Quaternion::identity()));
    frames(6);  // a whole loop: back at rest
    EXPECT_THAT(upper_->local_rotation(), SameRotation(rest_upper()));
    EXPECT_NEAR(hips_->local_position().y, 1.0f, 1e-5f);
}

TEST_F(BonePoseTest, ATransitionBlendsTheTwoClipsByItsProgress) {
    Animator& a = character();
    frames(4);  // Swing at its peak: 40 degrees
    a.set_trigger("Go");
    frames(1);  // the transition starts this update
    frames(2);  // half of its 0.5 s
    // Swing is at 0.875 of its loop (10 degrees) and Raise holds -90: half way between them.
    const Quaternion expected =
        rest_upper() * Quaternion::lerp(Quaternion::euler(10, 0, 0), Quaternion::euler(-90, 0, 0), 0.5f);
    EXPECT_THAT(upper_->local_rotation(), SameRotation(expected));
    // Raise leaves the hips alone, so they ease back to rest with the blend.
    EXPECT_NEAR(hips_->local_position().y, 1.0f + 0.05f * 0.5f, 1e-4f);
    frames(2);
    EXPECT_THAT(upper_->local_rotation(), SameRotation(rest_upper() * Quaternion::euler(-90, 0, 0)));
    EXPECT_NEAR(hips_->local_position().y, 1.0f, 1e-5f);
}

TEST_F(BonePoseTest, ABlendFromTheBonesOwnPoseEasesIntoTheClipsWithoutASnap) {
    Animator& a = character();
    frames(2);
    // Something else (a ragdoll) leaves the bones in a pose of its own, then the clips take over.
    const Quaternion lying = Quaternion::euler(0, 0, 80);
    const Vector3 low{0.4f, 0.2f, 0.0f};
    upper_->set_local_rotation(lying);
    hips_->set_local_position(low);
    a.play("Raise");
    a.blend_from_current_pose(0.5f);  // four updates of 1/8 s
    frames(1);
    EXPECT_THAT(upper_->local_rotation(), SameRotation(lying));
    EXPECT_EQ(hips_->local_position(), low);
    frames(1);  // a quarter of the way in time, eased: well short of a quarter of the way
    const Quaternion raised = rest_upper() * Quaternion::euler(-90, 0, 0);
    const float first = Quaternion::angle(upper_->local_rotation(), lying);
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, Quaternion::angle(lying, raised) * 0.25f);
    frames(1);  // half way
    EXPECT_THAT(upper_->local_rotation(), SameRotation(Quaternion::slerp(lying, raised, 0.5f)));
    EXPECT_NEAR(hips_->local_position().x, 0.2f, 1e-5f);
    EXPECT_NEAR(hips_->local_position().y, 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(a.pose_blend_left(), 0.125f);
    frames(2);
    EXPECT_THAT(upper_->local_rotation(), SameRotation(raised));
    EXPECT_EQ(hips_->local_position(), (Vector3{0, 1, 0}));
    EXPECT_FLOAT_EQ(a.pose_blend_left(), 0.0f);

    // No time at all ends a blend under way: the clips' pose at the next update.
    upper_->set_local_rotation(lying);
    a.blend_from_current_pose(0.5f);
    a.blend_from_current_pose(0.0f);
    frames(1);
    EXPECT_THAT(upper_->local_rotation(), SameRotation(raised));

    // Another controller, posing other bones, in the middle of a blend: its own pose at once.
    a.blend_from_current_pose(0.5f);
    frames(1);
    a.set_controller(controller_from(R"({"clips": {"Bend": {"length": 1, "bones": {
        "Lower": {"rotation": [[0, [0, 0, 30]]]}}}},
        "layers": [{"name": "Base Layer", "states": [{"name": "Bend", "clip": "Bend", "loop": true}]}]})"));
    frames(1);
    EXPECT_THAT(lower_->local_rotation(), SameRotation(Quaternion::euler(0, 0, 30)));
}

TEST_F(BonePoseTest, ALayerPosesOnlyTheBonesOfItsMaskByItsWeight) {
    Animator& a = character();
    a.set_layer_weight(1, 0.5f);
    frames(2);
    EXPECT_THAT(lower_->local_rotation(),
                SameRotation(Quaternion::lerp(Quaternion::identity(), Quaternion::euler(0, 0, 30), 0.5f)));
    // The base layer's swing goes on underneath.
    EXPECT_THAT(upper_->local_rotation(), SameRotation(rest_upper() * Quaternion::euler(20, 0, 0)));
    a.set_layer_weight(1, 1.0f);
    frames(1);
    EXPECT_THAT(lower_->local_rotation(), SameRotation(Quaternion::euler(0, 0, 30)));
}

TEST_F(BonePoseTest, ABlendMixesItsMotionsAndTheirCycleLengths) {
    Animator& a = character();
    a.play("Blend");
    a.set_float("Speed", 0.5f);
    frames(1);  // entered at 0: Swing gives 0 degrees, Raise -90; half of each
    EXPECT_THAT(
        upper_->local_rotation(),
        SameRotation(rest_upper() * Quaternion::lerp(Quaternion::identity(), Quaternion::euler(-90, 0, 0), 0.5f)));
    // One loop lasts 1.5 s half way between the 1 s swing and the 2 s raise.
    frames(6);
    EXPECT_NEAR(a.get_current_state_info(0).normalized_time, 0.75f / 1.5f, 1e-5f);
}

TEST_F(BonePoseTest, AMissingBoneIsLeftOutWithOneLineNamingTheObject) {
    Animator& a = animator(kArm, "Dummy");
    GameObject& upper = w.create("Upper", &a.transform());
    frames(3);
    EXPECT_EQ(w.log().count("below the animator's object"), 1);
    EXPECT_TRUE(w.log().contains("object \"Dummy\""));
    EXPECT_TRUE(w.log().contains("\"Hips\""));
    EXPECT_TRUE(w.log().contains("\"Lower\""));
    EXPECT_THAT(upper.transform().local_rotation(), SameRotation(Quaternion::euler(30, 0, 0)));
}

TEST_F(BonePoseTest, ARebindKeepsTheRestPoseItFoundFirst) {
    Animator& a = character();
    frames(2);
    a.rebind();  // mid-swing: the bones are 20 degrees off their rest
    frames(2);   // a quarter of the loop from the start again: 20 degrees off the first rest pose
    EXPECT_THAT(upper_->local_rotation(), SameRotation(rest_upper() * Quaternion::euler(20, 0, 0)));
}

struct BadClip {
    const char* name;
    const char* json;
    const char* error;
};

void PrintTo(const BadClip& c, std::ostream* os) { *os << c.name; }

class BadClipTest : public ::testing::TestWithParam<BadClip> {};

TEST_P(BadClipTest, IsRefusedWithItsPlace) {
    std::string error;
    EXPECT_FALSE(parse_animator_controller(GetParam().json, "c.json", &error));
    EXPECT_THAT(error, ::testing::HasSubstr(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(
    Data, BadClipTest,
    ::testing::Values(
        BadClip{"UnknownClip", R"({"layers": [{"name": "L", "states": [{"name": "S", "clip": "Walk"}]}]})",
                "c.json: layers[0] \"L\".states[0] \"S\".clip: no clip \"Walk\""},
        BadClip{"KeyTimeOutOfTheClip",
                R"({"clips": {"C": {"length": 1, "bones": {"Arm": {"rotation": [[1.5, [0, 0, 0]]]}}}},
                    "layers": [{"name": "L", "states": [{"name": "S"}]}]})",
                "clips.C.bones.Arm.rotation[0][0]: key times are normalised"},
        BadClip{"KeysOutOfOrder",
                R"({"clips": {"C": {"length": 1, "bones": {"Arm": {"position": [[0.5, [0, 0, 0]], [0.2, [0, 1, 0]]]}}}},
                    "layers": [{"name": "L", "states": [{"name": "S"}]}]})",
                "clips.C.bones.Arm.position[1]: key time 0.2 comes before"},
        BadClip{"MaskOfABoneNoClipPoses",
                R"({"clips": {"C": {"length": 1, "bones": {"Arm": {"rotation": [[0, [0, 0, 0]]]}}}},
                    "layers": [{"name": "L", "states": [{"name": "S"}]},
                               {"name": "Up", "mask": ["Arms"], "states": [{"name": "S"}]}]})",
                "layers[1] \"Up\".mask[0]: no clip poses a bone \"Arms\""},
        BadClip{"BlendOutOfOrder",
                R"({"parameters": [{"name": "P", "type": "float"}],
                    "clips": {"C": {"length": 1}},
                    "layers": [{"name": "L", "states": [{"name": "S", "blend": {"parameter": "P", "motions": [
                      {"clip": "C", "threshold": 1}, {"clip": "C", "threshold": 0}]}}]}]})",
                "motions[1].threshold: motions go in increasing threshold order"},
        BadClip{"MissingInclude",
                R"({"include": ["nowhere.json"], "layers": [{"name": "L", "states": [{"name": "S"}]}]})",
                "include[0]: cannot open the clip file nowhere.json"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeroineControllerTest, LoadsWithItsSharedClips) {
    std::string error;
    auto c = load_animator_controller(std::string(GS_SOURCE_ASSETS_DIR) + "/animators/heroine.json", &error);
    ASSERT_TRUE(c) << error;
    for (const char* clip : {"Idle", "Walk", "Run", "Sprint", "CrouchIdle", "CrouchWalk", "Roll", "Jump", "Fall",
                             "Land", "Hit", "Block", "Death", "GetUpBack", "Climb", "JumpOver"})
        EXPECT_TRUE(std::any_of(c->clips.begin(), c->clips.end(), [&](const BoneClip& b) { return b.name == clip; }))
            << clip;
}

}  // namespace
}  // namespace engine
