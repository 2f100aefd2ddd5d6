#include "player/InstantiateStepMark.h"

#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
constexpr float kRayLift = 0.1f;
constexpr float kRayLength = 1.0f;

/// Where the foot points across the ground, whatever its tilt: its forward laid level, or, with
/// the toes pointing straight down or up, the way its right side says it faces.
engine::Vector3 heading_of(const engine::Transform& foot) {
    engine::Vector3 heading = foot.forward();
    heading.y = 0.0f;
    if (heading.sqr_magnitude() < 0.01f) heading = engine::Vector3::cross(foot.right(), engine::Vector3::up());
    heading.y = 0.0f;
    return heading.sqr_magnitude() > 1e-6f ? heading.normalized() : engine::Vector3::forward();
}

/// A mark lying flat on ground of this normal, its toe along the heading.
engine::Quaternion lying_on(const engine::Vector3& normal, const engine::Vector3& heading) {
    const engine::Vector3 along = engine::Vector3::project_on_plane(heading, normal);
    if (along.sqr_magnitude() < 1e-6f) return engine::Quaternion::from_to_rotation(engine::Vector3::up(), normal);
    return engine::Quaternion::look_rotation(along.normalized(), normal);
}
}  // namespace

void InstantiateStepMark::StepMark(const engine::Ref<engine::Transform>& _transform) {
    if (!_transform) return;
    auto* physics = world().system<engine::PhysicsWorld>();
    if (!physics) return;
    // Straight down under the foot, not along the foot bone: a foot rolling off its toes would
    // cast slanted and print a slanted mark off to one side.
    const engine::Vector3 from = transform().position() + engine::Vector3::up() * kRayLift;
    auto hit = physics->raycast(from, engine::Vector3::down(), kRayLength, stepLayer);
    // The particle lasts as long as a mark, whether it becomes one, places one or finds no ground.
    world().destroy(game_object(), timeToDestroy);
    if (!hit) return;
    const engine::Quaternion rotation = lying_on(hit->normal, heading_of(*_transform));
    if (!stepMark) {
        transform().set_position(hit->point);
        transform().set_rotation(rotation);
        return;
    }
    if (engine::GameObject* mark = engine::instantiate(world(), *stepMark, hit->point, rotation))
        world().destroy(*mark, timeToDestroy);
}
