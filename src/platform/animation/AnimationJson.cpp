// Reading animator controllers and clips from their JSON assets. Every error names the file and
// the place in it (layers[0] "Base Layer".states[2] "Shoot".transitions[0]) and what was
// expected; unknown keys are errors too, so that a misspelt "exitTme" never passes silently.
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/AssetCatalog.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

using json = nlohmann::json;

// What every failed check in this reader throws. It carries no file name: the functions that know
// the source (the two parse_ entry points, the catalogue factory, read_includes) catch it and put
// the name in front. Their handlers catch this type alone, so a new check should report through
// fail() rather than throw something else.
struct LoadError {
    std::string text;  // "place: what"
};

// The one exit for a failed check about the document's contents. An empty place means the root,
// and then the text stands without a prefix. Being [[noreturn]], it lets lookups such as
// parameter_type and clip_index end on it without a return value.
[[noreturn]] void fail(const std::string& place, const std::string& what) {
    throw LoadError{place.empty() ? what : place + ": " + what};
}

// Extends a place by one key: at("layers[0]", "name") gives "layers[0].name". At the root the
// place is empty and the key stands alone, which avoids a leading dot.
std::string at(const std::string& place, std::string_view key) {
    return place.empty() ? std::string(key) : place + "." + std::string(key);
}

// Extends a place by a list index, and by the element's name once it is known: item("states", 2,
// "Shoot") gives states[2] "Shoot". Callers build the place without a name first and build it
// again after reading the name, so errors in the name itself still have a place.
std::string item(const std::string& place, size_t index, const std::string& name = {}) {
    std::string s = fmt::format("{}[{}]", place, index);
    if (!name.empty()) s += fmt::format(" \"{}\"", clip_for_message(name));
    return s;
}

// Words for the "got ..." half of a message, article included. The three JSON number types
// (signed, unsigned, floating) share the default branch.
const char* kind(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a bool";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        case json::value_t::discarded:
            return "nothing";
        default:
            return "a number";
    }
}

// Checks that the value is an object and that it holds no key outside the list. Readers call it
// before they look up any key, so a key newly supported by a reader must also be added to that
// reader's list here, or assets using it are refused.
void only_keys(const json& obj, const std::string& place, std::initializer_list<const char*> allowed) {
    if (!obj.is_object()) fail(place, fmt::format("expected an object, got {}", kind(obj)));
    for (const auto& item : obj.items()) {
        const std::string& key = item.key();
        if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }) != allowed.end())
            continue;
        // The list of allowed keys is built only once a bad key has turned up, so a good document
        // doesn't pay for it.
        std::string list;
        for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        fail(place, fmt::format("unknown key \"{}\" (expected one of: {})", clip_for_message(key), list));
    }
}

// Returns a pointer into the parsed document, valid as long as that document lives, or null when
// the key is absent. A key written with the value null counts as present: it gives a non-null
// pointer, and the type check that follows refuses it, so null is no way to ask for a default.
const json* find(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// For required keys. The place passed in is that of the enclosing object, since a missing key has
// no place of its own.
const json& need(const json& obj, const char* key, const std::string& place) {
    const json* v = find(obj, key);
    if (!v) fail(place, fmt::format("missing \"{}\"", key));
    return *v;
}

std::string text(const json& v, const std::string& place) {
    if (!v.is_string()) fail(place, fmt::format("expected a string, got {}", kind(v)));
    return v.get<std::string>();
}

// Takes whole numbers as well as fractions, so 1 and 1.0 read alike. Strings holding digits are
// refused, not converted.
float number(const json& v, const std::string& place) {
    if (!v.is_number()) fail(place, fmt::format("expected a number, got {}", kind(v)));
    const double d = v.get<double>();
    if (!std::isfinite(d)) fail(place, "expected a finite number");
    return static_cast<float>(d);
}

bool flag(const json& v, const std::string& place) {
    if (!v.is_boolean()) fail(place, fmt::format("expected true or false, got {}", kind(v)));
    return v.get<bool>();
}

// The fallback applies only when the key is absent. A value of the wrong type is an error, so a
// mistake in an asset isn't hidden behind the default.
float number_or(const json& obj, const char* key, const std::string& place, float fallback) {
    const json* v = find(obj, key);
    return v ? number(*v, at(place, key)) : fallback;
}

bool flag_or(const json& obj, const char* key, const std::string& place, bool fallback) {
    const json* v = find(obj, key);
    return v ? flag(*v, at(place, key)) : fallback;
}

// Checks the type and hands the same value back, so it can wrap an expression. Several callers
// ignore the result and use it purely as the check before a loop over the elements.
const json& array(const json& v, const std::string& place) {
    if (!v.is_array()) fail(place, fmt::format("expected an array, got {}", kind(v)));
    return v;
}

Vector3 vector3(const json& v, const std::string& place) {
    if (!v.is_array() || v.size() != 3) fail(place, fmt::format("expected [x, y, z], got {}", kind(v)));
    return {number(v[0], item(place, 0)), number(v[1], item(place, 1)), number(v[2], item(place, 2))};
}

/// [[time, value], ...] in increasing time order.
AnimationCurve curve(const json& v, const std::string& place) {
    array(v, place);
    // evaluate_curve would read a curve without keys as a constant 0, so an empty list is refused
    // here instead of quietly driving its target to 0.
    if (v.empty()) fail(place, "a curve needs at least one key");
    AnimationCurve keys;
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string p = item(place, i);
        if (!v[i].is_array() || v[i].size() != 2)
            fail(p, fmt::format("expected a key [time, value], got {}", kind(v[i])));
        CurveKey k{number(v[i][0], item(p, 0)), number(v[i][1], item(p, 1))};
        // Only a step back in time is refused; two keys at the same time are allowed and make a
        // jump. With [0, 0], [0.5, 1], [0.5, 3], [1, 3], evaluate_curve gives 0.8 at 0.4 and 3 at
        // 0.5. Its binary search needs this order to find the right pair of keys.
        if (!keys.empty() && k.time < keys.back().time)
            fail(p, fmt::format("key time {} comes before the previous key's {}; keys go in time order", k.time,
                                keys.back().time));
        keys.push_back(k);
    }
    return keys;
}

