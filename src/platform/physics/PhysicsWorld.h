// The physics of one world (Bullet underneath): it steps the simulation once per physics step,
// reports trigger volumes, answers ray and sphere casts, and keeps the layer collision matrix.
//
// Trigger reports. After each simulation step, every pair of a trigger volume and another
// collider that overlap gets on_trigger_enter (first step of the overlap), on_trigger_stay
// (every following step) or on_trigger_exit (first step without it). A pair counts only when at
// least one side moves with a body (a PhysicsBody or a CharacterMover); two colliders of the same
// body never report each other, and layers whose collisions are switched off do not report.
// Each report goes to every enabled behaviour on both colliders' objects (and on the object of
// the body a collider moves with, when that is another one), with the other collider as
// argument. Reports of one step run in scene order of the pair (the earlier collider's side
// first); for one pair an exit comes before an enter. A body fast enough to cross a volume
// between two steps (a thrown item through a thin trigger) is caught on its way: the pair gets
// its enter at the step of the crossing and its exit at the next one.
//
// A collider that stops taking part while inside a trigger (disabled, its object deactivated)
// gets its exit in the next report phase, on both sides, with receivers that are still enabled
// and active. A collider destroyed while inside gets its exit at once, during its destruction
// (end of frame), so that `other` is still a live collider; the receivers on objects being
// destroyed with it get nothing.
//
// Queries see colliders that were enabled or disabled at once, and the layer objects have now;
// moves and changed fields count from the next physics step (or sync_transforms).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/System.h"
#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;
class World;

namespace detail {
class PhysicsScene;
}

class PhysicsWorld final : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // --- queries ---------------------------------------------------------------
    // A direction need not have unit length; a zero direction or a length of 0 or less finds
    // nothing. A ray or sweep that starts inside a collider does not hit that collider.

    /// The nearest hit along the ray.
    std::optional<RaycastHit> raycast(const Vector3& origin, const Vector3& direction,
                                      float max_distance = mathf::infinity,
                                      int32_t layer_mask = LayerMask::default_raycast_layers,
                                      QueryTriggers triggers = QueryTriggers::ignore);
    std::optional<RaycastHit> raycast(const Ray& ray, float max_distance = mathf::infinity,
                                      int32_t layer_mask = LayerMask::default_raycast_layers,
                                      QueryTriggers triggers = QueryTriggers::ignore) {
        return raycast(ray.origin, ray.direction, max_distance, layer_mask, triggers);
    }
    /// Every collider the ray crosses, once each (its nearest hit), nearest first.
    std::vector<RaycastHit> raycast_all(const Vector3& origin, const Vector3& direction,
                                        float max_distance = mathf::infinity,
                                        int32_t layer_mask = LayerMask::default_raycast_layers,
                                        QueryTriggers triggers = QueryTriggers::ignore);
    /// The first collider a sphere of `radius` touches when swept from `origin` along `direction`;
    /// colliders the sphere overlaps where it starts are not reported.
    std::optional<RaycastHit> sphere_cast(const Vector3& origin, float radius, const Vector3& direction,
                                          float max_distance = mathf::infinity,
                                          int32_t layer_mask = LayerMask::default_raycast_layers,
                                          QueryTriggers triggers = QueryTriggers::ignore);
    /// Every collider the swept sphere touches, once each, nearest first. Colliders the sphere
    /// overlaps where it starts come first with distance 0, the normal against the direction and
    /// the point where they overlap.
    std::vector<RaycastHit> sphere_cast_all(const Vector3& origin, float radius, const Vector3& direction,
                                            float max_distance = mathf::infinity,
                                            int32_t layer_mask = LayerMask::default_raycast_layers,
                                            QueryTriggers triggers = QueryTriggers::ignore);
    /// Every collider that overlaps the sphere, in scene order.
    std::vector<Collider*> overlap_sphere(const Vector3& center, float radius,
                                          int32_t layer_mask = LayerMask::default_raycast_layers,
                                          QueryTriggers triggers = QueryTriggers::ignore);

    // --- layer collision matrix (for the whole run of this world) ----------------
    /// Switches collisions, trigger reports and character movers' stops between layers a and b
    /// off, or back on. Bodies resting on a switched-off layer wake and fall through.
    void ignore_layer_collision(int layer_a, int layer_b, bool ignore = true);
    bool get_ignore_layer_collision(int layer_a, int layer_b) const;

    // --- settings ----------------------------------------------------------------
    /// Metres per second squared; (0, -9.81, 0) by default.
    Vector3 gravity() const;
    void set_gravity(const Vector3& g);

    /// Puts every collider and body where its transform is now, so that queries made before
    /// the next physics step see the game's moves.
    void sync_transforms();

    // --- System hooks ------------------------------------------------------------
    void simulate_physics(World& world, float step) override;
    void report_physics(World& world) override;
    void before_update(World& world) override;

    // --- physics module internals --------------------------------------------------
    detail::PhysicsScene& scene() { return *scene_; }

private:
    std::unique_ptr<detail::PhysicsScene> scene_;
    double last_step_time_ = 0.0;
    bool stepped_ = false;
};

}  // namespace engine
