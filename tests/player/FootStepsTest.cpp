// Footsteps: the clip shuffle, the surface's step sound and particle, the foot naming what it
// stepped on, and the step mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetCatalog.h"
#include "platform/kits/third_person/FootStepSurfacePlayer.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "player/AudioSurface.h"
#include "player/AudioSurfaceControl.h"
#include "player/FisherYatesRandom.h"
#include "player/FootStepHandler.h"
#include "player/FootStepTrigger.h"
#include "player/InstantiateStepMark.h"
#include "player/PlayerTypes.h"
#include "support/TestWorld.h"

using engine::Vector3;

namespace {

// Follows a footstep from the foot touching the ground to the sound and mark it leaves.
// FootStepTrigger names what was touched and passes it to FootStepSurfacePlayer, which picks a
// surface; AudioSurface then plays a clip and spawns a particle, whose InstantiateStepMark lays
// the mark. The tests take these links one at a time. HeardSurface replaces a real surface where
// just the names matter, and StepRig supplies a world with audio, physics and one foot.
std::shared_ptr<engine::AudioClip> clip(const char* name, float length) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->length = length;
    return c;
}

std::shared_ptr<engine::Material> material(const char* name, const char* texture) {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    m->main_texture = texture;
    return m;
}

/// A surface that writes down the name of every step it is asked to play.
class HeardSurface : public engine::StepSurface {
public:
    std::vector<std::string> steps;
    void PlayRandomClip(const engine::FootStepObject& step) override { steps.push_back(step.name); }
};

}  // namespace

// --- the shuffle -----------------------------------------------------------------------------

TEST(FisherYatesRandom, OneClipAlwaysPlaysClipZero) {
    engine::Random random(7);
    FisherYatesRandom shuffle;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(shuffle.Next(1, random), 0);
    // No clips gives 0 as well, which is not a valid index into an empty list, so a caller has to
    // check for that itself.
    EXPECT_EQ(shuffle.Next(0, random), 0);
}

TEST(FisherYatesRandom, EveryClipOncePerPassAndNoClipTwiceInARowAcrossPasses) {
    for (int len : {2, 3, 5}) {
        // The seed is the length, so each run draws the same sequence and the repeat count below
        // cannot vary between runs.
        engine::Random random(static_cast<uint64_t>(len));
        FisherYatesRandom shuffle;
        // Both live outside the pass loop, so the last clip of one pass is compared with the first
        // of the next. There are 299 such joins: at 1 in 1024 that is about 0.3 expected repeats
        // for two clips, which the limit of 2 leaves room for. For three clips it is 1 in 59049
        // per join, so none are allowed.
        int previous = -1, repeats = 0;
        for (int pass = 0; pass < 300; ++pass) {
            std::set<int> seen;
            for (int i = 0; i < len; ++i) {
                const int v = shuffle.Next(len, random);
                ASSERT_GE(v, 0);
                ASSERT_LT(v, len);
                seen.insert(v);
                if (v == previous) ++repeats;
                previous = v;
            }
            // The values are within 0 to len - 1, so len different ones in len draws means each
            // clip came up exactly once.
            ASSERT_EQ(static_cast<int>(seen.size()), len) << "pass " << pass << " of " << len;
        }
        // A repeat needs ten shuffles in a row to start with the last clip: with two clips one
        // pass in 1024, with more far rarer.
        EXPECT_LE(repeats, len == 2 ? 2 : 0) << len << " clips";
    }
}

