// Reading controllers and clips: the example assets load, and bad data is refused with its
// file, its place and what was expected.
#include <gmock/gmock.h>

#include <string>

#include "AnimationTestSupport.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/AssetCatalog.h"

namespace engine {
namespace {

using testing::AnimationWorld;
using ::testing::HasSubstr;

// Feeds controller and clip data to the loaders, from the example files on disk and from JSON
// written in place, and checks either the loaded object or the wording of the refusal. A refused
// text gives a null pointer and a message that starts from the file and leads down to the faulty
// value. Bad inputs are rows of BadData, mostly built by two small text helpers, and run through
// one test body per loader. The catalogue tests at the end go one level up: scenes name
// controllers and clips by their catalogue key, and a fault is reported under the entry that holds
// it.
std::string asset(const char* name) { return std::string(GS_SOURCE_ASSETS_DIR) + "/animators/" + name; }

TEST(ControllerAssets, TheExampleControllersLoad) {
    for (const char* file : {"guard.json", "melee_enemy.json"}) {
        std::string error;
        auto c = load_animator_controller(asset(file), &error);
        // The loader's own message is printed if this fails, and the test ends here because the
        // next line dereferences the pointer.
        ASSERT_TRUE(c) << error;
        EXPECT_FALSE(c->layers.empty()) << file;
    }
}

// Reads "Shot" as an output: the test sets "PlayerInSight" and leaves it to the controller to move
// the float. Both upper layers are raised to full weight first, since the curves of a layer at
// weight 0 write nothing into the parameters.
TEST_F(AnimationWorld, TheGuardControllerShootsOncePerShotWhileThePlayerIsInSight) {
    Animator& a = w.create("Guard").add<Animator>();
    a.controller = load_animator_controller(asset("guard.json"));
    ASSERT_TRUE(a.controller);
    EXPECT_TRUE(a.has_state(0, Animator::string_to_hash("Base Layer.Dying")));
    // States are asked for by the hash of the full name, layer name first, so this also pins
    // "Shouting" to layer index 2.
    EXPECT_TRUE(a.has_state(2, Animator::string_to_hash("Shouting.Shout")));
    a.set_layer_weight(1, 1.0f);
    a.set_layer_weight(2, 1.0f);
    a.set_bool("PlayerInSight", true);
    int shots = 0;
    bool shooting = false;
    for (int i = 0; i < 60 * 11; ++i) {  // 11 s: ten shots of 1.1 s
        w.step();
        const float s = a.get_float("Shot");
        if (s > 0.5f && !shooting) ++shots;
        // A value of exactly 0.5 keeps the former state. The run 0.6, 0.5, 0.6 therefore counts
        // one shot, while 0.6, 0.4, 0.6 counts two.
        shooting = s > 0.5f ? true : (s < 0.5f ? false : shooting);
    }
    EXPECT_EQ(shots, 10);
    a.set_int("IsDead", 1);
    // Half a second is allowed here because the state being left stays the current one until a
    // blend has ended.
    w.step(30);
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Dying"));
}

// One refused input, used by both the controller and the clip suite. The label becomes part of the
// test's name, so it must be unique within its suite and hold just letters, digits and
// underscores.
struct BadData {
    const char* label;
    std::string json;
    // Compared as a substring, so a row may give the tail of the path and leave out the levels
    // above it.
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadData. It prints the label in place of the whole JSON text.
void PrintTo(const BadData& c, std::ostream* os) { *os << c.label; }

// Wraps a comma-separated list of state objects in a controller that is otherwise valid. The text
// is pasted in unchanged, so the first object is states[0] in the messages, and "Speed" (float)
// and "Dead" (bool) are there for conditions, curves and root motion to refer to.
std::string layer(const std::string& states) {
    return R"({"parameters": [{"name": "Speed", "type": "float"}, {"name": "Dead", "type": "bool"}],
               "layers": [{"name": "Base Layer", "states": [)" +
           states + "]}]}";
}

// Puts one transition on states[0] and supplies "Run" as a destination that exists, so that a
// row's fault lies in the transition text alone.
std::string idle_to(const std::string& transition) {
    return layer(R"({"name": "Idle", "transitions": [)" + transition + R"(]}, {"name": "Run"})");
}

class ControllerErrorTest : public ::testing::TestWithParam<BadData> {};

TEST_P(ControllerErrorTest, BadDataIsRefusedWithItsPlace) {
    std::string error;
    EXPECT_FALSE(parse_animator_controller(GetParam().json, "guard.json", &error));
    EXPECT_THAT(error, HasSubstr(GetParam().message));
    // Searching backwards from position 0 can match at the start and nowhere else: the result is 0
    // when the message begins with the file name and npos otherwise.
    EXPECT_EQ(error.rfind("guard.json: ", 0), 0u) << error;
}

// Lines and columns count from 1. In "bad_json" the second line has two blanks, eight characters
// of quoted key, a colon, a blank and "[", so the stray "}" is column 14. Rows about "parameters"
// pass an empty "layers" list, which is refused as well, so they also fix that the parameter fault
// is the one reported. "unknown_destination" has an exit time because a transition with neither
// that nor conditions is a fault of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerErrorTest,
    ::testing::Values(
        BadData{"bad_json", "{\n  \"layers\": [}", "guard.json: line 2, column 14: not valid JSON"},
        BadData{"number_out_of_range", "{\"layers\": [1e400]}",
                "guard.json: line 1, column 13: not valid JSON: number 1e400 is beyond the range of a double"},
        BadData{"unknown_root_key", R"({"layer": []})",
                "guard.json: unknown key \"layer\" (expected one of: name, include, clips, parameters, layers)"},
        BadData{"no_layers", R"({})", "guard.json: missing \"layers\""},
        BadData{"unknown_destination", idle_to(R"({"to": "Rnu", "exitTime": 1})"),
                "layers[0] \"Base Layer\".states[0] \"Idle\".transitions[0].to: no state \"Rnu\" in this layer"},
        BadData{"unknown_parameter",
                idle_to(R"({"to": "Run", "conditions": [{"parameter": "Sped", "mode": "greater", "threshold": 1}]})"),
                "transitions[0].conditions[0].parameter: no parameter \"Sped\" (declare it under "
                "\"parameters\")"},
        BadData{"if_on_a_float", idle_to(R"({"to": "Run", "conditions": [{"parameter": "Speed", "mode": "if"}]})"),
                "conditions[0].mode: \"if\" tests bools and triggers; \"Speed\" is a number"},
        BadData{"equals_on_a_float",
                idle_to(R"({"to": "Run", "conditions": [{"parameter": "Speed", "mode": "equals", "threshold": 1}]})"),
                "\"equals\" compares ints; \"Speed\" is not an int"},
        BadData{"threshold_missing",
                idle_to(R"({"to": "Run", "conditions": [{"parameter": "Speed", "mode": "less"}]})"),
                "conditions[0]: missing \"threshold\""},
        BadData{"threshold_on_a_bool",
                idle_to(R"({"to": "Run", "conditions": [{"parameter": "Dead", "mode": "if", "threshold": 1}]})"),
                "conditions[0].threshold: mode \"if\" takes no threshold"},
        BadData{"transition_that_always_fires", idle_to(R"({"to": "Run"})"),
                "transitions[0]: a transition needs conditions or an exit time"},
        BadData{"misspelt_key", idle_to(R"({"to": "Run", "exitTme": 0.9})"), "unknown key \"exitTme\""},
        BadData{"self_only_for_any_state", idle_to(R"({"to": "Run", "exitTime": 1, "canTransitionToSelf": true})"),
                "unknown key \"canTransitionToSelf\""},
        BadData{"dotted_layer_name", R"({"layers": [{"name": "Base.Layer", "states": [{"name": "Idle"}]}]})",
                "layers[0] \"Base.Layer\".name: layer names hold no dots"},
        BadData{"second_state_of_a_name", layer(R"({"name": "Idle"}, {"name": "Idle"})"),
                "states[1] \"Idle\": a second state of this name in the layer"},
        BadData{"bad_state_name", layer(R"({"name": "Action..Roll"})"), "\"Action..Roll\" is no state name"},
        BadData{"zero_length", layer(R"({"name": "Idle", "length": 0})"),
                "states[0] \"Idle\".length: a state's length must be above 0 seconds"},
        BadData{"keys_out_of_order", layer(R"({"name": "Idle", "curves": {"Speed": [[0.5, 1], [0.2, 0]]}})"),
                "curves.Speed[1]: key time 0.2 comes before the previous key's 0.5"},
        BadData{"curve_on_a_bool", layer(R"({"name": "Idle", "curves": {"Dead": [[0, 1]]}})"),
                "curves.Dead: curves drive float parameters only"},
        BadData{"root_motion_by_a_bool", layer(R"({"name": "Idle", "rootMotion": {"velocityParameter": "Dead"}})"),
                "rootMotion.velocityParameter: root motion is scaled by a float or int parameter"},
        BadData{"velocity_not_a_vector", layer(R"({"name": "Idle", "rootMotion": {"velocity": 2}})"),
                "rootMotion.velocity: expected [x, y, z], got a number"},
        BadData{"unknown_parameter_type", R"({"parameters": [{"name": "Speed", "type": "double"}], "layers": []})",
                "parameters[0] \"Speed\".type: unknown parameter type \"double\" (float, int, bool or trigger)"},
        BadData{
            "second_parameter_of_a_name",
            R"({"parameters": [{"name": "Speed", "type": "float"}, {"name": "Speed", "type": "int"}], "layers": []})",
            "parameters[1] \"Speed\": a second parameter of this name"},
        BadData{"int_default_not_whole",
                R"({"parameters": [{"name": "ATK_ID", "type": "int", "default": 1.5}], "layers": []})",
                "parameters[0] \"ATK_ID\".default: expected a whole number"},
        BadData{"unknown_default_state",
                R"({"layers": [{"name": "L", "defaultState": "Walk", "states": [{"name": "Idle"}]}]})",
                "layers[0] \"L\".defaultState: no state \"Walk\" in this layer"},
        BadData{"behaviour_without_type", layer(R"({"name": "Idle", "behaviours": [{"fields": {}}]})"),
                "behaviours[0]: missing \"type\""},
        BadData{"behaviour_field_not_a_value",
                layer(R"({"name": "Idle", "behaviours": [{"type": "X", "fields": {"a": {}}}]})"),
                "behaviours[0] \"X\".fields.a: expected a bool, number, string or array of numbers, got an "
                "object"}),
    [](const ::testing::TestParamInfo<BadData>& i) { return std::string(i.param.label); });

TEST(ControllerAssets, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(load_animator_controller("/no/such/guard.json", &error));
    EXPECT_EQ(error, "/no/such/guard.json: cannot open the file");
}

// Text that is itself JSON is accepted in place of a path, and the message then says "(JSON text)"
// where a file name would stand. With no error pointer the reason must still reach someone, hence
// the log.
TEST(ControllerAssets, WithoutAnErrorStringTheReasonGoesToTheLog) {
    LogCapture log;
    EXPECT_FALSE(load_animator_controller(R"({"layers": []})"));
    EXPECT_TRUE(log.contains("(JSON text): layers: a controller needs at least one layer"));
}

// A "name" in the data wins over the file. Without one, the directory and the extension are cut
// from the path: "assets/animators/door_open.json" gives "door_open".
TEST(ControllerAssets, TheNameComesFromTheDataOrTheFile) {
    auto named = parse_animator_controller(R"({"name": "Door", "layers": [{"name": "L", "states": [{"name": "S"}]}]})",
                                           "assets/animators/x.json");
    auto unnamed = parse_animator_controller(R"({"layers": [{"name": "L", "states": [{"name": "S"}]}]})",
                                             "assets/animators/door_open.json");
    // Both pointers are checked together before either is dereferenced.
    ASSERT_TRUE(named && unnamed);
    EXPECT_EQ(named->name, "Door");
    EXPECT_EQ(unnamed->name, "door_open");
}

class ClipErrorTest : public ::testing::TestWithParam<BadData> {};

// Clips share the BadData rows but not the check on the message's start; the rows that matter for
// it spell out the file name themselves.
TEST_P(ClipErrorTest, BadClipsAreRefusedWithTheirPlace) {
    std::string error;
    EXPECT_FALSE(parse_animation_clip(GetParam().json, "CameraReloadMP5.json", &error));
    EXPECT_THAT(error, HasSubstr(GetParam().message));
}

// "CameraKick" fails because it has no dot between component type and field. "A.b" does have one,
// so in that row the three-number key is the fault that is left to report.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipErrorTest,
    ::testing::Values(
        BadData{"no_length", R"({"name": "Fire"})", "CameraReloadMP5.json: missing \"length\""},
        BadData{"bad_wrap_mode", R"({"length": 1, "wrapMode": "Repeat"})",
                "wrapMode: unknown wrap mode \"Repeat\" (Once, Loop, PingPong or ClampForever)"},
        BadData{"property_without_field", R"({"length": 1, "curves": [{"property": "CameraKick", "keys": [[0, 1]]}]})",
                "curves[0] \"CameraKick\".property: expected \"ChildPath/ComponentType.field\""},
        BadData{"no_keys", R"({"length": 1, "curves": [{"property": "CameraKick.CameraYawAmt", "keys": []}]})",
                "curves[0] \"CameraKick.CameraYawAmt\".keys: a curve needs at least one key"},
        BadData{"key_not_a_pair", R"({"length": 1, "curves": [{"property": "A.b", "keys": [[0, 1, 2]]}]})",
                "keys[0]: expected a key [time, value], got an array"}),
    [](const ::testing::TestParamInfo<BadData>& i) { return std::string(i.param.label); });

TEST(ClipAssets, AClipTakesItsNameFromTheFileWhenItHasNone) {
    std::string error;
    auto clip = parse_animation_clip(R"({"length": 0.75, "wrapMode": "Loop"})", "clips/CameraSwitch.json", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->clip.name, "CameraSwitch");
    // The name is held both by the asset and by the clip inside it, and both must receive the
    // fallback.
    EXPECT_EQ(clip->name, "CameraSwitch");
    EXPECT_EQ(clip->clip.wrap_mode, WrapMode::loop);
}

// --- the catalogue and scene data -----------------------------------------------------------------------

class Flap : public Behaviour {
public:
    // Written by the "FlapOpen" clip, not by the component itself, which makes it a plain measure
    // of how far the clip has played.
    float angle = 0.0f;
    // The string is what the clip's property "Flap.angle" refers to after the dot; renaming it
    // here breaks the clip data below.
    static void reflect(Registry<Flap>& r) { r.field("angle", &Flap::angle); }
};

TEST(AnimationCatalogue, ScenesNameControllersAndClipsOfTheCatalogue) {
    testing::TestWorld w;
    w.assets();  // the catalogue first: installing the module then adds its kinds to it
    install_animation(w.world());
    register_animation_types();
    // The clip and the scene both refer to Flap by name, so it is made known before either text is
    // read.
    component_type<Flap>();
    ASSERT_TRUE(w.load_assets(R"({
      "AnimatorController": {
        "Guard": {"file": "animators/guard.json"},
        "Door": {"parameters": [{"name": "Open", "type": "bool"}],
                 "layers": [{"name": "Base Layer", "states": [{"name": "Closed"}]}]}},
      "AnimationClip": {
        "FlapOpen": {"length": 0.5, "wrapMode": "ClampForever",
                     "curves": [{"property": "Flap.angle", "keys": [[0, 0], [0.5, 90]]}]}}})"))
        << ::testing::PrintToString(w.log().lines());
    auto scene = w.load(R"({"objects": [
      {"id": "guard", "name": "Guard 12", "components": [
        {"type": "Animator", "fields": {"controller": "Guard", "applyRootMotion": true, "updateMode": "AnimatePhysics"}}]},
      {"id": "door", "components": [
        {"type": "Flap"},
        {"type": "ClipPlayer", "fields": {"clips": ["FlapOpen"], "clip": "FlapOpen"}}]}]})");
    ASSERT_TRUE(scene) << scene.error;
    Animator* guard = scene.object("guard")->get<Animator>();
    ASSERT_TRUE(guard && guard->controller);
    EXPECT_EQ(guard->controller->name, "Guard");
    EXPECT_EQ(guard->update_mode, AnimatorUpdateMode::animate_physics);
    EXPECT_TRUE(guard->apply_root_motion);
    w.step(15, 1.0f / 60.0f);
    EXPECT_TRUE(guard->get_current_state_info(0).is_name("Locomotion"));
    // Fifteen frames of 1/60 s are 0.25 s, half of the clip, and half of the way from 0 to 90 is
    // 45. No play call is made: naming the clip in the scene data is enough to start it.
    EXPECT_FLOAT_EQ(scene.object("door")->get<Flap>()->angle, 45.0f);
}

TEST(AnimationCatalogue, ABadEntryNamesItsFileAndPlace) {
    testing::TestWorld w;
    w.assets();
    install_animation(w.world());
    std::string error;
    EXPECT_FALSE(w.assets().load_text(R"({"AnimatorController": {"Guard": {"file": "animators/no_such.json"}}})",
                                      "catalog.json", error));
    EXPECT_THAT(error, HasSubstr("catalog.json, AnimatorController \"Guard\": "));
    // Two substring checks are used because the directory put before the relative path is not
    // fixed by this test.
    EXPECT_THAT(error, HasSubstr("animators/no_such.json: cannot open the file"));
    EXPECT_FALSE(w.assets().load_text(
        R"({"AnimatorController": {"Door": {"layers": [{"name": "L", "states": [{"name": "S", "loop": 1}]}]}}})",
        "catalog.json", error));
    // The same string served the first load, so an exact match also shows that the old message is
    // replaced and not added to. An inline controller has no file of its own, and the path starts
    // right after the entry's name.
    EXPECT_EQ(error,
              "catalog.json, AnimatorController \"Door\": layers[0] \"L\".states[0] \"S\".loop: expected true or "
              "false, got a number");
}

}  // namespace
}  // namespace engine
