// The clip player: speeds forwards and backwards, wrap modes, normalised time set beyond 0..1,
// cross-fades and layers, and clips that write component fields.
#include <gmock/gmock.h>

#include <string>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/ClipPlayer.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

/// Stands in for CameraKick: turn amounts that camera clips write.
class Kick : public Behaviour {
public:
    // The three types matter: curves may write the float and the double, while a curve aimed at
    // the int is reported and writes nothing. Pitch starts at 0, so a test can see that no curve
    // reached it.
    float yaw = 0.0f;
    double pitch = 0.0;
    int32_t shots = 0;
    static void reflect(Registry<Kick>& r) {
        // Curves find a field by the string registered here, not by its C++ name:
        // "Kick.CameraYawAmt" lands in yaw. Changing one of these strings cuts off every clip in
        // the tests that names it.
        r.field("CameraYawAmt", &Kick::yaw).field("CameraPitchAmt", &Kick::pitch).field("shots", &Kick::shots);
    }
};

// Builds a clip with a single curve; tests that need more push them onto the curves of the result.
// The property is an optional path of child names, then a component type and a field, as in
// "Arm/Hand/Kick.CameraPitchAmt". Keys are pairs of a time in seconds and a value.
AnimationClip clip(std::string name, float length, WrapMode wrap, std::string property, AnimationCurve keys) {
    AnimationClip c;
    c.name = std::move(name);
    c.length = length;
    c.wrap_mode = wrap;
    c.curves.push_back(ClipCurve{std::move(property), std::move(keys)});
    return c;
}

/// 2 s from 0 to 10: the yaw is five times the clip's time.
AnimationClip ramp(WrapMode wrap) { return clip("Ramp", 2.0f, wrap, "Kick.CameraYawAmt", {{0, 0}, {2, 10}}); }
// A single key at time 0 holds its value through the whole one-second loop. The yaw then depends
// only on which constant clips play and with what weight, not on how far they have run.
AnimationClip constant(std::string name, float value) {
    return clip(std::move(name), 1.0f, WrapMode::loop, "Kick.CameraYawAmt", {{0, value}});
}

// Kick and ClipPlayer share one object, which is why a property without a child path reaches this
// Kick. The animation is installed before the first component is added. Both pointers are borrowed
// from the object inside w, so they are good only while that object exists.
class ClipPlayerTest : public ::testing::Test {
protected:
    ClipPlayerTest() {
        install_animation(w.world());
        GameObject& camera = w.create("Main Camera");
        kick = &camera.add<Kick>();
        player = &camera.add<ClipPlayer>();
    }
    /// Frames of 1/8 s.
    void frames(int n) { w.step(n, 0.125f); }

    TestWorld w;
    Kick* kick = nullptr;
    ClipPlayer* player = nullptr;
};

// --- speed, wrap modes and normalised time ---------------------------------------------------------------

struct PlayCase {
    const char* label;
    WrapMode wrap;
    // Scales the frame's time; a negative speed runs the clip towards its start.
    float speed;
    float start;  // normalised time
    // 1/8 is exact in binary, so the added frame times carry no rounding: 20 frames are exactly
    // 2.5 s.
    int frames;   // of 1/8 s
    // Expected after the last frame and not wrapped back into 0..1: the loop that ran 2.5 s of its
    // 2 s clip stands at 1.25.
    float normalized_time;
    // Expected field value, taken at the wrapped time. For the loop at 1.25 that is 0.25 of 2 s,
    // or 0.5 s, and five times 0.5 is 2.5.
    float yaw;
    bool playing;
};

// GoogleTest finds this overload by argument type and prints the label in its messages instead of
// the raw bytes of the struct.
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.label; }

class ClipSpeedTest : public ClipPlayerTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(ClipSpeedTest, TimeRunsAtTheClipsSpeedAndItsEndsFollowTheWrapMode) {
    const PlayCase& c = GetParam();
    // The reference is the player's live state for this clip, so the speed and time set through it
    // below steer the playback that is already started.
    ClipState& s = player->add_clip(ramp(c.wrap));
    ASSERT_TRUE(player->play("Ramp"));
    s.speed = c.speed;
    // The start is a share of the length: 1 puts the 2 s ramp at 2 s, from where four frames at
    // speed -1 lead to 1.5 s, a normalised 0.75 and a yaw of 7.5.
    s.set_normalized_time(c.start);
    frames(c.frames);
    EXPECT_FLOAT_EQ(s.normalized_time(), c.normalized_time);
    EXPECT_FLOAT_EQ(kick->yaw, c.yaw);
    EXPECT_EQ(player->is_playing("Ramp"), c.playing);
    // With one clip in the player, the question without a name must give the same answer as the
    // one for "Ramp".
    EXPECT_EQ(player->is_playing(), c.playing);
}

