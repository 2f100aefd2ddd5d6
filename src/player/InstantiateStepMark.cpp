#include "player/InstantiateStepMark.h"

#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
constexpr float kRayLift = 0.1f;
constexpr float kRayLength = 1.0f;
}  // namespace

void InstantiateStepMark::StepMark(const engine::Ref<engine::Transform>& _transform) {
    if (!_transform) return;
    auto* physics = world().system<engine::PhysicsWorld>();
    if (!physics) return;
    const engine::Transform& foot = *_transform;
    const engine::Vector3 from = transform().position() + engine::Vector3::up() * kRayLift;
    auto hit = physics->raycast(from, -foot.up(), kRayLength, stepLayer);
    if (!hit) return;
    const engine::Quaternion rotation = engine::Quaternion::from_to_rotation(foot.up(), hit->normal) * foot.rotation();
    engine::GameObject* mark = nullptr;
    if (stepMark) {
        mark = engine::instantiate(world(), *stepMark, hit->point, rotation);
    } else {
        mark = &game_object();
        transform().set_position(hit->point);
        transform().set_rotation(rotation);
    }
    if (mark) world().destroy(*mark, timeToDestroy);
}
