// Scene data -> objects -> fields: every field kind and every object setting arrives.
#include <gtest/gtest.h>

#include "platform/core/AssetCatalog.h"
#include "platform/core/EventList.h"
#include "platform/scene/SceneTestTypes.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using namespace scenetest;
using testing::TestWorld;

// GoogleTest builds a new fixture for each test, so every test starts with its own empty world w.
// The type registrations and the journal are not part of it: they are shared by the whole process.
class SceneFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes before any data is read, because the prefab and scene texts name
        // their classes as strings such as "Marker" and "SceneProbe".
        register_scene_test_types();
        // The journal is a static that outlives the fixture. Left uncleared, it would carry
        // moments from earlier tests into the exact comparison in
        // ScenesAreCompleteBeforeTheFirstCreate.
        journal().clear();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with the
        // "Guard" assets missing.
        ASSERT_TRUE(w.load_assets(test_catalogue));
        // The "spawn" field of every_kind names this prefab, so it has to be in the catalogue
        // before that scene is loaded.
        w.add_prefab("Crate", R"({"objects": [{"id": "crate", "components": [{"type": "Marker"}]}]})");
    }
    TestWorld w;
};

// The file names the target after the probe, so references point forward.
constexpr const char* every_kind = R"({"objects": [
  {"id": "probe", "name": "Probe", "tag": "Enemy", "layer": 9,
   "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [
     {"type": "SceneProbe", "enabled": false, "fields": {
        "flag": true, "count": -42, "big": 9000000000, "speed": 2.5, "precise": 0.125, "text": "hello",
        "size": [3, 4], "offset": [5, 6, 7], "turn": [0, 0, 0, 1],
        "tint": "#FF800040", "shade": [0, 0.5, 1],
        "mood": "Hunting", "moods": ["Alert", 6, 0],
        "buddy": {"ref": "wp_2"},
        "target": {"ref": "shooter"},
        "anchor": {"ref": "wp_1"},
        "any": {"ref": "hud", "component": "Target"},
        "material": "Guard", "clip": {"asset": "Guard"}, "spawn": "Crate",
        "waypoints": [{"ref": "wp_1"}, null, {"ref": "wp_2"}],
        "numbers": [1, 2, 3],
        "damage": {"amount": 5, "tags": ["fire"]},
        "hits": [{"amount": 1}, {"force": 2.5}],
        "on_hit": [
          {"target": "hud", "component": "Target", "operation": "Hit", "argument": 10},
          {"target": {"ref": "hud"}, "component": "Target", "operation": "Say", "argument": "ouch"},
          {"target": "hud", "component": "Target", "operation": "Aim", "argument": {"ref": "wp_1"}},
          {"target": "hud", "component": "Target", "operation": "Ping"}]}},
     {"type": "SceneProbe", "fields": {"text": "second"}}]},
  {"id": "wp_1", "name": "Waypoint 1", "parent": "route"},
  {"id": "route", "name": "Route", "active": false},
  {"id": "wp_2", "name": "Waypoint 2", "parent": "route", "position": [0, 0, 4]},
  {"id": "hud", "name": "HUD", "keep_across_scenes": true,
   "components": [{"type": "Target", "id": "shooter", "fields": {"label": "hud"}}, {"type": "Marker", "fields": {"value": 3}}]}
]})";