// Two cases worth tracing: loop_backwards starts at 0.5 s and runs 1 s back to -0.5 s, which the
// loop samples at 1.5 s, giving 7.5. ping_pong reaches 3 s, one second past the end, and turns
// back to 1 s, giving 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipSpeedTest,
    ::testing::Values(PlayCase{"double_speed", WrapMode::once, 2.0f, 0.0f, 4, 0.5f, 5.0f, true},
                      PlayCase{"backwards_from_the_end", WrapMode::once, -1.0f, 1.0f, 4, 0.75f, 7.5f, true},
                      // Running off the end writes the last pose, then stops and rewinds.
                      PlayCase{"once_past_the_end", WrapMode::once, 1.0f, 0.0f, 20, 0.0f, 10.0f, false},
                      PlayCase{"once_backwards_past_the_start", WrapMode::once, -1.0f, 0.25f, 8, 0.0f, 0.0f, false},
                      PlayCase{"loop", WrapMode::loop, 1.0f, 0.0f, 20, 1.25f, 2.5f, true},
                      PlayCase{"loop_backwards", WrapMode::loop, -1.0f, 0.25f, 8, -0.25f, 7.5f, true},
                      PlayCase{"ping_pong", WrapMode::ping_pong, 1.0f, 0.0f, 24, 1.5f, 5.0f, true},
                      PlayCase{"clamp_forever_holds_the_end", WrapMode::clamp_forever, 1.0f, 0.0f, 24, 1.5f, 10.0f,
                               true},
                      // The sprint pose played backwards rests at its start, its time below 0.
                      PlayCase{"clamp_forever_backwards", WrapMode::clamp_forever, -1.0f, 0.5f, 16, -0.5f, 0.0f, true}),
    [](const ::testing::TestParamInfo<PlayCase>& i) { return std::string(i.param.label); });

struct SetTimeCase {
    const char* label;
    WrapMode wrap;
    // Normalised time handed to the state; values outside 0..1 are the point of most cases.
    float set_to;
    float yaw;
    bool playing;
};

void PrintTo(const SetTimeCase& c, std::ostream* os) { *os << c.label; }

class ClipSetTimeTest : public ClipPlayerTest, public ::testing::WithParamInterface<SetTimeCase> {};

TEST_P(ClipSetTimeTest, NormalisedTimeSetBeyondZeroToOne) {
    const SetTimeCase& c = GetParam();
    ClipState& s = player->add_clip(ramp(c.wrap));
    player->play("Ramp");
    s.set_normalized_time(c.set_to);
    // The setter keeps the number as given, and wrapping applies only when the curve is sampled.
    // On the 2 s ramp 1.25 is stored as 2.5 s, even for a loop. Both checks come before the frame,
    // because a finished once clip would be rewound by it.
    EXPECT_FLOAT_EQ(s.normalized_time(), c.set_to);
    EXPECT_FLOAT_EQ(s.time, c.set_to * 2.0f);
    w.step(1, 0.0f);  // a frame of no time samples where it was put
    EXPECT_FLOAT_EQ(kick->yaw, c.yaw);
    EXPECT_EQ(player->is_playing("Ramp"), c.playing);
}

// ping_pong at 1.25 is half a second past the end and turns back to 1.5 s, so the yaw is 7.5. The
// loop at -0.25 samples the same 1.5 s by wrapping round from the start. The once clip writes its
// end value of 10 in the empty frame and then counts as stopped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipSetTimeTest,
    ::testing::Values(SetTimeCase{"loop_above_one", WrapMode::loop, 1.25f, 2.5f, true},
                      SetTimeCase{"loop_below_zero", WrapMode::loop, -0.25f, 7.5f, true},
                      SetTimeCase{"ping_pong_above_one", WrapMode::ping_pong, 1.25f, 7.5f, true},
                      SetTimeCase{"clamp_forever_above_one", WrapMode::clamp_forever, 1.5f, 10.0f, true},
                      SetTimeCase{"clamp_forever_below_zero", WrapMode::clamp_forever, -0.5f, 0.0f, true},
                      // The weapon sets its camera clips to their end (1) to finish them.
                      SetTimeCase{"once_at_its_end", WrapMode::once, 1.0f, 10.0f, false}),
    [](const ::testing::TestParamInfo<SetTimeCase>& i) { return std::string(i.param.label); });

