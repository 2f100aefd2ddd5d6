// The records behind the third-person camera: a named camera state (how far behind her, how
// high, how fast it follows, which angles it may take), its fixed look points, and the mode
// that decides whether the player's look input orbits the camera at all. States are chosen by
// name: the controller kit asks for "Default", "Crouch" and "Strafing", camera triggers for
// states of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Reflect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

enum class TPCameraMode : int32_t {
    /// Orbit freely under input, within the state's angle limits.
    FreeDirectional = 0,
    /// The orbit angles are the state's fixedAngle.
    FixedAngle = 1,
    /// The camera sits at one of the state's look points.
    FixedPoint = 2,
};

/// A fixed camera point of a FixedPoint state.
struct LookPoint {
    std::string pointName;
    /// World position of the camera.
    engine::Vector3 positionPoint;
    /// Camera rotation in degrees, used when freeRotation is set.
    engine::Vector3 eulerAngle;
    /// Keep eulerAngle as the rotation instead of turning to look at her.
    bool freeRotation = false;

    static void reflect(engine::RecordRegistry<LookPoint>& r);
};

struct TPCameraState {
    std::string Name;
    /// Weight of the pivot's forward axis in the camera direction (negative: behind her).
    float forward = -1.0f;
    /// Weight of the pivot's right axis (the shoulder offset).
    float right = 0.35f;
    float defaultDistance = 1.5f;
    float maxDistance = 3.0f;
    float minDistance = 0.5f;
    /// Height of the pivot above the follow position.
    float height = 1.5f;
    /// Follow rate, per second.
    float smoothFollow = 10.0f;
    /// Pitch limits, degrees.
    float yMinLimit = -40.0f;
    float yMaxLimit = 80.0f;
    /// Yaw limits, degrees.
    float xMinLimit = -360.0f;
    float xMaxLimit = 360.0f;
    /// Euler offset in degrees added to the final camera rotation.
    engine::Vector3 rotationOffSet;
    /// Pivot height when the space above her head is blocked.
    float cullingHeight = 1.0f;
    /// With the view blocked, the pivot is down at cullingHeight once distance - 0.2 reaches this.
    float cullingMinDist = 0.1f;
    /// The distance follows the zoom (within the limits) instead of defaultDistance.
    bool useZoom = false;
    /// x = yaw, y = pitch in degrees, for FixedAngle.
    engine::Vector2 fixedAngle;
    std::vector<LookPoint> lookPoints;
    TPCameraMode cameraMode = TPCameraMode::FreeDirectional;

    TPCameraState() = default;
    explicit TPCameraState(std::string name) : Name(std::move(name)) {}

    /// Moves every number of this state toward `to` by the fraction t; the name, mode, zoom flag
    /// and look points are taken over as they are.
    void BlendToward(const TPCameraState& to, float t);

    static void reflect(engine::RecordRegistry<TPCameraState>& r);
};

/// Names for the camera modes in scene data; called by the player module at start-up.
void reflect_camera_mode();
