// The intro cut-scene of level 1. It plays only when the stored "levelNo" is 1: the heroine,
// the HUD and the first-person tools stay hidden (GameConstants.isAnimationPlaying holds the
// level controller back) and the skip button shows. The shots are the children of Scene1Parent;
// the first frame shows shot 0 and every request (nextCutScene, from the shots' timelines) the
// next, earlier shots staying as they are; a request past the last shot ends the intro. Ended or
// skipped, the next frame clears the camera, the shots and the skip button away, and the level
// controller brings the heroine in. The script sits on a child of the level controller's object.
//
// Log lines: "Intro started", "Intro shot <i>: <shot>", "Intro ended", "Intro skipped",
// "Intro cleared".
#pragma once

#include <cstdint>
#include <vector>

#include "gamestate/PlayerPrefs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class LevelManager;

class L1Script : public engine::Behaviour {
public:
    /// Given to the stealth guards as the last sighting of the heroine when the script is enabled.
    engine::Ref<engine::Transform> LastSightingTransform;
    /// The cut-scene camera.
    engine::Ref<engine::GameObject> SceneCam;
    /// Parent of the intro's shots, in order.
    engine::Ref<engine::GameObject> Scene1Parent;
    /// The shots, gathered before the first frame.
    std::vector<engine::Ref<engine::GameObject>> childScenes;
    /// A request to show the next shot.
    bool nextScene = true;
    /// The shot showing now.
    int32_t index = -1;
    int32_t count = 0;
    /// The intro has not been cleared away yet.
    bool flag = true;

    void on_create() override;
    void on_enable() override;
    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    /// Asks for the next shot.
    void nextCutScene();
    /// The skip button.
    void SkipCutScene();

    static void reflect(engine::Registry<L1Script>& r);

private:
    LevelManager* Controller() const;
    PlayerPrefs prefs_;
    bool playing_ = false;  // this script holds isAnimationPlaying
};
