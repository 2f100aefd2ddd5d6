// What a ray or sphere cast reports, and whether trigger volumes count for it.
#pragma once

#include "platform/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class PhysicsBody;
class Transform;

/// Whether a query sees trigger volumes. Queries ignore them unless asked.
enum class QueryTriggers { ignore, collide };

/// One hit of a query. The pointers are for the current call: hold a Ref<> to keep any of them.
struct RaycastHit {
    Collider* collider = nullptr;
    /// The collider's object.
    GameObject* game_object = nullptr;
    /// The transform of the body the collider moves with, or the collider's own when it has no body
    /// (so a hit on a guard's arm reports the guard).
    Transform* transform = nullptr;
    /// The body the collider moves with; nullptr for static colliders.
    PhysicsBody* body = nullptr;
    /// Where the ray or the swept sphere touched the collider, in world space.
    Vector3 point;
    /// The surface normal there, facing the query.
    Vector3 normal;
    /// How far along the query's direction the hit lies (for a sphere cast, how far the sphere's centre moved).
    float distance = 0.0f;
};

}  // namespace engine
