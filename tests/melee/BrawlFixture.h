// Fighters for the melee tests: a heroine with her fighter, combo timer, hurt volume and fists,
// and melee enemies with their fighter, hurt volumes and fists, on a floor with a navigation mesh.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "gamestate/TimeOut.h"
#include "melee/AdjustSpeedWithAnimation.h"
#include "melee/BrawlEnemyScripts.h"
#include "melee/BrawlPlayerScripts.h"
#include "melee/EnemyBodyPart.h"
#include "melee/MeleeTypes.h"
#include "melee/PlayerBodyPart.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/waypoints/PathMover.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshStatic.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/SphereCollider.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace brawl_test {

/// The heroine's fighting states: a punch combo of two states and a kick, keyed by "ATK_ID".
inline constexpr const char* kHeroine = R"({
  "parameters": [{"name": "ATK_ID", "type": "int"}, {"name": "Attacking", "type": "bool"},
                 {"name": "Reacting", "type": "trigger"}, {"name": "Dead", "type": "bool"},
                 {"name": "Punch", "type": "bool"}, {"name": "OnGround", "type": "bool", "default": true}],
  "layers": [{"name": "Base Layer", "states": [
    {"name": "Idle", "loop": true, "transitions": [
      {"to": "Attacks.Jab", "duration": 0, "conditions": [{"parameter": "Attacking", "mode": "if"},
                                                           {"parameter": "ATK_ID", "mode": "equals", "threshold": 1001}]}]},
    {"name": "Attacks.Jab", "length": 0.6, "behaviours": [{"type": "SetTimeOutFromAnimation"}], "transitions": [
      {"to": "Attacks.Cross", "duration": 0, "exitTime": 0.9, "conditions": [{"parameter": "ATK_ID", "mode": "greater", "threshold": 1001}]},
      {"to": "Idle", "duration": 0, "exitTime": 1}]},
    {"name": "Attacks.Cross", "length": 0.6, "behaviours": [{"type": "SetTimeOutFromAnimation"}], "transitions": [
      {"to": "Idle", "duration": 0, "exitTime": 1}]}]}]})";

inline std::shared_ptr<engine::AnimatorController> Controller(const char* json) {
    std::string error;
    auto c = engine::parse_animator_controller(json, "test controller", &error);
    EXPECT_TRUE(c) << error;
    return c;
}

inline std::shared_ptr<engine::AnimatorController> EnemyController() {
    std::string error;
    auto c = engine::load_animator_controller(std::string(GS_ASSETS_DIR) + "/animators/melee_enemy.json", &error);
    EXPECT_TRUE(c) << error;
    return c;
}

class BrawlWorld : public ::testing::Test {
protected:
    BrawlWorld() {
        register_melee_types();
        engine::install_physics(tw.world());
        engine::install_animation(tw.world());
    }

    /// A trigger volume named `name` on a new child of `parent`, at `at` in its space.
    engine::BoxCollider& volume(engine::GameObject& parent, const char* name, const engine::Vector3& at,
                                const char* tag = "Untagged", const engine::Vector3& size = {0.2f, 0.2f, 0.2f}) {
        engine::GameObject& o = tw.create(name, &parent.transform());
        o.set_tag(tag);
        o.transform().set_local_position(at);
        auto& box = o.add<engine::BoxCollider>();
        box.is_trigger = true;
        box.size = size;
        return box;
    }

    /// The heroine at the origin facing +z: a chest hurt volume and two fists ("PlayerBody");
    /// `more` adds components to her before any of them is created.
    BrawlPlayerScripts& heroine(const std::function<void(engine::GameObject&)>& more = {}) {
        // Fields first, then the moments, as scene data does it.
        engine::World::CreationBatch batch(tw.world());
        engine::GameObject& h = tw.create("Heroine");
        h.set_tag("Player");
        h.add<engine::PhysicsBody>().is_kinematic = true;
        auto& a = h.add<engine::Animator>();
        a.controller = Controller(kHeroine);
        auto& timer = h.add<TimeOut>();
        BrawlPlayerScripts& f = h.add<BrawlPlayerScripts>();
        f.timerClock = &timer;
        engine::BoxCollider& chest = volume(h, "Chest", {0, 1.3f, 0}, "Player", {0.4f, 0.5f, 0.3f});
        hurt = &chest.game_object().add<PlayerBodyPart>();
        leftFist = &volume(h, "LeftHand", {-0.2f, 1.4f, 0.5f}, "PlayerBody");
        rightFist = &volume(h, "RighteHand", {0.2f, 1.4f, 0.5f}, "PlayerBody");
        f.bodyParts = {leftFist, rightFist};
        f.attackStates = {AttackStates{"Attacks.Jab", {leftFist}, {}, 1.0f},
                          AttackStates{"Attacks.Cross", {rightFist}, {}, 1.0f}};
        player = &f;
        if (more) more(h);
        return f;
    }

    /// A melee enemy at `at` facing the heroine's side: a head and a chest hurt volume and its
    /// four striking volumes (two kicks, two punches) in bodyParts' order.
    BrawlEnemyScripts& enemy(const char* name, const engine::Vector3& at, bool navigates = false) {
        engine::World::CreationBatch batch(tw.world());
        engine::GameObject& e = tw.create(name);
        e.set_tag("Enemy");
        e.transform().set_position(at);
        e.add<engine::PhysicsBody>().is_kinematic = true;
        auto& a = e.add<engine::Animator>();
        a.controller = EnemyController();
        if (navigates) {
            e.add<engine::NavMeshAgent>();
            e.add<engine::PathMover>().play_on_enable = false;
        }
        e.add<AdjustSpeedWithAnimation>();
        BrawlEnemyScripts& f = e.add<BrawlEnemyScripts>();
        volume(e, "Head", {0, 1.7f, 0}, "Enemy", {0.25f, 0.25f, 0.25f}).game_object().add<EnemyBodyPart>();
        volume(e, "Torso", {0, 1.2f, 0}, "Enemy", {0.4f, 0.6f, 0.3f}).game_object().add<EnemyBodyPart>();
        f.bodyParts = {&volume(e, "RightToe_End", {0.1f, 0.1f, 0.5f}), &volume(e, "RightToe_End", {0.1f, 0.4f, 0.4f}),
                       &volume(e, "LeftHand", {-0.2f, 1.4f, 0.5f}), &volume(e, "RighteHand", {0.2f, 1.4f, 0.5f})};
        if (player) f.player = &player->game_object();
        return f;
    }

    engine::testing::TestWorld tw;
    BrawlPlayerScripts* player = nullptr;
    PlayerBodyPart* hurt = nullptr;
    engine::BoxCollider* leftFist = nullptr;
    engine::BoxCollider* rightFist = nullptr;
};

}  // namespace brawl_test
