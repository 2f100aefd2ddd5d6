/*
 * Writes a run's outside input to a text file as it happens. begin puts down the header from the
 * world's present state and hooks the input tap and the application listener; from then on each
 * source fills a RunInput with its frame and hands it to write, which drops what comes before
 * begin or after finish. sample_input and end_frame bracket the frame through in_frame_, which
 * decides the frame number given to a click or stored int and whether an application event is
 * written. Keys, buttons, screen and frame length are compared with the last values seen, so
 * steady ones add no lines.
 */
#include "platform/app/RunRecorder.h"

#include "platform/app/Application.h"
#include "platform/app/StateDigest.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiActions.h"

namespace engine {

RunRecorder::RunRecorder(World& world, const std::string& path)
    : world_(world), path_(path), file_(path, std::ios::out | std::ios::trunc) {}

// The tap and the listener lead back to this object, so they must not outlive it. After finish
// both pointers are null and nothing is unhooked here; a run dropped without finish gets no end
// line.
RunRecorder::~RunRecorder() {
    if (input_) input_->set_tap(nullptr);
    if (app_) app_->set_listener({});
}

void RunRecorder::begin(const std::string& scene, const std::string& scene_data, uint64_t seed) {
    RunRecording header;
    header.build = this_build_id();
    header.scene = scene;
    header.scene_data = scene_data;
    header.seed = seed;
    // Fractions of a pixel are cut off (1279.6 becomes 1279). devices_sampled cuts the same way,
    // so a screen line appears only once the size differs from the header's.
    const Vector2 size = Screen::size_of(world_);
    width_ = header.screen_width = static_cast<int>(size.x);
    height_ = header.screen_height = static_cast<int>(size.y);
    if (PrefStore* store = prefs(world_))
        store->for_each([&](const std::string& key, const PrefStore::Value& v) { header.store.emplace_back(key, v); });
    file_ << format_recording_header(header);

    // Hooked after the header is written, since input lines must stand below it. Without an input
    // system the frame lengths are still recorded, by sample_input.
    input_ = world_.system<Input>();
    if (input_) input_->set_tap(this);
    app_ = application(world_);
    if (app_)
        app_->set_listener([this](AppEvent e) {
            // A quit the game asks for inside a frame (a button) comes again in the replay.
            if (in_frame_) return;
            RunInput in;
            in.frame = frame_of_input_now();
            switch (e) {
                case AppEvent::pause:
                    in.kind = RunInput::Kind::pause;
                    break;
                case AppEvent::resume:
                    in.kind = RunInput::Kind::resume;
                    break;
                case AppEvent::lose_focus:
                    in.kind = RunInput::Kind::lose_focus;
                    break;
                case AppEvent::gain_focus:
                    in.kind = RunInput::Kind::gain_focus;
                    break;
                case AppEvent::quit:
                    in.kind = RunInput::Kind::quit;
                    break;
            }
            write(in);
        });
    began_ = true;
    log_info("recording the run to {}", path_);
}

// With a frame count of 41, an input between frames gets 42 and one inside the frame gets 41. A
// count of 0 before the first frame gives 1, the lowest number parse_recording accepts.
int64_t RunRecorder::frame_of_input_now() const {
    const int64_t frame = world_.time().frame_count();
    return in_frame_ ? frame : frame + 1;
}

// The stream is not tested here: a failed write leaves its error state set, and finish looks at
// it.
void RunRecorder::write(const RunInput& input) {
    if (!began_ || finished_) return;
    file_ << format_run_input(input);
}

void RunRecorder::note_click(std::string_view object_name) {
    RunInput in;
    in.frame = frame_of_input_now();
    in.kind = RunInput::Kind::click;
    in.name = std::string(object_name);
    write(in);
}

void RunRecorder::note_set_int(std::string_view key, int32_t value) {
    RunInput in;
    in.frame = frame_of_input_now();
    in.kind = RunInput::Kind::set_int;
    in.name = std::string(key);
    in.integer = value;
    write(in);
}

void RunRecorder::sample_input(World& world) {
    // The input system has sampled already (it is installed before the recorder): the devices
    // and the screen came through the tap. The frame's length comes here.
    in_frame_ = true;
    const int64_t frame = world.time().frame_count();
    const float dt = world.time().unscaled_delta_time();
    // dt_ starts at -1, so the first frame writes its length. The comparison is exact because the
    // replay needs the very same float.
    if (dt != dt_) {
        RunInput in;
        in.frame = frame;
        in.kind = RunInput::Kind::dt;
        in.number = dt_ = dt;
        write(in);
    }
}

void RunRecorder::end_frame(World& world) {
    in_frame_ = false;
    const int64_t frame = world.time().frame_count();
    // Due at frames 300, 600 and so on. The first two tests repeat those in write, so that no
    // digest is worked out for a line that would be dropped.
    if (began_ && !finished_ && frame % check_every == 0) {
        RunInput in;
        in.frame = frame;
        in.kind = RunInput::Kind::check;
        in.digest = digest_state(world).total();
        write(in);
    }
}

// Holds the frame's devices against the previous sample. The first sample is compared with a
// default DeviceState, so whatever differs from that at the start gets its line too.
void RunRecorder::devices_sampled(int64_t frame, const DeviceState& d) {
    using K = RunInput::Kind;
    auto event = [&](K kind) {
        RunInput in;
        in.frame = frame;
        in.kind = kind;
        return in;
    };
    // The screen comes before the devices of its frame: a replay sizes the screen first.
    const Vector2 size = Screen::size_of(world_);
    if (static_cast<int>(size.x) != width_ || static_cast<int>(size.y) != height_) {
        RunInput in = event(K::screen);
        in.width = width_ = static_cast<int>(size.x);
        in.height = height_ = static_cast<int>(size.y);
        write(in);
    }
    for (size_t k = 0; k < key_count; ++k)
        if (d.keys[k] != devices_.keys[k]) {
            RunInput in = event(K::key);
            in.code = static_cast<int>(k);
            in.down = d.keys[k];
            write(in);
        }
    for (size_t b = 0; b < mouse_button_count; ++b)
        if (d.mouse_buttons[b] != devices_.mouse_buttons[b]) {
            RunInput in = event(K::mouse_button);
            in.code = static_cast<int>(b);
            in.down = d.mouse_buttons[b];
            write(in);
        }
    auto pair = [&](K kind, Vector2 v) {
        RunInput in = event(kind);
        in.x = v.x;
        in.y = v.y;
        write(in);
    };
    if (d.mouse_position != devices_.mouse_position) pair(K::mouse, d.mouse_position);
    // Movement and wheel are this frame's only: written whenever they are not zero.
    if (d.mouse_delta != Vector2::zero()) pair(K::mouse_delta, d.mouse_delta);
    if (d.scroll_delta != Vector2::zero()) pair(K::scroll, d.scroll_delta);
    if (d.gamepad_connected != devices_.gamepad_connected) {
        RunInput in = event(K::pad);
        in.down = d.gamepad_connected;
        write(in);
    }
    for (size_t b = 0; b < gamepad_button_count; ++b)
        if (d.gamepad_buttons[b] != devices_.gamepad_buttons[b]) {
            RunInput in = event(K::pad_button);
            in.code = static_cast<int>(b);
            in.down = d.gamepad_buttons[b];
            write(in);
        }
    for (size_t a = 0; a < gamepad_axis_count; ++a)
        if (d.gamepad_axes[a] != devices_.gamepad_axes[a]) {
            RunInput in = event(K::pad_axis);
            in.code = static_cast<int>(a);
            in.number = d.gamepad_axes[a];
            write(in);
        }
    // Id and position are what a touches line holds, so those are compared. Order counts too: the
    // same fingers listed differently are a change.
    auto same_fingers = [](const std::vector<TouchPoint>& a, const std::vector<TouchPoint>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].finger_id != b[i].finger_id || a[i].position != b[i].position) return false;
        return true;
    };
    if (!same_fingers(d.touches, devices_.touches)) {
        RunInput in = event(K::touches);
        // The full list goes in, not the difference; when the last finger lifts, the line carries
        // no values.
        in.fingers = d.touches;
        write(in);
    }
    // Kept only after all the comparisons, or no change would be seen.
    devices_ = d;
}

