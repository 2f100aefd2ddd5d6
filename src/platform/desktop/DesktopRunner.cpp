#include "platform/desktop/DesktopRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "platform/app/GameSession.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/RunScript.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/FramePacer.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/kits/virtual_input/VirtualInputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiModule.h"

namespace engine::desktop {
namespace {

constexpr int screenshot_default_frames = 60;
// A frame longer than this (a stall, a breakpoint) counts as this long, so the game does not leap.
constexpr float longest_frame = 0.1f;
constexpr const char* bindings_file = "input/bindings.json";

/// What the desktop draws and feeds must be known to scene data by name.
void register_desktop_types() {
    register_render_types();
    register_ui_types();
    register_input_types();
    register_audio_types();
    register_virtual_input_types();
}

}  // namespace

std::optional<int> run_desktop(const CommandLine& cl, const std::vector<GameModule>& game_modules,
                               const DesktopRunOptions& options) {
    DesktopSettings settings;
    settings.window.width = cl.window_width;
    settings.window.height = cl.window_height;
    settings.window.fullscreen = cl.fullscreen;
    // A run script plays in the window too: a screenshot can show any screen the script clicks its way to.
    std::vector<ScriptEvent> events;
    if (!read_run_script(cl, events)) return exit_bad_arguments;

    const bool screenshot = !cl.screenshot.empty();
    // A screenshot run must not wait for the display's refresh; a cap of one's own (--fps) paces
    // the frames alone, since the swap does not wait for the refresh on every display anyway.
    settings.window.vsync = !screenshot && !cl.fps;
    std::string error;
    std::unique_ptr<Desktop> desktop = Desktop::open(settings, error);
    if (!desktop) {
        log_warning("desktop: {}; running headless", error);
        return std::nullopt;
    }

    // The desktop's back ends: a back-end module, so the session installs it before the engine's
    // own modules (which then keep these systems instead of adding headless ones) and before any
    // scene object looks for them. Sound goes straight to the SDL device.
    const int pw = desktop->window().pixel_width(), ph = desktop->window().pixel_height();
    const std::filesystem::path bindings = assets_folder(cl.assets_dir) / bindings_file;
    std::vector<GameModule> modules;
    modules.push_back({"desktop", register_desktop_types,
                       [&](World& w) {
                           if (!w.system<RenderSystem>()) install_render(w, pw, ph);
                           if (!w.system<EventSystem>()) install_ui(w);
                           // An assets folder without a bindings file plays on the built-in bindings.
                           if (!w.system<Input>())
                               install_input(w, std::filesystem::exists(bindings) ? bindings.string() : std::string());
                           if (!w.system<AudioSystem>()) {
                               if (auto backend = desktop->take_audio_backend()) install_audio(w, std::move(backend));
                           }
                       },
                       /*back_end=*/true});
    modules.insert(modules.end(), game_modules.begin(), game_modules.end());

    int status = exit_ok;
    std::unique_ptr<GameSession> session = GameSession::start(cl, false, modules, status);
    if (!session) return status;
    World& world = session->world();
    desktop->attach(world, options.find_ads ? options.find_ads(world) : nullptr);
    std::unique_ptr<RunDriver> driver = options.run.make_driver ? options.run.make_driver(world) : nullptr;
    ScriptPlayer script(std::move(events));
    script.key_sink = [&](KeyCode key, bool down) { desktop->push_key(key, down); };
    // Screenshot runs step at the fixed frame time as fast as they can, like headless runs.
    FramePacer pacer(screenshot ? 0 : frame_cap(cl.fps, desktop->window().refresh_rate()));
    if (pacer.rate() > 0) log_info("desktop: frames capped at {} per second", pacer.rate());

    // Frames to run; -1 runs until the window closes (or --seconds of real time have passed).
    const int limit = cl.frames ? *cl.frames : !cl.seconds && screenshot ? screenshot_default_frames : -1;
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    int ran = 0;
    while (limit < 0 || ran < limit) {
        float dt = cl.frame_time;
        if (!screenshot) {
            const auto now = std::chrono::steady_clock::now();
            dt = std::clamp(std::chrono::duration<float>(now - last).count(), 1e-4f, longest_frame);
            last = now;
            if (ran == 0) dt = cl.frame_time;
        }
        script.play_due(session->app(), world);
        if (driver) driver->before_frame(world);
        if (world.quit_requested()) break;
        if (screenshot && ran + 1 == limit) desktop->capture_next_frame();
        if (!desktop->run_frame(dt)) break;
        ++ran;
        // A scene that fails to load leaves the current one running in the window (the debug
        // view shows why); the run still ends with the bad-data status.
        if (world.quit_requested() || (driver && driver->finished())) break;
        if (cl.seconds && std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count() >= *cl.seconds)
            break;
        std::this_thread::sleep_until(pacer.next_start(std::chrono::steady_clock::now()));
    }
    session->end_run(ran);
    session->shutdown();
    status = session->exit_status();
    if (status == exit_ok && driver && driver->finished()) status = driver->exit_status();

    if (screenshot) {
        std::string write_error;
        if (desktop->captured().empty()) {
            log_error("desktop: the run ended after {} frames, before the screenshot frame", ran);
            if (status == exit_ok) status = exit_bad_data;
        } else if (!write_png(cl.screenshot, desktop->captured(), write_error)) {
            log_error("desktop: {}", write_error);
            if (status == exit_ok) status = exit_bad_data;
        } else {
            log_info("desktop: screenshot of frame {} written to {}", ran, cl.screenshot);
        }
    }
    if (status == exit_ok)
        log_info("desktop run finished after {} frames ({:.2f} s of game time) in scene \"{}\"", ran,
                 world.time().time(), world.scene_name());
    session.reset();
    return status;
}

}  // namespace engine::desktop
