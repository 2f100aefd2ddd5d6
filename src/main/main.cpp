// golden-slate: the game. Headless where there is no display (or with --headless).
#include <cstdio>
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/World.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = engine::parse_command_line(args, error);
    if (!cl) {
        std::fprintf(stderr, "golden-slate: %s\n%s", error.c_str(), engine::command_line_usage().c_str());
        return 2;
    }
    if (cl->show_help) {
        std::fputs(engine::command_line_usage().c_str(), stdout);
        return 0;
    }

    engine::reset_process_statics();
    engine::World world(engine::WorldSettings{cl->seed});
    engine::log_info("headless run: no scenes yet, running an empty world");
    int frames = cl->frames ? *cl->frames : cl->seconds ? static_cast<int>(*cl->seconds / cl->frame_time + 0.5f) : 60;
    world.step_frames(frames, cl->frame_time);
    world.shutdown();
    engine::log_info("headless run finished after {} frames ({:.2f} s of game time)", world.time().frame_count(),
                     world.time().time());
    return 0;
}