void RunRecorder::virtual_axis_set(int64_t frame, std::string_view name, float value) {
    RunInput in;
    in.frame = frame;
    in.kind = RunInput::Kind::axis;
    in.name = std::string(name);
    in.number = value;
    write(in);
}

// The delta is written, not the sum, so two adds in one frame make two lines.
void RunRecorder::virtual_axis_added(int64_t frame, std::string_view name, float delta) {
    RunInput in;
    in.frame = frame;
    in.kind = RunInput::Kind::axis_delta;
    in.name = std::string(name);
    in.number = delta;
    write(in);
}

void RunRecorder::virtual_button_set(int64_t frame, std::string_view name, bool down) {
    RunInput in;
    in.frame = frame;
    in.kind = down ? RunInput::Kind::press : RunInput::Kind::release;
    in.name = std::string(name);
    write(in);
}

void RunRecorder::finish(int64_t frames, const StateDigest& digest) {
    if (!began_ || finished_) return;
    file_ << format_recording_end(frames, digest.total());
    // Buffered text goes out now, so the test of file_ below covers it. A failure is only logged;
    // the caller gets no result.
    file_.flush();
    finished_ = true;
    if (input_) input_->set_tap(nullptr);
    if (app_) app_->set_listener({});
    input_ = nullptr;
    app_ = nullptr;
    if (!file_) {
        log_error("recording: could not write {}", path_);
    } else {
        log_info("recording written to {} ({} frames)", path_, frames);
    }
}

// Noted before the click happens, so its line stands above any that the click sets off. It is
// written even when there turns out to be nothing to click.
bool run_click(World& world, std::string_view object_name) {
    if (auto* recorder = world.system<RunRecorder>()) recorder->note_click(object_name);
    return ui::click(world, object_name);
}

void run_set_int(World& world, std::string_view key, int32_t value) {
    if (auto* recorder = world.system<RunRecorder>()) recorder->note_set_int(key, value);
    if (PrefStore* store = prefs(world)) store->set_int(key, value);
}

}  // namespace engine
