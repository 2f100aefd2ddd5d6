// The bot in first person (turning the view with the look axes, walking with the move axes, firing at
// the guards in sight), at the view switch, and on the rope of level 6's opening.
#include <algorithm>
#include <cmath>

#include "ai/DoneEnemyAI.h"
#include "bot/GameBot.h"
#include "firearms/WeaponBehavior.h"
#include "gamestate/GameConstants.h"
#include "gamestate/LevelManager.h"
#include "levels/DestroySlate.h"
#include "levels/L6Script.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/CharacterDamage.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/PlayerWeaponsComponent.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using engine::Vector3;

Vector3 flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

/// The look axes turn the view by twice their value in degrees a frame (the first-person mouse look's
/// sensitivity); the bot asks for a share of what is left to turn, so the view settles without overshoot.
constexpr float look_degrees_per_unit = 2.0f;
constexpr float look_share = 0.35f;
constexpr float look_limit = 8.0f;
/// Aimed this close (degrees), she fires.
constexpr float aim_tolerance = 1.5f;
constexpr double shot_interval = 0.3;
/// How far she looks for someone to shoot, metres.
constexpr float gun_range = 40.0f;
/// Where on a guard she aims: the chest, above its feet.
constexpr float aim_height = 1.3f;
/// Seconds between two presses of the view switch while it has not switched.
constexpr double switch_retry = 0.5;

float yaw_of(const Vector3& v) { return std::atan2(v.x, v.z) * 57.29578f; }
float wrap(float degrees) {
    while (degrees > 180.0f) degrees -= 360.0f;
    while (degrees < -180.0f) degrees += 360.0f;
    return degrees;
}

}  // namespace

bool GameBot::in_first_person() const {
    return GameConstants::isFps && lm_ && lm_->fps_Player && lm_->fps_Player->active_in_hierarchy();
}

engine::Vector3 GameBot::body_position() const {
    if (in_first_person()) return lm_->fps_Player->transform().position();
    return kit_ ? kit_->transform().position() : Vector3{};
}

bool GameBot::switch_view(engine::World& world, bool to_first_person) {
    if (GameConstants::isFps == to_first_person) return true;
    const double now = world.time().time_seconds();
    if (now - last_switch_ >= switch_retry) {
        last_switch_ = now;
        click(world, "SwitchButton");
    }
    return false;
}

void GameBot::look_at(const Vector3& point) {
    if (!lm_ || !lm_->fps_Player_camera) return;
    const engine::Transform& eye = lm_->fps_Player_camera->transform();
    const Vector3 to = point - eye.position();
    const Vector3 forward = eye.forward();
    const float yaw_error = wrap(yaw_of(to) - yaw_of(forward));
    const float pitch_now = std::asin(std::clamp(forward.y, -1.0f, 1.0f)) * 57.29578f;
    const float pitch_want = std::atan2(to.y, flat(to).magnitude()) * 57.29578f;
    aim_error_ = std::max(std::fabs(yaw_error), std::fabs(pitch_want - pitch_now));
    input_->set_virtual_axis(mouse_x_,
                             std::clamp(yaw_error * look_share / look_degrees_per_unit, -look_limit, look_limit));
    input_->set_virtual_axis(
        mouse_y_, std::clamp((pitch_want - pitch_now) * look_share / look_degrees_per_unit, -look_limit, look_limit));
}

void GameBot::steer_first_person(engine::World& world, const Vector3& target) {
    const Vector3 her = body_position();
    const Vector3 aim = next_corner(world, her, target);
    look_at(Vector3{aim.x, lm_->fps_Player_camera ? lm_->fps_Player_camera->transform().position().y : aim.y, aim.z});
    // Forward once she faces the way, slower while she still turns.
    input_->set_virtual_axis(horizontal_, 0.0f);
    input_->set_virtual_axis(vertical_, aim_error_ < 20.0f ? 1.0f : aim_error_ < 60.0f ? 0.4f : 0.0f);
}

