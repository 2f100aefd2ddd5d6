// Small helpers shared by the animation tests: a world with the animation system, and
// controllers written inline as the JSON the game's assets use.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "support/TestWorld.h"

namespace engine::testing {

inline std::shared_ptr<AnimatorController> controller_from(std::string_view json) {
    std::string error;
    auto c = parse_animator_controller(json, "test controller", &error);
    EXPECT_TRUE(c) << error;
    return c;
}

class AnimationWorld : public ::testing::Test {
protected:
    AnimationWorld() { install_animation(w.world()); }

    Animator& animator(std::string_view json, std::string name = "Guard") {
        Animator& a = w.create(std::move(name)).add<Animator>();
        a.controller = controller_from(json);
        return a;
    }
    /// Frames of 1/8 s: normalised times and root motion stay exact in binary floating point.
    void frames(int n) { w.step(n, 0.125f); }

    TestWorld w;
};

}  // namespace engine::testing
