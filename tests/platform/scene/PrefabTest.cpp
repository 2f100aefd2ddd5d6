// Prefabs placed by scene data with overrides, and clones made at run time: references
// inside the cloned hierarchy move to the clone, references outside keep their targets.
#include <gtest/gtest.h>

#include "platform/core/AssetCatalog.h"
#include "platform/core/Instantiate.h"
#include "platform/scene/SceneTestTypes.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using namespace scenetest;
using testing::TestWorld;

// A guard: its probe aims at its own gun and looks at its own eyes; the gun is a child.
constexpr const char* guard_prefab = R"({"objects": [
  {"id": "root", "name": "Guard", "tag": "Enemy", "position": [0, 0, 1],
   "components": [{"type": "SceneProbe", "id": "brain", "fields": {
      "speed": 2, "target": {"ref": "gun"}, "anchor": {"ref": "eyes"}, "damage": {"amount": 1, "force": 2.5},
      "waypoints": [{"ref": "eyes"}]}}]},
  {"id": "eyes", "name": "Eyes", "parent": "root", "position": [0, 1.7, 0]},
  {"id": "gun", "name": "Gun", "parent": "root", "components": [{"type": "Target", "id": "gun_target", "fields": {"label": "gun"}}]}
]})";

class PrefabTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_scene_test_types();
        journal().clear();
        w.add_prefab("Guard", guard_prefab);
    }
    std::shared_ptr<Prefab> guard() {
        std::string error;
        auto p = w.assets().prefab("Guard", error);
        EXPECT_TRUE(p) << error;
        return p;
    }
    TestWorld w;
};

TEST_F(PrefabTest, PlacementsWithOverrides) {
    SceneLoadResult r = w.load(R"({"objects": [
      {"id": "player", "name": "Heroine", "components": [{"type": "SceneProbe", "fields": {
          "target": {"ref": "guard_2/gun"}, "buddy": {"ref": "guard_1"}, "any": {"ref": "guard_1/brain"}}}]},
      {"id": "guard_1", "prefab": "Guard", "name": "Guard 1", "position": [4, 0, 9], "parent": "squad",
       "overrides": [{"component": "SceneProbe", "fields": {"speed": 5, "damage": {"amount": 9}, "buddy": {"ref": "player"}}},
                     {"object": "gun", "component": "Target", "fields": {"label": "gun 1"}}]},
      {"id": "guard_2", "prefab": "Guard",
       "overrides": [{"component": "gun_target", "fields": {"label": "gun 2"}}]},
      {"id": "squad", "name": "Squad"}
    ]})");
    ASSERT_TRUE(r) << r.error;
    ASSERT_EQ(r.objects.size(), 8u);  // three per guard, in place
    GameObject& g1 = *r.object("guard_1");
    GameObject& g2 = *r.object("guard_2");
    EXPECT_EQ(g1.name(), "Guard 1");
    EXPECT_EQ(g2.name(), "Guard");  // no name given: the prefab root's
    EXPECT_EQ(g1.tag(), "Enemy");
    EXPECT_EQ(g1.transform().local_position(), (Vector3{4, 0, 9}));
    EXPECT_EQ(g2.transform().local_position(), (Vector3{0, 0, 1}));
    EXPECT_EQ(g1.transform().parent(), &r.object("squad")->transform());
    EXPECT_EQ(r.objects[1].get(), &g1);  // scene order: the instance sits where it is placed

    const SceneProbe& b1 = *g1.get<SceneProbe>();
    const SceneProbe& b2 = *g2.get<SceneProbe>();
    EXPECT_FLOAT_EQ(b1.speed, 5.0f);
    EXPECT_FLOAT_EQ(b2.speed, 2.0f);
    EXPECT_EQ(b1.damage.amount, 9);
    EXPECT_FLOAT_EQ(b1.damage.force, 2.5f);  // an override of a record changes only what it names
    EXPECT_EQ(b1.buddy.get(), r.object("player"));
    // References inside each instance point at that instance.
    EXPECT_EQ(b1.target.get(), r.object("guard_1/gun")->get<Target>());
    EXPECT_EQ(b2.target.get(), r.object("guard_2/gun")->get<Target>());
    EXPECT_EQ(b2.anchor.get(), &r.object("guard_2/eyes")->transform());
    EXPECT_EQ(b2.waypoints[0].get(), r.object("guard_2/eyes"));
    EXPECT_EQ(r.object("guard_1/gun")->get<Target>()->label, "gun 1");
    EXPECT_EQ(r.object("guard_2/gun")->get<Target>()->label, "gun 2");
    // The scene reaches inside instances by "<placement>/<inner id>".
    const SceneProbe& hero = *r.object("player")->get<SceneProbe>();
    EXPECT_EQ(hero.target.get(), r.object("guard_2/gun")->get<Target>());
    EXPECT_EQ(hero.any.get(), &b1);
}

TEST_F(PrefabTest, InstantiatedPrefabIsItsOwnCopyAtThePoseAsked) {
    auto prefab = guard();
    ASSERT_TRUE(prefab);
    GameObject& holder = w.create("Holder");
    holder.transform().set_position({10, 0, 0});

    GameObject* a = instantiate(w.world(), *prefab, {1, 2, 3}, Quaternion::euler(0, 90, 0), &holder.transform());
    GameObject* b = instantiate(w.world(), *prefab);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->transform().parent(), &holder.transform());
    EXPECT_EQ(a->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(a->transform().rotation(), Quaternion::euler(0, 90, 0));
    EXPECT_EQ(b->transform().local_position(), (Vector3{0, 0, 1}));
    EXPECT_EQ(a->transform().child_count(), 2);

    const SceneProbe& pa = *a->get<SceneProbe>();
    const SceneProbe& pb = *b->get<SceneProbe>();
    EXPECT_EQ(pa.target.get(), a->transform().find("Gun")->game_object().get<Target>());
    EXPECT_EQ(pb.target.get(), b->transform().find("Gun")->game_object().get<Target>());
    EXPECT_EQ(pa.anchor.get(), a->transform().find("Eyes"));
    EXPECT_TRUE(pa.target_at_create);  // complete before its first moment
    // Created at once, first frame next frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"default:create", "gun:create", "gun:enable", "default:create",
                                                   "gun:create", "gun:enable"}));
}

