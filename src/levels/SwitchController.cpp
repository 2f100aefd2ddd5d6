/*
 * Swaps control between two player objects, with GameConstants holding the state that the switch
 * reads and writes: isFps picks the direction, PlayerHealth carries the health and currentPlayer
 * refers to the one in control. Each direction copies the pose first, then swaps HUDs and bodies,
 * and records the new state last. The first-person side is shown and hidden through the parent of
 * fps_Player, not through that object itself.
 */
#include "levels/SwitchController.h"

#include "gamestate/GameConstants.h"
#include "levels/SceneRefs.h"
#include "platform/core/Log.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/third_person/ThirdPersonController.h"

namespace {
// With the player at height 2 she is placed at 0.5.
constexpr float kHeroineBelowPlayer = 1.5f;
// With her pivot at height 2 the player is placed at 2.5.
constexpr float kEyeAboveHeroine = 0.5f;
}  // namespace

// Gives null when fps_Player is missing or has no parent, so callers must test the result.
engine::GameObject* SwitchController::Rig() const {
    engine::Transform* parent = fps_Player ? fps_Player->transform().parent() : nullptr;
    return parent ? &parent->game_object() : nullptr;
}

void SwitchController::SetCrosshair(bool shown) {
    auto* fps = fps_Player ? fps_Player->get<engine::FPSPlayerComponent>() : nullptr;
    if (!fps) return;
    // The component's flag and the crosshair object are changed together so that they agree.
    fps->crosshairEnabled = shown;
    levels::set_active(fps->CrosshairObj, shown);
}

void SwitchController::on_start() {
    levels::require(*this, "fps_Player", fps_Player);
    levels::require(*this, "tps_Player", tps_Player);
    levels::set_active(fps_UI, false);
    if (engine::GameObject* rig = Rig()) rig->set_active(false);
    if (auto* fps = fps_Player ? fps_Player->get<engine::FPSPlayerComponent>() : nullptr) fps->crosshairEnabled = false;
    levels::set_active(tps_UI, true);
    levels::set_active(tps_Player, true);
    levels::set_active(tpsCamera, true);
    GameConstants::currentPlayer = tps_Player;
}

void SwitchController::switchController() {
    engine::GameObject* rig = Rig();
    auto* kit = tps_Player ? tps_Player->get<engine::ThirdPersonController>() : nullptr;
    if (GameConstants::isFps) {
        // Without both objects no pose is copied, yet the HUDs and the shared state still change
        // over.
        if (fps_Player && tps_Player) {
            engine::Transform& heroine = tps_Player->transform();
            const engine::Transform& player = fps_Player->transform();
            heroine.set_position(player.position() + engine::Vector3::down() * kHeroineBelowPlayer);
            // Reads her angles before they are overwritten with the player's further down, so the
            // order of these steps matters.
            if (fps_Player_camera) fps_Player_camera->transform().set_euler_angles(heroine.euler_angles());
            levels::set_active(tpsCamera, true);
            heroine.set_euler_angles(player.euler_angles());
        }
        levels::set_active(tps_UI, true);
        levels::set_active(fps_UI, false);
        SetCrosshair(false);
        levels::set_active(tps_Player, true);
        // She comes back with what the first-person player had left.
        if (kit) kit->take_health(GameConstants::PlayerHealth);
        if (rig) rig->set_active(false);
        GameConstants::currentPlayer = tps_Player;
        // Changed only at the end, because this flag picks the branch at the next press.
        GameConstants::isFps = false;
        engine::log_info("View: third person");
    } else {
        // Must run before she is hidden below, since an inactive controller fails this test. In
        // that case the shared health keeps its earlier value.
        if (kit && kit->is_active_and_enabled()) GameConstants::PlayerHealth = kit->current_health;
        if (fps_Player && tps_Player) {
            const engine::Transform& heroine = tps_Player->transform();
            engine::Transform& player = fps_Player->transform();
            player.set_position(heroine.position() + engine::Vector3::up() * kEyeAboveHeroine);
            if (fps_Player_camera) fps_Player_camera->transform().set_local_euler_angles(heroine.local_euler_angles());
            player.set_local_euler_angles(heroine.local_euler_angles());
        }
        levels::set_active(tps_UI, false);
        levels::set_active(fps_UI, true);
        levels::set_active(tps_Player, false);
        if (rig) rig->set_active(true);
        SetCrosshair(true);
        GameConstants::currentPlayer = fps_Player;
        GameConstants::isFps = true;
        engine::log_info("View: first person");
    }
}

void SwitchController::reflect(engine::Registry<SwitchController>& r) {
    r.field("fps_Player", &SwitchController::fps_Player)
        .field("tps_Player", &SwitchController::tps_Player)
        .field("fps_Player_camera", &SwitchController::fps_Player_camera)
        .field("tpsCamera", &SwitchController::tpsCamera)
        .field("tps_UI", &SwitchController::tps_UI)
        .field("fps_UI", &SwitchController::fps_UI)
        .op("switchController", &SwitchController::switchController);
}