// Two draws leave a pass of four half done. If its remainder were kept, the next draws could
// return index 3, which is out of range for three clips, or repeat one, and the set would not be
// {0, 1, 2}.
TEST(FisherYatesRandom, ANewLengthStartsAFreshPass) {
    engine::Random random(3);
    FisherYatesRandom shuffle;
    shuffle.Next(4, random);
    shuffle.Next(4, random);
    std::set<int> seen;
    for (int i = 0; i < 3; ++i) seen.insert(shuffle.Next(3, random));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

// --- the surface's step ------------------------------------------------------------------------

struct StepRig {
    engine::testing::TestWorld w;
    engine::GameObject* foot = nullptr;
    // The surface starts with no clips and no particle; each test adds what it needs.
    std::shared_ptr<AudioSurface> surface = std::make_shared<AudioSurface>();

    StepRig() {
        register_player_types();
        engine::install_audio(w.world());
        engine::install_physics(w.world());
        foot = &w.create("LeftFoot");
        foot->transform().set_position({1.0f, 0.1f, 2.0f});
        surface->name = "Gravel";
    }
    // The name can stay empty because these tests call the surface directly, after the point where
    // a name would have chosen it. The foot's transform is what gives the sound and particle their
    // place.
    engine::FootStepObject step(std::string name = "") { return engine::FootStepObject(name, foot->transform()); }
    // Each sound object carries one AudioSurfaceControl, so the size of this list is the number of
    // sounds still alive.
    std::vector<AudioSurfaceControl*> sounds() { return w->find_objects_of_type<AudioSurfaceControl>(); }
};

TEST(AudioSurfaceStep, PlaysOneClipAtTheFootAndTheSoundGoesWhenItEnds) {
    StepRig rig;
    rig.surface->audioClips = {clip("Crunch", 0.1f)};
    rig.surface->audioMixerGroup = "Footsteps";
    rig.surface->PlayRandomClip(rig.step());

    auto sounds = rig.sounds();
    ASSERT_EQ(sounds.size(), 1u);
    engine::GameObject& sound = sounds[0]->game_object();
    EXPECT_EQ(sound.name(), "audioObject");
    EXPECT_EQ(sound.transform().position(), (Vector3{1.0f, 0.1f, 2.0f}));
    auto* source = sound.get<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->is_playing());
    EXPECT_EQ(source->output_audio_mixer_group, "Footsteps");

    // This relies on the world's default step: three steps must stay inside the 0.1 s clip, and
    // thirteen must go past it. The references to the sound taken above are not used after it has
    // gone.
    rig.w.step(3);
    EXPECT_EQ(rig.sounds().size(), 1u);
    rig.w.step(10);
    EXPECT_TRUE(rig.sounds().empty());
}

TEST(AudioSurfaceStep, WithoutClipsNothingHappens) {
    StepRig rig;
    rig.surface->PlayRandomClip(rig.step());
    EXPECT_TRUE(rig.sounds().empty());
}

TEST(AudioSurfaceStep, TheParticleIsPlacedAtTheFootAndToldStepMark) {
    StepRig rig;
    // The component is looked up by its type name, which StepRig's constructor has already
    // registered.
    rig.w.add_prefab("Dust", R"({"objects": [{"id": "dust", "name": "Dust",
        "components": [{"type": "InstantiateStepMark", "fields": {"timeToDestroy": 0.5}}]}]})");
    std::string error;
    rig.surface->particleObject = rig.w.assets().prefab("Dust", error);
    ASSERT_TRUE(rig.surface->particleObject) << error;
    rig.surface->audioClips = {clip("Crunch", 0.1f)};
    engine::GameObject& ground = rig.w.create("Ground");
    // The box is 0.2 thick and centred at y = -0.1, so its top face is at y = 0. The foot at (1,
    // 0.1, 2) is 0.1 above it and well inside its 10 by 10 area.
    ground.add<engine::BoxCollider>().size = {10.0f, 0.2f, 10.0f};
    ground.transform().set_position({0.0f, -0.1f, 0.0f});

    rig.surface->PlayRandomClip(rig.step());
    engine::GameObject* dust = rig.w->find("Dust");
    ASSERT_NE(dust, nullptr);
    // Without a mark of its own the particle becomes the mark: on the ground under the foot.
    EXPECT_NEAR(dust->transform().position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(dust->transform().position().x, 1.0f, 1e-4f);
    // Just past the 0.5 s timeToDestroy given in the prefab.
    rig.w.step_seconds(0.6f);
    EXPECT_EQ(rig.w->find("Dust"), nullptr);
}

// --- the step mark ------------------------------------------------------------------------------

TEST(InstantiateStepMark, OverEmptySpaceNothingIsPlacedAndTheParticleStillGoes) {
    StepRig rig;
    rig.w.add_prefab("Print", R"({"objects": [{"id": "print", "name": "Print"}]})");
    std::string error;
    auto& particle = rig.w.create("Particle").add<InstantiateStepMark>();
    particle.stepMark = rig.w.assets().prefab("Print", error);
    particle.timeToDestroy = 0.5f;
    // The world of this test has no collider in it, so there is no ground to find below this
    // point.
    particle.transform().set_position({0.0f, 5.0f, 0.0f});
    particle.StepMark(rig.foot->transform());
    rig.w.step();
    EXPECT_EQ(rig.w->find("Print"), nullptr);
    EXPECT_EQ(particle.transform().position(), (Vector3{0.0f, 5.0f, 0.0f}));
    // The particle's removal must not depend on a mark having been placed, or a step over a gap
    // would leave the particle behind.
    rig.w.step_seconds(0.6f);
    EXPECT_EQ(rig.w->find("Particle"), nullptr);
}

// One ground tilt and one foot pose, with the heading expected of the mark. The toe vector need
// not have unit length because just the angle to it is measured: {1, 0, 1} stands for a heading of
// 45 degrees.
struct LyingCase {
    const char* name;
    Vector3 ground;  // the ground's Euler angles
    Vector3 foot;    // the foot's, in the stride
    Vector3 toe;     // where the mark's toe points across the ground, level
};

