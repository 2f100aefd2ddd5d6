// Bad scene data: one clear message with its place, nothing reaches the world, no crash.
#include <gtest/gtest.h>

#include "platform/core/AssetCatalog.h"
#include "platform/scene/SceneTestTypes.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using namespace scenetest;
using testing::TestWorld;

// One row of the table below: a scene text that must be refused and the error it must give. Rows
// are aggregates of string literals, so a row that leaves out the last member gets the
// whole-message comparison.
struct BadData {
    // Printed with the failed checks. All rows run inside one test, so this is what tells which
    // row went wrong.
    const char* what;
    // Line breaks and spaces matter in the malformed rows, since their messages give a position
    // counted from 1. In the first row the third line is three spaces, "name" in quotes (columns 4
    // to 9), a colon, a space and then the stray brace at column 12. Reformatting such a text
    // means recounting.
    const char* json;
    // The text runs from the outside in: file, object id with its name in parentheses, component
    // and field, then the reason. Array elements are counted from 0, so SceneProbe.hits[1].amount
    // is the amount of the second record.
    const char* message;  // the whole message, or its start when `prefix_only`
    // Set where the test does not pin down the end of the message: the two malformed JSON rows and
    // the missing prefab, whose message goes on inside a parenthesis.
    bool prefix_only = false;
};

// A valid object every case may point at: "g2" has a Marker and no Target.
#define G2 R"({"id": "g2", "components": [{"type": "Marker"}]})"
// Builds a scene of three objects: "g" with a SceneProbe that takes the given fields, "g2" with
// only a Marker, and "t" with a Target. The pieces are joined as adjacent string literals, so the
// argument must itself be a literal, holding a complete JSON object with its braces. Commas inside
// a raw string do not split the macro argument.
#define PROBE(fields)                                                                                        \
    R"({"objects": [{"id": "g", "name": "Guard 1", "components": [{"type": "SceneProbe", "fields": )" fields \
    R"(}]}, )" G2 R"(, {"id": "t", "components": [{"type": "Target"}]}]})"

