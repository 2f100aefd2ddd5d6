/*
 * Turns a recording into lines of text and back. The format functions write the header, one line
 * per input and the end line; parse_recording reads them in that order: the magic line, the header
 * up to "frames", then inputs whose frame numbers do not go back, then "end". Writer and reader
 * share the kind_names table, and unescape undoes escape, so a change to the format has to be made
 * on both sides. The digest functions hash bytes into sixteen hex digits, from which this_build_id
 * names the running executable.
 */
#include "platform/app/RunRecording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fmt/format.h>

namespace engine {
namespace {

// The first line must equal this text exactly. A carriage return at its end makes it differ,
// whereas words_of drops one on the later lines.
constexpr std::string_view magic = "golden-slate recording 1";

struct KindName {
    RunInput::Kind kind;
    std::string_view name;
};
// Read both ways: name_of finds the word for a kind, parse_recording the kind for a word. A new
// kind needs a row here as well as a case in both switches; without the row it is written as "?",
// which the parser refuses.
constexpr KindName kind_names[] = {
    {RunInput::Kind::dt, "dt"},
    {RunInput::Kind::screen, "screen"},
    {RunInput::Kind::key, "key"},
    {RunInput::Kind::mouse_button, "mouse-button"},
    {RunInput::Kind::mouse, "mouse"},
    {RunInput::Kind::mouse_delta, "mouse-delta"},
    {RunInput::Kind::scroll, "scroll"},
    {RunInput::Kind::pad, "pad"},
    {RunInput::Kind::pad_button, "pad-button"},
    {RunInput::Kind::pad_axis, "pad-axis"},
    {RunInput::Kind::touches, "touches"},
    {RunInput::Kind::axis, "axis"},
    {RunInput::Kind::axis_delta, "axis-delta"},
    {RunInput::Kind::press, "press"},
    {RunInput::Kind::release, "release"},
    {RunInput::Kind::click, "click"},
    {RunInput::Kind::set_int, "set-int"},
    {RunInput::Kind::pause, "pause"},
    {RunInput::Kind::resume, "resume"},
    {RunInput::Kind::lose_focus, "lose-focus"},
    {RunInput::Kind::gain_focus, "gain-focus"},
    {RunInput::Kind::quit, "quit"},
    {RunInput::Kind::check, "check"},
};

std::string_view name_of(RunInput::Kind k) {
    for (const KindName& n : kind_names)
        if (n.kind == k) return n.name;
    return "?";
}

/// Spaces, '%' and control characters as %XX, so that every word of a line is one token.
std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        // Unsigned, so that bytes above 0x7f, as in UTF-8 text, are not taken for control
        // characters and pass unchanged. "Level 2" becomes "Level%202" and "50%" becomes "50%25".
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || c == '%' || u == 0x7f) {
            out += fmt::format("%{:02X}", u);
        } else {
            out += c;
        }
    }
    return out.empty() ? "%" : out;  // a lone '%' is the empty text
}

