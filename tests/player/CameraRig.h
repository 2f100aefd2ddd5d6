// A third-person camera following a plain transform: the heroine stand-in of the camera and
// lock-on tests. Frames last one physics step (0.02 s), so a test counts steps exactly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Camera.h"
#include "player/PlayerTypes.h"
#include "player/TPCamera.h"
#include "player/TPCameraListData.h"
#include "support/TestWorld.h"

namespace player_test {

constexpr float kStep = 0.02f;

/// Records the lock-on messages that reach its object.
class LockOnListener : public engine::Behaviour {
public:
    std::vector<std::string> heard;
    engine::Ref<engine::Transform> last;

    void FindTargetLockOn(const engine::Ref<engine::Transform>& t) { note("FindTargetLockOn", t); }
    void LostTargetLockOn() { note("LostTargetLockOn", nullptr); }
    void SetTargetLockOn(const engine::Ref<engine::Transform>& t) { note("SetTargetLockOn", t); }
    void ClearTargetLockOn() { note("ClearTargetLockOn", nullptr); }

    static void reflect(engine::Registry<LockOnListener>& r) {
        r.op("FindTargetLockOn", &LockOnListener::FindTargetLockOn)
            .op("LostTargetLockOn", &LockOnListener::LostTargetLockOn)
            .op("SetTargetLockOn", &LockOnListener::SetTargetLockOn)
            .op("ClearTargetLockOn", &LockOnListener::ClearTargetLockOn);
    }

private:
    void note(const char* what, const engine::Ref<engine::Transform>& t) {
        heard.emplace_back(t ? std::string(what) + " " + t->game_object().name() : std::string(what));
        last = t;
    }
};

/// The states the tests switch between.
inline std::shared_ptr<TPCameraListData> test_states() {
    auto list = std::make_shared<TPCameraListData>();
    list->name = list->Name = "Test";
    TPCameraState crouch("Crouch");
    crouch.height = 0.5f;
    crouch.defaultDistance = 2.5f;
    crouch.right = 0.0f;
    TPCameraState fixedAngle("Overview");
    fixedAngle.cameraMode = TPCameraMode::FixedAngle;
    fixedAngle.fixedAngle = {90.0f, 30.0f};
    TPCameraState fixedPoint("Gallery");
    fixedPoint.cameraMode = TPCameraMode::FixedPoint;
    fixedPoint.lookPoints = {LookPoint{"Door", {0.0f, 3.0f, -6.0f}, {}, false},
                             LookPoint{"Balcony", {4.0f, 5.0f, 4.0f}, {30.0f, 200.0f, 0.0f}, true}};
    TPCameraState bare("Bare");
    bare.cameraMode = TPCameraMode::FixedPoint;
    list->tpCameraStates = {TPCameraState("Default"), crouch, fixedAngle, fixedPoint, bare};
    return list;
}

struct CameraRig {
    engine::testing::TestWorld w;
    engine::GameObject* heroine = nullptr;
    LockOnListener* heard = nullptr;
    engine::GameObject* cameraObject = nullptr;
    TPCamera* cam = nullptr;
    std::shared_ptr<TPCameraListData> states = test_states();

    /// The heroine at the origin facing +Z; the camera set up on the first frame unless `withTarget` is false.
    explicit CameraRig(bool withTarget = true) {
        register_player_types();
        engine::component_type<LockOnListener>();
        engine::install_physics(w.world());
        heroine = &w.create("Heroine");
        heard = &heroine->add<LockOnListener>();
        cameraObject = &w.create("Camera");
        cameraObject->add<engine::Camera>();
        cam = &cameraObject->add<TPCamera>();
        cam->CameraStateList = states;
        if (withTarget) cam->target = heroine->transform();
    }

    void step(int physicsSteps = 1) { w.step(physicsSteps, kStep); }

    /// A static box (a wall, a ceiling) of `size` centred at `centre`.
    engine::GameObject& box(const char* name, engine::Vector3 centre, engine::Vector3 size) {
        engine::GameObject& o = w.create(name);
        o.transform().set_position(centre);
        o.add<engine::BoxCollider>().size = size;
        return o;
    }
};

}  // namespace player_test