// Syntax errors are given by line and column because there is no key path yet. They leave as a
// LoadError like the later content errors, so callers handle both in one place.
json parse(std::string_view json_text) {
    json doc;
    JsonSyntaxError bad;
    if (!parse_json(json_text, doc, bad))
        throw LoadError{fmt::format("line {}, column {}: not valid JSON: {}", bad.line, bad.column, bad.reason)};
    return doc;
}

/// The file's text, or the text itself when it starts with '{'; `source` is set to name it.
bool read_source(const std::string& path_or_json, std::string& content, std::string& source, std::string& why) {
    // Leading blanks are skipped only to find the first real character; the content keeps them, so
    // line and column numbers in syntax errors match the text as it was given.
    const size_t first = path_or_json.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && path_or_json[first] == '{') {
        content = path_or_json;
        // The opening parenthesis is a marker: stem() and parse_animator_controller() test for it
        // to tell a text source from a file path. Changing this label means changing those tests
        // too.
        source = "(JSON text)";
        return true;
    }
    source = path_or_json;
    // Binary mode keeps the bytes as stored, with no line-end translation on Windows.
    std::ifstream in(path_or_json, std::ios::binary);
    if (!in) {
        why = fmt::format("{}: cannot open the file", path_or_json);
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    content = s.str();
    return true;
}

// The common end of a failed load: the reason goes to the caller if it gave an error string,
// otherwise to the log, never to both. T appears only in the return type, so each call has to name
// it.
template <class T>
std::shared_ptr<T> give_up(std::string text, std::string* error) {
    if (error) {
        *error = std::move(text);
    } else {
        log_error("{}", text);
    }
    return nullptr;
}

// The name for an asset that doesn't state one, taken from its file: "animators/guard.json" gives
// "guard". JSON text and an empty source give an empty name, which clip_from may then refuse.
std::string stem(std::string_view source) {
    if (source.empty() || source.front() == '(') return {};
    return std::filesystem::path(std::string(source)).stem().string();
}

// --- controllers ---------------------------------------------------------------------------------

AnimatorParameterType parameter_type(const json& v, const std::string& place) {
    // The match is exact, including case: "Float" is an unknown type.
    const std::string t = text(v, place);
    if (t == "float") return AnimatorParameterType::floating;
    if (t == "int") return AnimatorParameterType::integer;
    if (t == "bool") return AnimatorParameterType::boolean;
    if (t == "trigger") return AnimatorParameterType::trigger;
    fail(place, fmt::format("unknown parameter type \"{}\" (float, int, bool or trigger)", clip_for_message(t)));
}

// Must run before the layers are read, because conditions, blends, root motion and curves store a
// parameter as its index in c.parameters. The order in the JSON list becomes that index. A
// controller without the key simply has no parameters.
void read_parameters(const json& root, AnimatorController& c) {
    const json* list = find(root, "parameters");
    if (!list) return;
    array(*list, "parameters");
    for (size_t i = 0; i < list->size(); ++i) {
        const json& p = (*list)[i];
        std::string place = item("parameters", i);
        only_keys(p, place, {"name", "type", "default"});
        AnimatorParameter param;
        param.name = text(need(p, "name", place), at(place, "name"));
        // From here on errors carry the parameter's name as well as its index.
        place = item("parameters", i, param.name);
        if (param.name.empty()) fail(place, "a parameter needs a name");
        for (const AnimatorParameter& other : c.parameters)
            if (other.name == param.name) fail(place, "a second parameter of this name");
        // The type is read before the default because it decides which JSON type the default may
        // have and which default_ field receives it.
        param.type = parameter_type(need(p, "type", place), at(place, "type"));
        if (const json* d = find(p, "default")) {
            const std::string dp = at(place, "default");
            switch (param.type) {
                case AnimatorParameterType::floating:
                    param.default_float = number(*d, dp);
                    break;
                case AnimatorParameterType::integer: {
                    const float n = number(*d, dp);
                    // The test is on the value and not on how it is written: 2 and 2.0 both pass
                    // for an int parameter, 2.5 is refused.
                    if (std::floor(n) != n) fail(dp, "expected a whole number for an int parameter");
                    param.default_int = static_cast<int>(n);
                    break;
                }
                case AnimatorParameterType::boolean:
                case AnimatorParameterType::trigger:
                    param.default_bool = flag(*d, dp);
                    break;
            }
        }
        c.parameters.push_back(std::move(param));
    }
}

