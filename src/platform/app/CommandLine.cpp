#include "platform/app/CommandLine.h"

#include <charconv>
#include <cstdio>

namespace engine {
namespace {

template <class T>
bool parse_number(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string command_line_usage() {
    return "usage: golden-slate [--headless] [--frames N | --seconds S] [--seed K] [--scene NAME]\n"
           "                    [--data-dir DIR] [--list-scenes] [--window WxH] [--fullscreen]\n"
           "                    [--screenshot FILE.png] [--frame-time S] [--script FILE] [--assets DIR]\n";
}

std::optional<CommandLine> parse_command_line(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    auto value = [&](size_t& i, const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--help" || a == "-h") {
            cl.show_help = true;
        } else if (a == "--list-scenes") {
            cl.list_scenes = true;
        } else if (a == "--fullscreen") {
            cl.fullscreen = true;
        } else if (a == "--frames") {
            const std::string* v = value(i, a);
            int n = 0;
            if (!v) return std::nullopt;
            if (!parse_number(*v, n) || n < 0) {
                error = "--frames needs a whole number of frames (0 or more), got \"" + *v + "\"";
                return std::nullopt;
            }
            cl.frames = n;
        } else if (a == "--seconds") {
            const std::string* v = value(i, a);
            float s = 0;
            if (!v) return std::nullopt;
            if (!parse_number(*v, s) || s < 0) {
                error = "--seconds needs a number of seconds (0 or more), got \"" + *v + "\"";
                return std::nullopt;
            }
            cl.seconds = s;
        } else if (a == "--frame-time") {
            const std::string* v = value(i, a);
            float s = 0;
            if (!v) return std::nullopt;
            if (!parse_number(*v, s) || s <= 0 || s > 1) {
                error = "--frame-time needs seconds per frame above 0 and at most 1, got \"" + *v + "\"";
                return std::nullopt;
            }
            cl.frame_time = s;
        } else if (a == "--seed") {
            const std::string* v = value(i, a);
            if (!v) return std::nullopt;
            if (!parse_number(*v, cl.seed)) {
                error = "--seed needs a non-negative whole number, got \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--scene") {
            const std::string* v = value(i, a);
            if (!v) return std::nullopt;
            cl.scene = *v;
        } else if (a == "--data-dir") {
            const std::string* v = value(i, a);
            if (!v) return std::nullopt;
            cl.data_dir = *v;
        } else if (a == "--script") {
            const std::string* v = value(i, a);
            if (!v) return std::nullopt;
            cl.script = *v;
        } else if (a == "--assets") {
            const std::string* v = value(i, a);
            if (!v) return std::nullopt;
            cl.assets_dir = *v;
        } else if (a == "--screenshot") {
            const std::string* v = value(i, a);
            if (!v) return std::nullopt;
            cl.screenshot = *v;
        } else if (a == "--window") {
            const std::string* v = value(i, a);
            if (!v) return std::nullopt;
            size_t x = v->find('x');
            if (x == std::string::npos || !parse_number(v->substr(0, x), cl.window_width) ||
                !parse_number(v->substr(x + 1), cl.window_height) || cl.window_width < 64 || cl.window_height < 64) {
                error = "--window needs WIDTHxHEIGHT of at least 64x64, got \"" + *v + "\"";
                return std::nullopt;
            }
        } else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (cl.frames && cl.seconds) {
        error = "--frames and --seconds cannot be used together";
        return std::nullopt;
    }
    return cl;
}

}  // namespace engine