// The numeric rows sit just past different limits. 1e400 is too large for a double and fails in
// parsing, while 1e39 parses but exceeds the float maximum of about 3.4e38, so the field reader
// must refuse it. 9223372036854775808.0 is 2^63, one above the int64 maximum; that maximum itself
// rounds to 2^63 as a double, so a plain comparison in doubles would let it through. In the cycle
// row "c" only leads into the loop, so the message must name "a", which is on it.
const BadData cases[] = {
    {"malformed JSON gives line and column", "{\"objects\": [\n  {\"id\": \"a\",\n   \"name\": }\n]}",
     "fixture.json, line 3, column 12: malformed JSON: syntax error while parsing value", true},
    {"a number beyond the double range is malformed JSON at its place",
     "{\"objects\": [\n {\"id\": \"a\", \"position\": [1e400, 0, 0]}]}",
     "fixture.json, line 2, column 27: malformed JSON: number 1e400 is beyond the range of a double", true},
    {"not a scene", "[]", "fixture.json: expected an object with an \"objects\" array, got an array of 0"},
    {"unknown top-level key", R"({"objects": [], "object": []})",
     "fixture.json: unknown key \"object\" (a scene file has only \"objects\")"},
    {"missing id", R"({"objects": [{"name": "x"}]})",
     "fixture.json, objects[0]: missing \"id\" (every object needs one, unique in its file)"},
    {"duplicate id", R"({"objects": [{"id": "a"}, {"id": "a", "name": "Again"}]})",
     "fixture.json, object \"a\" (Again): id \"a\" is used twice in this file"},
    {"unknown object key", R"({"objects": [{"id": "a", "positon": [0, 0, 0]}]})",
     "fixture.json, object \"a\", positon: unknown key \"positon\" (an object takes id, name, tag, layer, "
     "active, "
     "position, rotation, scale, parent, keep_across_scenes, components, prefab, overrides)"},
    {"layer out of range", R"({"objects": [{"id": "a", "layer": 40}]})",
     "fixture.json, object \"a\", layer: expected a whole number from 0 to 31, got number 40"},
    {"vector of the wrong size", R"({"objects": [{"id": "a", "position": [1, 2]}]})",
     "fixture.json, object \"a\", position: expected [x, y, z], got an array of 2"},
    {"unknown component type", R"({"objects": [{"id": "g", "name": "Guard 1", "components": [{"type": "Nope"}]}]})",
     "fixture.json, object \"g\" (Guard 1), components[0]: unknown component type \"Nope\" (misspelt, or its "
     "module's register_..._types() was not called)"},
    {"Transform as a component", R"({"objects": [{"id": "a", "components": [{"type": "Transform"}]}]})",
     "fixture.json, object \"a\", components[0]: every object has its Transform; give \"position\", "
     "\"rotation\" "
     "and \"scale\" on the object"},
    {"enabled on a component that is not a behaviour",
     R"({"objects": [{"id": "a", "components": [{"type": "Marker", "enabled": false}]}]})",
     "fixture.json, object \"a\", components[0]: \"enabled\" is for behaviours; Marker has none"},
    {"unknown field", PROBE(R"({"sped": 1})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.sped: SceneProbe has no field \"sped\""},
    {"wrong value type", PROBE(R"({"speed": "fast"})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.speed: expected a number, got string \"fast\""},
    {"bool given as a number", PROBE(R"({"flag": 1})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.flag: expected true or false, got number 1"},
    {"fraction for an int", PROBE(R"({"count": 2.5})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.count: expected a whole number, got number 2.5"},
    {"int out of range", PROBE(R"({"count": 3000000000})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.count: expected a whole number from -2147483648 to "
     "2147483647, got number 3000000000"},
    {"int64 given 2^63 as a double", PROBE(R"({"big": 9223372036854775808.0})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.big: expected a whole number from -9223372036854775808 to "
     "9223372036854775807, got number 9.223372036854776e+18"},
    {"vector beyond the float range", PROBE(R"({"offset": [0, 1e39, 0]})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.offset: expected [x, y, z] of numbers within the float "
     "range, got number 1e+39"},
    {"colour beyond the float range", PROBE(R"({"tint": [1, 1, -1e39]})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.tint: expected [r, g, b], [r, g, b, a] or "
     "\"#RRGGBB(AA)\" of numbers within the float range, got number -1e+39"},
    {"scale beyond the float range", R"({"objects": [{"id": "a", "scale": 1e39}]})",
     "fixture.json, object \"a\", scale: expected a number within the float range, got number 1e+39"},
    {"unknown enum name", PROBE(R"({"mood": "Angry"})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.mood: expected one of Calm, Alert, Hunting (or its "
     "number), "
     "got string \"Angry\""},
    {"enum number without a name", PROBE(R"({"mood": 3})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.mood: Mood has no value 3; expected one of Calm, "
     "Alert, Hunting"},
    {"bad colour", PROBE(R"({"tint": "#12345"})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.tint: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", "
     "got "
     "string \"#12345\""},
    {"reference to a missing id", PROBE(R"({"waypoints": [{"ref": "g2"}, {"ref": "t"}, null, {"ref": "wp_99"}]})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.waypoints[3]: no object with id \"wp_99\""},
    {"reference written as a name", PROBE(R"({"buddy": "g2"})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.buddy: expected a reference {\"ref\": \"<id>\"} or "
     "null, got "
     "string \"g2\""},
    {"reference to an object without the component", PROBE(R"({"target": {"ref": "g2"}})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.target: object \"g2\" has no Target component"},
    {"reference naming a class of the wrong kind", PROBE(R"({"target": {"ref": "g2", "component": "Marker"}})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.target: expected a reference to Target, and Marker is "
     "not one"},
    {"record field that does not exist", PROBE(R"({"damage": {"amout": 3}})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.damage: Damage has no field \"amout\""},
    {"wrong value inside an array of records", PROBE(R"({"hits": [{"amount": 1}, {"amount": "x"}]})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.hits[1].amount: expected a whole number, got string "
     "\"x\""},
    {"missing asset", PROBE(R"({"material": "Nope"})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.material: no Material named \"Nope\" in the asset "
     "catalogue"},
    {"asset of another class", PROBE(R"({"material": "Click"})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.material: asset \"Click\" is of class AudioClip, not "
     "Material"},
    {"event list: unknown operation",
     PROBE(R"({"on_hit": [{"target": "t", "component": "Target", "operation": "Hti"}]})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.on_hit[0]: Target has no operation \"Hti\""},
    {"event list: argument of the wrong type",
     PROBE(R"({"on_hit": [{"target": "t", "component": "Target", "operation": "Hit", "argument": "lots"}]})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.on_hit[0].argument: expected a whole number, got "
     "string \"lots\""},
    {"event list: missing argument",
     PROBE(R"({"on_hit": [{"target": "t", "component": "Target", "operation": "Hit"}]})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.on_hit[0]: Target.Hit takes an argument (int); give "
     "it as "
     "\"argument\""},
    {"event list: argument for an operation without one",
     PROBE(R"({"on_hit": [{"target": "t", "component": "Target", "operation": "Ping", "argument": 1}]})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.on_hit[0]: Target.Ping takes no argument"},
    {"event list: target without the component",
     PROBE(R"({"on_hit": [{"target": "g2", "component": "Target", "operation": "Ping"}]})"),
     "fixture.json, object \"g\" (Guard 1), SceneProbe.on_hit[0]: object \"g2\" has no Target component"},
    {"parent that does not exist", R"({"objects": [{"id": "g", "name": "Guard 1", "parent": "nobody"}]})",
     "fixture.json, object \"g\" (Guard 1), parent: no object with id \"nobody\""},
    {"cycle in the parent chain",
     R"({"objects": [{"id": "c", "parent": "a"}, {"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}]})",
     "fixture.json, object \"a\", parent: the parent chain loops back to this object (a -> b -> a)"},
    {"object that is its own parent", R"({"objects": [{"id": "a", "parent": "a"}]})",
     "fixture.json, object \"a\", parent: the parent chain loops back to this object (a -> a)"},
    {"kept child", R"({"objects": [{"id": "p"}, {"id": "c", "parent": "p", "keep_across_scenes": true}]})",
     "fixture.json, object \"c\", keep_across_scenes: only root objects are kept across scenes; this one has "
     "parent \"p\""},
    {"bad field inside a prefab", R"({"objects": [{"id": "x", "name": "X", "prefab": "Broken"}]})",
     "fixture.json, object \"x\" (X): prefab \"Broken\" cannot be placed: prefab Broken, object \"body\", "
     "SceneProbe.speed: expected a number, got string \"slow\""},
    {"prefab that places itself", R"({"objects": [{"id": "x", "prefab": "Loop"}]})",
     "fixture.json, object \"x\": prefab \"Loop\" cannot be placed: prefab Loop, object \"again\": prefab "
     "\"Loop\" "
     "places itself (directly or through other prefabs)"},
    {"prefab with two roots", R"({"objects": [{"id": "x", "prefab": "Twins"}]})",
     "fixture.json, object \"x\": prefab \"Twins\" cannot be placed: prefab Twins: a prefab needs exactly "
     "one root "
     "object (one without \"parent\"); it has 2: \"a\", \"b\""},
    {"missing prefab", R"({"objects": [{"id": "x", "prefab": "Ghost"}]})",
     "fixture.json, object \"x\": prefab \"Ghost\" cannot be placed: no prefab named \"Ghost\" (", true},
    {"prefab name with a folder", R"({"objects": [{"id": "x", "prefab": "../scenes/Sandbox"}]})",
     "fixture.json, object \"x\": prefab \"../scenes/Sandbox\" cannot be placed: \"../scenes/Sandbox\" is "
     "not a prefab "
     "name (plain names only, no folders)"},
    {"override of a component the prefab lacks",
     R"({"objects": [{"id": "x", "prefab": "Crate", "overrides": [{"component": "Target", "fields": {}}]}]})",
     "fixture.json, object \"x\" (crate), overrides[0]: the prefab's root has no component \"Target\" (a "
     "class name on it, or a "
     "component id inside the prefab)"},
    {"bad value in an override",
     R"({"objects": [{"id": "x", "prefab": "Crate", "overrides": [{"component": "Marker", "fields": {"value": true}}]}]})",
     "fixture.json, object \"x\" (crate), overrides[0] Marker.value: expected a whole number, got true"},
};

#undef PROBE
#undef G2

TEST(SceneErrorTest, EachBadInputGivesItsMessageAndLeavesTheWorldAlone) {
    // Component types are found by name, so without this the rows about fields would all fail
    // earlier with "unknown component type". One call before the loop serves all the worlds made
    // in it.
    register_scene_test_types();
    for (const BadData& c : cases) {
        TestWorld w;
        // The journal is shared by the whole program and does not belong to the world, so entries
        // left by an earlier row or test would fail the emptiness check below.
        journal().clear();
        // Must come before the scene load: the row "asset of another class" needs "Click" to exist
        // as an AudioClip, or it would get the message for a missing asset.
        ASSERT_TRUE(w.load_assets(test_catalogue));
        // A valid prefab, so the override rows can fail only through their override. Its root has
        // no name, and the messages show the id "crate" in the name's place.
        w.add_prefab("Crate", R"({"objects": [{"id": "crate", "components": [{"type": "Marker"}]}]})");
        // The mistake is on a child inside the prefab. The expected message therefore holds two
        // places: object "x" of the scene, then object "body" of the prefab.
        w.add_prefab("Broken", R"({"objects": [{"id": "root"}, {"id": "body", "parent": "root",
            "components": [{"type": "SceneProbe", "fields": {"speed": "slow"}}]}]})");
        // The object "again" places the prefab it is part of. Expanding it without noticing this
        // would never end.
        w.add_prefab("Loop", R"({"objects": [{"id": "root"}, {"id": "again", "prefab": "Loop", "parent": "root"}]})");
        // Neither object has a parent, so the prefab has two roots, and the message must count and
        // name them both.
        w.add_prefab("Twins", R"({"objects": [{"id": "a"}, {"id": "b"}]})");
        // Something that was in the world before the load, to show that a refused scene leaves
        // existing objects alone too.
        GameObject& bystander = w.create("bystander");
        // Taken after the bystander exists and before the load, so any object the bad scene left
        // behind would raise the count.
        const size_t before = w->object_count();

        SceneLoadResult r = w.load(c.json);

        // The checks from here on are EXPECTs, so one failing row still reports its other checks
        // and the remaining rows still run.
        EXPECT_FALSE(r.ok) << c.what;
        if (c.prefix_only) {
            // Cutting the error to the length of the expected text compares only its start. An
            // error shorter than that is left whole and simply compares unequal.
            EXPECT_EQ(r.error.substr(0, std::string(c.message).size()), c.message) << c.what;
        } else {
            EXPECT_EQ(r.error, c.message) << c.what;
        }
        EXPECT_EQ(w->object_count(), before) << c.what;
        // The test components write their create and enable moments here, so this catches a
        // component that was created and then removed again, which the object count alone would
        // miss.
        EXPECT_TRUE(journal().empty()) << c.what << ": a component of the bad scene was created";
        EXPECT_TRUE(r.objects.empty()) << c.what;
        w.step();  // the world runs on as before
        EXPECT_TRUE(bystander.alive()) << c.what;
        // Counted again after a frame, to catch objects that a refused load had left waiting to
        // join the world.
        EXPECT_EQ(w->object_count(), before) << c.what;
    }
}

// Input can be echoed in several parts of a message, and each text here puts the long run in a
// different one: an unknown object key, an unknown field, an unknown component type and an object
// name.
TEST(SceneErrorTest, EchoedInputIsCutToAReadableLength) {
    const std::string huge(100'000, 'k');
    // In the last text the long name is itself valid. The error is the numeric tag, and the name
    // appears only because messages show it beside the object's id.
    const std::string cases[] = {
        R"({"objects": [{"id": "a", ")" + huge + R"(": 1}]})",
        R"({"objects": [{"id": "a", "components": [{"type": "Marker", "fields": {")" + huge + R"(": 1}}]}]})",
        R"({"objects": [{"id": "a", "components": [{"type": ")" + huge + R"("}]}]})",
        R"({"objects": [{"id": "a", "name": ")" + huge + R"(", "tag": 3}]})",
    };
    for (const std::string& text : cases) {
        TestWorld w;
        register_scene_test_types();
        auto r = w.load(text);
        ASSERT_FALSE(r.ok);
        // An unknown object key is quoted twice, once as the place and once in the reason, so both
        // must be cut: uncut, that message would pass 200,000 characters. The limit leaves room
        // for the fixed list of accepted keys. The failure output is shortened as well, so a
        // broken cut does not flood the log.
        EXPECT_LT(r.error.size(), 600u) << r.error.substr(0, 600);
        // The cut text must still end in characters of the input and state the full length,
        // 100000, not the length that was kept.
        EXPECT_NE(r.error.find("kkk... (100000 characters)"), std::string::npos) << r.error.substr(0, 600);
    }
}

TEST(SceneErrorTest, MissingFileNamesTheFile) {
    TestWorld w;
    // The folder does not exist either, so the open fails whatever the working directory is.
    SceneLoadResult r = w.load_file("/nonexistent/Level.json");
    EXPECT_FALSE(r.ok);
    // The path appears exactly as it was passed in. The words in parentheses are the system's text
    // for a missing file, so this comparison depends on the platform's wording.
    EXPECT_EQ(r.error, "/nonexistent/Level.json: cannot read (No such file or directory)");
}

}  // namespace
}  // namespace engine