// Resolves a name to its index in c.parameters, so a misspelt name is an error at load time. It
// never returns -1; callers that allow a missing parameter test for the key themselves and use -1
// on their own.
int parameter_index(const AnimatorController& c, const json& v, const std::string& place) {
    const std::string name = text(v, place);
    for (size_t i = 0; i < c.parameters.size(); ++i)
        if (c.parameters[i].name == name) return static_cast<int>(i);
    fail(place, fmt::format("no parameter \"{}\" (declare it under \"parameters\")", clip_for_message(name)));
}

// The parameter is resolved first because its type decides which modes are allowed: if and ifNot
// for bools and triggers, greater and less for floats and ints, equals and notEqual for ints
// alone.
AnimatorCondition condition(const AnimatorController& c, const json& v, const std::string& place) {
    only_keys(v, place, {"parameter", "mode", "threshold"});
    AnimatorCondition cond;
    cond.parameter = parameter_index(c, need(v, "parameter", place), at(place, "parameter"));
    const AnimatorParameter& p = c.parameters[static_cast<size_t>(cond.parameter)];
    const std::string mode = text(need(v, "mode", place), at(place, "mode"));
    const bool is_switch = p.type == AnimatorParameterType::boolean || p.type == AnimatorParameterType::trigger;
    bool numeric = true;
    if (mode == "if" || mode == "ifNot") {
        if (!is_switch)
            fail(at(place, "mode"), fmt::format("\"{}\" tests bools and triggers; \"{}\" is a number", mode, p.name));
        cond.mode = mode == "if" ? AnimatorConditionMode::if_true : AnimatorConditionMode::if_false;
        numeric = false;
    } else if (mode == "greater" || mode == "less") {
        if (is_switch) fail(at(place, "mode"), fmt::format("\"{}\" compares numbers; \"{}\" is not one", mode, p.name));
        cond.mode = mode == "greater" ? AnimatorConditionMode::greater : AnimatorConditionMode::less;
    } else if (mode == "equals" || mode == "notEqual") {
        if (p.type != AnimatorParameterType::integer)
            fail(at(place, "mode"), fmt::format("\"{}\" compares ints; \"{}\" is not an int", mode, p.name));
        cond.mode = mode == "equals" ? AnimatorConditionMode::equals : AnimatorConditionMode::not_equal;
    } else {
        fail(at(place, "mode"),
             fmt::format("unknown mode \"{}\" (if, ifNot, greater, less, equals or notEqual)", clip_for_message(mode)));
    }
    // A threshold is required by the modes that compare numbers and refused by if and ifNot, so an
    // asset can't carry a threshold that has no effect.
    if (numeric) {
        cond.threshold = number(need(v, "threshold", place), at(place, "threshold"));
    } else if (find(v, "threshold")) {
        fail(at(place, "threshold"), fmt::format("mode \"{}\" takes no threshold", mode));
    }
    return cond;
}

// Reads one transition of a state or of the layer's any-state list. The destination is looked up
// in layer.states, so the names of all the layer's states must be in place before the first call;
// their bodies need not be.
AnimatorTransition transition(const AnimatorController& c, const AnimatorLayer& layer, const json& v,
                              const std::string& place, bool any_state) {
    if (any_state) {
        only_keys(v, place,
                  {"to", "conditions", "duration", "fixedDuration", "exitTime", "offset", "canTransitionToSelf"});
    } else {
        only_keys(v, place, {"to", "conditions", "duration", "fixedDuration", "exitTime", "offset"});
    }
    AnimatorTransition t;
    const std::string to = text(need(v, "to", place), at(place, "to"));
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == to) t.destination = static_cast<int>(i);
    // Detecting an unknown name depends on a new AnimatorTransition starting with a negative
    // destination, which the loop above replaces only on a match.
    if (t.destination < 0) fail(at(place, "to"), fmt::format("no state \"{}\" in this layer", clip_for_message(to)));
    if (const json* conds = find(v, "conditions")) {
        array(*conds, at(place, "conditions"));
        for (size_t i = 0; i < conds->size(); ++i)
            t.conditions.push_back(condition(c, (*conds)[i], item(at(place, "conditions"), i)));
    }
    t.duration = number_or(v, "duration", place, t.duration);
    if (t.duration < 0.0f) fail(at(place, "duration"), "a duration cannot be negative");
    // Without the key the duration is taken as fixed. The duration's own default is whatever
    // AnimatorTransition starts with, passed back in as the fallback.
    t.fixed_duration = flag_or(v, "fixedDuration", place, true);
    if (const json* e = find(v, "exitTime")) {
        // It is the key's presence that switches the exit time on, not its value: "exitTime": 0 is
        // an exit time of 0, while leaving the key out means there is none.
        t.has_exit_time = true;
        t.exit_time = number(*e, at(place, "exitTime"));
        if (t.exit_time < 0.0f) fail(at(place, "exitTime"), "an exit time cannot be negative");
    }
    t.offset = number_or(v, "offset", place, 0.0f);
    // For a state's own transitions only_keys has already refused this key, so there the result is
    // always false. Only any-state transitions can turn it on.
    t.can_transition_to_self = flag_or(v, "canTransitionToSelf", place, false);
    // An empty "conditions" list counts the same as a missing one.
    if (t.conditions.empty() && !t.has_exit_time)
        fail(place,
             "a transition needs conditions or an exit time (without either it would fire at once, every "
             "time)");
    return t;
}

