/*
 * Turns the argument list into a CommandLine, or into one error message and no result. A single
 * pass reads the flags from left to right; flags with a value fetch it through a shared helper
 * that also moves the index on, and numbers are range-checked on the spot. Rules that join several
 * options wait until the pass is over, so the order of the flags does not matter to them. Requests
 * such as help or the scene list are only recorded here, for the caller to act on.
 */
#include "platform/app/CommandLine.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include <fmt/format.h>

namespace engine {
namespace {

// Succeeds only when the whole text is a number: "60x" stops at the x and is refused, as are a
// leading space or plus sign. On failure out may still have changed ("60x" leaves 60), so callers
// drop it. A floating-point out must come in initialised, because text that does not parse leaves
// it untouched and the finite check still reads it.
template <class T>
bool parse_number(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(out)) return false;  // "nan" and "inf" read as numbers, but are none
    return ec == std::errc() && ptr == end;
}

// Frame times below this are no frame rate a run could mean (10,000 frames a second); above it
// a headless second would already take 10,000 frames.
constexpr float min_frame_time = 1e-4f;
// The --window error text spells out this limit, so change both together.
constexpr int max_window_side = 16384;

}  // namespace

// Kept by hand: a flag added to the parser does not appear here by itself.
std::string command_line_usage() {
    return "usage: golden-slate [--headless] [--frames N | --seconds S] [--seed K] [--scene NAME]\n"
           "                    [--data-dir DIR] [--list-scenes] [--window WxH] [--fullscreen]\n"
           "                    [--screenshot FILE.png] [--frame-time S] [--script FILE] [--assets DIR]\n"
           "                    [--fps N] [--bot] [--record FILE | --replay FILE] [--digest]\n";
}

// args must not include the program name, as element 0 is read as a flag. error is written only on
// failure and is not cleared on success. When a flag with a value is repeated, the last one wins:
// --fps 30 --fps 60 gives 60.
std::optional<CommandLine> parse_command_line(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    // Steps i onto the value, so the loop's own increment lands on the next flag. Whatever follows
    // counts as the value, even with leading dashes: --scene --bot names a scene "--bot" and does
    // not turn the bot on.
    auto value = [&](size_t& i, const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return nullptr;
        }
        // An empty name or path would quietly mean the default, or the current folder.
        if (args[i + 1].empty()) {
            error = flag + " needs a value, got an empty one";
            return nullptr;
        }
        return &args[++i];
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing carries on, so a bad argument further along still ends in an error.
            cl.show_help = true;
        } else if (a == "--list-scenes") {
            cl.list_scenes = true;
        } else if (a == "--fullscreen") {
            cl.fullscreen = true;
        } else if (a == "--bot") {
            cl.bot = true;
        } else if (a == "--digest") {
            cl.digest = true;
        } else if (a == "--record" || a == "--replay") {
            const std::string* v = value(i, a);
            if (!v) return std::nullopt;
            (a == "--record" ? cl.record : cl.replay) = *v;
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
            // The lower bound is a float like s, so the text 0.0001 reads as exactly that value
            // and passes; against a double bound, rounding could turn it away.
            if (!parse_number(*v, s) || s < min_frame_time || s > 1) {
                error = "--frame-time needs seconds per frame from 0.0001 to 1, got \"" + *v + "\"";
                return std::nullopt;
            }
            cl.frame_time = s;
        } else if (a == "--fps") {
            const std::string* v = value(i, a);
            int n = 0;
            if (!v) return std::nullopt;
            if (!parse_number(*v, n) || n < 0 || n > 1000) {
                error = "--fps needs frames per second from 1 to 1000, or 0 for no cap, got \"" + *v + "\"";
                return std::nullopt;
            }
            cl.fps = n;
        } else if (a == "--seed") {
            const std::string* v = value(i, a);
            if (!v) return std::nullopt;
            // Parsing straight into cl is fine, since a failure returns no CommandLine at all.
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
            // The npos test must come first: without an x, x + 1 would wrap to 0 and the height
            // would be read from the whole text. 1280x720 splits into 1280 and 720; 1280x720x2
            // leaves "720x2" for the height, which is no number.
            if (x == std::string::npos || !parse_number(v->substr(0, x), cl.window_width) ||
                !parse_number(v->substr(x + 1), cl.window_height) || cl.window_width < 64 || cl.window_height < 64 ||
                cl.window_width > max_window_side || cl.window_height > max_window_side) {
                error = "--window needs WIDTHxHEIGHT from 64x64 to 16384x16384, got \"" + *v + "\"";
                return std::nullopt;
            }
        } else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    // What counts for --seconds is that it was given, not its value, so --seconds 0 clashes as
    // well.
    if (cl.frames && cl.seconds) {
        error = "--frames and --seconds cannot be used together";
        return std::nullopt;
    }
    // A replay takes its frames, its input and its start from the recording alone.
    if (!cl.replay.empty()) {
        // Names the first clash in this fixed order, whatever the order typed. An empty string can
        // stand for "not given" because the value helper refuses empty values.
        const char* clash = !cl.record.empty()       ? "--record"
                            : cl.bot                 ? "--bot"
                            : !cl.script.empty()     ? "--script"
                            : cl.frames              ? "--frames"
                            : cl.seconds             ? "--seconds"
                            : !cl.screenshot.empty() ? "--screenshot"
                                                     : nullptr;
        if (clash) {
            error = fmt::format("--replay plays the recording alone; it cannot be used with {}", clash);
            return std::nullopt;
        }
    }
    // The run counts frames in an int: more than that is no run that ends.
    if (cl.seconds && static_cast<double>(*cl.seconds) / cl.frame_time >= static_cast<double>(INT_MAX)) {
        // 300000 seconds at 0.0001 is 3 billion frames and ends here; at 0.02 it is 15 million and
        // passes. The division is done in double because a float cannot hold INT_MAX exactly, and
        // it waits until now because --frame-time may follow --seconds.
        error = fmt::format("--seconds {} at {} s a frame is more frames than a run can count (at most {})",
                            *cl.seconds, cl.frame_time, INT_MAX - 1);
        return std::nullopt;
    }
    return cl;
}

}  // namespace engine