// Loads every_kind once and compares each field of the first SceneProbe with its JSON spelling.
// The second SceneProbe, which sets only "text", shows what happens to fields that are absent.
TEST_F(SceneFieldsTest, EveryFieldKindArrives) {
    SceneLoadResult r = w.load(every_kind);
    ASSERT_TRUE(r) << r.error;
    GameObject* probe = r.object("probe");
    GameObject* hud = r.object("hud");
    ASSERT_TRUE(probe && hud);
    auto probes = probe->get_all<SceneProbe>();
    // Fatal, since the code below indexes both entries. Components come back in file order:
    // probes[0] has the long field list, probes[1] the single "second".
    ASSERT_EQ(probes.size(), 2u);
    const SceneProbe& p = *probes[0];

    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.count, -42);
    // 9000000000 is above 2147483647, the largest int32_t, so this fails if the number passes
    // through 32 bits on its way.
    EXPECT_EQ(p.big, 9000000000LL);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_DOUBLE_EQ(p.precise, 0.125);
    EXPECT_EQ(p.text, "hello");
    EXPECT_EQ(p.size, (Vector2{3, 4}));
    EXPECT_EQ(p.offset, (Vector3{5, 6, 7}));
    // Four numbers are read as quaternion x, y, z, w, so [0, 0, 0, 1] is no rotation. Three
    // numbers would be Euler angles.
    EXPECT_EQ(p.turn, Quaternion::identity());
    // The hex pairs run red, green, blue, alpha: FF is 255, 80 is 128, 00 is 0 and 40 is 64.
    EXPECT_EQ(p.tint, Color::from_rgba32(255, 128, 0, 64));
    // The array has only three numbers, and alpha ends up as 1.
    EXPECT_EQ(p.shade, (Color{0, 0.5f, 1, 1}));
    EXPECT_EQ(p.mood, Mood::Hunting);
    // Names and numbers may be mixed in one list: "Alert" goes by name, 6 becomes Hunting and 0
    // becomes Calm.
    EXPECT_EQ(p.moods, (std::vector<Mood>{Mood::Alert, Mood::Hunting, Mood::Calm}));

    EXPECT_EQ(p.buddy.get(), r.object("wp_2"));
    EXPECT_EQ(p.target.get(), hud->get<Target>());              // by component id
    EXPECT_EQ(p.anchor.get(), &r.object("wp_1")->transform());  // an object id picks its Transform
    EXPECT_EQ(p.any.get(), hud->get<Target>());                 // object id plus class name

    ASSERT_TRUE(p.material && p.clip);  // one name, two classes: the field's class decides
    EXPECT_EQ(p.material->name, "Guard");
    EXPECT_EQ(p.material->color, Color::red());
    EXPECT_FLOAT_EQ(p.clip->length, 1.5f);
    ASSERT_TRUE(p.spawn);
    EXPECT_EQ(p.spawn->name, "Crate");

    ASSERT_EQ(p.waypoints.size(), 3u);
    EXPECT_EQ(p.waypoints[0].get(), r.object("wp_1"));
    // A null entry keeps its slot as an empty reference, which is why wp_2 is still found at index
    // 2.
    EXPECT_FALSE(p.waypoints[1]);
    EXPECT_EQ(p.waypoints[2].get(), r.object("wp_2"));
    EXPECT_EQ(p.numbers, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(p.damage.amount, 5);
    EXPECT_FLOAT_EQ(p.damage.force, 0.0f);  // left out: keeps its value
    EXPECT_EQ(p.damage.tags, std::vector<std::string>{"fire"});
    ASSERT_EQ(p.hits.size(), 2u);
    EXPECT_EQ(p.hits[0].amount, 1);
    EXPECT_FLOAT_EQ(p.hits[1].force, 2.5f);

    ASSERT_EQ(p.on_hit.size(), 4u);
    // Runs the four entries in list order, and Target notes each call in got. The entries cover a
    // target given as a plain id or as a ref, and an int, a string, an object or no argument; wp_1
    // shows up as "Waypoint 1" because Aim writes the object's name.
    p.on_hit.invoke();
    EXPECT_EQ(hud->get<Target>()->got, (std::vector<std::string>{"hit 10", "say ouch", "aim Waypoint 1", "ping"}));

    // Fields the data leaves out keep the class's defaults.
    EXPECT_EQ(probes[1]->text, "second");
    // 7 is the initialiser in SceneProbe. Seeing it here also proves that the first probe's -42
    // did not spill into its neighbour.
    EXPECT_EQ(probes[1]->count, 7);
    EXPECT_EQ(probes[1]->tint, Color::white());
    EXPECT_EQ(hud->get<Marker>()->value, 3);
}

