// A save point at the end of a story level. When the heroine walks in and its
// level is above the stored one, it stores the new level, commits the guards
// killed so far and the gun, freezes her, shows the saving image and, 1.5 s
// later, completes the level through the level controller. A save point whose
// level is already stored switches itself off before its first frame, so
// replaying a level never fires it again.
#pragma once

#include <cstdint>

#include "gamestate/PlayerPrefs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class LevelManager;

class SavePointTrigger : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<LevelManager> LM;
    engine::Ref<engine::GameObject> savingImg;
    /// The level this save point unlocks: the stored "levelNo" becomes this number.
    int32_t levelNo = 1;

    void on_create() override;
    void on_start() override;
    void on_trigger_enter(engine::Collider& other) override;

    static void reflect(engine::Registry<SavePointTrigger>& r);

private:
    engine::Routine Saving(float seconds);

    PlayerPrefs prefs_;
};
