/*
 * Runs the swing and then hands over to the playable heroine. on_start hides her and her HUD and
 * shows the hanging figure, its camera and the instruction. on_update then measures the tilt;
 * passing TiltAngle sets flag, which ends the measuring, and animationEnded, which the next frame
 * turns into the screen fade and the HandOver routine. HandOver waits until about the middle of
 * the fade, then swaps the figure for the heroine.
 */
#include "levels/L6Script.h"

#include "gamestate/GameConstants.h"
#include "gamestate/LevelManager.h"
#include "gamestate/ScreenFadeScript.h"
#include "levels/SceneRefs.h"
#include "platform/core/Log.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/ui/Text.h"

namespace {
constexpr const char* kInstruction = "Move Joystick left and right to swing your player until she sets free.";
/// The fade: one second to black and one back, at 50 physics steps a second.
constexpr float kFadeSeconds = 2.0f;
constexpr float kFadeStep = 0.02f;
// Half of kFadeSeconds, so the swap falls where the screen is darkest; change the two together.
constexpr float kHandOverSeconds = 1.0f;
}  // namespace

void L6Script::on_start() {
    // A controller found on the parent replaces the one set in scene data; otherwise the scene's
    // reference is kept.
    if (engine::Transform* parent = transform().parent())
        if (auto* lm = parent->game_object().get<LevelManager>()) LM = lm;
    levels::require(*this, "LM (the level controller on the parent object)", LM);
    levels::require(*this, "LatkiZodi", LatkiZodi);
    levels::require(*this, "ActualZodi", ActualZodi);
    levels::require(*this, "PlayerPosition", PlayerPosition);
    levels::require(*this, "SFS", SFS);
    levels::set_active(LatkiZodi, true);
    if (LM) {
        levels::set_active(LM->tps_Player, false);
        levels::set_active(LM->tps_UI, false);
        levels::set_active(LM->fps_UI, false);
        if (LM->fps_Player) {
            if (engine::Transform* rig = LM->fps_Player->transform().parent()) rig->game_object().set_active(false);
            if (auto* fps = LM->fps_Player->get<engine::FPSPlayerComponent>()) fps->crosshairEnabled = false;
        }
    }
    levels::set_active(Camera, true);
    levels::set_active(dialog, true);
    if (dialogText) dialogText->set_text(kInstruction);
    engine::log_info("Swing: hanging");
}

void L6Script::on_update() {
    // Tested before the tilt, so the fade starts one frame after she is freed.
    if (animationEnded) {
        animationEnded = false;
        if (SFS) {
            SFS->isEventTriggered = true;
            SFS->defaultTime = kFadeSeconds;
            SFS->alphaAdd = kFadeStep;
            engine::log_info("Swing: fading out and in");
        }
        // Started even without SFS: the heroine is then placed with no fade.
        start_routine("HandOver", HandOver(kHandOverSeconds));
    }
    if (!flag && ActualZodi) {
        const float tilt = ActualZodi->transform().local_euler_angles().z;
        // With the default 280, a tilt of 275 leaves her hanging and 285 frees her.
        if (tilt > TiltAngle) {
            levels::set_active(dialog, false);
            animationEnded = true;
            flag = true;
            engine::log_info("Swing: free at {:.1f} degrees", tilt);
        }
    }
}

engine::Routine L6Script::HandOver(float seconds) {
    // The fade has about reached black by now.
    co_await engine::wait_seconds(seconds);
    levels::set_active(Camera, false);
    if (LM && LM->tps_Player) {
        engine::GameObject& heroine = *LM->tps_Player;
        // Moved while still inactive, so that she does not appear at her old place first.
        if (PlayerPosition) heroine.transform().set_position(PlayerPosition->position());
        heroine.set_active(true);
        GameConstants::currentPlayer = LM->tps_Player;
        // What the level controller's first activation shows in the other levels: without her
        // camera and controls she would stand in a black screen.
        for (const auto* shown : {&LM->tps_UI, &LM->tpsCamera, &LM->Joystick, &LM->HealthBar, &LM->StaminaBar})
            levels::set_active(*shown, true);
        if (auto* kit = heroine.get<engine::ThirdPersonController>()) kit->take_health(GameConstants::PlayerHealth);
    }
    // Outside the check on LM, so the hanging figure goes even when no heroine can be placed.
    levels::set_active(LatkiZodi, false);
    engine::log_info("Swing: heroine placed");
}

void L6Script::reflect(engine::Registry<L6Script>& r) {
    r.field("PlayerPosition", &L6Script::PlayerPosition)
        .field("animationEnded", &L6Script::animationEnded)
        .field("LatkiZodi", &L6Script::LatkiZodi)
        .field("ActualZodi", &L6Script::ActualZodi)
        .field("LM", &L6Script::LM)
        .field("Camera", &L6Script::Camera)
        .field("TiltAngle", &L6Script::TiltAngle)
        .field("SFS", &L6Script::SFS)
        .field("dialog", &L6Script::dialog)
        .field("dialogText", &L6Script::dialogText)
        .field("flag", &L6Script::flag);
}