// --- bone clips ------------------------------------------------------------------------------------

int bone_index(AnimatorController& c, const std::string& name) {
    // Bones are numbered in the order they are first met, across all clip files, and a name keeps
    // its number afterwards. Two clips that both move "Hand" therefore share one index, which is
    // also its position in each layer's bone_mask.
    for (size_t i = 0; i < c.bones.size(); ++i)
        if (c.bones[i] == name) return static_cast<int>(i);
    c.bones.push_back(name);
    return static_cast<int>(c.bones.size()) - 1;
}

/// [[time, [x, y, z]], ...] with times in 0..1, in increasing order; f turns each value into a key.
template <class Key, class F>
std::vector<Key> bone_keys(const json& v, const std::string& place, F make) {
    array(v, place);
    if (v.empty()) fail(place, "a bone track needs at least one key");
    std::vector<Key> keys;
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string p = item(place, i);
        if (!v[i].is_array() || v[i].size() != 2)
            fail(p, fmt::format("expected a key [time, [x, y, z]], got {}", kind(v[i])));
        const float t = number(v[i][0], item(p, 0));
        // Bone tracks run over the fraction of the clip, unlike the clip player's curves, which
        // run over seconds. In a clip of 2 seconds, a key at half a second has the time 0.25;
        // writing seconds past 1 is refused here.
        if (t < 0.0f || t > 1.0f) fail(item(p, 0), "key times are normalised: 0 to 1 of the clip");
        if (!keys.empty() && t < keys.back().time)
            fail(p, fmt::format("key time {} comes before the previous key's {}; keys go in time order", t,
                                keys.back().time));
        // make turns the three numbers into the key's value: Euler angles become a quaternion for
        // rotation tracks, while positions pass through unchanged. The conversion happens once, at
        // load.
        keys.push_back(Key{t, make(vector3(v[i][1], item(p, 1)))});
    }
    return keys;
}

// Adds to c.clips rather than replacing it: it runs once for each included file and once for the
// controller's own "clips". The check for a second name therefore works across files, and a
// controller can't override an included clip by reusing its name.
void read_clips(const json& clips, const std::string& place, AnimatorController& c) {
    if (!clips.is_object()) fail(place, fmt::format("expected an object of clips by name, got {}", kind(clips)));
    for (const auto& [name, v] : clips.items()) {
        const std::string cp = at(place, name);
        only_keys(v, cp, {"length", "bones"});
        for (const BoneClip& other : c.clips)
            if (other.name == name) fail(cp, "a second clip of this name");
        BoneClip clip;
        clip.name = name;
        clip.length = number(need(v, "length", cp), at(cp, "length"));
        if (!(clip.length > 0.0f)) fail(at(cp, "length"), "a clip's length must be above 0 seconds");
        // Bones are optional. A clip without them still has a name and a length, which is enough
        // for a state to refer to it and take its length.
        if (const json* bones = find(v, "bones")) {
            const std::string bp = at(cp, "bones");
            if (!bones->is_object()) fail(bp, fmt::format("expected an object of bone names, got {}", kind(*bones)));
            for (const auto& [bone, tracks] : bones->items()) {
                const std::string tp = at(bp, bone);
                only_keys(tracks, tp, {"rotation", "position"});
                if (bone.empty()) fail(tp, "a bone needs a name");
                BoneTrack track;
                // The bone is registered even if its track has neither rotation nor position keys,
                // so a layer mask can name it either way.
                track.bone = bone_index(c, bone);
                if (const json* r = find(tracks, "rotation"))
                    track.rotation = bone_keys<BoneRotationKey>(*r, at(tp, "rotation"),
                                                                [](const Vector3& e) { return Quaternion::euler(e); });
                if (const json* p = find(tracks, "position"))
                    track.position =
                        bone_keys<BonePositionKey>(*p, at(tp, "position"), [](const Vector3& o) { return o; });
                clip.tracks.push_back(std::move(track));
            }
        }
        c.clips.push_back(std::move(clip));
    }
}

// Looks only at clips read so far, which is why read_includes and read_clips both run before
// read_layers.
int clip_index(const AnimatorController& c, const json& v, const std::string& place) {
    const std::string name = text(v, place);
    for (size_t i = 0; i < c.clips.size(); ++i)
        if (c.clips[i].name == name) return static_cast<int>(i);
    fail(place, fmt::format("no clip \"{}\" (declare it under \"clips\" or in an included file)", name));
}

