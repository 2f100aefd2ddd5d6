// Cloning at run time: a live object with its children, or a prefab asset.
//
// Every component is copied field by field through its class's table (the same table
// scene data fills). References that point inside the cloned hierarchy are moved to the
// clone's own objects and components; references that point outside keep their targets.
// The clone joins the current scene at the end of the scene order; its components get
// on_create/on_enable when it is complete (at once when it is active), and their first
// frame is the next one.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class GameObject;
class Prefab;
class Transform;
class World;

/// A copy of `original` and its children, with their local poses, under `parent` (or a root).
GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
/// The same, with the clone's root at a world position and rotation.
GameObject& instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

/// A new instance of `prefab` in `world`, its root with the prefab's own local pose under `parent`.
/// nullptr (logged) only for a prefab that is still being read (one that places itself).
GameObject* instantiate(World& world, const Prefab& prefab, Transform* parent = nullptr);
/// The same, with the instance's root at a world position and rotation.
GameObject* instantiate(World& world, const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
