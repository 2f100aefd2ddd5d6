// Turns the level's static colliders into what the navigation mesh is built from.
#pragma once

#include "platform/nav/NavMeshInput.h"

namespace engine {

class World;

/// The triangles of every enabled, solid collider on the active objects that carry a
/// NavMeshStatic marker, in scene order, where their transforms put them now: boxes with their
/// centre, size, rotation and scale; meshes (built-in or own triangles); spheres and capsules as
/// the box round them. Trigger volumes and colliders that move with a physics body are left out
/// (the second with a warning: a moving thing cannot be part of the floor plan).
/// `settings` is copied into the result.
NavMeshInput collect_nav_geometry(const World& world, const NavMeshSettings& settings);

}  // namespace engine
