// What a shot leaves in view: the tracer from the muzzle to where the shot ends, fading and gone
// after its time or at once with the rig that fired it, the impact mark on what was hit (none on a
// miss), and the pools reused.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kits/first_person/WeaponEffectsComponent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

constexpr float kFrame = 0.02f;

class WeaponEffectsTest : public ::testing::Test {
protected:
    WeaponEffectsTest() {
        install_physics(w.world());
        install_render(w.world());
        GameObject& wall = w.create("Wall");
        wall.transform().set_position({0, 1, 5});
        wall.add<BoxCollider>().size = {4, 4, 0.2f};
        muzzle = &w.create("Muzzle").transform();
        muzzle->set_position({0, 1, 0});
        GameObject& o = w.create("Effects");
        o.set_active(false);
        effects = &o.add<WeaponEffectsComponent>();
        effects->tracerCount = 2;
        effects->markCount = 1;
        effects->tracerTime = 0.1f;
        o.set_active(true);
        w.step(1, kFrame);
        for (LineRenderer* line : w.world().find_objects_of_type<LineRenderer>(true)) tracers.push_back(line);
        for (MeshRenderer* m : w.world().find_objects_of_type<MeshRenderer>(true))
            if (m->game_object().name() == "Impact Mark") mark = &m->game_object();
    }
    /// The tracer drawn last (the pool is used in turn).
    LineRenderer* shown() const {
        for (LineRenderer* line : tracers)
            if (line->enabled()) return line;
        return nullptr;
    }

    TestWorld w;
    Transform* muzzle = nullptr;
    WeaponEffectsComponent* effects = nullptr;
    std::vector<LineRenderer*> tracers;
    GameObject* mark = nullptr;
};

TEST_F(WeaponEffectsTest, ATracerRunsToTheHitLeavesAMarkThereAndFadesAway) {
    ASSERT_EQ(tracers.size(), 2u);
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->active_self());
    effects->BulletTracers(Vector3::forward(), muzzle);
    LineRenderer* line = shown();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->get_position(0), muzzle->position());
    EXPECT_NEAR(line->get_position(1).z, 4.9f, 1e-3f);  // the wall's near face
    EXPECT_TRUE(mark->active_self());
    EXPECT_NEAR(mark->transform().position().z, 4.9f, 0.01f);
    const float alpha = line->start_color.a;
    w.step(2, kFrame);
    EXPECT_TRUE(line->enabled());
    EXPECT_LT(line->start_color.a, alpha);
    w.step(5, kFrame);
    EXPECT_FALSE(line->enabled()) << "gone after its time";
}

TEST_F(WeaponEffectsTest, AMissRunsTheFullRangeAndMarksNothing) {
    effects->BulletTracers(Vector3::up(), muzzle);
    LineRenderer* line = shown();
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->get_position(1).y, 1.0f + effects->tracerRange, 1e-2f);
    EXPECT_FALSE(mark->active_self());
}

TEST_F(WeaponEffectsTest, MoreShotsThanTracersReuseTheOldest) {
    for (float x : {-1.0f, 0.0f, 1.0f}) effects->BulletTracers(Vector3{x, 0, 5}, muzzle);
    EXPECT_EQ(effects->tracersDrawn(), 3);
    // The first tracer was taken again for the third shot; the one mark sits at the last hit.
    EXPECT_NEAR(tracers[0]->get_position(1).x, 0.98f, 0.01f);
    EXPECT_NEAR(tracers[1]->get_position(1).x, 0.0f, 0.01f);
    EXPECT_NEAR(mark->transform().position().x, 0.98f, 0.01f);
}

// A switch to third person mid-tracer: only the rig's own frames fade and hide its tracers, so one
// left on would hang in the air for good.
TEST_F(WeaponEffectsTest, ATracerGoesWithTheRigThatFiredIt) {
    effects->BulletTracers(Vector3::forward(), muzzle);
    ASSERT_TRUE(shown());
    effects->game_object().set_active(false);
    EXPECT_EQ(shown(), nullptr);
    w.step(10, kFrame);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_TRUE(mark->active_self()) << "the mark stays on the wall";
    effects->game_object().set_active(true);
    effects->BulletTracers(Vector3::forward(), muzzle);
    EXPECT_TRUE(shown());
}

}  // namespace
}  // namespace engine
