// The "Level Selection" screen between the main menu's mode selection and the character
// selection: six level cards show how far the heroine has come (the stored "levelNo"; the
// levels beyond it carry a lock), the play button goes on to the character selection and
// the gameplay scene starts at the stored level, the back button returns to "Mainmenue".
#pragma once

#include <string>
#include <vector>

#include "gamestate/PlayerPrefs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class LevelSelection : public engine::Behaviour {
public:
    /// One lock image per level card, level 1 first.
    std::vector<engine::Ref<engine::GameObject>> LockImages;
    /// One mark per level card on the level the game continues at.
    std::vector<engine::Ref<engine::GameObject>> CurrentMarks;
    std::string NextScene = "CharacterSelection";
    std::string BackScene = "Mainmenue";

    void on_create() override;
    void on_start() override;

    void Continue();
    void Back();

    static void reflect(engine::Registry<LevelSelection>& r);

private:
    void LoadScene(const std::string& scene);

    PlayerPrefs prefs_;
};
