// The bot at the controls of a level: the route, the paths between markers, the actions, the fights.
#include <algorithm>
#include <cmath>

#include "bot/GameBot.h"
#include "gamestate/GameConstants.h"
#include "gamestate/LevelManager.h"
#include "melee/BrawlEnemyScripts.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/CharacterDamage.h"
#include "platform/kits/third_person/ThirdPersonCamera.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using engine::Vector3;

Vector3 flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }
float flat_distance(const Vector3& a, const Vector3& b) { return flat(a - b).magnitude(); }

/// A fight's rhythm: her guard up for the first blows, a combo of three presses this far apart, a breath.
constexpr double guard_time = 1.2;
constexpr double attack_interval = 0.3;
constexpr double rest_time = 0.4;
/// Within this she strikes a brawler rather than going to it.
constexpr float striking_distance = 1.5f;
/// Seconds she keeps at one fighter before she leaves it be.
constexpr double give_up_fight = 20.0;
/// Seconds without getting nearer before she tries to get unstuck.
constexpr double stuck_time = 2.0;
/// How long an action at a marker may take before the bot gives up on it and walks on (a ride takes longer).
constexpr double action_time_limit = 6.0;
constexpr double ride_time_limit = 120.0;
constexpr double slate_time_limit = 60.0;
constexpr double snap_time_limit = 15.0;

}  // namespace

void GameBot::play(engine::World& world) {
    if (!kit_) return;
    if (!kit_->game_object().active_in_hierarchy() && !in_first_person()) {
        // The intro, the rope of level 6, or the heroine is not in play yet.
        if (!swing(world)) release_all();
        return;
    }
    LevelRecord& record = levels_[static_cast<size_t>(level_)];
    for (size_t i = 0; i < brawlers_.size(); ++i)
        if (!brawler_down_[i] && brawlers_[i] && brawlers_[i]->isDead) {
            brawler_down_[i] = true;
            ++record.kills;
        }
    for (size_t i = 0; i < soldiers_.size(); ++i)
        if (!soldier_down_[i] && soldiers_[i] && soldiers_[i]->dead) {
            soldier_down_[i] = true;
            ++record.kills;
        }
    if ((kit_->is_dead && !in_first_person()) || GameConstants::PlayerHealth < 1.0f) {
        release_all();
        return;
    }
    follow_route(world);
}

void GameBot::follow_route(engine::World& world) {
    while (next_marker_ < route_.size() && !route_[next_marker_].object) ++next_marker_;
    if (next_marker_ >= route_.size()) {
        // The route is done: the save point or the set piece ends the level from here.
        release_all();
        return;
    }
    const Marker& m = route_[next_marker_];
    if (trace_ && world.time().frame_count() % 30 == 0) {
        const Vector3 p = body_position();
        engine::log_info("bot trace: at ({:.2f}, {:.2f}, {:.2f}) to {} crouch {} action {} first person {} path {}",
                         p.x, p.y, p.z, m.object->name(), kit_->is_crouching, kit_->action_in_progress(),
                         in_first_person(), path_.size());
    }
    // Whatever the marker asks, a brawler at her throat comes first.
    if (fight_nearby(world, m.action == RouteMarker::Action::fight ? 7.0f : 3.0f)) return;
    if (arrive(world, m)) {
        engine::log_info("bot: level {}: {} at {:.1f} s", level_, m.object->name(), world.time().time_seconds());
        ++next_marker_;
        action_started_ = -1.0;
        path_.clear();
        progress_since_ = world.time().time_seconds();
        unstick_tries_ = 0;
    }
}

