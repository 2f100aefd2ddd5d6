#include "platform/app/RunScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {

std::optional<std::vector<ScriptEvent>> parse_run_script(std::string_view text, const std::string& source,
                                                         std::string& error) {
    static const std::pair<std::string_view, ScriptEvent::Kind> names[] = {
        {"pause", ScriptEvent::Kind::pause},
        {"resume", ScriptEvent::Kind::resume},
        {"lose-focus", ScriptEvent::Kind::lose_focus},
        {"gain-focus", ScriptEvent::Kind::gain_focus},
        {"quit", ScriptEvent::Kind::quit},
        {"click", ScriptEvent::Kind::click},
    };
    std::vector<ScriptEvent> events;
    std::istringstream in{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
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
        if (ec != std::errc() || end != when.data() + when.size() || !std::isfinite(at) || at < 0)
            return bad("expected a time in seconds (0 or more), got \"" + when + "\"");
        if (!(words >> what)) return bad("expected an event after the time");
        auto it = std::find_if(std::begin(names), std::end(names), [&](const auto& n) { return n.first == what; });
        if (it == std::end(names))
            return bad("unknown event \"" + what +
                       "\" (expected pause, resume, lose-focus, gain-focus, quit or click)");
        ScriptEvent event{at, it->second, {}};
        if (event.kind == ScriptEvent::Kind::click) {
            // Object names may hold spaces: the target is the rest of the line.
            std::getline(words >> std::ws, event.target);
            while (!event.target.empty() && std::isspace(static_cast<unsigned char>(event.target.back())))
                event.target.pop_back();
            if (event.target.empty()) return bad("click needs the name of the button's object");
        } else if (words >> extra) {
            return bad("unexpected \"" + extra + "\" after the event");
        }
        events.push_back(std::move(event));
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.at < b.at; });
    return events;
}

}  // namespace engine
