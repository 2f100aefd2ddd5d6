// Registration of the physics module: component types for scene data, and the system.
#pragma once

namespace engine {

class World;
class PhysicsWorld;

/// Makes the colliders, PhysicsBody and CharacterMover known to scene data by name.
void register_physics_types();
/// Adds the physics system to the world (once; a second call answers the first one). Install it
/// before creating objects: colliders look for it when they are created.
PhysicsWorld& install_physics(World& world);
/// The world's physics, or nullptr when it has none.
PhysicsWorld* physics(World& world);

}  // namespace engine