bool GameBot::arrive(engine::World& world, const Marker& m) {
    using Action = RouteMarker::Action;
    const Vector3 her = body_position();
    const Vector3 target = m.object->transform().position();
    const double now = world.time().time_seconds();
    if (in_first_person() && m.action != Action::third_person && shoot_nearby(world)) return false;
    const bool crouched_walk = m.action == Action::sneak || m.action == Action::snap || m.action == Action::stand;
    if ((m.action == Action::sneak || m.action == Action::snap) && !kit_->is_crouching && action_started_ < 0 &&
        now - last_action_tap_ > 0.5) {
        tap(crouch_);
        last_action_tap_ = now;
    }
    if (m.action == Action::ride) {
        // Aboard: the ride freezes her, and it is over when it gives her controls back, wherever that is.
        const bool frozen = !kit_->input_enabled || kit_->lock_movement;
        if (frozen) ride_frozen_ = true;
        if (ride_frozen_) {
            move_world({}, 0.0f);
            return !frozen;
        }
    }

    if (action_started_ < 0 && flat_distance(her, target) > m.radius) {
        steer_to(world, target, crouched_walk ? 0.6f : 1.0f);
        return false;
    }
    if (action_started_ < 0) action_started_ = now;
    const double spent = now - action_started_;
    const double limit = m.action == Action::ride    ? ride_time_limit
                         : m.action == Action::slate ? slate_time_limit
                         : m.action == Action::snap  ? snap_time_limit
                                                     : action_time_limit;
    if (spent > limit) {
        engine::log_warning("bot: level {}: gave up on \"{}\" after {:.0f} s and walks on", level_, m.object->name(),
                            spent);
        return true;
    }
    switch (m.action) {
        case Action::walk:
        case Action::run:
        case Action::sneak:
            return true;
        case Action::snap:
            return snap_neck(world, target);
        case Action::slate:
            return break_slate(world, spent);
        case Action::jump:
            // Still running at the obstacle: the jump carries her over.
            steer_to(world, target + (target - her).normalized() * 3.0f, 1.0f);
            tap(jump_);
            return true;
        case Action::roll:
            tap(roll_);
            return true;
        case Action::crouch:
        case Action::stand: {
            move_world({}, 0.0f);
            const bool want = m.action == Action::crouch;
            if (kit_->is_crouching == want) return true;
            // One press toggles; the next try comes once the kit has had time to take it.
            if (now - last_action_tap_ > 0.5) {
                tap(crouch_);
                last_action_tap_ = now;
            }
            return false;
        }
        case Action::climb: {
            // Facing the ledge, the interact button: she climbs to the action's target.
            if (her.y > target.y + 1.0f) return true;
            if (kit_->action_in_progress()) {
                move_world({}, 0.0f);
                return false;
            }
            const size_t next = next_marker_ + 1;
            const Vector3 ahead = next < route_.size() && route_[next].object
                                      ? route_[next].object->transform().position()
                                      : target + Vector3{0, 0, 1};
            move_world(flat(ahead - her).normalized(), 0.25f);
            if (now - last_action_tap_ > 0.8) {
                tap(interact_);
                last_action_tap_ = now;
            }
            return false;
        }
        case Action::pickup:
            move_world({}, 0.0f);
            if (spent < 0.05) tap(interact_);
            return spent > 0.6;
        case Action::fight:
            // No one left near the marker: the fight is over.
            return !fight_nearby(world, 12.0f);
        case Action::wait:
            move_world({}, 0.0f);
            return spent >= m.seconds;
        case Action::first_person:
            move_world({}, 0.0f);
            return switch_view(world, true);
        case Action::third_person:
            input_->set_virtual_axis(vertical_, 0.0f);
            return switch_view(world, false);
        case Action::shoot:
            return !shoot_nearby(world);
        case Action::ride:
            move_world({}, 0.0f);  // on board, waiting for the ride to take her
            return false;
    }
    return true;
}

bool GameBot::fight_nearby(engine::World& world, float range) {
    const Vector3 her = kit_->transform().position();
    BrawlEnemyScripts* nearest = nullptr;
    size_t nearest_index = 0;
    float best = range;
    for (size_t i = 0; i < brawlers_.size(); ++i) {
        const auto& b = brawlers_[i];
        if (!b || b->isDead || brawler_left_[i] || !b->game_object().active_in_hierarchy()) continue;
        const float d = flat_distance(b->transform().position(), her);
        if (d < best) best = d, nearest = b.get(), nearest_index = i;
    }
    if (!nearest) return false;
    const double now = world.time().time_seconds();
    if (nearest_index != foe_) {
        foe_ = nearest_index;
        foe_since_ = now;
    } else if (now - foe_since_ > give_up_fight) {
        // A fight that goes nowhere: she leaves that one be and goes on her way.
        engine::log_info("bot: level {}: leaves {} be after {:.0f} s", level_, nearest->name(), now - foe_since_);
        brawler_left_[nearest_index] = true;
        foe_ = SIZE_MAX;
        hold(block_, false);
        return false;
    }
    const Vector3 to = flat(nearest->transform().position() - her);
    if (best > striking_distance) {
        hold(block_, false);
        move_world(to.normalized(), 1.0f);
        fight_started_ = -1.0;
        return true;
    }
    // Close enough: she turns to it and stands, takes its first blows on her guard, answers with a three-blow
    // combo and starts over. (Her blade bounces off walls, not off the one she strikes, so however near it comes
    // she holds her ground: a step back would turn her away from it.)
    const float off = engine::Vector3::angle(flat(kit_->transform().forward()), to);
    if (fight_started_ < 0) fight_started_ = now;
    const double t = std::fmod(now - fight_started_, guard_time + 3 * attack_interval + rest_time);
    const bool striking = t >= guard_time && t < guard_time + 3 * attack_interval;
    if (off > 25.0f) {
        move_world(to.normalized(), 0.2f);  // a touch of the stick turns her to it
    } else {
        move_world({}, 0.0f);
    }
    hold(block_, t < guard_time);
    if (trace_ && world.time().frame_count() % 10 == 0)
        engine::log_info("bot trace: fights {} at {:.2f} m, {:.0f} degrees off, striking {}", nearest->name(), best,
                         off, striking);
    if (striking && now - last_attack_ >= attack_interval - 1e-3) {
        tap(attack_);
        last_attack_ = now;
    }
    return true;
}

