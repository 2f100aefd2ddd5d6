// A recorded run: everything that came into a run from outside its frames, frame by frame, so
// that a replay can give the game the same input and get the same run. A text file:
//
//     golden-slate recording 1
//     build 5c1f0a93d2e47b18          the executable that made it (a hash of its file)
//     scene GamePlay                  the first scene, and a hash of its data
//     scene-data 9a0e55c2417b3d60
//     seed 0
//     screen 1280 720
//     store int levelNo 2             the preference store as the run found it
//     frames
//     1 dt 0.016666668                a frame's length, when it differs from the frame before
//     1 axis Vertical 1               named axes and buttons set between frames (a bot, a script)
//     40 key W down                   the devices, as they changed
//     40 mouse 640 360
//     95 click ContinueButton         a click by name, a stored int, pause, focus and quit
//     300 check 0d5e7a9c41b2f836      the state's digest every few seconds, to find where a replay drifts
//     end 1830 7d0f3be2c1a49e65       frames run, and the final digest
//
// Names and texts are written with %XX escapes for spaces, '%' and control characters, and
// numbers in their shortest exact form, so that a replay reads back the very bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/input/InputState.h"

namespace engine {

/// One thing that came in from outside, in the frame it counts in.
struct RunInput {
    enum class Kind {
        dt,            // number: the frame's unscaled length
        screen,        // width, height
        key,           // code, down
        mouse_button,  // code, down
        mouse,         // x, y: the pointer's position
        mouse_delta,   // x, y: this frame's movement (the frame after reads 0 unless given)
        scroll,        // x, y: this frame's wheel
        pad,           // down: connected
        pad_button,    // code, down
        pad_axis,      // code, number
        touches,       // every finger down, in order
        axis,          // name, number: a named axis held at a value
        axis_delta,    // name, number: added for that frame only
        press,         // name: a named button held down
        release,       // name
        click,         // name: the button on the object of that name
        set_int,       // name, integer: a stored int
        pause,
        resume,
        lose_focus,
        gain_focus,
        quit,
        check,  // digest: the state's digest after the frame
    };
    int64_t frame = 0;
    Kind kind = Kind::dt;
    std::string name;
    int code = 0;
    bool down = false;
    float number = 0.0f;
    float x = 0.0f, y = 0.0f;
    int32_t integer = 0;
    int width = 0, height = 0;
    uint64_t digest = 0;
    std::vector<TouchPoint> fingers;
};

struct RunRecording {
    std::string build;
    std::string scene;
    std::string scene_data;
    uint64_t seed = 0;
    int screen_width = 0, screen_height = 0;
    /// The store as the run found it.
    std::vector<std::pair<std::string, std::variant<int32_t, float, std::string>>> store;
    /// In frame order; within a frame, in the order they came.
    std::vector<RunInput> inputs;
    /// Written when the run ended: the frames it ran and its final digest.
    std::optional<int64_t> frames;
    uint64_t final_digest = 0;
};

/// The header and the "frames" line.
std::string format_recording_header(const RunRecording& r);
/// One input as a line (with its newline).
std::string format_run_input(const RunInput& input);
std::string format_recording_end(int64_t frames, uint64_t digest);

/// Reads a recording; nullopt with "<source>, line N: ..." in `error` on bad text.
std::optional<RunRecording> parse_recording(std::string_view text, const std::string& source, std::string& error);

/// The identity of this executable: a hash of its own file, so that a rebuilt game (whatever
/// changed in it) does not replay another build's recordings as if they were its own.
const std::string& this_build_id();
/// A hash of a file's bytes ("" when it cannot be read), and of a text, as 16 hex digits.
std::string file_digest(const std::string& path);
std::string text_digest(std::string_view bytes);

}  // namespace engine