// Gives a state a single clip, a blend, or neither; with neither, the state's motion fields keep
// their initial values. Clips and parameters are stored as indices, so both lists must already be
// filled.
void read_motion(const AnimatorController& c, AnimatorState& s, const json& v, const std::string& place) {
    if (const json* clip = find(v, "clip")) {
        if (find(v, "blend")) fail(place, "a state plays a \"clip\" or a \"blend\", not both");
        s.clip = clip_index(c, *clip, at(place, "clip"));
        return;
    }
    const json* blend = find(v, "blend");
    if (!blend) return;
    const std::string bp = at(place, "blend");
    only_keys(*blend, bp, {"parameter", "motions"});
    s.blend_parameter = parameter_index(c, need(*blend, "parameter", bp), at(bp, "parameter"));
    const AnimatorParameterType t = c.parameters[static_cast<size_t>(s.blend_parameter)].type;
    if (t != AnimatorParameterType::floating && t != AnimatorParameterType::integer)
        fail(at(bp, "parameter"), "a blend follows a float or int parameter");
    const std::string mp = at(bp, "motions");
    const json& motions = array(need(*blend, "motions", bp), mp);
    if (motions.empty()) fail(mp, "a blend needs at least one motion");
    for (size_t i = 0; i < motions.size(); ++i) {
        const std::string ip = item(mp, i);
        only_keys(motions[i], ip, {"clip", "threshold"});
        BlendMotion m;
        m.clip = clip_index(c, need(motions[i], "clip", ip), at(ip, "clip"));
        m.threshold = number(need(motions[i], "threshold", ip), at(ip, "threshold"));
        // Thresholds must rise strictly. Two motions at the same threshold are refused, unlike two
        // curve keys at the same time.
        if (!s.motions.empty() && m.threshold <= s.motions.back().threshold)
            fail(at(ip, "threshold"), "motions go in increasing threshold order");
        s.motions.push_back(m);
    }
}

void read_state_body(const AnimatorController& c, AnimatorState& s, const json& v, const std::string& place) {
    read_motion(c, s, v, place);
    // The length used when the state gives none: its clip's, else that of the blend's first
    // motion, else 1 second. A blend of a 1.2 s walk at threshold 0 and a 0.8 s run at 1 gets 1.2.
    // This reads what read_motion has just stored, so that call has to stay first.
    const int clip = s.clip >= 0 ? s.clip : s.motions.empty() ? -1 : s.motions.front().clip;
    s.length = number_or(v, "length", place, clip >= 0 ? c.clips[static_cast<size_t>(clip)].length : 1.0f);
    if (!(s.length > 0.0f)) fail(at(place, "length"), "a state's length must be above 0 seconds");
    s.speed = number_or(v, "speed", place, 1.0f);
    s.loop = flag_or(v, "loop", place, false);

    if (const json* rm = find(v, "rootMotion")) {
        const std::string rp = at(place, "rootMotion");
        only_keys(*rm, rp, {"velocity", "velocityParameter", "turnRate", "turnRateParameter"});
        if (const json* vel = find(*rm, "velocity")) s.root_velocity = vector3(*vel, at(rp, "velocity"));
        s.root_turn_rate = number_or(*rm, "turnRate", rp, 0.0f);
        // Returns the parameter's index, or -1 when the key is absent, meaning that no parameter
        // was named. Bools and triggers are refused because the value is used as a factor.
        auto numeric_parameter = [&](const char* key) {
            const json* p = find(*rm, key);
            if (!p) return -1;
            const int i = parameter_index(c, *p, at(rp, key));
            const AnimatorParameterType t = c.parameters[static_cast<size_t>(i)].type;
            if (t != AnimatorParameterType::floating && t != AnimatorParameterType::integer)
                fail(at(rp, key), "root motion is scaled by a float or int parameter");
            return i;
        };
        s.velocity_parameter = numeric_parameter("velocityParameter");
        s.turn_rate_parameter = numeric_parameter("turnRateParameter");
    }

    if (const json* curves = find(v, "curves")) {
        const std::string cp = at(place, "curves");
        if (!curves->is_object()) fail(cp, fmt::format("expected an object of parameter names, got {}", kind(*curves)));
        for (const auto& [name, keys] : curves->items()) {
            const std::string kp = at(cp, name);
            StateParameterCurve pc;
            // The parameter's name is the object's key here, not a value, so it is wrapped in a
            // json string to go through the same lookup and error message as the other references.
            pc.parameter = parameter_index(c, json(name), kp);
            if (c.parameters[static_cast<size_t>(pc.parameter)].type != AnimatorParameterType::floating)
                fail(kp, "curves drive float parameters only");
            pc.curve = curve(keys, kp);
            s.curves.push_back(std::move(pc));
        }
    }

    if (const json* behaviours = find(v, "behaviours")) {
        const std::string bp = at(place, "behaviours");
        array(*behaviours, bp);
        for (size_t i = 0; i < behaviours->size(); ++i) {
            const json& b = (*behaviours)[i];
            std::string ip = item(bp, i);
            only_keys(b, ip, {"type", "fields"});
            StateBehaviourEntry entry;
            entry.type = text(need(b, "type", ip), at(ip, "type"));
            if (entry.type.empty()) fail(at(ip, "type"), "a state behaviour needs its type name");
            // Once the type is known it joins the place, so errors in the fields below name the
            // behaviour as well as its index.
            ip = item(bp, i, entry.type);
            if (const json* fields = find(b, "fields")) {
                const std::string fp = at(ip, "fields");
                if (!fields->is_object())
                    fail(fp, fmt::format("expected an object of field values, got {}", kind(*fields)));
                // Each field is stored with a tag for the JSON type it was written in. Neither the
                // behaviour's type nor its field names are looked up here; they are kept as text.
                // Null and nested objects have no tag and are refused.
                for (const auto& [name, value] : fields->items()) {
                    StateBehaviourField f;
                    f.name = name;
                    if (value.is_boolean()) {
                        f.kind = StateBehaviourField::Kind::boolean;
                        f.boolean = value.get<bool>();
                    } else if (value.is_number()) {
                        f.kind = StateBehaviourField::Kind::number;
                        f.number = value.get<double>();
                    } else if (value.is_string()) {
                        f.kind = StateBehaviourField::Kind::text;
                        f.text = value.get<std::string>();
                    } else if (value.is_array()) {
                        f.kind = StateBehaviourField::Kind::numbers;
                        for (size_t k = 0; k < value.size(); ++k)
                            f.numbers.push_back(number(value[k], item(at(fp, name), k)));
                    } else {
                        fail(at(fp, name),
                             fmt::format("expected a bool, number, string or array of numbers, got {}", kind(value)));
                    }
                    entry.fields.push_back(std::move(f));
                }
            }
            s.behaviours.push_back(std::move(entry));
        }
    }
}

