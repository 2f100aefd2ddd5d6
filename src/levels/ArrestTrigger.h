// The arrest. The heroine walking into the zone (back in third person first) is surrounded: the
// arresting guards appear, the guards given here stop shooting ("DontShoot"), her HUD, joystick,
// camera and view-switch and pause buttons go, the guards' last sighting of her moves to the arrest
// point so they close in, a blocking collider shuts the way out, and her controls are taken. Ten
// seconds of game time later (a pause holds them) the screen fades; a stored level of 5 or less
// becomes 6, the guards killed so far stay dead, the gun is lost ("Gun" = 0) and the saving image
// shows; a second later the level completes, the arrest camera stands at its place and the saving
// image goes. Only the first arrest's routine carries this out.
//
// Log lines: "Arrest: surrounded", "Controls taken", "Arrest: fade", "Arrest: level 6 stored",
// "Arrest complete".
#pragma once

#include <vector>

#include "gamestate/PlayerPrefs.h"
#include "levels/PlayerPresence.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class LevelManager;
class ScreenFadeScript;

class ArrestTrigger : public engine::Behaviour {
public:
    /// The guards who appear for the arrest.
    engine::Ref<engine::GameObject> ArrestingEnemies;
    /// Guards whose animator gets the bool "DontShoot".
    std::vector<engine::Ref<engine::GameObject>> Enemies;
    /// Reported to the guards as the last sighting of the heroine.
    engine::Ref<engine::Transform> lastPlayerSighting;
    engine::Ref<ScreenFadeScript> SFS;
    /// A blocking collider switched on by the arrest.
    engine::Ref<engine::GameObject> Collider;
    /// The third-person camera, hidden during the arrest.
    engine::Ref<engine::GameObject> TPS_Camera;
    /// The camera that shows the arrest, and where it stands after the fade.
    engine::Ref<engine::GameObject> ArrestingCamera;
    engine::Ref<engine::GameObject> ArrestingPosition;
    engine::Ref<engine::GameObject> switchButton;
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<engine::GameObject> savingImg;
    engine::Ref<LevelManager> LM;
    /// The arrest has been carried out.
    bool flag = false;

    void on_create() override;
    void on_start() override;
    void on_disable() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    static void reflect(engine::Registry<ArrestTrigger>& r);

private:
    void Arrest(engine::Collider& other);
    engine::Routine ArrestRoutine(float seconds);

    PlayerPrefs prefs_;
    levels::PlayerPresence players_;
};
