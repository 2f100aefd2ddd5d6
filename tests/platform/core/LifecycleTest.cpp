/*
 * Checks the order in which behaviours and systems are called as objects are created, stepped,
 * activated, disabled and destroyed. Probes write their callbacks as strings into one shared
 * journal, which the fixture points at its own vector for the length of a test. A test changes the
 * world or runs frames through `w`, then compares the result of take(), which also empties the
 * journal for the next comparison. Frame times matter: a physics step falls due after 0.02 s of
 * summed time, so several tests use shorter frames to keep step entries out of their expected
 * lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

// Records every moment it gets into a shared journal, as "<name>:<moment>".
std::vector<std::string>* journal = nullptr;

class Probe : public Behaviour {
public:
    Probe() = default;
    // The label comes in through the constructor because on_create already runs inside add(); set
    // afterwards, the first entries would still read "probe:create" and "probe:enable".
    explicit Probe(std::string l) : label(std::move(l)) {}
    std::string label = "probe";
    void note(const char* moment) {
        // Without a journal the moment is dropped, so a probe may still be called back outside a
        // test body.
        if (journal) journal->push_back(label + ":" + moment);
    }
    void on_create() override { note("create"); }
    void on_enable() override { note("enable"); }
    void on_start() override { note("start"); }
    void on_physics_step() override { note("step"); }
    void on_update() override { note("update"); }
    void on_late_update() override { note("late"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
    static void reflect(Registry<Probe>& r) { r.field("label", &Probe::label); }
};

// Records the frame loop's calls to a system, in the same journal.
class SystemProbe final : public System {
public:
    void note(const char* moment) {
        if (journal) journal->push_back(std::string("system:") + moment);
    }
    void begin_physics_step(World&) override { note("begin step"); }
    void simulate_physics(World&, float) override { note("simulate"); }
    void report_physics(World&) override { note("report"); }
    void end_physics_step(World&) override { note("end step"); }
    void before_update(World&) override { note("before update"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &moments; }
    // Runs before the fixture's members are destroyed, so callbacks made while `w` is torn down
    // write nothing.
    void TearDown() override { journal = nullptr; }
    Probe& probe(GameObject& o, std::string label) { return o.add<Probe>(std::move(label)); }
    std::vector<std::string> take() {
        auto out = moments;
        moments.clear();
        return out;
    }
    std::vector<std::string> moments;
    TestWorld w;
};

TEST_F(LifecycleTest, FirstFrameRunsStartThenStepsThenUpdates) {
    GameObject& o = w.create("a");
    probe(o, "a");
    EXPECT_EQ(take(), (std::vector<std::string>{"a:create", "a:enable"}));
    // 0.02 s is exactly one physics step. on_start comes before that step and does not appear
    // again in the second frame.
    w.step(1, 0.02f);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:start", "a:step", "a:update", "a:late"}));
    w.step(1, 0.01f);  // half a step: no physics step this frame
    EXPECT_EQ(take(), (std::vector<std::string>{"a:update", "a:late"}));
}

TEST_F(LifecycleTest, EachPhysicsStepIsBracketedForTheSystems) {
    GameObject& o = w.create("a");
    probe(o, "a");
    w->add_system<SystemProbe>();
    // Drops a:create and a:enable, so that the expected list begins with the frame itself.
    take();
    w.step(1, 0.04f);
    const std::vector<std::string> step = {"system:begin step", "a:step", "system:simulate", "system:report",
                                           "system:end step"};
    // 0.04 s holds two steps, so the bracketed sequence appears twice, while start, before update,
    // update and late update appear once for the whole frame.
    std::vector<std::string> expected = {"a:start"};
    expected.insert(expected.end(), step.begin(), step.end());
    expected.insert(expected.end(), step.begin(), step.end());
    expected.insert(expected.end(), {"system:before update", "a:update", "a:late"});
    EXPECT_EQ(take(), expected);
}

TEST_F(LifecycleTest, InactiveAtLoadIsCreatedOnFirstActivationOnly) {
    GameObject& o = w.create("a");
    o.set_active(false);
    GameObject& child = w.create("c", &o.transform());
    // The child is active itself but sits under an inactive parent, so adding the probe calls
    // nothing, not even on_create.
    probe(child, "c");
    w.step();
    EXPECT_TRUE(take().empty());
    o.set_active(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"c:create", "c:enable"}));
    o.set_active(false);
    o.set_active(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"c:disable", "c:enable"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    GameObject& a = w.create("a");
    probe(a, "a");
    Ref<GameObject> ref(&a);
    w.step(1, 0.01f);
    take();
    w->destroy(a);
    EXPECT_TRUE(ref);  // still there until the frame ends
    // The object marked for destruction still gets its update and late update, and only then
    // disable and destroy. The two frames sum to 0.015 s, so no a:step is expected.
    w.step(1, 0.005f);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:update", "a:late", "a:disable", "a:destroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ObjectsCreatedMidFrameJoinNextFrame) {
    struct Spawner : Behaviour {
        bool done = false;
        void on_update() override {
            if (done) return;
            done = true;
            // Creation and enabling run at once inside this call, but the new probe gets neither
            // start nor late update in the frame under way.
            world().create_object("late").add<Probe>("late");
        }
    };
    w.create("s").add<Spawner>();
    w.step(1, 0.01f);
    EXPECT_EQ(take(), (std::vector<std::string>{"late:create", "late:enable"}));
    w.step(1, 0.005f);
    EXPECT_EQ(take(), (std::vector<std::string>{"late:start", "late:update", "late:late"}));
}

TEST_F(LifecycleTest, DestroyingALaterBehaviourDuringUpdateStillRunsItThisFrame) {
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        void on_update() override {
            if (victim) world().destroy(*victim);
        }
    };
    // `k` is created before `v` so that its update comes first and the destroy request is already
    // pending when the turn of `v` comes.
    GameObject& k = w.create("k");
    GameObject& v = w.create("v");
    probe(v, "v");
    k.add<Killer>().victim = &v;
    w.step(1, 0.01f);
    EXPECT_EQ(take(), (std::vector<std::string>{"v:create", "v:enable", "v:start", "v:update", "v:late", "v:disable",
                                                "v:destroy"}));
}

TEST_F(LifecycleTest, ObjectActivatedDuringUpdateStartsNextFrame) {
    struct Activator : Behaviour {
        Ref<GameObject> target;
        void on_update() override {
            if (target && !target->active_self()) target->set_active(true);
        }
    };
    GameObject& t = w.create("t");
    t.set_active(false);
    probe(t, "t");
    w.create("a").add<Activator>().target = &t;
    w.step(1, 0.01f);
    // The activation happens in the update phase, after this frame's starts, so the probe is left
    // out of late update too and begins with on_start in the next frame.
    EXPECT_EQ(take(), (std::vector<std::string>{"t:create", "t:enable"}));
    w.step(1, 0.005f);
    EXPECT_EQ(take(), (std::vector<std::string>{"t:start", "t:update", "t:late"}));
}

TEST_F(LifecycleTest, DisabledBehaviourStartsOnlyWhenEnabled) {
    GameObject& o = w.create("o");
    Probe& p = probe(o, "p");
    p.set_enabled(false);
    // These three frames and the later one of 0.004 s sum to 0.019 s, just short of a physics
    // step, so no p:step entry appears.
    w.step(3, 0.005f);
    EXPECT_EQ(take(), (std::vector<std::string>{"p:create", "p:enable", "p:disable"}));
    p.set_enabled(true);
    w.step(1, 0.004f);
    EXPECT_EQ(take(), (std::vector<std::string>{"p:enable", "p:start", "p:update", "p:late"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeSubtreeParentFirst) {
    GameObject& parent = w.create("parent");
    probe(parent, "parent");
    GameObject& child = w.create("child", &parent.transform());
    probe(child, "child");
    take();
    parent.set_active(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"parent:disable", "child:disable"}));
    // The child's own flag stays set; only its state combined with the parent's turns false, which
    // lets it come back when the parent does.
    EXPECT_TRUE(child.active_self());
    EXPECT_FALSE(child.active_in_hierarchy());
}

TEST_F(LifecycleTest, SceneUnloadDestroysAllButSurvivorsAndRestartsTheLevelClock) {
    GameObject& keep = w.create("keep");
    probe(keep, "keep");
    w->keep_across_scenes(keep);
    GameObject& gone = w.create("gone");
    probe(gone, "gone");
    w.step(10, 0.01f);
    take();
    // Unlike destroy(), the unload needs no further frame: the entries of `gone` are expected
    // although no step follows.
    w->unload_scene_objects();
    w->begin_scene("Next", 1);
    EXPECT_EQ(take(), (std::vector<std::string>{"gone:disable", "gone:destroy"}));
    EXPECT_FLOAT_EQ(w->time().time_since_level_load(), 0.0f);
    EXPECT_EQ(w->scene_name(), "Next");
    EXPECT_EQ(w->objects().size(), 1u);
}

TEST_F(LifecycleTest, ComponentAddedInsideCreationBatchWaitsForTheBatchEnd) {
    {
        World::CreationBatch batch(w.world());
        GameObject& a = w.create("a");
        probe(a, "a");
        GameObject& b = w.create("b");
        b.set_active(false);
        probe(b, "b");
        // Checked while the batch is still open; its destructor at the closing brace is what
        // releases the held callbacks.
        EXPECT_TRUE(take().empty());
    }
    // `b` was inactive when the batch closed, so it gets no entries at all.
    EXPECT_EQ(take(), (std::vector<std::string>{"a:create", "a:enable"}));
}

}  // namespace
}  // namespace engine
