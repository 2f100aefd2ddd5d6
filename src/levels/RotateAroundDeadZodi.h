// When the heroine dies, a camera circles her: from the frame in which the shared health is 0
// or below, `Camera` is shown, turned to her and carried round the vertical line through her
// local position at 90 degrees a second, and the normal camera `ZodiCam` is hidden. Nothing is
// undone when she comes back; the circling just stops.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class RotateAroundDeadZodi : public engine::Behaviour {
public:
    /// The circling camera.
    engine::Ref<engine::GameObject> Camera;
    /// The heroine.
    engine::Ref<engine::GameObject> Zodi;
    /// The normal camera, hidden while the other circles.
    engine::Ref<engine::GameObject> ZodiCam;

    void on_start() override;
    void on_update() override;

    static void reflect(engine::Registry<RotateAroundDeadZodi>& r);

private:
    bool circling_ = false;
};