engine::Vector3 GameBot::next_corner(engine::World& world, const Vector3& her, const Vector3& target) {
    const double now = world.time().time_seconds();
    engine::NavigationSystem* nav = world.system<engine::NavigationSystem>();
    if (nav && nav->mesh() &&
        (path_.empty() || (path_target_ - target).sqr_magnitude() > 1.0f || now - path_made_at_ > 1.0)) {
        const engine::NavPath path = nav->mesh()->find_path(her, target);
        path_ = path.corners;
        // A path that stops short (the way goes under a beam, up a ledge) ends with the target itself.
        if (path.partial || path_.empty()) path_.push_back(target);
        path_corner_ = path_.size() > 1 ? 1 : 0;
        path_target_ = target;
        path_made_at_ = now;
    }
    while (path_corner_ + 1 < path_.size() && flat_distance(her, path_[path_corner_]) < 0.5f) ++path_corner_;
    return path_.empty() ? target : path_[path_corner_];
}

void GameBot::steer_to(engine::World& world, const Vector3& target, float speed) {
    if (in_first_person()) {
        steer_first_person(world, target);
        return;
    }
    const Vector3 her = kit_->transform().position();
    Vector3 direction =
        flat((clear_way(world, her, target) ? target : next_corner(world, her, target)) - her).normalized();
    if (stuck(world, target)) {
        // Round whatever holds her: a hop and a step to one side, then the other.
        const Vector3 side = Vector3::cross(Vector3::up(), direction) * (unstick_tries_ % 2 == 0 ? 1.0f : -1.0f);
        direction = (direction + side).normalized();
        tap(jump_);
    }
    move_world(direction, speed);
}

bool GameBot::clear_way(engine::World& world, const Vector3& her, const Vector3& target) const {
    // Nothing in the way at knee and chest height, and no step up or down to speak of: straight there. (The mesh's
    // paths go round what a door's open leaf carves out of it, which leaves no way through a narrow door.)
    if (std::fabs(target.y - her.y) > 0.3f) return false;
    engine::PhysicsWorld* physics = world.system<engine::PhysicsWorld>();
    if (!physics) return true;
    const Vector3 to = flat(target - her);
    const float d = to.magnitude();
    if (d < 1e-3f) return true;
    for (float h : {0.5f, 1.2f}) {
        const Vector3 from = her + Vector3{0, h, 0};
        if (physics->sphere_cast(from, 0.28f, to / d, d, engine::LayerMask::default_raycast_layers)) return false;
    }
    return true;
}

bool GameBot::stuck(engine::World& world, const Vector3& target) {
    const double now = world.time().time_seconds();
    const Vector3 her = body_position();
    if (flat_distance(her, target) + 0.3f < flat_distance(progress_from_, target) || progress_since_ > now) {
        progress_from_ = her;
        progress_since_ = now;
        return false;
    }
    if (now - progress_since_ < stuck_time) return false;
    progress_from_ = her;
    progress_since_ = now;
    ++unstick_tries_;
    return true;
}

void GameBot::move_world(const Vector3& direction, float speed) {
    float h = 0.0f, v = 0.0f;
    if (speed > 0.0f && direction.sqr_magnitude() > 1e-6f && kit_) {
        Vector3 forward = Vector3::forward(), right = Vector3::right();
        if (kit_->tpCamera) {
            forward = flat(kit_->tpCamera->transform().forward()).normalized();
            right = flat(kit_->tpCamera->transform().right()).normalized();
        }
        h = Vector3::dot(direction, right) * speed;
        v = Vector3::dot(direction, forward) * speed;
        // The stick's full travel: a run, not a walk, whatever the angle.
        const float m = std::max(std::fabs(h), std::fabs(v));
        if (m > 1e-4f) h *= speed / m * 1.0f, v *= speed / m * 1.0f;
        h = std::clamp(h, -1.0f, 1.0f);
        v = std::clamp(v, -1.0f, 1.0f);
    }
    input_->set_virtual_axis(horizontal_, h);
    input_->set_virtual_axis(vertical_, v);
}

void GameBot::tap(engine::Input::ButtonId button) {
    input_->set_virtual_button(button, true);
    tapped_.push_back(button);
}

void GameBot::hold(engine::Input::ButtonId button, bool down) { input_->set_virtual_button(button, down); }

void GameBot::release_all() {
    if (!input_) return;
    input_->set_virtual_axis(horizontal_, 0.0f);
    input_->set_virtual_axis(vertical_, 0.0f);
    input_->set_virtual_axis(mouse_x_, 0.0f);
    input_->set_virtual_axis(mouse_y_, 0.0f);
    for (engine::Input::ButtonId b : {interact_, roll_, jump_, attack_, block_, sprint_, fire_, reload_})
        hold(b, false);
}
