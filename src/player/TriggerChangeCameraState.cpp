/*
 * Turns a tagged body's entry into a box volume into a camera request sent to that body's object.
 * The scene fields are copied as they stand at that moment into a CameraStateRequest, and nothing
 * is remembered between entries. An empty cameraState makes the request a release instead of a
 * change.
 */
#include "player/TriggerChangeCameraState.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kits/third_person/CameraStateRequest.h"
#include "platform/physics/PhysicsBody.h"

namespace {
constexpr const char* kPlayerTag = "Player";
const engine::MessageName kSetCameraStateRequest("SetCameraStateRequest");
}  // namespace

void TriggerChangeCameraState::on_create() {
    // A collider already assigned in the scene data is kept; the lookup only fills an empty
    // reference.
    if (!comp) comp = game_object().get<engine::BoxCollider>();
}

void TriggerChangeCameraState::on_trigger_enter(engine::Collider& other) {
    // The body that walked in: the object that moves with it, else the collider's own.
    engine::PhysicsBody* body = other.attached_body();
    engine::GameObject& walker = body ? body->game_object() : other.game_object();
    // The tag is tested on the body's object, so an untagged child collider still counts when its
    // body's object is tagged.
    if (!walker.compare_tag(kPlayerTag)) return;
    engine::CameraStateRequest request;
    request.smoothTransition = smoothTransition;
    request.cameraState = cameraState;
    request.customCameraPoint = customCameraPoint;
    // "Crouch" gives true; an empty string gives false, which asks for the default camera.
    request.changeCameraState = !cameraState.empty();
    request.keepDirection = keepDirection;
    engine::log_info("camera trigger {}: {}", name(),
                     request.changeCameraState ? cameraState : std::string("back to the default"));
    walker.send_message(kSetCameraStateRequest, request, engine::Required::no);
}

void TriggerChangeCameraState::reflect(engine::Registry<TriggerChangeCameraState>& r) {
    r.field("smoothTransition", &TriggerChangeCameraState::smoothTransition)
        .field("keepDirection", &TriggerChangeCameraState::keepDirection)
        .field("cameraState", &TriggerChangeCameraState::cameraState)
        .field("customCameraPoint", &TriggerChangeCameraState::customCameraPoint)
        .field("gizmoColor", &TriggerChangeCameraState::gizmoColor)
        .field("comp", &TriggerChangeCameraState::comp);
}
