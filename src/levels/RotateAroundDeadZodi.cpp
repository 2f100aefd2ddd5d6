/*
 * Polls the shared health every frame and drives the circling camera while it is 0 or below. The
 * private flag only marks the first such frame for the log; the camera switches are repeated on
 * each frame of the circling.
 */
#include "levels/RotateAroundDeadZodi.h"

#include "gamestate/GameConstants.h"
#include "levels/SceneRefs.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {
// A full circle takes 360 / 90 = 4 seconds.
constexpr float kDegreesPerSecond = 90.0f;
}

void RotateAroundDeadZodi::on_start() {
    levels::require(*this, "Camera", Camera);
    levels::require(*this, "Zodi", Zodi);
    levels::set_active(Camera, false);
}

void RotateAroundDeadZodi::on_update() {
    if (GameConstants::PlayerHealth > 0.0f) {
        // Lets the log line appear again at the next death.
        circling_ = false;
        return;
    }
    if (!circling_) engine::log_info("Camera circling {}", Zodi ? Zodi->name() : std::string("nobody"));
    circling_ = true;
    levels::set_active(Camera, true);
    if (Camera && Zodi) {
        engine::Transform& camera = Camera->transform();
        // Aimed anew each frame, since the orbit's centre is her local position and can differ
        // from where she stands in the world.
        camera.look_at(Zodi->transform());
        // Her position relative to her parent, taken as a point of the world.
        camera.rotate_around(Zodi->transform().local_position(), engine::Vector3::up(),
                             kDegreesPerSecond * world().time().delta_time());
    }
    levels::set_active(ZodiCam, false);
}

void RotateAroundDeadZodi::reflect(engine::Registry<RotateAroundDeadZodi>& r) {
    r.field("Camera", &RotateAroundDeadZodi::Camera)
        .field("Zodi", &RotateAroundDeadZodi::Zodi)
        .field("ZodiCam", &RotateAroundDeadZodi::ZodiCam);
}
