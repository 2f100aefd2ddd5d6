/*
 * Plays the game at a fixed time step, with script events and an optional driver standing in for a
 * player. In each turn of the loop the due events come first, then the driver, then one world
 * step, so what they do takes effect in that same frame. --list-scenes and --replay are handed on
 * before a session is made.
 */
#include "platform/app/HeadlessRunner.h"

#include <climits>
#include <cmath>

#include "platform/app/Application.h"
#include "platform/app/GameSession.h"
#include "platform/app/ReplayRunner.h"
#include "platform/app/RunScript.h"
#include "platform/core/Log.h"
#include "platform/core/SceneJson.h"
#include "platform/core/World.h"

namespace engine {

bool read_run_script(const CommandLine& cl, std::vector<ScriptEvent>& events) {
    events.clear();
    if (cl.script.empty()) return true;
    std::string text, error;
    std::optional<std::vector<ScriptEvent>> parsed;
    // Runs only if the file was read, so `error` holds the message of whichever step failed.
    if (read_text_file(cl.script, text, error)) parsed = parse_run_script(text, cl.script, error);
    if (!parsed) {
        log_error("{}", error);
        return false;
    }
    events = std::move(*parsed);
    return true;
}

int run_headless(const CommandLine& cl, const std::vector<GameModule>& game_modules, const RunOptions& options) {
    if (cl.list_scenes) return list_scenes(cl);
    if (!cl.replay.empty()) return run_replay(cl, game_modules);

    std::vector<ScriptEvent> events;
    if (!read_run_script(cl, events)) return exit_bad_arguments;

    int status = exit_ok;
    std::unique_ptr<GameSession> session = GameSession::start(cl, true, game_modules, status);
    if (!session) return status;
    World& world = session->world();

    std::unique_ptr<RunDriver> driver = options.make_driver ? options.make_driver(world) : nullptr;
    // A driver plays until it is done, unless the command line bounds the run.
    const int frames = cl.frames    ? *cl.frames
                       : cl.seconds ? static_cast<int>(std::lround(static_cast<double>(*cl.seconds) / cl.frame_time))
                       : driver     ? INT_MAX
                                    : 60;
    ScriptPlayer script(std::move(events));
    int ran = 0;
    // --frames wins over --seconds: 0.5 seconds at the default frame time rounds to 30 frames. A
    // limit of zero or less steps none.
    while (ran < frames) {
        script.play_due(session->app(), world);
        if (driver) driver->before_frame(world);
        // A quit from the script or driver ends the run before the step, so that frame is not
        // counted in `ran`.
        if (world.quit_requested()) break;
        world.step_frame(cl.frame_time);
        ++ran;
        if (session->finished() || (driver && driver->finished())) break;
    }
    session->end_run(ran);
    session->shutdown();
    status = session->exit_status();
    // The driver's status counts only if it finished; one cut short by the frame limit leaves
    // exit_ok.
    if (status == exit_ok && driver && driver->finished()) status = driver->exit_status();
    if (status == exit_ok)
        log_info("headless run finished after {} frames ({:.2f} s of game time) in scene \"{}\"", ran,
                 world.time().time(), world.scene_name());
    return status;
}

}  // namespace engine
