// A camera trigger's request for a camera state of its own: the kit keeps it until another
// trigger replaces it, and while `requested` is set and she is not strafing it asks the camera
// for that state (and look point) every physics step instead of "Default", "Crouch" or
// "Strafing". Camera triggers are game code: they hand the request to the character that walks
// in with the named message "SetCameraStateRequest" (this record as argument, no receiver
// required), which the kit's controller answers by keeping it.
#pragma once

#include <string>

#include "platform/core/Reflect.h"

namespace engine {

struct CameraStateRequest {
    /// Name of the requested camera state; empty ends the request.
    std::string cameraState;
    /// Look point of a fixed-point state.
    std::string customCameraPoint;
    bool smooth = true;
    bool requested = false;
    bool keepDirection = true;

    static void reflect(RecordRegistry<CameraStateRequest>& r) {
        r.field("cameraState", &CameraStateRequest::cameraState)
            .field("customCameraPoint", &CameraStateRequest::customCameraPoint)
            .field("smooth", &CameraStateRequest::smooth)
            .field("requested", &CameraStateRequest::requested)
            .field("keepDirection", &CameraStateRequest::keepDirection);
    }
};

}  // namespace engine
