// The on-screen view-switch button: between the third-person heroine and the first-person
// player, carrying her place and heading across (the first-person eye stands 0.5 above her
// pivot, her pivot 1.5 below the player) and her health (through GameConstants.PlayerHealth).
// Unlike the level controller's own switch it does not look at her health, and it sets the
// first-person crosshair. Before the first frame it puts the third person in control. It
// belongs on the button inside the third-person HUD, so it starts when the HUD first shows.
//
// Log lines: "View: first person", "View: third person".
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class SwitchController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> fps_Player;
    engine::Ref<engine::GameObject> tps_Player;
    engine::Ref<engine::GameObject> fps_Player_camera;
    engine::Ref<engine::GameObject> tpsCamera;
    engine::Ref<engine::GameObject> tps_UI;
    engine::Ref<engine::GameObject> fps_UI;

    void on_start() override;

    /// The switch button.
    void switchController();

    static void reflect(engine::Registry<SwitchController>& r);

private:
    engine::GameObject* Rig() const;
    void SetCrosshair(bool shown);
};
