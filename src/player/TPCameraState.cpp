/*
 * Blends one camera state toward another and registers the camera's data records, with their field
 * names, for the engine's reflection. TPCamera calls BlendToward on its working state once per
 * physics step while smoothing is on. A new state field needs a line both in BlendToward and in
 * the registration; without the first, a smooth change would leave it at the old state's value.
 */
#include "player/TPCameraState.h"

#include "platform/math/Mathf.h"
#include "player/TPCameraListData.h"

using engine::mathf::lerp;

void LookPoint::reflect(engine::RecordRegistry<LookPoint>& r) {
    r.field("pointName", &LookPoint::pointName)
        .field("positionPoint", &LookPoint::positionPoint)
        .field("eulerAngle", &LookPoint::eulerAngle)
        .field("freeRotation", &LookPoint::freeRotation);
}

void TPCameraState::BlendToward(const TPCameraState& to, float t) {
    // Taking the name at the first blend lets TPCamera::ChangeState recognise a repeated request
    // for this state and ignore it.
    Name = to.Name;
    forward = lerp(forward, to.forward, t);
    right = lerp(right, to.right, t);
    defaultDistance = lerp(defaultDistance, to.defaultDistance, t);
    maxDistance = lerp(maxDistance, to.maxDistance, t);
    minDistance = lerp(minDistance, to.minDistance, t);
    // With t 0.05, a height of 1.5 going to 1.0 becomes 1.475, then about 1.451: each step is
    // smaller than the last.
    height = lerp(height, to.height, t);
    smoothFollow = lerp(smoothFollow, to.smoothFollow, t);
    // The limits move gradually too, so a pitch outside the new range is pushed in over several
    // steps instead of jumping.
    yMinLimit = lerp(yMinLimit, to.yMinLimit, t);
    yMaxLimit = lerp(yMaxLimit, to.yMaxLimit, t);
    xMinLimit = lerp(xMinLimit, to.xMinLimit, t);
    xMaxLimit = lerp(xMaxLimit, to.xMaxLimit, t);
    rotationOffSet = engine::Vector3::lerp(rotationOffSet, to.rotationOffSet, t);
    cullingHeight = lerp(cullingHeight, to.cullingHeight, t);
    cullingMinDist = lerp(cullingMinDist, to.cullingMinDist, t);
    useZoom = to.useZoom;
    // The start value is the view TPCamera captured when it selected the state.
    fixedAngle = engine::Vector2::lerp(fixedAngle, to.fixedAngle, t);
    // Copying the list costs nothing once it is the same one: assignment reuses the storage.
    lookPoints = to.lookPoints;
    cameraMode = to.cameraMode;
}

void TPCameraState::reflect(engine::RecordRegistry<TPCameraState>& r) {
    r.field("Name", &TPCameraState::Name)
        .field("forward", &TPCameraState::forward)
        .field("right", &TPCameraState::right)
        .field("defaultDistance", &TPCameraState::defaultDistance)
        .field("maxDistance", &TPCameraState::maxDistance)
        .field("minDistance", &TPCameraState::minDistance)
        .field("height", &TPCameraState::height)
        .field("smoothFollow", &TPCameraState::smoothFollow)
        .field("yMinLimit", &TPCameraState::yMinLimit)
        .field("yMaxLimit", &TPCameraState::yMaxLimit)
        .field("xMinLimit", &TPCameraState::xMinLimit)
        .field("xMaxLimit", &TPCameraState::xMaxLimit)
        .field("rotationOffSet", &TPCameraState::rotationOffSet)
        .field("cullingHeight", &TPCameraState::cullingHeight)
        .field("cullingMinDist", &TPCameraState::cullingMinDist)
        .field("useZoom", &TPCameraState::useZoom)
        .field("fixedAngle", &TPCameraState::fixedAngle)
        .field("lookPoints", &TPCameraState::lookPoints)
        .field("cameraMode", &TPCameraState::cameraMode);
}

void TPCameraListData::reflect(engine::RecordRegistry<TPCameraListData>& r) {
    r.field("Name", &TPCameraListData::Name).field("tpCameraStates", &TPCameraListData::tpCameraStates);
}

// Ties each mode to the text that stands for it in data; a new mode needs its entry here as well
// as in the enum.
void reflect_camera_mode() {
    engine::reflect_enum<TPCameraMode>({{"FreeDirectional", TPCameraMode::FreeDirectional},
                                        {"FixedAngle", TPCameraMode::FixedAngle},
                                        {"FixedPoint", TPCameraMode::FixedPoint}});
}