class StepMarkLying : public ::testing::TestWithParam<LyingCase> {};

TEST_P(StepMarkLying, FlatOnTheGroundUnderTheFootTurnedByItsHeadingOnly) {
    const LyingCase& c = GetParam();
    StepRig rig;
    rig.w.add_prefab("Print", R"({"objects": [{"id": "print", "name": "Print"}]})");
    std::string error;
    engine::GameObject& ground = rig.w.create("Ground");
    ground.transform().set_euler_angles(c.ground);
    ground.add<engine::BoxCollider>().size = {10.0f, 0.2f, 10.0f};
    auto& particle = rig.w.create("Particle").add<InstantiateStepMark>();
    particle.stepMark = rig.w.assets().prefab("Print", error);
    particle.timeToDestroy = 1.0f;
    // High enough to be above the ground in each case. The box turns about the origin, so at the
    // -15 degree slope its face under this point rises to about y = 0.16, still below 0.3.
    particle.transform().set_position({0.3f, 0.3f, 0.2f});
    rig.foot->transform().set_euler_angles(c.foot);

    particle.StepMark(rig.foot->transform());
    engine::GameObject* print = rig.w->find("Print");
    ASSERT_NE(print, nullptr);
    const engine::Transform& mark = print->transform();
    // Straight under the particle, on the ground's face.
    EXPECT_NEAR(mark.position().x, 0.3f, 0.02f);
    EXPECT_NEAR(mark.position().z, 0.2f, 0.02f);
    // Matching up vectors proves the mark lies flat but says nothing about its turn around that
    // axis, so the toe is checked separately below.
    EXPECT_NEAR(Vector3::angle(mark.up(), ground.transform().up()), 0.0f, 0.1f);
    // Dropping the height removes the slope's own tilt from the comparison. On the -15 degree
    // slope a toe pointing uphill is about (0, 0.26, 0.97), which becomes (0, 0, 0.97) and matches
    // forward.
    Vector3 toe = mark.forward();
    toe.y = 0.0f;
    EXPECT_NEAR(Vector3::angle(toe, c.toe), 0.0f, 0.5f);
    // The particle that placed it lasts no longer than the mark.
    rig.w.step_seconds(1.1f);
    EXPECT_EQ(rig.w->find("Print"), nullptr);
    EXPECT_EQ(rig.w->find("Particle"), nullptr);
}

