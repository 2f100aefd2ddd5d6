// Drawing between physics steps: the in-between pose, what follows it, the real pose put back bit
// for bit, and the moves that start the history over instead of being swept across.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/InterpolatedMotion.h"
#include "platform/render/RenderInterpolation.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using Pose = Transform::LocalPose;

/// Moves its object by `step` along x in every physics step and turns its first child by
/// `turn` degrees about y; `once` runs in the next physics step only.
class StepMover : public Behaviour {
public:
    float step = 1.0f;
    float turn = 0.0f;
    std::function<void(StepMover&)> once;

    void on_physics_step() override {
        transform().set_local_position(transform().local_position() + Vector3{step, 0.0f, 0.0f});
        if (turn != 0.0f && transform().child_count() > 0) {
            Transform& bone = *transform().child(0);
            bone.set_local_rotation(bone.local_rotation() * Quaternion::euler(0.0f, turn, 0.0f));
        }
        if (once) {
            auto run = std::move(once);
            once = nullptr;
            run(*this);
        }
    }
    static void reflect(Registry<StepMover>&) {}
};

/// Moves its object in every frame update instead.
class FrameMover : public Behaviour {
public:
    void on_update() override { transform().translate({0.25f, 0.0f, 0.0f}, Space::world); }
    static void reflect(Registry<FrameMover>&) {}
};

bool bit_equal(const Pose& a, const Pose& b) {
    return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
           std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0 &&
           std::memcmp(&a.scale, &b.scale, sizeof a.scale) == 0;
}

class RenderInterpolationTest : public ::testing::Test {
protected:
    testing::TestWorld w;
    RenderInterpolation* smooth = nullptr;

    GameObject& mover(const char* name = "Heroine") {
        GameObject& o = w.create(name);
        o.add<StepMover>();
        o.add<InterpolatedMotion>();
        return o;
    }
    void install() { smooth = &install_render_interpolation(w.world()); }
    /// Frames of 1/60 s until one of them has run a physics step.
    void until_a_step() {
        const int64_t before = w->time().physics_step_count();
        while (w->time().physics_step_count() == before) w.step();
    }
    /// Where `t` is drawn at `share` of the way between the last two steps.
    Vector3 drawn_at(Transform& t, float share) {
        smooth->apply(share);
        const Vector3 at = t.position();
        smooth->restore();
        return at;
    }
};

TEST(RenderInterpolationMaths, BetweenBlendsPositionTurnAndScale) {
    const Pose a{{0, 0, 0}, Quaternion::identity(), {1, 1, 1}};
    const Pose b{{2, 4, -2}, Quaternion::euler(0, 90, 0), {3, 1, 1}};
    struct Case {
        float share;
        Vector3 position;
        float yaw;
        float scale_x;
    };
    for (const Case& c : {Case{0.0f, {0, 0, 0}, 0.0f, 1.0f}, Case{0.25f, {0.5f, 1, -0.5f}, 22.5f, 1.5f},
                          Case{0.5f, {1, 2, -1}, 45.0f, 2.0f}, Case{1.0f, {2, 4, -2}, 90.0f, 3.0f},
                          // Out of range: held at the ends.
                          Case{-1.0f, {0, 0, 0}, 0.0f, 1.0f}, Case{2.0f, {2, 4, -2}, 90.0f, 3.0f}}) {
        const Pose p = RenderInterpolation::between(a, b, c.share);
        EXPECT_NEAR((p.position - c.position).magnitude(), 0.0f, 1e-5f) << c.share;
        EXPECT_NEAR(Quaternion::angle(a.rotation, p.rotation), c.yaw, 0.01f) << c.share;
        EXPECT_NEAR(p.scale.x, c.scale_x, 1e-5f) << c.share;
    }
    // The shorter way round: from +170 to -170 degrees passes 180, not 0.
    const Pose from{{}, Quaternion::euler(0, 170, 0), {1, 1, 1}}, to{{}, Quaternion::euler(0, -170, 0), {1, 1, 1}};
    EXPECT_NEAR(Quaternion::angle(RenderInterpolation::between(from, to, 0.5f).rotation, Quaternion::euler(0, 180, 0)),
                0.0f, 0.1f);
}

TEST_F(RenderInterpolationTest, AStepMovedObjectIsDrawnBetweenItsLastTwoStepsAndEveryFrameMoves) {
    // Made before the window's system exists, as a scene loaded before the window opens.
    GameObject& o = mover();
    w.step(3);
    install();
    until_a_step();
    float drawn_before = -1.0f, real_before = -1.0f;
    int real_still = 0;
    for (int frame = 0; frame < 60; ++frame) {
        w.step();
        const Pose real = o.transform().local_pose();
        const float share = smooth->fraction(w.world());
        const float drawn = drawn_at(o.transform(), share).x;
        // The last step's pose, a step back, and how far the clock has run since.
        EXPECT_NEAR(drawn, real.position.x - 1.0f + share, 1e-4f) << frame;
        EXPECT_TRUE(bit_equal(o.transform().local_pose(), real)) << "the real pose comes back bit for bit";
        if (frame > 1) {
            EXPECT_GT(drawn, drawn_before) << "frame " << frame << " stands still on screen";
            real_still += real.position.x == real_before;
        }
        drawn_before = drawn;
        real_before = real.position.x;
    }
    // At 60 frames a second one frame in six runs no step: the real pose stands still there.
    EXPECT_GE(real_still, 9);
}

