#include "platform/app/HeadlessRunner.h"

#include <cmath>

#include "platform/app/Application.h"
#include "platform/app/GameSession.h"
#include "platform/app/PrefsSystem.h"
#include "platform/app/RunScript.h"
#include "platform/core/Log.h"
#include "platform/core/SceneJson.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/UiActions.h"

namespace engine {
namespace {

void apply(const ScriptEvent& e, Application& app, World& world) {
    switch (e.kind) {
        case ScriptEvent::Kind::click:
            if (!ui::click(world, e.target))
                log_warning("run script: no clickable button on an active object named \"{}\"", e.target);
            break;
        case ScriptEvent::Kind::pause:
            app.set_paused(true);
            break;
        case ScriptEvent::Kind::resume:
            app.set_paused(false);
            break;
        case ScriptEvent::Kind::lose_focus:
            app.set_focused(false);
            break;
        case ScriptEvent::Kind::gain_focus:
            app.set_focused(true);
            break;
        case ScriptEvent::Kind::quit:
            app.quit();
            break;
        case ScriptEvent::Kind::set_int:
            if (PrefStore* store = prefs(world)) {
                store->set_int(e.target, e.number);
                log_info("run script: stored {} = {}", e.target, e.number);
            }
            break;
        case ScriptEvent::Kind::press:
        case ScriptEvent::Kind::release:
        case ScriptEvent::Kind::axis:
            if (Input* input = world.system<Input>()) {
                if (e.kind == ScriptEvent::Kind::axis) {
                    input->set_virtual_axis(e.target, e.value);
                } else {
                    input->set_virtual_button(e.target, e.kind == ScriptEvent::Kind::press);
                }
            }
            break;
    }
}

}  // namespace

bool read_run_script(const CommandLine& cl, std::vector<ScriptEvent>& events) {
    events.clear();
    if (cl.script.empty()) return true;
    std::string text, error;
    std::optional<std::vector<ScriptEvent>> parsed;
    if (read_text_file(cl.script, text, error)) parsed = parse_run_script(text, cl.script, error);
    if (!parsed) {
        log_error("{}", error);
        return false;
    }
    events = std::move(*parsed);
    return true;
}

void play_due_script_events(const std::vector<ScriptEvent>& events, size_t& next, Application& app, World& world) {
    const double now = world.time().unscaled_time();
    while (next < events.size() && events[next].at <= now + 1e-9) apply(events[next++], app, world);
}

int run_headless(const CommandLine& cl, const std::vector<GameModule>& game_modules) {
    if (cl.list_scenes) return list_scenes(cl);

    std::vector<ScriptEvent> events;
    if (!read_run_script(cl, events)) return exit_bad_arguments;

    int status = exit_ok;
    std::unique_ptr<GameSession> session = GameSession::start(cl, true, game_modules, status);
    if (!session) return status;
    World& world = session->world();

    const int frames = cl.frames    ? *cl.frames
                       : cl.seconds ? static_cast<int>(std::lround(static_cast<double>(*cl.seconds) / cl.frame_time))
                                    : 60;
    size_t next = 0;
    int ran = 0;
    for (; ran < frames; ++ran) {
        play_due_script_events(events, next, session->app(), world);
        if (world.quit_requested()) break;
        world.step_frame(cl.frame_time);
        if (session->finished()) {
            ++ran;
            break;
        }
    }
    session->shutdown();
    status = session->exit_status();
    if (status == exit_ok)
        log_info("headless run finished after {} frames ({:.2f} s of game time) in scene \"{}\"", ran,
                 world.time().time(), world.scene_name());
    return status;
}

}  // namespace engine
