// The options of the golden-slate executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct CommandLine {
    bool headless = false;         // forced with --headless (also the default without a display)
    std::optional<int> frames;     // --frames N
    std::optional<float> seconds;  // --seconds S
    uint64_t seed = 0;             // --seed K
    std::string scene;             // --scene NAME (default: the first scene of the build)
    std::string data_dir;          // --data-dir DIR
    bool list_scenes = false;      // --list-scenes
    int window_width = 1280;       // --window WxH
    int window_height = 720;
    bool fullscreen = false;          // --fullscreen
    std::string screenshot;           // --screenshot FILE.png
    float frame_time = 1.0f / 60.0f;  // --frame-time S (headless)
    std::string script;               // --script FILE: timed pause / focus / quit events (headless)
    std::string assets_dir;           // --assets DIR (default: the game's assets folder)
    std::optional<int> fps;           // --fps N: the window's frame cap (0: none; default: the display's rate)
    std::string record;               // --record FILE: every input of the run, with its frame
    std::string replay;               // --replay FILE: plays a recording back headless
    bool bot = false;                 // --bot: the game's bot plays
    bool digest = false;              // --digest: print the final state's digest
    bool show_help = false;
};

/// Parses argv; on a bad argument answers nullopt and fills `error` with a message naming it.
std::optional<CommandLine> parse_command_line(const std::vector<std::string>& args, std::string& error);

std::string command_line_usage();

}  // namespace engine