TEST_F(RenderInterpolationTest, ChildrenFollowTheDrawnParentAndBonesTurnBetweenSteps) {
    install();
    GameObject& root = w.create("Heroine");
    GameObject& bone = w.create("Spine", &root.transform());
    bone.transform().set_local_position({0, 1, 0});
    GameObject& part = w.create("Torso", &bone.transform());
    part.transform().set_local_position({0, 0, 0.5f});
    GameObject& held = w.create("Blade", &root.transform());  // has its own: the root leaves it alone
    held.add<InterpolatedMotion>();
    root.add<StepMover>().turn = 10.0f;
    auto& motion = root.add<InterpolatedMotion>();
    EXPECT_EQ(motion.tracked_count(), 3);
    w.step(10);
    until_a_step();

    const Quaternion turned = bone.transform().local_rotation();
    const Vector3 root_real = root.transform().position();
    smooth->apply(0.5f);
    EXPECT_NEAR(root.transform().position().x, root_real.x - 0.5f, 1e-4f);
    // Half of the last step's turn.
    EXPECT_NEAR(Quaternion::angle(bone.transform().local_rotation(), turned), 5.0f, 0.05f);
    // The part on the bone goes with both: the drawn root, turned by the drawn bone.
    const Vector3 expected =
        root.transform().position() + Vector3{0, 1, 0} + (bone.transform().local_rotation() * Vector3{0, 0, 0.5f});
    EXPECT_NEAR((part.transform().position() - expected).magnitude(), 0.0f, 1e-4f);
    smooth->restore();
    EXPECT_EQ(bone.transform().local_rotation(), turned);
}

struct JumpCase {
    const char* name;
    /// Runs between frames, or (in_step) inside the next physics step.
    std::function<void(GameObject&)> jump;
    bool in_step;
};

void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }

class RenderInterpolationJump : public RenderInterpolationTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(RenderInterpolationJump, IsDrawnWhereItLandsNotSweptAcross) {
    install();
    GameObject& o = mover();
    w.create("Truck").transform().set_position({0, 0, 40});
    w.step(12);
    const JumpCase& c = GetParam();
    if (c.in_step) {
        o.get<StepMover>()->once = [&](StepMover& m) { c.jump(m.game_object()); };
    } else {
        c.jump(o);  // with no frame drawn before the next step
    }
    until_a_step();
    // Nothing is drawn on the way there: the history starts where it landed, so the step that
    // followed a jump between frames sweeps only its own metre, and a jump inside a step none.
    const Vector3 real = o.transform().position();
    const Vector3 start = drawn_at(o.transform(), 0.0f);
    EXPECT_NEAR((start - real).magnitude(), c.in_step ? 0.0f : 1.0f, 1e-4f)
        << c.name << ": drawn at " << start.x << " for " << real.x;
}

GameObject& truck(GameObject& o) { return *o.world().find("Truck"); }

INSTANTIATE_TEST_SUITE_P(
    Jumps, RenderInterpolationJump,
    ::testing::Values(JumpCase{"set_position between frames (a respawn, a view switch)",
                               [](GameObject& o) {
                                   o.transform().set_position({30, 0, 0});
                               },
                               false},
                      JumpCase{"farther than snapDistance inside a step",
                               [](GameObject& o) {
                                   o.transform().set_position({30, 0, 0});
                               },
                               true},
                      JumpCase{"a short jump inside a step, then Snap",
                               [](GameObject& o) {
                                   o.transform().translate({0.5f, 0, 0}, Space::world);
                                   o.get<InterpolatedMotion>()->Snap();
                               },
                               true},
                      JumpCase{"onto another parent inside a step",
                               [](GameObject& o) { o.transform().set_parent(&truck(o).transform(), false); }, true},
                      JumpCase{"switched off and on again somewhere else",
                               [](GameObject& o) {
                                   o.set_active(false);
                                   o.transform().set_position({-30, 0, 0});
                                   o.set_active(true);
                               },
                               false}),
    [](const ::testing::TestParamInfo<JumpCase>& i) { return "Case" + std::to_string(i.index); });

TEST_F(RenderInterpolationTest, WhatMovesInFrameUpdatesIsDrawnWhereItStands) {
    install();
    GameObject& o = w.create("Pointer");
    o.add<FrameMover>();
    o.add<InterpolatedMotion>();
    for (int frame = 0; frame < 12; ++frame) {
        w.step();
        EXPECT_EQ(drawn_at(o.transform(), 0.5f), o.transform().position()) << frame;
    }
}

}  // namespace
}  // namespace engine
