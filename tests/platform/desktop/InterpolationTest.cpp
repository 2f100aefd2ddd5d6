// In the window, what moves in physics steps moves on screen in every frame: at 60 frames a
// second one frame in six runs no step, and without drawing between steps it would stand still.
#include <gtest/gtest.h>

#include <vector>

#include "DesktopFixture.h"
#include "platform/render/InterpolatedMotion.h"
#include "platform/render/RenderInterpolation.h"

namespace engine::desktop::testing {
namespace {

const Color backdrop{0.10f, 0.12f, 0.40f, 1.0f};
const Color red{0.85f, 0.12f, 0.10f, 1.0f};

/// Slides its object along x in the physics steps.
class Slider final : public Behaviour {
public:
    void on_physics_step() override { transform().translate({0.2f, 0.0f, 0.0f}, Space::world); }
    static void reflect(Registry<Slider>&) {}
};

struct InterpolationTest : DesktopTest {
    /// The column where the box's left edge is on screen, along the middle row (-1 when unseen).
    int left_edge(const Pixels& p) {
        for (int x = 0; x < p.width; ++x)
            if (mostly(p.at(x, p.height / 2), 'r')) return x;
        return -1;
    }
    /// How far the box's edge moved on screen in each of `frames` frames.
    std::vector<int> moves(int frames) {
        std::vector<int> out;
        int last = left_edge(run());
        for (int i = 0; i < frames; ++i) {
            const int now = left_edge(run());
            EXPECT_GE(now, 0) << "the box left the view";
            out.push_back(now - last);
            last = now;
        }
        return out;
    }
};

TEST_F(InterpolationTest, AStepMovedBoxMovesOnScreenInEveryFrame) {
    camera({0, 1, -10}, {0, 1, 0}, backdrop);
    MeshRenderer& box = mesh("Box", PrimitiveMesh::Box, {-3, 1, 0}, {1, 1, 1}, red);
    box.game_object().add<Slider>();
    box.game_object().add<InterpolatedMotion>();
    run(3);
    for (int move : moves(12)) EXPECT_GT(move, 0);

    // The same without the in-between poses: the frames without a step show no movement.
    w->system<RenderInterpolation>()->enabled = false;
    int still = 0;
    for (int move : moves(12)) still += move == 0;
    EXPECT_GE(still, 1);
}

}  // namespace
}  // namespace engine::desktop::testing
