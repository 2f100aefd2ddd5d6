/*
 * Keeps an obstacle registered with the world's NavigationSystem while it is enabled, and works
 * out where its shape stands in the world. The system is looked up once, on creation, and kept as
 * a raw pointer; the later callbacks pass the component to it, or do nothing when none was found.
 * The system calls footprint() when it places the obstacle and again on each step, to see whether
 * it has moved, turned or changed size.
 */
#include "platform/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavigationSystem.h"

namespace engine {
namespace {

bool warned_no_system = false;
const bool statics_registered = register_statics_reset("NavMeshObstacle", [] { warned_no_system = false; });

void warn_no_system(const GameObject& o) {
    if (warned_no_system) return;
    warned_no_system = true;
    log_warning(
        "object \"{}\": NavMeshObstacle without a navigation system; agents will not keep clear of it "
        "(call install_navigation)",
        o.name());
}

// The turn about the vertical of a rotation: where its forward axis points across the floor,
// or its right axis when it faces straight up or down.
float yaw_of(const Quaternion& q) {
    const Vector3 f = q * Vector3::forward();
    // A quarter turn to the right gives f = (1, 0, 0) and atan2(1, 0) = 90 degrees. Within about
    // 0.001 rad of vertical, f has almost no length across the floor and its angle would be
    // rounding noise.
    if (f.x * f.x + f.z * f.z > 1e-6f) return std::atan2(f.x, f.z) * mathf::rad2deg;
    const Vector3 r = q * Vector3::right();
    // The right axis points 90 degrees further round than the forward axis, so an unturned (1, 0,
    // 0) comes out as 90 - 90 = 0.
    return std::atan2(r.x, r.z) * mathf::rad2deg - 90.0f;
}

}  // namespace

void NavMeshObstacle::reflect(Registry<NavMeshObstacle>& r) {
    r.field("shape", &NavMeshObstacle::shape)
        .field("center", &NavMeshObstacle::center)
        .field("size", &NavMeshObstacle::size)
        .field("radius", &NavMeshObstacle::radius)
        .field("height", &NavMeshObstacle::height)
        .field("carving", &NavMeshObstacle::carving)
        .field("carvingMoveThreshold", &NavMeshObstacle::carving_move_threshold);
}

NavMeshObstacle::Footprint NavMeshObstacle::footprint() const {
    const Transform& t = transform();
    const Vector3 s = t.lossy_scale();
    const Vector3 scale{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    Footprint fp;
    fp.center = t.transform_point(center);
    if (shape == NavMeshObstacleShape::Box) {
        fp.half_extents = Vector3::scale(size, scale) * 0.5f;
        fp.half_extents = {std::fabs(fp.half_extents.x), std::fabs(fp.half_extents.y), std::fabs(fp.half_extents.z)};
        fp.yaw_degrees = yaw_of(t.rotation());
    } else {
        // The larger floor scale keeps the footprint round and big enough: radius 0.5 under scale
        // (2, 1, 3) gives 1.5.
        const float r = std::fabs(radius) * std::max(scale.x, scale.z);
        fp.half_extents = {r, std::fabs(height) * scale.y * 0.5f, r};
    }
    return fp;
}

void NavMeshObstacle::on_create() {
    system_ = world().system<NavigationSystem>();
    if (!system_) warn_no_system(game_object());
}

void NavMeshObstacle::on_enable() {
    if (system_) system_->add_obstacle(*this);
}

void NavMeshObstacle::on_disable() {
    if (system_) system_->remove_obstacle(*this);
}

void NavMeshObstacle::on_destroy() {
    // Harmless after on_disable: the list no longer holds the obstacle and its ids are already
    // zero.
    if (system_) system_->remove_obstacle(*this);
}

}  // namespace engine