// --- play, stop, rewind, cross-fade and layers
// -----------------------------------------------------------------

TEST_F(ClipPlayerTest, PlayStopsTheOtherClipsOfItsLayerAndKeepsItsOwnTime) {
    // Both references are read again after a third clip is added, so the test also needs add_clip
    // to leave existing states where they are.
    ClipState& low = player->add_clip(constant("Low", 0.0f));
    ClipState& high = player->add_clip(constant("High", 10.0f));
    high.layer = 1;
    player->play("Low");
    player->play("High");
    frames(2);
    EXPECT_TRUE(player->is_playing("Low")) << "another layer's clip keeps playing";
    // "Other" joins layer 1, so playing it stops "High" there, while "Low" on its own layer runs
    // on.
    player->add_clip(constant("Other", 3.0f)).layer = 1;
    player->play("Other");
    EXPECT_FALSE(player->is_playing("High"));
    EXPECT_FLOAT_EQ(high.time, 0.0f) << "a stopped clip is rewound";
    player->play("Low");  // playing already: no restart
    // Two frames of 1/8 s have passed, and the second play must not have put the clip back to 0.
    // Only the rewind below does that, and it leaves the clip playing.
    EXPECT_FLOAT_EQ(low.time, 0.25f);
    player->rewind("Low");
    EXPECT_FLOAT_EQ(low.time, 0.0f);
    EXPECT_TRUE(player->is_playing("Low"));
}

TEST_F(ClipPlayerTest, CrossFadeBlendsTheFieldsAndStopsTheFadedClip) {
    player->add_clip(constant("Low", 0.0f));
    player->add_clip(constant("High", 10.0f));
    player->play("Low");
    frames(1);
    player->cross_fade("High", 0.5f);
    frames(2);
    EXPECT_FLOAT_EQ(kick->yaw, 5.0f);
    EXPECT_TRUE(player->is_playing("Low"));
    EXPECT_FLOAT_EQ((*player)["High"].weight, 0.5f);
    frames(2);
    EXPECT_FLOAT_EQ(kick->yaw, 10.0f);
    EXPECT_FALSE(player->is_playing("Low"));
}

// After 0.25 s of a 1 s fade the weight is 0.25, yet the yaw is 10 and not 2.5. With nothing else
// to blend against, the values are divided by the weight present, so a lone clip does not fade up
// from zero.
TEST_F(ClipPlayerTest, AClipFadingInAloneWritesItsOwnValues) {
    player->add_clip(constant("High", 10.0f));
    player->cross_fade("High", 1.0f);
    frames(2);
    EXPECT_FLOAT_EQ((*player)["High"].weight, 0.25f);
    EXPECT_FLOAT_EQ(kick->yaw, 10.0f);
}

// The upper layer takes its share and the lower one gets what is left: 10 × 0.25 + 0 × 0.75 = 2.5.
// Sharing by the sum of both weights, 1.25, would give 2 instead. At a weight of 1 nothing is left
// for "Base".
TEST_F(ClipPlayerTest, HigherLayersTakeTheirWeightFirst) {
    player->add_clip(constant("Base", 0.0f));
    ClipState& overlay = player->add_clip(constant("Overlay", 10.0f));
    overlay.layer = 1;
    player->play("Base");
    player->play("Overlay");
    // Set after play, so that the weight in force during the next frame is the one given here.
    overlay.weight = 0.25f;
    frames(1);
    EXPECT_FLOAT_EQ(kick->yaw, 2.5f);
    overlay.weight = 1.0f;
    frames(1);
    EXPECT_FLOAT_EQ(kick->yaw, 10.0f);
}

