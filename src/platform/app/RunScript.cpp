/*
 * Turns a text script of timed events into a sorted list and plays that list into a running game.
 * parse_run_script gives up at the first bad line, so a caller gets the complete list or an error.
 * ScriptPlayer then walks the list once, with next_ as its cursor: play_due has to run before each
 * frame, first lets go of the keys pressed by the call before, and hands each due event to apply,
 * which passes it to the application, the input system, the UI or the preference store.
 */
#include "platform/app/RunScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/app/Application.h"
#include "platform/app/RunRecorder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefsSystem.h"
#include "platform/ui/UiActions.h"

namespace engine {

std::optional<std::vector<ScriptEvent>> parse_run_script(std::string_view text, const std::string& source,
                                                         std::string& error) {
    // The match is exact, case included. The error text for an unknown event repeats these words
    // by hand, so a new event has to be added in both places.
    static const std::pair<std::string_view, ScriptEvent::Kind> names[] = {
        {"pause", ScriptEvent::Kind::pause},
        {"resume", ScriptEvent::Kind::resume},
        {"lose-focus", ScriptEvent::Kind::lose_focus},
        {"gain-focus", ScriptEvent::Kind::gain_focus},
        {"quit", ScriptEvent::Kind::quit},
        {"click", ScriptEvent::Kind::click},
        {"press", ScriptEvent::Kind::press},
        {"release", ScriptEvent::Kind::release},
        {"axis", ScriptEvent::Kind::axis},
        {"set-int", ScriptEvent::Kind::set_int},
        {"key", ScriptEvent::Kind::key},
    };
    std::vector<ScriptEvent> events;
    std::istringstream in{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A '#' starts a comment wherever it stands, so a name that holds one is cut there.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string when, what, extra;
        if (!(words >> when)) continue;
        auto bad = [&](const std::string& what_is_wrong) {
            error = source + ", line " + std::to_string(number) + ": " + what_is_wrong;
            return std::nullopt;
        };
        double at = 0;
        auto [end, ec] = std::from_chars(when.data(), when.data() + when.size(), at);
        // The whole word has to be a number: "5s" stops at the 's' and is refused. from_chars also
        // accepts "inf" and "nan", hence the finite test; a nan would break the ordering the sort
        // below relies on.
        if (ec != std::errc() || end != when.data() + when.size() || !std::isfinite(at) || at < 0)
            return bad("expected a time in seconds (0 or more), got \"" + when + "\"");
        if (!(words >> what)) return bad("expected an event after the time");
        auto it = std::find_if(std::begin(names), std::end(names), [&](const auto& n) { return n.first == what; });
        if (it == std::end(names))
            return bad("unknown event \"" + what +
                       "\" (expected pause, resume, lose-focus, gain-focus, quit, click, press, release, axis, "
                       "set-int or key)");
        ScriptEvent event{at, it->second, {}};
        using Kind = ScriptEvent::Kind;
        if (event.kind == Kind::click || event.kind == Kind::press || event.kind == Kind::release ||
            event.kind == Kind::axis) {
            // Object, button and axis names may hold spaces ("Mouse X"): the target is the rest of the line.
            std::getline(words >> std::ws, event.target);
            // The spaces before a trailing comment, or the carriage return of a Windows line end,
            // would otherwise become part of the name. The cast keeps isspace defined for bytes
            // above 127.
            while (!event.target.empty() && std::isspace(static_cast<unsigned char>(event.target.back())))
                event.target.pop_back();
            if (event.kind == Kind::axis) {
                // The value is the last word and the name is what stands before it: "Mouse X 0.5"
                // has its last space at index 7, which gives "0.5" and, after the cut below,
                // "Mouse X". Without a space the number stays empty and the line is refused.
                const size_t space = event.target.find_last_of(" \t");
                const std::string number = space == std::string::npos ? "" : event.target.substr(space + 1);
                auto [num_end, num_ec] = std::from_chars(number.data(), number.data() + number.size(), event.value);
                if (number.empty() || num_ec != std::errc() || num_end != number.data() + number.size() ||
                    !std::isfinite(event.value))
                    return bad("axis needs a name and a value (\"axis Vertical 1\")");
                event.target.resize(event.target.find_last_not_of(" \t", space) + 1);
            }
            if (event.target.empty())
                return bad(event.kind == Kind::click ? "click needs the name of the button's object"
                                                     : what + " needs the name of a button");
        } else if (event.kind == Kind::set_int) {
            std::string number;
            if (!(words >> event.target >> number)) return bad("set-int needs a key and a whole number");
            // from_chars reports a value out of range, so 2147483648 is refused, and it stops at
            // the point of "2.5", which the end test catches.
            auto [stop, code] = std::from_chars(number.data(), number.data() + number.size(), event.number);
            if (code != std::errc() || stop != number.data() + number.size())
                return bad("set-int needs a whole number of 32 bits, got \"" + number + "\"");
            if (words >> extra) return bad("unexpected \"" + extra + "\" after the event");
        } else if (event.kind == Kind::key) {
            if (!(words >> event.target)) return bad("key needs the name of a key");
            const auto key = key_from_name(event.target);
            if (!key || *key == KeyCode::None) return bad("unknown key \"" + event.target + "\"");
            event.key = *key;
            if (words >> extra) return bad("unexpected \"" + extra + "\" after the event");
        } else if (words >> extra) {
            return bad("unexpected \"" + extra + "\" after the event");
        }
        events.push_back(std::move(event));
    }
    // The file may list times in any order. The sort is stable so that a press and a release at
    // the same time keep the order they were written in.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.at < b.at; });
    return events;
}

void ScriptPlayer::play_due(Application& app, World& world) {
    // Releases go before the new events, so a key that is due again now gets its up before its
    // next down.
    for (KeyCode k : held_keys_) {
        if (key_sink) {
            key_sink(k, false);
        } else if (keys_) {
            // The frame has not started yet, so the release is filed under the coming frame's
            // number, one past the count.
            keys_->at(world.time().frame_count() + 1).release(k);
        }
    }
    held_keys_.clear();
    // The small margin lets an event at 2.0 fire when the summed frame lengths come to
    // 1.9999999999. Events that fell due during one long frame are played together, in order, and
    // next_ moves on before apply runs, so none is played twice.
    const double now = world.time().unscaled_time();
    while (next_ < events_.size() && events_[next_].at <= now + 1e-9) apply(events_[next_++], app, world);
}

void ScriptPlayer::apply(const ScriptEvent& e, Application& app, World& world) {
    switch (e.kind) {
        case ScriptEvent::Kind::click:
            if (!run_click(world, e.target))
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
            if (prefs(world)) {
                run_set_int(world, e.target, e.number);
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
        case ScriptEvent::Kind::key:
            if (key_sink) {
                key_sink(e.key, true);
            } else if (Input* input = world.system<Input>()) {
                // The scripted source is added at the first key event and reused after that. keys_
                // only borrows it, so a player has to stay with the world it started in.
                if (!keys_) keys_ = &input->add_backend<ScriptedInput>();
                keys_->at(world.time().frame_count() + 1).press(e.key);
            } else {
                // No key went down, so none may be noted for release in the next play_due.
                break;
            }
            held_keys_.push_back(e.key);
            break;
    }
}

}  // namespace engine