// Uses the same scene as EveryFieldKindArrives but looks at what is set on the objects themselves:
// identity, transform, parenting, activity and persistence.
TEST_F(SceneFieldsTest, ObjectSettingsArrive) {
    SceneLoadResult r = w.load(every_kind);
    ASSERT_TRUE(r) << r.error;
    GameObject& probe = *r.object("probe");
    EXPECT_EQ(probe.name(), "Probe");
    EXPECT_EQ(probe.tag(), "Enemy");
    EXPECT_EQ(probe.layer(), 9);
    EXPECT_EQ(probe.transform().local_position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(probe.transform().local_rotation(), Quaternion::euler(0, 90, 0));
    EXPECT_EQ(probe.transform().local_scale(), (Vector3{2, 2, 2}));
    // get returns the first matching component, the one with "enabled": false. The next line
    // checks that the flag belongs to that component and not to its whole object.
    EXPECT_FALSE(probe.get<SceneProbe>()->enabled());
    EXPECT_TRUE(probe.get_all<SceneProbe>()[1]->enabled());

    GameObject& route = *r.object("route");
    GameObject& wp2 = *r.object("wp_2");
    // wp_1 stands before its parent "route" in the file, so parents too must resolve forward.
    EXPECT_EQ(r.object("wp_1")->transform().parent(), &route.transform());
    EXPECT_EQ(wp2.transform().parent(), &route.transform());
    EXPECT_EQ(route.transform().child(0), &r.object("wp_1")->transform());  // children in file order
    EXPECT_FALSE(route.active_self());
    EXPECT_TRUE(wp2.active_self());
    // wp_2 is active by its own flag but sits under the inactive route, so the two queries have to
    // disagree.
    EXPECT_FALSE(wp2.active_in_hierarchy());
    // route is given no position, so the world position of wp_2 equals its local [0, 0, 4].
    EXPECT_EQ(wp2.transform().position(), (Vector3{0, 0, 4}));

    EXPECT_TRUE(r.object("hud")->persistent());
    EXPECT_FALSE(probe.persistent());
    EXPECT_EQ(r.object("probe")->name(), r.objects[0]->name());  // scene order is file order
    // The order is probe, wp_1, route, wp_2, hud, which puts hud at index 4; being a parent or a
    // child does not move an object in this list.
    EXPECT_EQ(r.objects[4]->name(), "HUD");
}

// SceneProbe::on_create copies what it can see at that moment into members, and this test reads
// the copies after the load. Had creation run object by object during parsing, the target and
// waypoints would still have been empty. SceneProbe journals only its creation while Target also
// journals enabling, hence one entry per probe and two for hud.
TEST_F(SceneFieldsTest, ScenesAreCompleteBeforeTheFirstCreate) {
    // The disabled first probe is still created; the target it names comes later in the file.
    SceneLoadResult r = w.load(every_kind);
    ASSERT_TRUE(r) << r.error;
    const SceneProbe& p = *r.object("probe")->get<SceneProbe>();
    EXPECT_TRUE(p.target_at_create);
    // on_create writes "-" for an empty reference, so the null in the middle of the list is
    // visible here.
    EXPECT_EQ(p.waypoint_names_at_create, (std::vector<std::string>{"Waypoint 1", "-", "Waypoint 2"}));
    // Created in scene order; objects under the inactive route wait for their first activation.
    EXPECT_EQ(journal(), (std::vector<std::string>{"hello:create", "second:create", "hud:create", "hud:enable"}));
}

TEST_F(SceneFieldsTest, NumbersAndColoursInTheirOtherSpellings) {
    SceneLoadResult r = w.load(R"({"objects": [{"id": "p", "rotation": [0, 0, 0.7071068, 0.7071068], "scale": 3,
        "components": [{"type": "SceneProbe", "fields": {
          "count": 4.0, "mood": 5, "turn": [90, 0, 0], "tint": "#00ff00", "shade": [1, 1, 1, 0.25]}}]}]})");
    ASSERT_TRUE(r) << r.error;
    GameObject& o = *r.object("p");
    const SceneProbe& p = *o.get<SceneProbe>();
    EXPECT_EQ(p.count, 4);  // a whole number written with a point
    // 5 is the value of Mood::Alert; its position in the enum would be 1.
    EXPECT_EQ(p.mood, Mood::Alert);
    EXPECT_EQ(p.turn, Quaternion::euler(90, 0, 0));
    // Six hex digits carry no alpha, and the result equals the opaque green constant.
    EXPECT_EQ(p.tint, Color::green());
    EXPECT_EQ(p.shade, (Color{1, 1, 1, 0.25f}));
    // A quaternion stores half the angle: 0.7071068 is both the sine and the cosine of 45 degrees,
    // so z and w together make a turn of 90 degrees about z.
    EXPECT_EQ(o.transform().local_rotation(), Quaternion::euler(0, 0, 90));
    // A single number for "scale" applies to all three axes.
    EXPECT_EQ(o.transform().local_scale(), (Vector3{3, 3, 3}));
}

