// The gameplay camera of the third-person stretches. It follows the heroine at a distance,
// orbits her under the look input the controller kit feeds it, keeps in front of walls by
// casting rays toward the four corners of its near plane, lowers its pivot when something
// blocks the space above her head, and blends between named camera states (default, crouch,
// strafing and the states camera triggers ask for). FixedAngle states hold the view at one
// angle, FixedPoint states at fixed points of the scene; while a target is locked on, the
// orbit aims at the target instead of following input.
//
// It reads no input itself: the kit calls it (ThirdPersonCamera.h says when). The lock-on
// control on the same object talks to it through "SetTargetLockOn" / "ClearTargetLockOn", and
// it tells the followed character "FindTargetLockOn" / "LostTargetLockOn".
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/AssetCatalog.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/kits/third_person/ThirdPersonCamera.h"
#include "platform/math/Color.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/ui/PointerLock.h"
#include "player/TPCameraListData.h"
#include "player/TPCameraState.h"

namespace engine {
class Camera;
class Collider;
class LineRenderer;
class PhysicsWorld;
class World;
}  // namespace engine

/// The four corners of a near-plane rectangle, in world space.
struct ClipPlanePoints {
    engine::Vector3 UpperLeft, UpperRight, LowerLeft, LowerRight;
};

class TPCamera : public engine::ThirdPersonCamera {
public:
    inline static engine::Ref<TPCamera> _instance;

    // Scene data (target and offSetPlayerPivot come from the kit's base).
    /// Yaw and pitch degrees per unit of look input.
    float xMouseSensitivity = 3.0f;
    float yMouseSensitivity = 3.0f;
    /// Fraction per physics step by which the working state moves toward the selected one.
    float smoothBetweenState = 0.05f;
    /// Rotation smoothing rate, per second.
    float smoothCameraRotation = 12.0f;
    /// Zoom change per unit of scroll input.
    float scrollSpeed = 10.0f;
    /// Layers that block the camera.
    int32_t cullingLayer = 1;
    /// Relative enlargement of the near-plane rectangle for the wall checks.
    float clipPlaneMargin = 0.0f;
    /// Draw the wall-check rays in the debug view.
    bool showGizmos = false;
    /// The orbit copies the orientation of the heroine's root.
    bool lockCamera = false;

    // Working state.
    /// Index of the selected state in the list; -1 while none is selected.
    int32_t indexList = -1;
    int32_t indexLookPoint = 0;
    std::string currentStateName;
    /// What is followed now: `target`, or her hip bone while she is a ragdoll.
    engine::Ref<engine::Transform> currentTarget;
    /// The working state, blended toward the selected one every physics step.
    TPCameraState currentState;
    engine::AssetRef<TPCameraListData> CameraStateList;
    engine::Ref<engine::Transform> lockTarget;
    /// Hidden pivot object made at set-up.
    engine::Ref<engine::Transform> targetLookAt;
    engine::Vector3 currentTargetPos;
    engine::Vector3 cPos;
    engine::Vector3 oldTargetPos;
    engine::Ref<engine::Camera> _camera;
    float distance = 5.0f;
    float mouseY = 0.0f;
    float mouseX = 0.0f;
    float targetHeight = 0.0f;
    float currentZoom = 0.0f;
    float desiredDistance = 0.0f;
    float oldDistance = 0.0f;
    bool useSmooth = false;

    /// The scene's camera: the cached one while it lives, else the first found in `world`.
    static TPCamera* instance(const engine::World& world);

    /// The selected state: the list's own record (not a copy), or nullptr while none is selected.
    const TPCameraState* lerpState() const;

    void on_start() override { Init(); }
    void on_physics_step() override;
    /// Holds the mouse for looking round once the player clicks into the view, until the game is
    /// paused or over or the back button is pressed.
    void on_update() override;
    void on_disable() override;

    void Init();
    void ChangeState(const std::string& stateName, bool hasSmooth) override;
    void ChangeState(const std::string& stateName, const std::string& pointName, bool hasSmooth) override;
    void ChangePoint(const std::string& pointName);
    void Zoom(float scroolValue) override;
    void RotateCamera(float x, float y) override;
    void CameraLock();
    void SetTarget(engine::Transform* newTarget) override;
    void SetTargetLockOn(const engine::Ref<engine::Transform>& target);
    void ClearTargetLockOn() override;
    engine::Ray ScreenPointToRay(const engine::Vector3& Point) const;

    static void reflect(engine::Registry<TPCamera>& r);

private:
    void SelectState(int32_t index, const std::string& takenName, bool hasSmooth);
    void FindLookPoint(const std::string& pointName);
    void BlendState();
    void CameraMovement();
    void CameraFixed();
    void CalculeLockOnPoint();
    bool isValidFixedPoint() const;
    ClipPlanePoints NearClipPlanePoints(const engine::Vector3& pos) const;
    bool CullingRayCast(const engine::Vector3& from, const ClipPlanePoints& to, float rayLength);
    void DrawGizmos(const ClipPlanePoints& wallPoints, const ClipPlanePoints& heightPoints);

    engine::PhysicsWorld* physics_ = nullptr;
    engine::PointerLock pointer_;
    /// The locked target's collider, whose centre the lock-on aims at.
    engine::Ref<engine::Collider> lockCollider_;
    /// The wall-check and height-check rays, drawn while showGizmos is on.
    engine::Ref<engine::LineRenderer> wallGizmo_, heightGizmo_;
    /// The last state name the list did not have (logged once).
    std::string missing_state_;
};
