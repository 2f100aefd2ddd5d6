// Small levels for the navigation tests and benchmarks.
#pragma once

#include <vector>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

namespace engine::test {

/// A 20 x 20 m floor round the origin (two tiles each way with the default settings).
inline NavMeshInput open_floor() {
    NavMeshInput in;
    in.add_flat_quad({0, 0, 0}, 10, 10);
    return in;
}

/// The open floor with a 2 m high wall along z from -4 to 4 at x = 0.
inline NavMeshInput floor_with_wall() {
    NavMeshInput in = open_floor();
    in.add_box({0, 1, 0}, {0.25f, 1, 4});
    return in;
}

/// A building or crate of big_level(): a box standing on the floor, turned about the vertical.
struct LevelBlock {
    Vector3 center;
    Vector3 half;
    float yaw = 0.0f;  // degrees
};

/// The 50 buildings and crates of big_level(), of assorted sizes, some turned, laid out by a
/// fixed rule so every run builds the same level.
inline std::vector<LevelBlock> big_level_blocks() {
    std::vector<LevelBlock> blocks;
    for (int i = 0; i < 50; ++i) {
        const float x = -90.0f + static_cast<float>((i * 37) % 90) * 2.0f;
        const float z = -90.0f + static_cast<float>((i * 53) % 90) * 2.0f;
        const Vector3 half{1.0f + static_cast<float>(i % 5), 1.0f + static_cast<float>(i % 3),
                           1.0f + static_cast<float>((i * 7) % 4)};
        blocks.push_back({{x, half.y, z}, half, static_cast<float>((i * 29) % 90)});
    }
    return blocks;
}

/// A 200 x 200 m floor with the blocks of big_level_blocks() on it.
inline NavMeshInput big_level() {
    NavMeshInput in;
    in.add_flat_quad({0, 0, 0}, 100, 100);
    for (const LevelBlock& b : big_level_blocks()) in.add_box(b.center, b.half, Quaternion::euler(0, b.yaw, 0));
    return in;
}

/// Steps the crowd at a fixed 50 Hz until `done()` or the step cap; returns the steps taken.
template <class Done>
int step_until(NavCrowd& crowd, Done done, int max_steps = 3000) {
    for (int i = 0; i < max_steps; ++i) {
        if (done()) return i;
        crowd.update(0.02f);
    }
    return max_steps;
}

}  // namespace engine::test
