/*
 * Registers the physics enums and components under their scene-data names and gives a world its
 * physics system. install_physics adds the system, while physics and find_physics look it up and
 * return null when there is none. Components use find_physics, which also logs a warning the first
 * time the lookup fails; the flag behind that is shared by all worlds and cleared by a registered
 * statics reset.
 */
#include "platform/physics/PhysicsModule.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace engine {
namespace {

bool absence_logged = false;
// Initialising this constant is what registers the reset, after which the warning can appear
// again.
const bool absence_reset_registered = register_statics_reset("physics", [] { absence_logged = false; });

}  // namespace

void register_physics_types() {
    // Combined entries equal the union of their axis bits: FreezePosition is 2 | 4 | 8 = 14.
    reflect_enum<BodyConstraints>({{"None", BodyConstraints::none},
                                   {"FreezePositionX", BodyConstraints::freeze_position_x},
                                   {"FreezePositionY", BodyConstraints::freeze_position_y},
                                   {"FreezePositionZ", BodyConstraints::freeze_position_z},
                                   {"FreezeRotationX", BodyConstraints::freeze_rotation_x},
                                   {"FreezeRotationY", BodyConstraints::freeze_rotation_y},
                                   {"FreezeRotationZ", BodyConstraints::freeze_rotation_z},
                                   {"FreezePosition", BodyConstraints::freeze_position},
                                   {"FreezeRotation", BodyConstraints::freeze_rotation},
                                   {"FreezeAll", BodyConstraints::freeze_all}});
    reflect_enum<ForceMode>({{"Force", ForceMode::force},
                             {"Acceleration", ForceMode::acceleration},
                             {"Impulse", ForceMode::impulse},
                             {"VelocityChange", ForceMode::velocity_change}});
    component_type<Collider>();
    component_type<BoxCollider>();
    component_type<SphereCollider>();
    component_type<CapsuleCollider>();
    component_type<MeshCollider>();
    component_type<CharacterMover>();
    component_type<PhysicsBody>();
    component_type<CharacterJoint>();
    component_type<HingeJoint>();
}

PhysicsWorld& install_physics(World& world) {
    // Keeps the call repeatable: a second one returns the same system, with its scene intact,
    // instead of adding another.
    if (PhysicsWorld* existing = world.system<PhysicsWorld>()) return *existing;
    return world.add_system<PhysicsWorld>();
}

// Gives null without logging, so it suits code that merely asks whether physics is present.
PhysicsWorld* physics(World& world) { return world.system<PhysicsWorld>(); }

namespace detail {

PhysicsWorld* find_physics(Component& c) {
    (void)absence_reset_registered;
    PhysicsWorld* p = c.world().system<PhysicsWorld>();
    // Ten colliders created in a world without physics produce one warning, naming the first
    // object. The others still get null and must handle it.
    if (!p && !absence_logged) {
        absence_logged = true;
        log_warning(
            "object \"{}\", {}: this world has no physics (install_physics), so its colliders and bodies "
            "do nothing",
            c.game_object().name(), c.type().name);
    }
    return p;
}

}  // namespace detail
}  // namespace engine
