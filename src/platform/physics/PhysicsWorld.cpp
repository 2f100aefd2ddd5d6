/*
 * Puts the scene object behind the engine's system hooks and a query interface, and carries
 * trigger events to behaviours. Queries and settings go straight to the scene, with the trigger
 * option reduced to a bool. Stepping also records the world time, which the later update hook uses
 * to place bodies between steps. Reporting takes the scene's events and tells collider a's side
 * first, then b's. Since handlers may destroy or disable things, liveness is checked again between
 * calls.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"

namespace engine {
namespace detail {
namespace {

using Kind = TriggerEvent::Kind;

// Every enabled behaviour of an active object hears it, in component order. While a collider is
// being destroyed, the objects going with it (marked for destruction) hear nothing.
void notify(GameObject& object, Collider& other, Kind kind, bool destroying) {
    if (!object.alive() || !object.active_in_hierarchy() || (destroying && object.destroy_requested())) return;
    const auto& components = object.components();
    // An index with the size read each round, not an iterator, because a handler may add
    // components to the list while it is walked.
    for (size_t i = 0; i < components.size(); ++i) {
        // The cast gives null for a component that is not a Behaviour, and the next line skips it.
        auto* b = dynamic_cast<Behaviour*>(components[i].get());
        if (!b || !b->alive() || !b->enabled()) continue;
        // A handler may have deactivated the object or destroyed `other` by now.
        if (!object.active_in_hierarchy() || !other.alive()) return;
        switch (kind) {
            case Kind::enter:
                b->on_trigger_enter(other);
                break;
            case Kind::stay:
                b->on_trigger_stay(other);
                break;
            case Kind::exit:
                b->on_trigger_exit(other);
                break;
        }
    }
}

void notify_side(Collider& self, GameObject* body_object, Collider& other, Kind kind, bool destroying) {
    notify(self.game_object(), other, kind, destroying);
    // The handlers just called may have ended either collider, so both are checked again before
    // the body's object hears of the pair.
    if (body_object && self.alive() && other.alive()) notify(*body_object, other, kind, destroying);
}

}  // namespace

void deliver_trigger_event(const TriggerEvent& e, bool destroying) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    notify_side(*a, e.body_a.get(), *b, e.kind, destroying);
    // Fetched afresh because handlers on the first side may have destroyed either collider,
    // leaving the earlier raw pointers dangling.
    a = e.a.get();
    b = e.b.get();
    if (!a || !b) return;
    notify_side(*b, e.body_b.get(), *a, e.kind, destroying);
}

}  // namespace detail

PhysicsWorld::PhysicsWorld() : scene_(std::make_unique<detail::PhysicsScene>()) {}

// Defined here, where PhysicsScene is complete; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

std::optional<RaycastHit> PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, float max_distance,
                                                int32_t layer_mask, QueryTriggers triggers) {
    return scene_->raycast(origin, direction, max_distance, layer_mask, triggers == QueryTriggers::collide);
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(const Vector3& origin, const Vector3& direction, float max_distance,
                                                  int32_t layer_mask, QueryTriggers triggers) {
    return scene_->raycast_all(origin, direction, max_distance, layer_mask, triggers == QueryTriggers::collide);
}

std::optional<RaycastHit> PhysicsWorld::sphere_cast(const Vector3& origin, float radius, const Vector3& direction,
                                                    float max_distance, int32_t layer_mask, QueryTriggers triggers) {
    return scene_->sphere_cast(origin, radius, direction, max_distance, layer_mask, triggers == QueryTriggers::collide);
}

std::vector<RaycastHit> PhysicsWorld::sphere_cast_all(const Vector3& origin, float radius, const Vector3& direction,
                                                      float max_distance, int32_t layer_mask, QueryTriggers triggers) {
    return scene_->sphere_cast_all(origin, radius, direction, max_distance, layer_mask,
                                   triggers == QueryTriggers::collide);
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(const Vector3& center, float radius, int32_t layer_mask,
                                                    QueryTriggers triggers) {
    return scene_->overlap_sphere(center, radius, layer_mask, triggers == QueryTriggers::collide);
}

void PhysicsWorld::ignore_layer_collision(int layer_a, int layer_b, bool ignore) {
    // The scene stores whether layers collide, the opposite of `ignore`, hence the negation here
    // and in the getter.
    scene_->set_layers_collide(layer_a, layer_b, !ignore);
}

bool PhysicsWorld::get_ignore_layer_collision(int layer_a, int layer_b) const {
    // Layers run from 0 to 31; for any other number the answer is "not ignored", without asking
    // the scene.
    if (layer_a < 0 || layer_a > 31 || layer_b < 0 || layer_b > 31) return false;
    return !scene_->layers_collide(layer_a, layer_b);
}

Vector3 PhysicsWorld::gravity() const { return scene_->gravity(); }

void PhysicsWorld::set_gravity(const Vector3& g) { scene_->set_gravity(g); }

void PhysicsWorld::sync_transforms() { scene_->sync_in(); }

void PhysicsWorld::simulate_physics(World& world, float step) {
    scene_->step(step);
    last_step_time_ = world.time().time_seconds();
    stepped_ = true;
}

void PhysicsWorld::report_physics(World&) {
    std::vector<detail::TriggerEvent> events = scene_->take_events();
    if (events.empty()) return;
    scene_->reporting = true;
    // With `destroying` false, objects already marked for destruction still hear these events
    // while they are alive and active.
    for (const detail::TriggerEvent& e : events) detail::deliver_trigger_event(e, false);
    scene_->reporting = false;
}

void PhysicsWorld::before_update(World& world) {
    // Until the first step there is no step time to measure from.
    if (!stepped_) return;
    const double since = world.time().time_seconds() - last_step_time_;
    // The fraction of a fixed step gone by since the last one: 0.005 s after it, with a step of
    // 0.02 s, gives 0.25.
    scene_->interpolate(static_cast<float>(since / Time::fixed_delta_time));
}

}  // namespace engine