// The speaker object has a LoudTarget and no plain Target, while the scene data says "Target" in
// its references, its event and its prefab override. Each of these lookups has to accept a derived
// class.
TEST_F(SceneFieldsTest, DataNamingABaseClassReachesTheDerivedComponent) {
    w.add_prefab("Speaker",
                 R"({"objects": [{"id": "s", "components": [{"type": "Marker"}, {"type": "LoudTarget"}]}]})");
    SceneLoadResult r = w.load(R"({"objects": [
      {"id": "p", "components": [{"type": "SceneProbe", "fields": {
          "target": {"ref": "speaker"}, "any": {"ref": "speaker", "component": "Target"},
          "on_hit": [{"target": "speaker", "component": "Target", "operation": "Hit", "argument": 1}]}}]},
      {"id": "speaker", "prefab": "Speaker", "overrides": [{"component": "Target", "fields": {"volume": 3}}]}]})");
    ASSERT_TRUE(r) << r.error;
    auto* loud = r.object("speaker")->get<LoudTarget>();
    const SceneProbe& p = *r.object("p")->get<SceneProbe>();
    EXPECT_EQ(p.target.get(), loud);
    EXPECT_EQ(p.any.get(), loud);
    // volume exists only in LoudTarget, so an override addressed to "Target" must look up its
    // fields in the component's real class. The 3 replaces the default 11.
    EXPECT_EQ(loud->volume, 3);
    p.on_hit.invoke();
    // Hit is registered by Target alone; LoudTarget gets it through the base<Target>() call in its
    // reflect.
    EXPECT_EQ(loud->got, std::vector<std::string>{"hit 1"});
}

// Loads one text twice, so both results contain the ids "a" and "b". The second load must neither
// replace the first nor resolve its ids against it.
TEST_F(SceneFieldsTest, LoadingAddsToTheWorldAndIdsAreLocalToTheirFile) {
    const char* fixture = R"({"objects": [{"id": "a", "name": "A"}, {"id": "b", "name": "B",
        "components": [{"type": "SceneProbe", "fields": {"buddy": {"ref": "a"}}}]}]})";
    SceneLoadResult first = w.load(fixture);
    SceneLoadResult second = w.load(fixture);
    ASSERT_TRUE(first && second);
    // Two objects from each load, with nothing replaced.
    EXPECT_EQ(w->object_count(), 4u);
    EXPECT_EQ(second.object("b")->get<SceneProbe>()->buddy.get(), second.object("a"));
    // Without this check the one above would prove little, as both loads might share a single "a".
    EXPECT_NE(second.object("a"), first.object("a"));
}

}  // namespace
}  // namespace engine
