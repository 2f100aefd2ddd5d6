// Records a run (--record FILE): every input that comes in from outside the frames, with its
// frame (see RunRecording.h), whatever drives the run: a player at the window, a run script,
// a bot. The devices come through the input system's tap as the back ends reported them; named
// axes and buttons set between frames through the same tap; pause, focus and quit from the
// application; clicks by name and stored ints from run_click / run_set_int. What the game's
// own components do inside a frame (the on-screen controls setting axes) is left out: the
// replay does it again.
//
// The recorder is a system of the world, added before the first scene loads, so that its
// end-of-frame check (a digest every few seconds) comes at the same point of the frame as the
// replay's.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/app/RunRecording.h"
#include "platform/core/System.h"
#include "platform/input/Input.h"

namespace engine {

class Application;
struct StateDigest;

class RunRecorder final : public System, private InputTap {
public:
    /// Frames between two checks of the state's digest.
    static constexpr int64_t check_every = 300;

    /// Writes to `path`; the file is made (or emptied) at once, so a bad path fails before the run.
    RunRecorder(World& world, const std::string& path);
    ~RunRecorder() override;

    /// False (with the reason) when the file could not be made.
    bool ok() const { return file_.good(); }
    const std::string& path() const { return path_; }

    /// Takes the run's starting point (the build, the first scene, the seed, the screen and the
    /// store as they are now) and starts listening to the input and the application.
    void begin(const std::string& scene, const std::string& scene_data, uint64_t seed);
    /// A click by name, or a stored int, made between frames.
    void note_click(std::string_view object_name);
    void note_set_int(std::string_view key, int32_t value);
    /// Writes the end line with the frames run and the final digest, and closes the file.
    void finish(int64_t frames, const StateDigest& digest);

    void sample_input(World&) override;
    void end_frame(World&) override;

private:
    void devices_sampled(int64_t frame, const DeviceState& devices) override;
    void virtual_axis_set(int64_t frame, std::string_view name, float value) override;
    void virtual_axis_added(int64_t frame, std::string_view name, float delta) override;
    void virtual_button_set(int64_t frame, std::string_view name, bool down) override;
    void write(const RunInput& input);
    /// The frame an input made now counts in: this one inside a frame, the next between frames.
    int64_t frame_of_input_now() const;

    World& world_;
    std::string path_;
    std::ofstream file_;
    Input* input_ = nullptr;
    Application* app_ = nullptr;
    bool began_ = false;
    bool finished_ = false;
    bool in_frame_ = false;
    // What was written last, so that only changes are written.
    DeviceState devices_;
    float dt_ = -1.0f;
    int width_ = 0, height_ = 0;
};

/// A player's click by name from outside the frames (a run script, a bot): clicks the button on
/// the active object of that name, as ui::click does, and records the click when the run is
/// being recorded. False (with the reason in the log) when there is nothing to click.
bool run_click(World& world, std::string_view object_name);
/// Stores an int from outside the frames (a run script's seeded save), recorded like a click.
void run_set_int(World& world, std::string_view key, int32_t value);

}  // namespace engine