// Reads each layer in two passes over its states: first the names, then bodies and transitions,
// which refer to states by index. Parameters, clips and bones must be complete beforehand, since
// the layers refer to all three.
void read_layers(const json& root, AnimatorController& c) {
    const json& layers = array(need(root, "layers", ""), "layers");
    if (layers.empty()) fail("layers", "a controller needs at least one layer");
    for (size_t li = 0; li < layers.size(); ++li) {
        const json& l = layers[li];
        std::string place = item("layers", li);
        only_keys(l, place, {"name", "weight", "mask", "defaultState", "states", "anyState"});
        AnimatorLayer layer;
        layer.name = text(need(l, "name", place), at(place, "name"));
        place = item("layers", li, layer.name);
        if (layer.name.empty()) fail(place, "a layer needs a name");
        if (layer.name.find('.') != std::string::npos)
            fail(at(place, "name"), "layer names hold no dots (a dot separates the layer from the state)");
        for (const AnimatorLayer& other : c.layers)
            if (other.name == layer.name) fail(place, "a second layer of this name");
        // The first layer counts fully unless the asset says otherwise; later ones start at weight
        // 0 and have no say until given one.
        layer.default_weight = number_or(l, "weight", place, li == 0 ? 1.0f : 0.0f);
        if (const json* mask = find(l, "mask")) {
            const std::string mp = at(place, "mask");
            array(*mask, mp);
            // One flag per bone known to the controller, 1 for those listed. The size is fixed
            // here, so no clip may add bones afterwards. With bones A, B, C and a mask of ["B"]
            // the flags are 0, 1, 0. A layer without the key keeps an empty bone_mask.
            layer.bone_mask.assign(c.bones.size(), 0);
            for (size_t i = 0; i < mask->size(); ++i) {
                const std::string bone = text((*mask)[i], item(mp, i));
                auto it = std::find(c.bones.begin(), c.bones.end(), bone);
                if (it == c.bones.end()) fail(item(mp, i), fmt::format("no clip poses a bone \"{}\"", bone));
                layer.bone_mask[static_cast<size_t>(it - c.bones.begin())] = 1;
            }
        }

        // Names first, so that transitions can lead to states further down the list.
        const std::string sp = at(place, "states");
        const json& states = array(need(l, "states", place), sp);
        if (states.empty()) fail(sp, "a layer needs at least one state");
        for (size_t si = 0; si < states.size(); ++si) {
            const std::string ip = item(sp, si);
            only_keys(states[si], ip,
                      {"name", "clip", "blend", "length", "speed", "loop", "rootMotion", "curves", "behaviours",
                       "transitions"});
            AnimatorState s;
            s.name = text(need(states[si], "name", ip), at(ip, "name"));
            // Dots may separate groups but not stand at an end or next to each other: "Shoot" and
            // "Attack.Shoot" pass, ".Shoot", "Shoot." and "Attack..Shoot" don't. The name has to
            // be unique within its layer only; another layer may use it again.
            if (s.name.empty() || s.name.front() == '.' || s.name.back() == '.' ||
                s.name.find("..") != std::string::npos)
                fail(at(ip, "name"),
                     fmt::format("\"{}\" is no state name (\"State\" or \"Group.State\")", clip_for_message(s.name)));
            for (const AnimatorState& other : layer.states)
                if (other.name == s.name) fail(item(sp, si, s.name), "a second state of this name in the layer");
            layer.states.push_back(std::move(s));
        }
        for (size_t si = 0; si < states.size(); ++si) {
            // The reference stays valid because this pass adds no states to the layer. Creating a
            // state in this loop could move the vector's storage and leave s dangling.
            AnimatorState& s = layer.states[si];
            const std::string ip = item(sp, si, s.name);
            read_state_body(c, s, states[si], ip);
            if (const json* ts = find(states[si], "transitions")) {
                const std::string tp = at(ip, "transitions");
                array(*ts, tp);
                for (size_t ti = 0; ti < ts->size(); ++ti)
                    s.transitions.push_back(transition(c, layer, (*ts)[ti], item(tp, ti), false));
            }
        }
        if (const json* any = find(l, "anyState")) {
            const std::string ap = at(place, "anyState");
            array(*any, ap);
            for (size_t ti = 0; ti < any->size(); ++ti)
                layer.any_state_transitions.push_back(transition(c, layer, (*any)[ti], item(ap, ti), true));
        }
        // Optional: without the key the layer keeps the default_state that AnimatorLayer starts
        // with. The name is resolved after the states are read, so it may be any of them.
        if (const json* d = find(l, "defaultState")) {
            const std::string name = text(*d, at(place, "defaultState"));
            auto it = std::find_if(layer.states.begin(), layer.states.end(),
                                   [&](const AnimatorState& s) { return s.name == name; });
            if (it == layer.states.end())
                fail(at(place, "defaultState"), fmt::format("no state \"{}\" in this layer", clip_for_message(name)));
            layer.default_state = static_cast<int>(it - layer.states.begin());
        }
        c.layers.push_back(std::move(layer));
    }
}

