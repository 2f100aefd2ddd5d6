/*
 * Reads lifetime and spin from the weapon once at the start, then each frame copies the body's
 * position to the mesh and adds the spin, until both objects are destroyed together.
 */
#include "platform/kits/first_person/ShellEjection.h"

#include "platform/core/World.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/FPSWeapon.h"
#include "platform/physics/PhysicsBody.h"

namespace engine {

void ShellEjection::on_start() {
    started_ = world().time().time();
    // Without a weapon, the shell keeps the default life of 5 seconds and does not spin.
    if (const FPSWeapon* weapon = gunObj ? gunObj->get<FPSWeapon>() : nullptr) {
        life_ = static_cast<float>(weapon->shellDuration);
        // Turns become degrees: 2 turns per second gives 720.
        spin_up_ = weapon->shellRotateUp * 360.0f;
        spin_side_ = weapon->shellRotateSide * 360.0f;
    }
}

void ShellEjection::on_update() {
    const float now = world().time().time();
    if (now - started_ >= life_) {
        // The mesh is destroyed separately, through its own object, before the body.
        if (shellMesh) world().destroy(shellMesh->game_object());
        world().destroy(game_object());
        return;
    }
    if (!shellMesh) return;
    // Holds elapsed seconds, not degrees: at 0.25 with spin_up_ 720, the mesh has turned 180
    // degrees.
    angle_ += world().time().delta_time();
    shellMesh->set_position(transform().position());
    shellMesh->set_rotation(transform().rotation() * Quaternion::euler(angle_ * spin_up_, angle_ * spin_side_, 0.0f));
}

void ShellEjection::reflect(Registry<ShellEjection>& r) {
    r.field("playerObj", &ShellEjection::playerObj)
        .field("playerRigidbody", &ShellEjection::playerRigidbody)
        .field("RBcomponent", &ShellEjection::RBcomponent)
        .field("FPSPlayerComponent", &ShellEjection::FPSPlayerComponent)
        .field("shellMesh", &ShellEjection::shellMesh)
        .field("gunObj", &ShellEjection::gunObj);
}

}  // namespace engine
