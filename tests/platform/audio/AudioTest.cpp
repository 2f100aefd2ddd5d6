/*
 * Plays made-up clips through a null audio backend and steps a test world frame by frame to see
 * when sources start, advance and stop. A source's play calls become voices in the backend, whose
 * volumes and number the tests read back, while time moves only when the world is stepped. The
 * fixture installs the audio system into its world before a source is created; the last test
 * leaves it out to show what sources and listener do without one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

// A clip with a name and a length but no sound data. The length decides when it ends, and the name
// identifies its voice in the backend.
AssetRef<AudioClip> clip(const char* name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = length;
    return c;
}

class AudioTest : public ::testing::Test {
protected:
    // The world is declared before the reference, so it's already built when the audio system is
    // installed into it. Swapping the two members would break this.
    AudioTest() : audio(install_audio(w.world())) {}

    /// A source that does not start by itself, holding `c`.
    AudioSource& source(AssetRef<AudioClip> c = nullptr) {
        AudioSource& s = w.create_with<AudioSource>("speaker");
        s.play_on_awake = false;
        s.clip = std::move(c);
        return s;
    }
    // Gives direct access to the voices and the listener volume that the system has passed on.
    NullAudioBackend& backend() { return *audio.null_backend(); }

    TestWorld w;
    AudioSystem& audio;
};

// --- playing state over time -------------------------------------------------------------

struct PlayCase {
    const char* name;
    float length, pitch;
    bool loop;
    float still_playing_at, stopped_by;  // seconds of frames
};

// GoogleTest finds this by argument type and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class PlayingOverTime : public AudioTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayingOverTime, FollowsTheClipLengthAndPitch) {
    const PlayCase& c = GetParam();
    AudioSource& s = source(clip("tune", c.length));
    s.pitch = c.pitch;
    s.loop = c.loop;
    s.play();
    ASSERT_TRUE(s.is_playing());
    w.step_seconds(c.still_playing_at);
    EXPECT_TRUE(s.is_playing()) << "at " << c.still_playing_at << " s";
    // Steps only the remainder, since the clip has already run up to the first check.
    w.step_seconds(c.stopped_by - c.still_playing_at);
    // A clip that doesn't loop ends after its length divided by the size of its pitch: 1 s at
    // pitch 2 ends at 0.5 s, between the checks at 0.45 and 0.55. A looping one must still be
    // playing here.
    EXPECT_EQ(s.is_playing(), c.loop) << "at " << c.stopped_by << " s";
}

// Pitch 10 is held to 3, so a 3 s clip lasts 1 s; unclamped it would be over at 0.3 s and fail the
// check at 0.9. Backwards takes as long as forwards.
INSTANTIATE_TEST_SUITE_P(Clips, PlayingOverTime,
                         ::testing::Values(PlayCase{"normal", 1.0f, 1.0f, false, 0.9f, 1.1f},
                                           PlayCase{"double_speed", 1.0f, 2.0f, false, 0.45f, 0.55f},
                                           PlayCase{"half_speed", 1.0f, 0.5f, false, 1.9f, 2.1f},
                                           PlayCase{"backwards", 1.0f, -1.0f, false, 0.9f, 1.1f},
                                           PlayCase{"pitch_above_range_is_three", 3.0f, 10.0f, false, 0.9f, 1.1f},
                                           PlayCase{"looping", 0.5f, 1.0f, true, 2.0f, 5.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, TimeRunsWithPitchAndWrapsWhenLooping) {
    AudioSource& s = source(clip("tune", 1.0f));
    s.loop = true;
    s.play();
    w.step(30);  // half a second
    EXPECT_NEAR(s.time(), 0.5f, 1e-3f);
    s.pitch = 2.0f;  // takes effect from the next frame on
    w.step(30);
    EXPECT_NEAR(s.time(), 0.5f, 1e-3f);  // 0.5 + 1.0, wrapped once
}

TEST_F(AudioTest, KeepsPlayingWhileTheGameIsPaused) {
    // Sounds follow real time; the game follows its time scale through pitch where it wants to.
    AudioSource& s = source(clip("tune", 1.0f));
    w->time().set_time_scale(0.0f);
    s.play();
    w.step_seconds(0.5f);
    EXPECT_NEAR(s.time(), 0.5f, 1e-3f);
    // Brings the total to 1.1 s, past the end of the 1 s clip, although game time hasn't moved.
    w.step_seconds(0.6f);
    EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioTest, EmptyClipEndsOnTheFirstFrameEvenWhenLooping) {
    AudioSource& s = source(clip("blank", 0.0f));
    s.loop = true;
    s.play();
    // play() reports playing at once, even for a clip of no length; the end is noticed only when a
    // frame runs. Looping must not keep it alive, as there is nothing to repeat.
    EXPECT_TRUE(s.is_playing());
    w.step();
    EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioTest, PauseHoldsTheTimeUntilUnpaused) {
    AudioSource& s = source(clip("tune", 1.0f));
    s.play();
    w.step(30);
    s.pause();
    EXPECT_FALSE(s.is_playing());
    // Two seconds, twice the clip's length, so a pause that let time run on would show.
    w.step(120);
    EXPECT_NEAR(s.time(), 0.5f, 1e-3f);
    s.unpause();
    // 24 frames bring the time from 0.5 to 0.9 s, still inside the clip; the next 12 take it to
    // 1.1 s, past the end.
    w.step(24);
    EXPECT_TRUE(s.is_playing());
    w.step(12);
    EXPECT_FALSE(s.is_playing());
}

// --- one-shots --------------------------------------------------------------------------------

TEST_F(AudioTest, OneShotPlaysOverTheClipAndLeavesItAlone) {
    auto music = clip("music", 10.0f);
    auto click = clip("click", 0.25f);
    AudioSource& s = source(music);
    s.volume = 0.5f;
    s.play_one_shot(click, 0.8f);
    // play() was never called, so a one-shot alone is enough to make the source count as playing.
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(s.clip, music);
    ASSERT_EQ(backend().voices().size(), 1u);
    // Refers to an entry in the backend's own container, so it has to be read before the step
    // below, which removes the voice.
    const auto& voice = backend().voices().begin()->second;
    EXPECT_EQ(voice.clip, "click");
    EXPECT_FLOAT_EQ(voice.params.volume, 0.4f);  // source volume x the shot's scale
    w.step_seconds(0.3f);
    EXPECT_FALSE(s.is_playing());
    EXPECT_TRUE(backend().voices().empty());
}

TEST_F(AudioTest, OneShotsOverlapAndStopEndsThemAll) {
    AudioSource& s = source(clip("music", 10.0f));
    s.play();
    s.play_one_shot(clip("a", 5.0f));
    s.play_one_shot(clip("b", 5.0f));
    // The source's own clip and each one-shot have a voice of their own, which makes three.
    EXPECT_EQ(backend().voices().size(), 3u);
    s.stop();
    EXPECT_FALSE(s.is_playing());
    EXPECT_TRUE(backend().voices().empty());
    EXPECT_EQ(audio.sounding_sources(), 0u);
}

TEST_F(AudioTest, OneShotWithoutAClipIsAWarning) {
    AudioSource& s = source();
    s.play_one_shot(nullptr);
    EXPECT_FALSE(s.is_playing());
    EXPECT_TRUE(w.log().contains("play_one_shot was called without a clip"));
}

TEST_F(AudioTest, MutedSourcePlaysSilently) {
    AudioSource& s = source(clip("tune", 1.0f));
    s.mute = true;
    s.play();
    // Muting only brings the voice's volume to zero; the voice stays and the source goes on
    // playing.
    w.step();
    EXPECT_TRUE(s.is_playing());
    EXPECT_FLOAT_EQ(backend().voices().begin()->second.params.volume, 0.0f);
}

// --- enabling, disabling, destruction ---------------------------------------------------------

TEST_F(AudioTest, PlayOnAwakeStartsWheneverTheSourceIsEnabled) {
    GameObject& o = w.create("speaker");
    // Switched off first, so the source can be given its clip before it's enabled. play_on_awake
    // is left at its default here, unlike in source().
    o.set_active(false);
    AudioSource& s = o.add<AudioSource>();
    s.clip = clip("tune", 1.0f);
    o.set_active(true);
    EXPECT_TRUE(s.is_playing());
    w.step(30);
    s.set_enabled(false);
    EXPECT_FALSE(s.is_playing());  // disabling stops it
    s.set_enabled(true);
    EXPECT_TRUE(s.is_playing());
    EXPECT_FLOAT_EQ(s.time(), 0.0f);  // from the start again
}

TEST_F(AudioTest, DisabledSourceRefusesToPlay) {
    AudioSource& s = source(clip("tune", 1.0f));
    s.set_enabled(false);
    s.play();
    EXPECT_FALSE(s.is_playing());
    EXPECT_TRUE(w.log().contains("cannot play a disabled audio source"));
}

TEST_F(AudioTest, DestroyedSourceLeavesTheSystemAndSilencesItsVoices) {
    AudioSource& s = source(clip("tune", 5.0f));
    s.play();
    // Gives the source a second voice, so that both kinds have to be silenced when it's destroyed.
    s.play_one_shot(clip("shot", 5.0f));
    w->destroy(s.game_object());
    w.step();
    EXPECT_EQ(audio.sounding_sources(), 0u);
    EXPECT_TRUE(backend().voices().empty());
    w.step();  // nothing left that points at the dead source
}

// --- listener -----------------------------------------------------------------------------------

TEST_F(AudioTest, ListenerVolumeIsClampedAndReachesTheBackend) {
    AudioListener::set_volume(w.world(), 0.0f);
    // The backend's volume is checked after a frame has run, while the listener's own reading in
    // the next check of 3.0, clamped to 1.0, needs no step.
    w.step();
    EXPECT_FLOAT_EQ(AudioListener::volume(w.world()), 0.0f);
    EXPECT_FLOAT_EQ(backend().listener_volume(), 0.0f);
    AudioListener::set_volume(w.world(), 3.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(w.world()), 1.0f);
}

// No audio system is installed in this world. Calls to play and set_volume must do nothing rather
// than fail, so the volume still reads 1 after being set to 0.
TEST(AudioWithoutSystem, SourcesStaySilentAndTheListenerReadsFullVolume) {
    TestWorld w;
    AudioSource& s = w.create_with<AudioSource>("speaker");
    s.clip = clip("tune", 1.0f);
    s.play();
    EXPECT_FALSE(s.is_playing());
    AudioListener::set_volume(w.world(), 0.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(w.world()), 1.0f);
}

}  // namespace
}  // namespace engine