TEST_F(ClipPlayerTest, StoppedClipsLeaveTheFieldsAlone) {
    player->add_clip(ramp(WrapMode::loop));
    player->play("Ramp");
    frames(2);
    player->stop();
    // A value no key of the ramp can produce, so a single write from the stopped clip would show.
    kick->yaw = -1.0f;
    frames(2);
    EXPECT_FLOAT_EQ(kick->yaw, -1.0f);
    EXPECT_FALSE(player->is_playing());
}

TEST_F(ClipPlayerTest, SpeedIsPerClipForEveryState) {
    // What the game's slow-animation script does: every clip at half speed.
    player->add_clip(ramp(WrapMode::loop));
    // On a layer of its own, so that playing "Idle" does not stop "Ramp" and both times can be
    // compared.
    player->add_clip(constant("Idle", 1.0f)).layer = 1;
    // The speeds are set before play, which must not reset them: four frames are 0.5 s, and at
    // half speed each clip stands at 0.25 s.
    for (int i = 0; i < player->state_count(); ++i) player->state(i).speed = 0.5f;
    player->play("Ramp");
    player->play("Idle");
    frames(4);
    EXPECT_FLOAT_EQ((*player)["Ramp"].time, 0.25f);
    EXPECT_FLOAT_EQ((*player)["Idle"].time, 0.25f);
}

// --- fields, children and data
// ------------------------------------------------------------------------------

TEST_F(ClipPlayerTest, CurvesReachFieldsOfChildrenAndDoubleFields) {
    // The path in a curve starts below the player's own object, so "Arm/Hand" names a child of the
    // camera and then a child of that child.
    GameObject& arm = w.create("Arm", &player->transform());
    GameObject& hand = w.create("Hand", &arm.transform());
    Kick& hand_kick = hand.add<Kick>();
    AnimationClip c = clip("Swing", 1.0f, WrapMode::loop, "Arm/Hand/Kick.CameraPitchAmt", {{0, 0}, {1, -8}});
    c.curves.push_back(ClipCurve{"Kick.CameraYawAmt", {{0, 4}}});
    player->add_clip(c);
    player->play("Swing");
    frames(4);
    // Half a second into keys running from 0 to -8 gives -4. The camera's own Kick has the same
    // field and must keep its 0, which shows that the path was followed.
    EXPECT_DOUBLE_EQ(hand_kick.pitch, -4.0);
    EXPECT_FLOAT_EQ(kick->yaw, 4.0f);
    EXPECT_DOUBLE_EQ(kick->pitch, 0.0);
}

struct PropertyCase {
    const char* property;
    // The reason expected at the end of the logged message, word for word.
    const char* why;
};

void PrintTo(const PropertyCase& c, std::ostream* os) { *os << c.property; }

class ClipPropertyTest : public ClipPlayerTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(ClipPropertyTest, ACurveThatAnimatesNothingIsReportedAndTheOthersStillPlay) {
    AnimationClip c = clip("Reload", 1.0f, WrapMode::loop, GetParam().property, {{0, 1}});
    // The good curve comes after the bad one, so a player that gave up at the first bad curve
    // would leave the yaw at 0.
    c.curves.push_back(ClipCurve{"Kick.CameraYawAmt", {{0, 6}}});
    player->add_clip(c);
    player->play("Reload");
    player->play("Reload");
    frames(2);
    EXPECT_FLOAT_EQ(kick->yaw, 6.0f);
    const std::string expected = std::string("object \"Main Camera\", ClipPlayer, clip \"Reload\": curve \"") +
                                 GetParam().property + "\" animates nothing: " + GetParam().why;
    // Two plays and two frames must still give one report, not one for each attempt.
    EXPECT_EQ(w.log().count(expected), 1) << ::testing::PrintToString(w.log().lines());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipPropertyTest,
    ::testing::Values(PropertyCase{"Gun/Kick.CameraYawAmt", "no child \"Gun\""},
                      PropertyCase{"Recoil.amount", "object \"Main Camera\" has no Recoil"},
                      PropertyCase{"Kick.CameraRollAmt", "Kick has no field \"CameraRollAmt\""},
                      PropertyCase{"Kick.shots", "the field is of type int; clips animate float and double fields"},
                      PropertyCase{"CameraYawAmt", "expected \"ChildPath/ComponentType.field\""}));

