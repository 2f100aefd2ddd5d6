// The desktop runner end to end in a small offscreen window, on the desktop test scene: the
// back ends it brings are the ones the world uses, so a source that plays is heard on the SDL
// sound device, not on the headless null back end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopRunner.h"
#include "platform/desktop/SdlAudioBackend.h"

namespace engine::desktop {
namespace {

struct Heard {
    bool sdl_backend = false;
    size_t most_voices = 0;  // on the SDL back end, at the end of any frame
    int frames = 0;
};

/// A game system that plays a tone from the first frame on and notes what the SDL back end got.
class SoundProbe final : public System {
public:
    explicit SoundProbe(std::shared_ptr<Heard> heard) : heard_(std::move(heard)) {}

    void before_update(World& world) override {
        if (source_) return;
        auto clip = std::make_shared<AudioClip>();
        clip->name = "Probe";
        clip->length = 5.0f;
        clip->tone_frequency = 440.0f;
        GameObject& speaker = world.create_object("Probe Speaker");
        source_ = &speaker.add<AudioSource>();
        source_->play_on_awake = false;
        source_->clip = clip;
        source_->play();
    }

    void end_frame(World& world) override {
        ++heard_->frames;
        AudioSystem* audio = world.system<AudioSystem>();
        auto* sdl = audio ? dynamic_cast<SdlAudioBackend*>(&audio->backend()) : nullptr;
        heard_->sdl_backend = sdl != nullptr;
        if (sdl) heard_->most_voices = std::max(heard_->most_voices, sdl->voice_count());
    }

private:
    std::shared_ptr<Heard> heard_;
    AudioSource* source_ = nullptr;
};

struct DesktopRunnerTest : ::testing::Test {
    std::filesystem::path data;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        data = std::filesystem::temp_directory_path() / ("gs_desktop_runner_" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
    }
    void TearDown() override { std::filesystem::remove_all(data); }

    /// The desktop test scene in a small window for `frames` frames.
    CommandLine small_window(int frames) const {
        CommandLine cl;
        cl.assets_dir = GS_DESKTOP_TEST_ASSETS;
        cl.data_dir = data.string();
        cl.window_width = 160;
        cl.window_height = 120;
        cl.frames = frames;
        return cl;
    }
};

TEST_F(DesktopRunnerTest, ASourceThatPlaysIsHeardOnTheSdlDevice) {
    const CommandLine cl = small_window(4);
    auto heard = std::make_shared<Heard>();
    const std::vector<GameModule> game = {
        {"sound_probe", nullptr, [heard](World& w) { w.add_system<SoundProbe>(heard); }}};

    const std::optional<int> status = run_desktop(cl, game);
    ASSERT_TRUE(status.has_value()) << "no offscreen window";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(heard->frames, 4);
    EXPECT_TRUE(heard->sdl_backend) << "the world's sound runs on another back end than the window's";
    EXPECT_EQ(heard->most_voices, 1u);
}

/// Asks for a scene that is not in the build list on the third frame, and counts the frames.
class BadLoad final : public System {
public:
    explicit BadLoad(std::shared_ptr<int> frames) : frames_(std::move(frames)) {}
    void before_update(World& world) override {
        if (++*frames_ == 3) world.system<SceneManager>()->load_scene("Mainmenue");
    }

private:
    std::shared_ptr<int> frames_;
};

TEST_F(DesktopRunnerTest, ASceneThatIsNotInTheBuildKeepsTheWindowRunningAndEndsWithStatusOne) {
    const CommandLine cl = small_window(10);
    auto frames = std::make_shared<int>(0);
    const std::vector<GameModule> game = {{"bad_load", nullptr, [frames](World& w) { w.add_system<BadLoad>(frames); }}};
    LogCapture log;
    const std::optional<int> status = run_desktop(cl, game);
    ASSERT_TRUE(status.has_value()) << "no offscreen window";
    EXPECT_EQ(*frames, 10);
    EXPECT_EQ(*status, 1);
    EXPECT_TRUE(log.contains("Mainmenue"));
}

}  // namespace
}  // namespace engine::desktop
