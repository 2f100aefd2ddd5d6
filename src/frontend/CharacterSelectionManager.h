// The character selection screen: one character at a time with its name, weapon, damage,
// health and ownership (every character is the player's), browsed with two arrows that stop
// at the ends; the select button starts "GamePlay", the back button returns to "Level Selection".
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/SelectionCharacter.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

class CharacterSelectionManager : public engine::Behaviour {
public:
    // Scene data.
    std::vector<engine::Ref<SelectionCharacter>> characters;
    engine::Ref<engine::GameObject> loadingPanel;
    /// The character on display; its scene value is the first one shown.
    int32_t currentIndex = 0;
    engine::Ref<engine::GameObject> selectbutton;
    engine::Ref<engine::GameObject> lockedImage;
    engine::Ref<engine::Text> characterNameTextField;
    engine::Ref<engine::Text> characterWeaponTextField;
    engine::Ref<engine::Text> characterHealthTextField;
    engine::Ref<engine::Text> characterPriceTextField;
    engine::Ref<engine::Text> characterDamageTextField;
    /// Found before the first frame on the object named "ButtonClickSoundObject".
    engine::Ref<engine::AudioSource> buttonAudioSource;

    void on_start() override;

    void left();
    void right();
    void Select();
    void back();
    /// Sets the texts for every character in list order, so the last character's texts remain.
    void NeedsUpdate();

    static void reflect(engine::Registry<CharacterSelectionManager>& r);

private:
    void Show(int32_t index);
    void SetTexts(const SelectionCharacter& character);
    void Click();
};