// A live hierarchy: root (probe, disabled second probe) with an inactive child "arm" (Target);
// the probe points inside (arm, arm's Target, the root's own transform) and outside ("outsider").
struct LiveHierarchy {
    GameObject* root;
    GameObject* arm;
    GameObject* outsider;
};

LiveHierarchy make_live(TestWorld& w) {
    LiveHierarchy h;
    h.outsider = &w.create("Outsider");
    Target& outside_target = h.outsider->add<Target>();
    h.root = &w.create("Root");
    h.root->set_tag("Enemy");
    h.root->set_layer(5);
    h.arm = &w.create("Arm", &h.root->transform());
    h.arm->transform().set_local_position({0, 1, 0});
    Target& arm_target = h.arm->add<Target>();
    arm_target.label = "arm";
    h.arm->set_active(false);
    SceneProbe& p = h.root->add<SceneProbe>();
    p.speed = 3.5f;
    p.buddy = h.arm;
    p.target = &arm_target;
    p.anchor = &h.root->transform();
    p.any = &outside_target;
    p.waypoints = {Ref<GameObject>(h.arm), Ref<GameObject>(h.outsider)};
    p.damage.amount = 4;
    p.on_hit.add(Ref<GameObject>(h.arm), "Target", "Hit", int32_t{3});
    p.on_hit.add(Ref<GameObject>(h.outsider), "Target", "Aim", Ref<GameObject>(h.arm));
    h.root->add<SceneProbe>().set_enabled(false);
    return h;
}

TEST_F(PrefabTest, CloneOfALiveObjectRemapsInsideAndKeepsOutside) {
    LiveHierarchy h = make_live(w);
    GameObject& c = instantiate(*h.root, {5, 0, 0}, Quaternion::identity());
    ASSERT_EQ(c.transform().child_count(), 1);
    GameObject& arm = c.transform().child(0)->game_object();

    EXPECT_EQ(c.name(), "Root");
    EXPECT_EQ(c.tag(), "Enemy");
    EXPECT_EQ(c.layer(), 5);
    EXPECT_EQ(c.transform().position(), (Vector3{5, 0, 0}));
    EXPECT_EQ(arm.transform().local_position(), (Vector3{0, 1, 0}));
    EXPECT_FALSE(arm.active_self());
    ASSERT_EQ(c.get_all<SceneProbe>().size(), 2u);
    EXPECT_FALSE(c.get_all<SceneProbe>()[1]->enabled());

    const SceneProbe& p = *c.get<SceneProbe>();
    EXPECT_FLOAT_EQ(p.speed, 3.5f);
    EXPECT_EQ(p.damage.amount, 4);
    EXPECT_EQ(p.buddy.get(), &arm);
    EXPECT_EQ(p.target.get(), arm.get<Target>());
    EXPECT_EQ(p.anchor.get(), &c.transform());
    EXPECT_EQ(p.any.get(), h.outsider->get<Target>());
    EXPECT_EQ(p.waypoints[0].get(), &arm);
    EXPECT_EQ(p.waypoints[1].get(), h.outsider);
    EXPECT_EQ(arm.get<Target>()->label, "arm");

    // Event lists move too: the call on the arm goes to the clone's arm, and so does the
    // constant argument naming it; the call on the outsider keeps its target.
    p.on_hit.invoke();
    EXPECT_EQ(arm.get<Target>()->got, std::vector<std::string>{"hit 3"});
    EXPECT_TRUE(h.arm->get<Target>()->got.empty());
    EXPECT_EQ(h.outsider->get<Target>()->got, std::vector<std::string>{"aim Arm"});
    EXPECT_EQ(p.on_hit.calls()[1].argument_type, &type_of<Ref<GameObject>>());
    EXPECT_EQ(static_cast<const Ref<GameObject>*>(p.on_hit.calls()[1].argument.get())->get(), &arm);

    // The original is untouched.
    const SceneProbe& original = *h.root->get<SceneProbe>();
    EXPECT_EQ(original.buddy.get(), h.arm);
    EXPECT_EQ(static_cast<const Ref<GameObject>*>(original.on_hit.calls()[1].argument.get())->get(), h.arm);
}

TEST_F(PrefabTest, CloneMadeDuringAFrameRunsFromTheNextFrame) {
    struct Spawner : Behaviour {
        GameObject* original = nullptr;
        GameObject* made = nullptr;
        void on_update() override {
            if (!made) made = &instantiate(*original);
        }
    };
    GameObject& original = w.create("Original");
    original.add<Target>().label = "t";
    Spawner& s = w.create_with<Spawner>("spawner");
    s.original = &original;
    w.step();
    journal().clear();
    w.step();
    ASSERT_TRUE(s.made);
    EXPECT_TRUE(s.made->get<Target>()->is_active_and_enabled());
    EXPECT_TRUE(journal().empty());  // no second clone, and its moments ran in the first frame
}

}  // namespace
}  // namespace engine