// Gives no value for a broken escape. The lone '%' is tested first, because in the loop it would
// count as an escape cut short; a real percent sign never looks like it, since escape writes %25.
std::optional<std::string> unescape(std::string_view s) {
    if (s == "%") return std::string();
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Two digits must follow: in "a%2" the '%' is at 1 and the size is 3, so 1 + 2 reaches the
        // end and the text is refused.
        if (i + 2 >= s.size()) return std::nullopt;
        unsigned value = 0;
        auto [end, ec] = std::from_chars(s.data() + i + 1, s.data() + i + 3, value, 16);
        // from_chars stops at the first character that is no hex digit, so "%2G" is caught by the
        // end pointer, not by ec.
        if (ec != std::errc() || end != s.data() + i + 3) return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

/// The shortest text that reads back as the same float.
std::string exact(float v) { return fmt::format("{}", v); }

// The whole word has to be the number: "12x" stops early, while an empty word or a number out of
// range sets ec. Floats may read as inf or nan, so a caller that needs a finite value must test
// for it.
template <class T>
bool read_number(std::string_view word, T& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

// Takes bare digits: "0x1f" stops at the x and is refused.
bool read_hex(std::string_view word, uint64_t& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out, 16);
    return ec == std::errc() && end == word.data() + word.size() && !word.empty();
}

// The words are views into the line, good only as long as its text is neither changed nor freed.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

/// FNV-1a over 8-byte words (the executable is tens of megabytes), then the tail byte by byte.
uint64_t fnv1a(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    size_t i = 0;
    // 20 bytes make two words and four single bytes. memcpy allows a read from an unaligned
    // address. Because of the word steps, the result is not the usual byte-wise FNV-1a value of
    // the same data.
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        h ^= word;
        h *= 0x100000001b3ull;
        // Multiplying carries a difference only towards higher bits; this brings it down to the
        // lower ones.
        h ^= h >> 29;
    }
    for (; i < bytes.size(); ++i) {
        h ^= static_cast<unsigned char>(bytes[i]);
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace

// Texts go through escape, so an empty scene-data still fills its place as '%' and the line keeps
// the two words the parser asks for.
std::string format_recording_header(const RunRecording& r) {
    std::string out =
        fmt::format("{}\nbuild {}\nscene {}\nscene-data {}\nseed {}\nscreen {} {}\n", magic, escape(r.build),
                    escape(r.scene), escape(r.scene_data), r.seed, r.screen_width, r.screen_height);
    for (const auto& [key, value] : r.store) {
        if (const auto* i = std::get_if<int32_t>(&value)) {
            out += fmt::format("store int {} {}\n", escape(key), *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            out += fmt::format("store float {} {}\n", escape(key), exact(*f));
        } else {
            out += fmt::format("store string {} {}\n", escape(key), escape(std::get<std::string>(value)));
        }
    }
    out += "frames\n";
    return out;
}

// A line is the frame, the kind's word and the kind's values: "42 dt 0.5", "42 click Play". The
// order and number of values must match the case of the same kind in parse_recording.
std::string format_run_input(const RunInput& in) {
    using K = RunInput::Kind;
    std::string out = fmt::format("{} {}", in.frame, name_of(in.kind));
    switch (in.kind) {
        case K::dt:
            out += " " + exact(in.number);
            break;
        case K::screen:
            out += fmt::format(" {} {}", in.width, in.height);
            break;
        case K::key:
            out += fmt::format(" {} {}", name_of(static_cast<KeyCode>(in.code)), in.down ? "down" : "up");
            break;
        case K::mouse_button:
            out += fmt::format(" {} {}", name_of(static_cast<MouseButton>(in.code)), in.down ? "down" : "up");
            break;
        case K::pad_button:
            out += fmt::format(" {} {}", name_of(static_cast<GamepadButton>(in.code)), in.down ? "down" : "up");
            break;
        case K::pad:
            out += in.down ? " connected" : " disconnected";
            break;
        case K::pad_axis:
            out += fmt::format(" {} {}", name_of(static_cast<GamepadAxis>(in.code)), exact(in.number));
            break;
        case K::mouse:
        case K::mouse_delta:
        case K::scroll:
            out += " " + exact(in.x) + " " + exact(in.y);
            break;
        // Three words for each finger. With none the line ends after the kind, which reads back as
        // an empty list.
        case K::touches:
            for (const TouchPoint& t : in.fingers)
                out += fmt::format(" {} {} {}", t.finger_id, exact(t.position.x), exact(t.position.y));
            break;
        case K::axis:
        case K::axis_delta:
            out += " " + escape(in.name) + " " + exact(in.number);
            break;
        case K::press:
        case K::release:
        case K::click:
            out += " " + escape(in.name);
            break;
        case K::set_int:
            out += fmt::format(" {} {}", escape(in.name), in.integer);
            break;
        case K::check:
            out += fmt::format(" {:016x}", in.digest);
            break;
        case K::pause:
        case K::resume:
        case K::lose_focus:
        case K::gain_focus:
        case K::quit:
            break;
    }
    out += '\n';
    return out;
}

std::string format_recording_end(int64_t frames, uint64_t digest) {
    return fmt::format("end {} {:016x}\n", frames, digest);
}

// On failure gives no value and sets error to the source, the line and the reason; on success
// error is left alone. A text that stops before an end line is accepted with r.frames left unset,
// so a caller has to look at that before relying on the final digest.
std::optional<RunRecording> parse_recording(std::string_view text, const std::string& source, std::string& error) {
    RunRecording r;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    auto bad = [&](const std::string& what) {
        error = fmt::format("{}, line {}: {}", source, number, what);
        return std::nullopt;
    };
    if (!std::getline(in, line) || (++number, line != magic))
        return bad(fmt::format("not a recording of this game (expected \"{}\")", magic));
    bool in_frames = false;
    int64_t last_frame = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::vector<std::string_view> w = words_of(line);
        // Blank lines are skipped but counted, so the reported line numbers fit the file. They may
        // even follow the end line.
        if (w.empty()) continue;
        if (r.frames) return bad("nothing may follow the end line");
        if (!in_frames) {
            auto text_of = [&](size_t i) -> std::optional<std::string> {
                return i < w.size() ? unescape(w[i]) : std::nullopt;
            };
            // The header's lines may come in any order; a repeated build, scene, seed or screen
            // replaces the earlier one, while store lines add up. "frames" is the one line that
            // must be there, and it switches to reading inputs.
            if (w[0] == "frames" && w.size() == 1) {
                in_frames = true;
            } else if ((w[0] == "build" || w[0] == "scene" || w[0] == "scene-data") && w.size() == 2) {
                auto v = text_of(1);
                if (!v) return bad("bad escape in \"" + std::string(w[1]) + "\"");
                (w[0] == "build" ? r.build : w[0] == "scene" ? r.scene : r.scene_data) = *v;
            } else if (w[0] == "seed" && w.size() == 2) {
                if (!read_number(w[1], r.seed)) return bad("seed needs a whole number");
            } else if (w[0] == "screen" && w.size() == 3) {
                if (!read_number(w[1], r.screen_width) || !read_number(w[2], r.screen_height) || r.screen_width < 1 ||
                    r.screen_height < 1)
                    return bad("screen needs a width and a height in pixels");
            } else if (w[0] == "store" && w.size() == 4) {
                auto key = text_of(2);
                if (!key) return bad("bad escape in the key");
                // The type word picks the stored type, since the value cannot: "5" would read as
                // any of the three.
                if (w[1] == "int") {
                    int32_t v = 0;
                    if (!read_number(w[3], v)) return bad("store int needs a whole number");
                    r.store.emplace_back(*key, v);
                } else if (w[1] == "float") {
                    float v = 0;
                    if (!read_number(w[3], v)) return bad("store float needs a number");
                    r.store.emplace_back(*key, v);
                } else if (w[1] == "string") {
                    auto v = text_of(3);
                    if (!v) return bad("bad escape in the value");
                    r.store.emplace_back(*key, *v);
                } else {
                    return bad("store needs int, float or string");
                }
            } else {
                return bad("unexpected \"" + line + "\" in the header");
            }
            continue;
        }
        if (w[0] == "end") {
            int64_t frames = 0;
            if (w.size() != 3 || !read_number(w[1], frames) || frames < 0 || !read_hex(w[2], r.final_digest))
                return bad("end needs the frames run and the final digest");
            if (frames < last_frame) return bad("the end comes before the last frame with input");
            r.frames = frames;
            continue;
        }
        RunInput e;
        // Frames count from 1, as RunRecorder numbers them. Equal numbers may follow each other,
        // since a frame can have many inputs, and they keep the order of the file.
        if (!read_number(w[0], e.frame) || e.frame < 1) return bad("expected a frame number (1 or more) or end");
        if (e.frame < last_frame) return bad("frames must not go back");
        last_frame = e.frame;
        if (w.size() < 2) return bad("expected what came in after the frame number");
        const auto* kind = std::find_if(std::begin(kind_names), std::end(kind_names),
                                        [&](const KindName& n) { return n.name == w[1]; });
        if (kind == std::end(kind_names)) return bad("unknown input \"" + std::string(w[1]) + "\"");
        e.kind = kind->kind;
        const size_t args = w.size() - 2;
        // Not bounds-checked: the number of values has to be tested before arg is called, and the
        // order of the conditions in the cases below sees to that.
        auto arg = [&](size_t i) { return w[2 + i]; };
        auto need = [&](size_t n) { return args == n; };
        auto up_down = [&](size_t i) -> std::optional<bool> {
            if (arg(i) == "down") return true;
            if (arg(i) == "up") return false;
            return std::nullopt;
        };
        using K = RunInput::Kind;
        bool ok = true;
        switch (e.kind) {
            case K::dt:
                // read_number lets inf and nan through, hence isfinite; a length of 0 is allowed.
                ok = need(1) && read_number(arg(0), e.number) && std::isfinite(e.number) && e.number >= 0;
                break;
            case K::screen:
                ok = need(2) && read_number(arg(0), e.width) && read_number(arg(1), e.height) && e.width > 0 &&
                     e.height > 0;
                break;
            case K::key:
            case K::mouse_button:
            case K::pad_button: {
                if (!need(2)) {
                    ok = false;
                    break;
                }
                std::optional<int> code;
                if (e.kind == K::key) {
                    if (auto k = key_from_name(arg(0)); k && *k != KeyCode::None) code = static_cast<int>(*k);
                } else if (e.kind == K::mouse_button) {
                    if (auto b = mouse_button_from_name(arg(0))) code = static_cast<int>(*b);
                } else if (auto b = gamepad_button_from_name(arg(0))) {
                    code = static_cast<int>(*b);
                }
                auto d = up_down(1);
                // Tests that both are present, not what they hold: "up" gives an optional holding
                // false, which still counts as present.
                ok = code && d;
                if (ok) e.code = *code, e.down = *d;
                break;
            }
            case K::pad:
                ok = need(1) && (arg(0) == "connected" || arg(0) == "disconnected");
                // ok comes first, so arg(0) is not read when the line has no value.
                e.down = ok && arg(0) == "connected";
                break;
            case K::pad_axis: {
                auto a = need(2) ? gamepad_axis_from_name(arg(0)) : std::nullopt;
                ok = a && read_number(arg(1), e.number);
                if (ok) e.code = static_cast<int>(*a);
                break;
            }
            case K::mouse:
            case K::mouse_delta:
            case K::scroll:
                ok = need(2) && read_number(arg(0), e.x) && read_number(arg(1), e.y);
                break;
            case K::touches:
                // No values at all passes, since 0 % 3 is 0, and means no fingers. Seven values
                // leave 1 over and are refused.
                ok = args % 3 == 0;
                for (size_t i = 0; ok && i < args; i += 3) {
                    TouchPoint t;
                    ok = read_number(arg(i), t.finger_id) && read_number(arg(i + 1), t.position.x) &&
                         read_number(arg(i + 2), t.position.y);
                    e.fingers.push_back(t);
                }
                break;
            case K::axis:
            case K::axis_delta:
            case K::set_int: {
                auto name = need(2) ? unescape(arg(0)) : std::nullopt;
                // The kind picks the target: "1.5" is good for axis but not for set-int, where
                // reading stops at the point. An empty name is accepted here, unlike for press,
                // release and click.
                ok = name.has_value() &&
                     (e.kind == K::set_int ? read_number(arg(1), e.integer) : read_number(arg(1), e.number));
                if (ok) e.name = *name;
                break;
            }
            case K::press:
            case K::release:
            case K::click: {
                auto name = need(1) ? unescape(arg(0)) : std::nullopt;
                ok = name.has_value() && !name->empty();
                if (ok) e.name = *name;
                break;
            }
            case K::check:
                ok = need(1) && read_hex(arg(0), e.digest);
                break;
            case K::pause:
            case K::resume:
            case K::lose_focus:
            case K::gain_focus:
            case K::quit:
                ok = need(0);
                break;
        }
        if (!ok) return bad(fmt::format("bad values for {}: \"{}\"", name_of(e.kind), line));
        r.inputs.push_back(std::move(e));
    }
    if (!in_frames) return bad("the recording ends before its \"frames\" line");
    return r;
}

// Reads the whole file into memory. An empty result means it could not be opened; an empty file
// still gives sixteen digits.
std::string file_digest(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text_digest(bytes);
}

std::string text_digest(std::string_view bytes) { return fmt::format("{:016x}", fnv1a(bytes)); }

// Hashed on the first call and kept, since the executable is read in full for it. /proc/self/exe
// is Linux's link to the running program; where it cannot be opened the id is "unknown".
const std::string& this_build_id() {
    static const std::string id = [] {
        std::string d = file_digest("/proc/self/exe");
        return d.empty() ? std::string("unknown") : d;
    }();
    return id;
}

}  // namespace engine
