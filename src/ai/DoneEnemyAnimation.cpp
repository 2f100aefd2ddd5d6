/*
 * Closes a loop between the navigation agent and the animator. Each update turns either the
 * direction to a seen player or the agent's desired velocity into a speed and an angle for
 * animSetup, and the move handler feeds the resulting root motion back to the agent. Creation has
 * to come first, since it builds animSetup, which updates use without a check, and installs that
 * handler.
 */
#include "ai/DoneEnemyAnimation.h"

#include <cmath>

#include "ai/DoneEnemyAI.h"
#include "ai/DoneEnemySight.h"
#include "ai/DoneHashIDs.h"
#include "ai/DoneTags.h"
#include "gamestate/GameConstants.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"

namespace {
constexpr int kIsDead = engine::animator_name_hash("IsDead");
constexpr int kHasPistol = engine::animator_name_hash("hasPistol");

// Radians from `forward` to `target` about `up`, negative to the left; 0 for no target.
float FindAngle(const engine::Vector3& forward, const engine::Vector3& target, const engine::Vector3& up) {
    // A zero vector has no direction to measure; an agent that wants to stand still gives one.
    if (target.sqr_magnitude() < 1e-10f) return 0.0f;
    float angle = engine::Vector3::angle(forward, target) * 0.01745329f;
    if (engine::Vector3::dot(engine::Vector3::cross(forward, target), up) < 0.0f) angle = -angle;
    return angle;
}
}  // namespace

void DoneEnemyAnimation::on_create() {
    enemySight = game_object().get<DoneEnemySight>();
    nav = game_object().get<engine::NavMeshAgent>();
    anim = game_object().get<engine::Animator>();
    enemyAI = game_object().get<DoneEnemyAI>();
    if (engine::GameObject* gc = world().find_with_tag(DoneTags::gameController)) hash = gc->get<DoneHashIDs>();
    // The animation turns the guard, not the agent.
    if (nav) nav->update_rotation = false;
    animSetup = std::make_unique<DoneAnimatorSetup>(anim, hash);
    // The field is set in degrees but compared with radians, so 5 becomes about 0.087. It is
    // overwritten in place, so a second conversion would shrink it again.
    deadZone *= 0.01745329f;
    if (anim) {
        anim->set_layer_weight(1, 1.0f);
        anim->set_layer_weight(2, 1.0f);
        anim->set_bool(kHasPistol, hasPistol);
        anim->set_move_handler(*this, [this](engine::Animator& a) { OnAnimatorMove(a); });
    }
}

void DoneEnemyAnimation::on_update() {
    if (engine::GameObject* current = GameConstants::currentPlayer.get()) player = current->transform();
    if (anim && enemyAI) anim->set_int(kIsDead, enemyAI->isdead);
    NavAnimSetup();
}

void DoneEnemyAnimation::NavAnimSetup() {
    float speed = 0.0f, angle = 0.0f;
    engine::Transform& self = transform();
    // Speed stays 0 in this branch, so a guard that sees the player turns on the spot.
    if (enemySight && enemySight->playerInSight && player) {
        angle = FindAngle(self.forward(), player->position() - self.position(), self.up());
    } else if (nav) {
        const engine::Vector3 desired = nav->desired_velocity();
        // Only the part of the desired velocity along the guard's facing counts: 5 m/s wanted at
        // 60 degrees to the side gives 2.5, so it slows while it turns.
        speed = engine::Vector3::project(desired, self.forward()).magnitude();
        angle = FindAngle(self.forward(), desired, self.up());
        if (std::fabs(angle) < deadZone) {
            // Small errors are closed by facing the path directly, and the animator then gets
            // angle 0. Zero velocity also lands in the dead zone, but offers no direction to look
            // in.
            if (desired.sqr_magnitude() > 1e-10f) self.look_at(self.position() + desired);
            angle = 0.0f;
        }
    }
    animSetup->Setup(speed, angle, world().time().delta_time());
}

void DoneEnemyAnimation::OnAnimatorMove(engine::Animator& animator) {
    const float dt = world().time().delta_time();
    if (!nav) return;
    if (world().time().time_scale() == 1.0f && dt > 0.0f) {
        // delta_position is the movement of one frame, so 0.05 m in 0.02 s becomes 2.5 m/s. The dt
        // test above keeps a zero-length frame out of this division.
        nav->set_velocity(animator.delta_position() / dt);
        transform().set_rotation(animator.root_rotation());
    } else {
        nav->set_velocity(engine::Vector3::zero());
        transform().set_rotation(animator.root_rotation());
    }
}

void DoneEnemyAnimation::reflect(engine::Registry<DoneEnemyAnimation>& r) {
    r.field("deadZone", &DoneEnemyAnimation::deadZone).field("hasPistol", &DoneEnemyAnimation::hasPistol);
}
