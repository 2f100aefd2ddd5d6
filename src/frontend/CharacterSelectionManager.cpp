/*
 * Browses a list of characters supplied by scene data, showing one at a time. The arrows move
 * currentIndex within the list and hand it to Show, which switches the character objects and
 * passes the chosen one to SetTexts. on_start prepares the first character by a shorter route of
 * its own, after looking up the click sound that the button methods play through Click. Select and
 * back leave the screen through LoadSceneFrom.
 */
#include "frontend/CharacterSelectionManager.h"

#include <fmt/core.h>

#include <string>

#include "frontend/SceneLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kClickSoundObject = "ButtonClickSoundObject";
constexpr const char* kGamePlayScene = "GamePlay";
constexpr const char* kLevelSelectionScene = "Level Selection";
constexpr const char* kOwned = "Owned";

// An unset field is skipped, so a scene may leave out any of the texts.
void SetText(const engine::Ref<engine::Text>& field, std::string value) {
    if (field) field->set_text(std::move(value));
}

/// Health in the default number form: 100 gives "100", 87.5 gives "87.5".
std::string NumberText(float value) { return fmt::format("{}", value); }

}  // namespace

// The strings are the names scene data uses for the fields and buttons, so a changed name here
// must be changed in the scenes as well.
void CharacterSelectionManager::reflect(engine::Registry<CharacterSelectionManager>& r) {
    r.field("characters", &CharacterSelectionManager::characters)
        .field("loadingPanel", &CharacterSelectionManager::loadingPanel)
        .field("currentIndex", &CharacterSelectionManager::currentIndex)
        .field("selectbutton", &CharacterSelectionManager::selectbutton)
        .field("lockedImage", &CharacterSelectionManager::lockedImage)
        .field("characterNameTextField", &CharacterSelectionManager::characterNameTextField)
        .field("characterWeaponTextField", &CharacterSelectionManager::characterWeaponTextField)
        .field("characterHealthTextField", &CharacterSelectionManager::characterHealthTextField)
        .field("characterPriceTextField", &CharacterSelectionManager::characterPriceTextField)
        .field("characterDamageTextField", &CharacterSelectionManager::characterDamageTextField)
        .field("buttonAudioSource", &CharacterSelectionManager::buttonAudioSource)
        .op("left", &CharacterSelectionManager::left)
        .op("right", &CharacterSelectionManager::right)
        .op("Select", &CharacterSelectionManager::Select)
        .op("back", &CharacterSelectionManager::back)
        .op("NeedsUpdate", &CharacterSelectionManager::NeedsUpdate);
}

void CharacterSelectionManager::on_start() {
    // If the object exists, its audio source replaces whatever scene data put in
    // buttonAudioSource. If it does not, a source set by the scene is kept and no warning follows.
    if (engine::GameObject* sound = world().find(kClickSoundObject))
        buttonAudioSource = sound->get<engine::AudioSource>();
    if (!buttonAudioSource)
        engine::log_warning(
            "object \"{}\", CharacterSelectionManager: no audio source on an object named \"{}\"; "
            "the buttons stay silent",
            name(), kClickSoundObject);
    // The size is cast so that both sides of the comparison are signed. An empty list is caught
    // here too: index 0 is not below a size of 0, so characters[0] is never read.
    if (currentIndex < 0 || currentIndex >= static_cast<int32_t>(characters.size()) || !characters[currentIndex]) {
        engine::log_warning("object \"{}\", CharacterSelectionManager.currentIndex: {} names no character of {}",
                            name(), currentIndex, characters.size());
        return;
    }
    // The other characters keep the state the scene gave them.
    SelectionCharacter& first = *characters[currentIndex];
    if (first.characterObject) first.characterObject->set_active(true);
    SetTexts(first);
}

void CharacterSelectionManager::left() {
    Click();
    // At index 0 nothing moves, but Show still runs and sets the same character again.
    if (currentIndex > 0) --currentIndex;
    Show(currentIndex);
}

void CharacterSelectionManager::right() {
    Click();
    // The cast comes before the subtraction. For an empty list the bound is 0 - 1 = -1 and the
    // index stays put, while an unsigned size would wrap round to a huge bound. With three
    // characters the index stops at 2.
    if (currentIndex < static_cast<int32_t>(characters.size()) - 1) ++currentIndex;
    Show(currentIndex);
}

void CharacterSelectionManager::Select() {
    Click();
    if (loadingPanel) loadingPanel->set_active(true);
    // The loading overlay stands alone until "GamePlay" is in; the choice is not stored.
    for (const auto& c : characters)
        if (c && c->characterObject) c->characterObject->set_active(false);
    LoadSceneFrom(*this, kGamePlayScene);
}

void CharacterSelectionManager::back() {
    Click();
    LoadSceneFrom(*this, kLevelSelectionScene);
}

void CharacterSelectionManager::NeedsUpdate() {
    for (const auto& c : characters)
        if (c) SetTexts(*c);
}

// Unlike on_start, this sets the object of each character on or off, so one that the scene left
// active disappears at the first arrow press. Index 1 of three gives off, on, off. An index
// outside the list hides them all and leaves the texts alone.
void CharacterSelectionManager::Show(int32_t index) {
    for (int32_t i = 0; i < static_cast<int32_t>(characters.size()); ++i) {
        const auto& c = characters[i];
        if (c && c->characterObject) c->characterObject->set_active(i == index);
    }
    if (index >= 0 && index < static_cast<int32_t>(characters.size()) && characters[index])
        SetTexts(*characters[index]);
}

void CharacterSelectionManager::SetTexts(const SelectionCharacter& character) {
    SetText(characterNameTextField, character.characterName);
    // WeaponName has a result for any value, so a weapon outside the list appears here as its
    // number.
    SetText(characterWeaponTextField, SelectionCharacter::WeaponName(character.characterWeapon));
    // A weapon outside the list has no damage of its own: the text stays as it was.
    if (const char* damage = SelectionCharacter::DamageText(character.characterWeapon))
        SetText(characterDamageTextField, damage);
    SetText(characterHealthTextField, NumberText(character.characterHealth));
    SetText(characterPriceTextField, kOwned);
    // These two do not depend on the character: as with the fixed ownership text above, each one
    // counts as owned and can be selected.
    if (selectbutton) selectbutton->set_active(true);
    if (lockedImage) lockedImage->set_active(false);
}

void CharacterSelectionManager::Click() {
    if (buttonAudioSource) buttonAudioSource->play();
}
