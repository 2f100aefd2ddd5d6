/*
 * Plays a recorded run again and judges whether it came out the same. The recording is checked
 * against this build and the wanted scene, then a session is started through hooks that put in the
 * recorded preferences, screen size and input devices. For each frame the recorded entries are
 * sorted into device changes, which wait for the input poll, and direct actions, which are applied
 * at once; then the world is stepped. Digests are compared along the way and at the end, and a
 * mismatch gives exit_run_failed.
 */
#include "platform/app/ReplayRunner.h"

#include <map>

#include "platform/app/Application.h"
#include "platform/app/GameSession.h"
#include "platform/app/RunRecording.h"
#include "platform/app/StateDigest.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputBackend.h"
#include "platform/prefs/PrefsSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiActions.h"

namespace engine {
namespace {

/// The recorded devices, frame by frame, in place of the window's or a script's.
class ReplayInput final : public InputBackend {
public:
    /// The device changes of the frame about to run.
    std::vector<const RunInput*> this_frame;

    // The recording holds changes, not full states, so state_ carries over from frame to frame: a
    // key that goes down at frame 10 and up at frame 14 is held for frames 10 to 13. The final
    // assignment replaces whatever was in `devices` before.
    void poll(int64_t, DeviceState& devices, Input&) override {
        using K = RunInput::Kind;
        // Movement and scroll belong to a single frame. Without this reset the last movement would
        // repeat in each later frame that records none.
        state_.mouse_delta = Vector2::zero();
        state_.scroll_delta = Vector2::zero();
        for (const RunInput* in : this_frame) {
            switch (in->kind) {
                case K::key:
                    state_.keys[static_cast<size_t>(in->code)] = in->down;
                    break;
                case K::mouse_button:
                    state_.mouse_buttons[static_cast<size_t>(in->code)] = in->down;
                    break;
                case K::mouse:
                    state_.mouse_position = {in->x, in->y};
                    break;
                case K::mouse_delta:
                    state_.mouse_delta = {in->x, in->y};
                    break;
                case K::scroll:
                    state_.scroll_delta = {in->x, in->y};
                    break;
                case K::pad:
                    state_.gamepad_connected = in->down;
                    break;
                case K::pad_button:
                    state_.gamepad_buttons[static_cast<size_t>(in->code)] = in->down;
                    break;
                case K::pad_axis:
                    state_.gamepad_axes[static_cast<size_t>(in->code)] = in->number;
                    break;
                case K::touches:
                    state_.touches = in->fingers;
                    break;
                default:
                    break;
            }
        }
        devices = state_;
    }

private:
    DeviceState state_;
};

/// Holds the replay's state against the recording's digests, at the point of the frame where
/// the recorder took them (the end of the frame, after the other systems).
class ReplayChecks final : public System {
public:
    // Must be called before the frame is stepped, as the comparison is made at that frame's end. A
    // second digest for the same frame replaces the first.
    void expect(int64_t frame, uint64_t digest) { expected_[frame] = digest; }
    bool drifted() const { return drift_frame_ >= 0; }
    int64_t drift_frame() const { return drift_frame_; }

