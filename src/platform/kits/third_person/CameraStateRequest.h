// The camera state a camera trigger asks for (TriggerChangeCameraState writes it). The kit keeps
// it until another trigger replaces it; while `changeCameraState` is set and she is not strafing,
// the kit asks the camera for that state (and look point) every physics step instead of
// "Default", "Crouch" or "Strafing". An empty cameraState ends the request.
#pragma once

#include <string>

#include "platform/core/Reflect.h"

namespace engine {

struct CameraStateRequest {
    std::string cameraState;
    std::string customCameraPoint;
    bool smoothTransition = true;
    bool changeCameraState = false;
    /// Her moves keep the direction of the camera before the change until the stick is let go.
    bool keepDirection = true;

    static void reflect(RecordRegistry<CameraStateRequest>& r) {
        r.field("cameraState", &CameraStateRequest::cameraState)
            .field("customCameraPoint", &CameraStateRequest::customCameraPoint)
            .field("smoothTransition", &CameraStateRequest::smoothTransition)
            .field("changeCameraState", &CameraStateRequest::changeCameraState)
            .field("keepDirection", &CameraStateRequest::keepDirection);
    }
};

}  // namespace engine