// --- clips -------------------------------------------------------------------------------------------

WrapMode wrap_mode(const json& v, const std::string& place) {
    // Spelled as in the clip files, with exact case: "loop" is refused.
    const std::string m = text(v, place);
    if (m == "Once") return WrapMode::once;
    if (m == "Loop") return WrapMode::loop;
    if (m == "PingPong") return WrapMode::ping_pong;
    if (m == "ClampForever") return WrapMode::clamp_forever;
    fail(place, fmt::format("unknown wrap mode \"{}\" (Once, Loop, PingPong or ClampForever)", clip_for_message(m)));
}

/// Clip files shared by several controllers, named relative to the controller's folder.
void read_includes(const json& root, const std::filesystem::path& folder, AnimatorController& c) {
    const json* list = find(root, "include");
    if (!list) return;
    array(*list, "include");
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string place = item("include", i);
        // A relative name is joined to the controller's folder; by the rules of std::filesystem,
        // an absolute one replaces it.
        const std::filesystem::path file = folder / text((*list)[i], place);
        std::ifstream in(file, std::ios::binary);
        if (!in) fail(place, fmt::format("cannot open the clip file {}", file.string()));
        std::ostringstream content;
        content << in.rdbuf();
        try {
            const json included = parse(content.str());
            // An included file may hold clips and nothing else. As "include" is refused there too,
            // includes don't nest and can't form a cycle.
            only_keys(included, "", {"clips"});
            read_clips(need(included, "clips", ""), "clips", c);
        } catch (const LoadError& e) {
            // Puts the included file's name between the place in the controller and the place in
            // that file, for example: include[0]: animators/common.json: clips.Run: missing
            // "length". The outer handler then adds the controller's own source in front.
            fail(place, fmt::format("{}: {}", file.string(), e.text));
        }
    }
}

// The order of these calls matters. Includes and own clips fill the clip and bone lists, then come
// the parameters, and the layers last because they turn names from all of those into indices.
// finish() runs on the complete controller, and any text it returns is treated as a load error.
std::shared_ptr<AnimatorController> controller_from(const json& root, const std::string& fallback_name,
                                                    const std::filesystem::path& folder) {
    auto c = std::make_shared<AnimatorController>();
    only_keys(root, "", {"name", "include", "clips", "parameters", "layers"});
    // The find() test must come first: operator[] on a const json object requires the key to
    // exist.
    c->name = find(root, "name") ? text(root["name"], "name") : fallback_name;
    read_includes(root, folder, *c);
    if (const json* clips = find(root, "clips")) read_clips(*clips, "clips", *c);
    read_parameters(root, *c);
    read_layers(root, *c);
    if (std::string bad = c->finish(); !bad.empty()) fail("", bad);
    return c;
}

/// A clip needs its name (players find clips by name), except in the catalogue, which names it.
std::shared_ptr<AnimationClipAsset> clip_from(const json& root, const std::string& fallback_name, bool needs_name) {
    auto asset = std::make_shared<AnimationClipAsset>();
    AnimationClip& clip = asset->clip;
    only_keys(root, "", {"name", "length", "wrapMode", "curves"});
    clip.name = find(root, "name") ? text(root["name"], "name") : fallback_name;
    if (clip.name.empty() && needs_name) fail("name", "a clip needs a name (its players find it by name)");
    clip.length = number(need(root, "length", ""), "length");
    if (!(clip.length > 0.0f)) fail("length", "a clip's length must be above 0 seconds");
    // Without the key the clip keeps AnimationClip's initial mode, which is once.
    if (const json* w = find(root, "wrapMode")) clip.wrap_mode = wrap_mode(*w, "wrapMode");
    if (const json* curves = find(root, "curves")) {
        array(*curves, "curves");
        for (size_t i = 0; i < curves->size(); ++i) {
            std::string place = item("curves", i);
            only_keys((*curves)[i], place, {"property", "keys"});
            ClipCurve cc;
            cc.property = text(need((*curves)[i], "property", place), at(place, "property"));
            place = item("curves", i, cc.property);
            // Checks only that there is a dot to separate component from field. Whether the child,
            // component and field exist can't be known here, as a clip is loaded without the
            // object it will play on.
            if (cc.property.find('.') == std::string::npos)
                fail(at(place, "property"), "expected \"ChildPath/ComponentType.field\"");
            cc.keys = curve(need((*curves)[i], "keys", place), at(place, "keys"));
            clip.curves.push_back(std::move(cc));
        }
    }
    // The asset carries the same name as its clip, whether it came from the JSON or from the file
    // name.
    asset->name = clip.name;
    return asset;
}