    void end_frame(World& world) override {
        // Only the first mismatch is reported. It names the checked frame, not the one where the
        // runs parted: with checks at 60 and 120, a difference that arises at 75 shows up at 120.
        if (drifted()) return;
        // The digests are filed under run_replay's own frame number, so that number and the
        // world's frame count must stay in step.
        const auto it = expected_.find(world.time().frame_count());
        if (it == expected_.end()) return;
        const uint64_t now = digest_state(world).total();
        if (now != it->second) {
            drift_frame_ = it->first;
            log_error("replay: the run left the recording by frame {} (recorded state {:016x}, replayed {:016x})",
                      it->first, it->second, now);
        }
        expected_.erase(it);
    }

private:
    std::map<int64_t, uint64_t> expected_;
    // Below zero means that no mismatch has been found.
    int64_t drift_frame_ = -1;
};

// Chooses the route of an entry: true sends it to ReplayInput::poll, false to the switch in
// run_replay. A new device kind must be added both here and in poll, or it falls into a default
// branch and is dropped.
bool is_device_input(RunInput::Kind k) {
    using K = RunInput::Kind;
    return k == K::key || k == K::mouse_button || k == K::mouse || k == K::mouse_delta || k == K::scroll ||
           k == K::pad || k == K::pad_button || k == K::pad_axis || k == K::touches;
}

}  // namespace

int run_replay(const CommandLine& cl, const std::vector<GameModule>& game_modules) {
    std::string text, error;
    std::optional<RunRecording> rec;
    if (read_text_file(cl.replay, text, error)) rec = parse_recording(text, cl.replay, error);
    if (!rec) {
        log_error("--replay: {}", error);
        return exit_bad_arguments;
    }
    if (rec->build != this_build_id()) {
        log_error(
            "replay: {} was recorded by another build of the game (build {}; this one is {}), so it would not "
            "play the same run",
            cl.replay, rec->build, this_build_id());
        return exit_bad_arguments;
    }
    if (!cl.scene.empty() && cl.scene != rec->scene) {
        log_error("replay: {} is a run of the scene \"{}\", not of \"{}\"", cl.replay, rec->scene, cl.scene);
        return exit_bad_arguments;
    }

    // The scene and seed come from the recording. The other options stay as given, among them
    // frame_time, which is the step length until the recording sets one.
    CommandLine run = cl;
    run.scene = rec->scene;
    run.seed = rec->seed;
    run.headless = true;
    // Both are filled in by before_first_scene while the session starts. `devices` stays null if
    // the world has no Input, so the loop tests it before use.
    ReplayInput* devices = nullptr;
    ReplayChecks* checks = nullptr;
    SessionHooks hooks;
    // Fills a store in memory with the recorded preferences, so the replay neither depends on the
    // player's own file nor changes it. Each value is set by the type it was recorded with.
    hooks.make_store = [&] {
        std::unique_ptr<PrefStore> store = PrefStore::in_memory();
        for (const auto& entry : rec->store) {
            const auto& key = entry.first;  // a name, not a binding: clang 14 cannot capture those
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, int32_t>) {
                        store->set_int(key, v);
                    } else if constexpr (std::is_same_v<V, float>) {
                        store->set_float(key, v);
                    } else {
                        store->set_string(key, v);
                    }
                },
                entry.second);
        }
        store->commit();
        return store;
    };
    // Runs when the systems exist but the first scene has not loaded, so the scene already starts
    // with the recorded screen size. The status set here replaces the bad-data one that start()
    // begins with.
    hooks.before_first_scene = [&](GameSession& s, int& status) {
        if (s.scene_data_digest(rec->scene) != rec->scene_data) {
            log_error("replay: the scene \"{}\" has changed since {} was recorded, so it would not play the same run",
                      rec->scene, cl.replay);
            status = exit_bad_arguments;
            return false;
        }
        World& w = s.world();
        Screen* screen = w.system<Screen>();
        if (!screen) screen = &w.add_system<Screen>();
        screen->set_size(rec->screen_width, rec->screen_height);
        if (Input* input = w.system<Input>()) devices = &input->add_backend<ReplayInput>();
        // Added after the modules' systems, to compare the state once they have ended their frame.
        checks = &w.add_system<ReplayChecks>();
        return true;
    };

    int status = exit_ok;
    std::unique_ptr<GameSession> session = GameSession::start(run, true, game_modules, status, hooks);
    if (!session) return status;
    World& world = session->world();
    Application& app = session->app();
    Input* input = world.system<Input>();
    log_info("replaying {} (scene \"{}\", seed {})", cl.replay, rec->scene, rec->seed);

    const std::vector<RunInput>& inputs = rec->inputs;
    // Without an end line the run goes as far as its last entry: a last entry at frame 240 gives
    // 240 frames, and no entries give none.
    int64_t frames = rec->frames.value_or(inputs.empty() ? 0 : inputs.back().frame);
    if (!rec->frames)
        log_warning("replay: {} has no end line (the recorded run was cut short); replaying its {} frames", cl.replay,
                    frames);
    // A recorded step length holds until the next one: 0.02 at frame 1 applies to the frames after
    // it too.
    float dt = run.frame_time;
    size_t next = 0;
    int64_t ran = 0;
    for (int64_t f = 1; f <= frames; ++f) {
        if (devices) devices->this_frame.clear();
        // `next` only moves forward, so the entries must be in rising frame order, starting at 1
        // or later. With entries at frames 1, 1 and 3, the first pass takes two, the second none
        // and the third one.
        for (; next < inputs.size() && inputs[next].frame == f; ++next) {
            const RunInput& in = inputs[next];
            using K = RunInput::Kind;
            if (is_device_input(in.kind)) {
                // The pointers lead into rec->inputs, which is not changed while the session runs.
                if (devices) devices->this_frame.push_back(&in);
                continue;
            }
            switch (in.kind) {
                case K::dt:
                    dt = in.number;
                    break;
                case K::screen:
                    if (Screen* screen = world.system<Screen>()) screen->set_size(in.width, in.height);
                    break;
                case K::axis:
                    if (input) input->set_virtual_axis(in.name, in.number);
                    break;
                case K::axis_delta:
                    if (input) input->add_virtual_axis_delta(in.name, in.number);
                    break;
                case K::press:
                case K::release:
                    if (input) input->set_virtual_button(in.name, in.kind == K::press);
                    break;
                case K::click:
                    ui::click(world, in.name);
                    break;
                case K::set_int:
                    if (PrefStore* store = prefs(world)) store->set_int(in.name, in.integer);
                    break;
                case K::pause:
                case K::resume:
                    app.set_paused(in.kind == K::pause);
                    break;
                case K::lose_focus:
                case K::gain_focus:
                    app.set_focused(in.kind == K::gain_focus);
                    break;
                case K::quit:
                    app.quit();
                    break;
                case K::check:
                    if (checks) checks->expect(f, in.digest);
                    break;
                default:
                    break;
            }
        }
        // Checked before the step, as in run_headless, so a quit recorded for frame 50 ends both
        // runs with 49 frames counted.
        if (world.quit_requested()) break;
        world.step_frame(dt);
        ++ran;
        if ((checks && checks->drifted()) || session->finished()) break;
    }

    // Taken before shutdown() tells the systems that the application is closing, which is also
    // where end_run() belongs in a recorded run.
    const StateDigest digest = digest_state(world);
    log_info("{}", digest.line());
    session->shutdown();
    status = session->exit_status();
    if (status != exit_ok) return status;
    // Judged ahead of the frame count: a drift stops the loop early, so the count would differ too
    // and hide the real cause.
    if (checks && checks->drifted()) return exit_run_failed;
    // Needs the end line, as the final digest does. If 600 frames were recorded and the game quits
    // after 580, the replay has failed even when each check up to then matched.
    if (rec->frames && ran != *rec->frames) {
        log_error("replay: the run ended after {} frames; the recorded one after {}", ran, *rec->frames);
        return exit_run_failed;
    }
    if (rec->frames && digest.total() != rec->final_digest) {
        log_error("replay: the final state {:016x} is not the recorded {:016x}", digest.total(), rec->final_digest);
        return exit_run_failed;
    }
    log_info("replay: {} frames played; the final state is the recorded one", ran);
    return exit_ok;
}

}  // namespace engine