bool GameBot::shoot_nearby(engine::World& world) {
    if (!in_first_person()) return false;
    const Vector3 eye = lm_->fps_Player_camera ? lm_->fps_Player_camera->transform().position() : body_position();
    engine::Transform* best = nullptr;
    float best_distance = gun_range;
    engine::PhysicsWorld* physics = world.system<engine::PhysicsWorld>();
    auto consider = [&](engine::Transform& t) {
        const Vector3 at = t.position() + Vector3{0, aim_height, 0};
        const float d = (at - eye).magnitude();
        if (d >= best_distance) return;
        // In sight: the first thing a ray to it meets is a part of it.
        if (physics) {
            const auto hit = physics->raycast(eye, (at - eye).normalized(), d + 0.5f);
            if (hit && hit->game_object && &hit->game_object->transform().root() != &t.root()) return;
        }
        best = &t, best_distance = d;
    };
    for (const auto& g : guards_)
        // A guard whose health is spent still stands until the next hit; the one whom bullets do not hurt is the
        // slate's business.
        if (g && g->isdead == 0 && g->game_object().active_in_hierarchy() && !g->game_object().compare_tag("Ninja"))
            consider(g->transform());
    for (const auto& n : soldiers_)
        if (n && !n->dead && n->hitPoints > 0.0f && n->game_object().active_in_hierarchy()) consider(n->transform());
    if (!best) {
        hold(fire_, false);
        return false;
    }
    input_->set_virtual_axis(horizontal_, 0.0f);
    input_->set_virtual_axis(vertical_, 0.0f);
    fire_at(world, best->position() + Vector3{0, aim_height, 0});
    if (trace_ && world.time().frame_count() % 15 == 0)
        engine::log_info("bot trace: aims at {} ({:.1f} m), {:.1f} degrees off", best->game_object().name(),
                         best_distance, aim_error_);
    return true;
}

void GameBot::fire_at(engine::World& world, const Vector3& point) {
    look_at(point);
    const double now = world.time().time_seconds();
    if (aim_error_ < aim_tolerance && now - last_shot_ >= shot_interval) {
        tap(fire_);
        last_shot_ = now;
    }
    // An empty magazine: reload.
    if (auto* player = lm_->fps_Player->get<engine::FPSPlayerComponent>(); player && player->PlayerWeaponsComponent)
        if (auto* gun =
                dynamic_cast<WeaponBehavior*>(player->PlayerWeaponsComponent->CurrentWeaponBehaviorComponent.get());
            gun && gun->bulletsLeft == 0)
            tap(reload_);
}

bool GameBot::break_slate(engine::World& world, double spent) {
    if (!slate_ || slate_->hasDestroyed) return true;
    if (!in_first_person()) {
        switch_view(world, true);
        return false;
    }
    input_->set_virtual_axis(horizontal_, 0.0f);
    input_->set_virtual_axis(vertical_, 0.0f);
    // A few shots at him first: they do nothing, which is what the slate is for.
    if (spent < 2.0 && slate_->ActualEnemy) {
        fire_at(world, slate_->ActualEnemy->transform().position() + Vector3{0, aim_height, 0});
        return false;
    }
    for (const auto& piece : slate_->SlateParticles)
        if (piece) {
            fire_at(world, piece->transform().position());
            break;
        }
    return false;
}

bool GameBot::snap_neck(engine::World& world, const Vector3& near) {
    // The living guard nearest the marker, and the point behind his back where his neck is in reach.
    DoneEnemyAI* target = nullptr;
    float best = 6.0f;
    for (const auto& g : guards_) {
        if (!g || g->isdead != 0 || !g->game_object().active_in_hierarchy()) continue;
        const float d = flat(g->transform().position() - near).magnitude();
        if (d < best) best = d, target = g.get();
    }
    if (!target) return true;
    const Vector3 her = body_position();
    const Vector3 behind = target->transform().position() - flat(target->transform().forward()).normalized() * 0.6f;
    const double now = world.time().time_seconds();
    if (flat(behind - her).magnitude() > 0.35f) {
        const Vector3 to = flat(behind - her);
        move_world(to.normalized(), 0.5f);
        return false;
    }
    // In place behind him, facing his back: the interact button.
    move_world(flat(target->transform().position() - her).normalized(), 0.05f);
    if (now - last_action_tap_ > 0.5) {
        tap(interact_);
        last_action_tap_ = now;
    }
    return false;
}

bool GameBot::swing(engine::World& world) {
    // Level 6 opens with her on the rope: the stick pushes the hanging figure; pushed in time with its swing,
    // it swings higher until she comes free.
    auto* opening = lm_ ? dynamic_cast<L6Script*>(lm_->L6.get()) : nullptr;
    if (!opening || !opening->is_active_and_enabled() || opening->flag || !opening->ActualZodi) return false;
    const float tilt = opening->ActualZodi->transform().local_euler_angles().z;
    const double now = world.time().time_seconds();
    const float rate = now > swing_seen_at_ ? (wrap(tilt - swing_tilt_) / static_cast<float>(now - swing_seen_at_)) : 0;
    swing_tilt_ = tilt;
    swing_seen_at_ = now;
    // With the swing, never against it; a push to start it off.
    const float push = std::fabs(rate) < 1.0f ? 1.0f : rate > 0.0f ? 1.0f : -1.0f;
    input_->set_virtual_axis(horizontal_, push);
    input_->set_virtual_axis(vertical_, 0.0f);
    if (trace_ && world.time().frame_count() % 15 == 0)
        engine::log_info("bot trace: swing at {:.1f} degrees, {:.1f} a second, pushing {}, rope at {:.2f} {:.2f}", tilt,
                         rate, push, opening->ActualZodi->transform().position().x,
                         opening->ActualZodi->transform().position().y);
    return true;
}