/// A catalogue entry is the asset's JSON itself, or {"file": "animators/guard.json"} relative to
/// the assets folder.
template <class A>
AssetCatalog::JsonFactory catalogue_factory(std::filesystem::path root,
                                            std::shared_ptr<A> (*from_json)(const json&, const std::string&,
                                                                            const std::filesystem::path&)) {
    // The returned function holds its own copy of the root folder, so it can be called long after
    // this one has returned. Errors go into the error string with a null result; no LoadError
    // leaves it.
    return [root = std::move(root), from_json](const json& entry, std::string& error) -> std::shared_ptr<Asset> {
        try {
            // Only an object whose single key is "file" is a reference. With any other key beside
            // it the entry is read as the asset itself, and there "file" is refused as an unknown
            // key.
            if (entry.is_object() && entry.size() == 1 && entry.contains("file")) {
                const std::filesystem::path file = root / text(entry["file"], "file");
                std::string content, source, why;
                if (!read_source(file.string(), content, source, why)) {
                    error = why;
                    return nullptr;
                }
                try {
                    // The file's stem is the fallback name and its own folder is the base for
                    // includes, just as when the file is loaded directly.
                    return from_json(parse(content), stem(source), file.parent_path());
                } catch (const LoadError& e) {
                    // This inner handler exists to add the file's name. Errors in an entry written
                    // inline, or in the "file" value itself, reach the outer handler and are
                    // passed on without one.
                    error = fmt::format("{}: {}", source, e.text);
                    return nullptr;
                }
            }
            // An inline entry has no file to take a name from, so the fallback is empty, and its
            // includes are found relative to the assets folder.
            return from_json(entry, {}, root);
        } catch (const LoadError& e) {
            error = e.text;
            return nullptr;
        }
    };
}

// Gives clip_from the signature that catalogue_factory expects. The folder is ignored because
// clips include no other files, and a missing name is allowed.
std::shared_ptr<AnimationClipAsset> catalogue_clip(const json& root, const std::string& fallback_name,
                                                   const std::filesystem::path&) {
    return clip_from(root, fallback_name, false);
}

}  // namespace

// Takes a copy of the catalogue's root for each kind, so the root has to be set before this call;
// a later change wouldn't reach these factories.
void register_animation_assets(AssetCatalog& catalog) {
    catalog.register_kind("AnimatorController", typeid(AnimatorController),
                          catalogue_factory<AnimatorController>(catalog.root(), &controller_from));
    catalog.register_kind("AnimationClip", typeid(AnimationClipAsset),
                          catalogue_factory<AnimationClipAsset>(catalog.root(), &catalogue_clip));
}

std::shared_ptr<AnimatorController> parse_animator_controller(std::string_view json_text, std::string_view source,
                                                              std::string* error) {
    try {
        // Included clip files are found beside the controller's file.
        const bool is_file = !source.empty() && source.front() != '(';
        // For JSON text the folder is empty, so a relative include is looked up from the process's
        // working directory.
        const std::filesystem::path folder =
            is_file ? std::filesystem::path(std::string(source)).parent_path() : std::filesystem::path();
        return controller_from(parse(json_text), stem(source), folder);
    } catch (const LoadError& e) {
        return give_up<AnimatorController>(fmt::format("{}: {}", source, e.text), error);
    }
}

// Only fetches the text; parsing and its errors are left to parse_animator_controller, which uses
// source to prefix messages, to name the controller and to find its includes.
std::shared_ptr<AnimatorController> load_animator_controller(const std::string& path_or_json, std::string* error) {
    std::string content, source, why;
    if (!read_source(path_or_json, content, source, why)) return give_up<AnimatorController>(why, error);
    return parse_animator_controller(content, source, error);
}

std::shared_ptr<AnimationClipAsset> parse_animation_clip(std::string_view json_text, std::string_view source,
                                                         std::string* error) {
    try {
        // Here a name is required, so JSON text without a "name" fails, while a file can fall back
        // on its stem.
        return clip_from(parse(json_text), stem(source), true);
    } catch (const LoadError& e) {
        return give_up<AnimationClipAsset>(fmt::format("{}: {}", source, e.text), error);
    }
}

std::shared_ptr<AnimationClipAsset> load_animation_clip(const std::string& path_or_json, std::string* error) {
    std::string content, source, why;
    if (!read_source(path_or_json, content, source, why)) return give_up<AnimationClipAsset>(why, error);
    return parse_animation_clip(content, source, error);
}

}  // namespace engine