// Playing, fading, indexing and asking for an unknown name all have to survive, with one message
// between them. Indexing gives something that can be written to, but adds no clip: find still
// answers null afterwards.
TEST_F(ClipPlayerTest, UnknownClipNamesAreReportedOnceAndHarmless) {
    player->add_clip(ramp(WrapMode::once));
    EXPECT_FALSE(player->play("Fire"));
    player->cross_fade("Fire", 0.35f);
    (*player)["Fire"].speed = 3.0f;
    EXPECT_FALSE(player->is_playing("Fire"));
    EXPECT_EQ(player->find("Fire"), nullptr);
    EXPECT_EQ(w.log().count("object \"Main Camera\", ClipPlayer: no clip \"Fire\" to play (clips: Ramp)"), 1);
    // The shorter text also catches a second report in other words.
    EXPECT_EQ(w.log().count("no clip \"Fire\""), 1);
}

// A gun's moving parts: clips pose child transforms channel by channel, the channels they leave
// alone keep their values, and a bad channel name is reported with the clip and the curve.
TEST_F(ClipPlayerTest, ClipsPoseTheTransformsOfNamedParts) {
    // The frames run below stop at half of the one-second clip, so each channel shows the middle
    // of its keys: z between 0.2 and -0.2 is 0, the x angle between 0 and 40 is 20, and the y
    // scale between 1 and 3 is 2.
    GameObject& slide = w.create("Slide", &kick->transform());
    slide.transform().set_local_position({0.0f, 0.1f, 0.2f});
    AnimationClip fire = clip("Fire", 1.0f, WrapMode::once, "Slide/Transform.localPosition.z", {{0, 0.2f}, {1, -0.2f}});
    fire.curves.push_back(ClipCurve{"Slide/Transform.localEulerAngles.x", {{0, 0}, {1, 40}}});
    fire.curves.push_back(ClipCurve{"Slide/Transform.localScale.y", {{0, 1}, {1, 3}}});
    fire.curves.push_back(ClipCurve{"Slide/Transform.localTilt.x", {{0, 0}}});
    player->add_clip(fire);
    player->play("Fire");
    frames(4);
    const Vector3 p = slide.transform().local_position();
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 0.1f) << "an unanimated channel keeps its value";
    EXPECT_NEAR(slide.transform().local_euler_angles().x, 20.0f, 1e-3f);
    EXPECT_NEAR(slide.transform().local_euler_angles().y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(slide.transform().local_scale().y, 2.0f);
    EXPECT_EQ(w.log().count("clip \"Fire\": curve \"Slide/Transform.localTilt.x\" animates nothing"), 1);
}

TEST(ClipPlayerData, ClipsFromAssetsAndSceneDataPlayAutomatically) {
    TestWorld w;
    install_animation(w.world());
    std::string error;
    auto asset = parse_animation_clip(R"({"name": "CameraSwitch", "length": 0.5, "wrapMode": "ClampForever",
        "curves": [{"property": "Kick.CameraYawAmt", "keys": [[0, 0], [0.5, 2]]}]})",
                                      "CameraSwitch.json", &error);
    ASSERT_TRUE(asset) << error;
    GameObject& camera = w.create("Main Camera");
    // The player has to find its clips and the name to play when the object becomes active, so all
    // fields are filled while it is inactive.
    camera.set_active(false);  // as the scene loader fills fields before creation
    Kick& kick = camera.add<Kick>();
    ClipPlayer& player = camera.add<ClipPlayer>();
    player.clips.push_back(asset);
    player.inline_clips.push_back(clip("Idle", 1.0f, WrapMode::loop, "Kick.CameraPitchAmt", {{0, 0.5f}}));
    // Names the clip that starts without a call to play; "Idle" is added too but stays still.
    player.clip = "CameraSwitch";
    camera.set_active(true);
    w.step(2, 0.125f);
    EXPECT_TRUE(player.is_playing("CameraSwitch"));
    EXPECT_FALSE(player.is_playing("Idle"));
    // Two frames are 0.25 s, half of the 0.5 s clip, so the yaw is halfway from 0 to 2.
    EXPECT_FLOAT_EQ(kick.yaw, 1.0f);
    EXPECT_EQ(player["CameraSwitch"].wrap_mode, WrapMode::clamp_forever);
    // Clips from assets and clips written inline both become states of the same player.
    EXPECT_EQ(player.state_count(), 2);
}

}  // namespace
}  // namespace engine