// The rows show that pitch and roll must not leak into the heading: the foot at {-25, 45, 20}
// still has to give 45 degrees. ToesStraightDown is the hard one, since a foot pitched by 90
// degrees has a forward vector with no level part, so flattening that vector would leave no
// direction to use.
INSTANTIATE_TEST_SUITE_P(Cases, StepMarkLying,
                         ::testing::Values(LyingCase{"LevelFoot", {}, {0, 90, 0}, Vector3::right()},
                                           LyingCase{"ToesDownOffTheHeel", {}, {35, 90, 0}, Vector3::right()},
                                           LyingCase{"HeelDownRolledOut", {}, {-25, 45, 20}, Vector3{1, 0, 1}},
                                           LyingCase{"ToesStraightDown", {}, {90, 0, 0}, Vector3::forward()},
                                           LyingCase{"AcrossASlope", {20, 0, 0}, {0, 90, 0}, Vector3::right()},
                                           LyingCase{"UpASlopeToesDown", {-15, 0, 0}, {30, 0, 0}, Vector3::forward()}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the foot ----------------------------------------------------------------------------------

struct FootCase {
    const char* name;
    const char* tag;
    bool renderer;
    bool handler;
    // Used together with type, and just in the rows that have a handler.
    int32_t materialIndex;
    StepHandleType type;
    // An empty list means no step was played, while a list holding one empty string means a step
    // was played without a name.
    std::vector<std::string> heard;
};

class FootStepContact : public ::testing::TestWithParam<FootCase> {};

TEST_P(FootStepContact, NamesWhatWasSteppedOn) {
    const FootCase& c = GetParam();
    engine::testing::TestWorld w;
    register_player_types();
    engine::install_physics(w.world());
    auto heard = std::make_shared<HeardSurface>();
    engine::GameObject& heroine = w.create("Heroine");
    heroine.add<engine::FootStepSurfacePlayer>().defaultSurface = heard;
    // The foot is a child of the heroine, who carries the surface player; a foot with none
    // switches itself off, as the last test shows.
    engine::GameObject& foot = w.create("LeftFoot", &heroine.transform());
    auto& volume = foot.add<engine::SphereCollider>();
    volume.is_trigger = true;
    auto& trigger = foot.add<FootStepTrigger>();

    engine::GameObject& ground = w.create("Floor");
    ground.set_tag(c.tag);
    auto& box = ground.add<engine::BoxCollider>();
    if (c.renderer)
        ground.add<engine::MeshRenderer>().materials = {material("Stone", "stone_diffuse"), material("Wood", "planks")};
    if (c.handler) {
        auto& h = ground.add<FootStepHandler>();
        h.materialIndex = c.materialIndex;
        h.stepHandleType = c.type;
    }
    // One frame lets the components start. The contact is then handed in by hand, so the outcome
    // does not hang on how physics would bring the foot down.
    w.step();
    trigger.FootContact(box);
    EXPECT_EQ(heard->steps, c.heard);
    // The log line is expected in each row, even the one where no step follows.
    EXPECT_TRUE(w.log().contains("Foot TriggerFloor"));
}

// Without a handler the first material's name is used. With one, the index picks the material and
// the type picks which text to report, so index 1 gives "Wood" by material name and "planks" by
// texture name. An index of -3 falls back to the first material. The last two rows both lack a
// renderer: the Terrain tag still makes a step with an empty name, while an untagged object makes
// none.
INSTANTIATE_TEST_SUITE_P(
    Cases, FootStepContact,
    ::testing::Values(
        FootCase{"MaterialNameWithoutHandler", "Untagged", true, false, 0, StepHandleType::materialName, {"Stone"}},
        FootCase{"SecondMaterial", "Untagged", true, true, 1, StepHandleType::materialName, {"Wood"}},
        FootCase{"TextureName", "Untagged", true, true, 1, StepHandleType::textureName, {"planks"}},
        FootCase{
            "NegativeIndexMeansTheFirst", "Untagged", true, true, -3, StepHandleType::textureName, {"stone_diffuse"}},
        FootCase{"TerrainHasNoName", "Terrain", false, false, 0, StepHandleType::materialName, {""}},
        FootCase{"NoRendererNoStep", "Untagged", false, false, 0, StepHandleType::materialName, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the surface player -------------------------------------------------------------------------

TEST(FootStepSurfacePlayer, TheFirstSurfaceNamedInTheStepPlaysAndAFootTwiceInARowOnce) {
    engine::testing::TestWorld w;
    auto stone = std::make_shared<HeardSurface>();
    stone->TextureOrMaterialNames = {"Stone", "Rock"};
    auto grass = std::make_shared<HeardSurface>();
    grass->TextureOrMaterialNames = {"Grass"};
    // It lists no names and serves as the default when neither custom surface matches.
    auto ground = std::make_shared<HeardSurface>();
    engine::GameObject& heroine = w.create("Heroine");
    auto& player = heroine.add<engine::FootStepSurfacePlayer>();
    player.customSurfaces = {stone, grass};
    player.defaultSurface = ground;
    engine::Transform& left = w.create("LeftFoot", &heroine.transform()).transform();
    engine::Transform& right = w.create("RightFoot", &heroine.transform()).transform();
    w.step();

    player.StepOnMesh({"RockyStonePath", &left});  // both name stone: the first surface listed
    player.StepOnMesh({"GrassField", &left});      // the same foot again: not a step
    player.StepOnMesh({"GrassField", &right});
    player.StepOnMesh({"grass", &left});  // the names are matched as written
    player.StepOnTerrain({"", &right});
    // Five calls make four steps, since the left foot's second call in a row is dropped. Stone
    // gets the first and grass the right foot's. The lower-case "grass" matches nothing and goes
    // to the default, as does the unnamed terrain step. The surface therefore changes three times,
    // to stone, grass and ground, and the fourth step logs nothing because it stays on ground.
    EXPECT_EQ(stone->steps, std::vector<std::string>{"RockyStonePath"});
    EXPECT_EQ(grass->steps, std::vector<std::string>{"GrassField"});
    EXPECT_EQ(ground->steps, (std::vector<std::string>{"grass", ""}));
    EXPECT_EQ(player.current_surface(), ground.get());
    EXPECT_EQ(w.log().count("footsteps: Heroine on"), 3) << "one line per change of surface";
}

TEST(FootStepTrigger, AFootWithoutSurfacePlayerSwitchesItselfOff) {
    engine::testing::TestWorld w;
    register_player_types();
    // This foot has no parent, so there is no surface player on it or above it. The whole object
    // is expected to go inactive within one frame, not just the component.
    engine::GameObject& foot = w.create("StrayFoot");
    foot.add<FootStepTrigger>();
    w.step();
    EXPECT_FALSE(foot.active_self());
}
