// The "Level Selection" screen between the main menu's mode selection and the character
// selection: six level cards show how far the heroine has come (the stored "levelNo"). The
// levels beyond it carry a lock and the level the story goes on from carries a mark; the
// gameplay scene always starts at the stored level.
#pragma once

#include <vector>

#include "gamestate/PlayerPrefs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class LevelSelection : public engine::Behaviour {
public:
    /// One lock image per level card, level 1 first.
    std::vector<engine::Ref<engine::GameObject>> LockImages;
    /// One mark per level card, shown on the level the game goes on from.
    std::vector<engine::Ref<engine::GameObject>> CurrentMarks;

    void on_create() override;
    void on_start() override;

    static void reflect(engine::Registry<LevelSelection>& r);

private:
    PlayerPrefs prefs_;
};
