// The character selection screen: browsing that stops at both ends, the texts of the
// character on display, and the way on to the gameplay scene or back.
#include <gtest/gtest.h>

#include "FrontendWorld.h"
#include "frontend/CharacterSelectionManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

using engine::GameObject;
using frontend_test::FrontendWorld;
using Weapon = SelectionCharacter::Weapon;

namespace {

// Builds a selection screen in code and works it the way its buttons would. Build() creates the
// characters, their models, the text fields and the panels, wires them to the manager and steps
// one frame so that the first character appears. The tests then call the manager's methods
// directly and read the result through Texts(), ModelsShowing() and the current scene. Build()
// must come first in each test, since the helpers use the manager pointer it sets.
class CharacterSelectionTest : public ::testing::Test {
protected:
    // Select() and back() load the other two scenes by name, so these have to be registered. If
    // the first load fails, the fatal assertion in SetUp keeps the test body from running.
    void SetUp() override {
        s.add_empty_scene("CharacterSelection");
        s.add_empty_scene("GamePlay");
        s.add_empty_scene("Level Selection");
        ASSERT_TRUE(s.w.scenes().load_scene_now("CharacterSelection"));
    }

    struct Entry {
        const char* name;
        Weapon weapon;
        float health;
    };

    // Each entry becomes one character with a model of its own, in list order; `first` is the
    // index shown at the start.
    CharacterSelectionManager& Build(std::vector<Entry> entries, int first = 0) {
        // Build() never hands this source to the manager. The first test checks that
        // buttonAudioSource points to it all the same.
        click = &s.w.create("ButtonClickSoundObject").add<engine::AudioSource>();
        click->play_on_awake = false;
        click->clip = std::make_shared<engine::AudioClip>();
        // A clip with some length, so that is_playing() can still be true right after a click.
        click->clip->length = 0.12f;
        manager = &s.w.create("Characters").add<CharacterSelectionManager>();
        for (const Entry& e : entries) {
            GameObject& model = s.w.create(std::string(e.name) + "Model");
            // Models start hidden, so one that shows later was switched on by the manager or by
            // the test itself.
            model.set_active(false);
            auto& c = s.w.create(e.name).add<SelectionCharacter>();
            c.characterObject = &model;
            c.characterName = e.name;
            c.characterWeapon = e.weapon;
            c.characterHealth = e.health;
            manager->characters.emplace_back(&c);
        }
        manager->currentIndex = first;
        manager->loadingPanel = &s.w.create("Loading");
        manager->loadingPanel->set_active(false);
        manager->selectbutton = &s.w.create("Select");
        // The select button starts hidden and the lock image visible, the reverse of what an owned
        // character needs. The first test can therefore tell that the manager set both.
        manager->selectbutton->set_active(false);
        manager->lockedImage = &s.w.create("Lock");
        // Each pair holds the address of a manager field and the name of the object to create, so
        // the loop fills all five fields through the pointer.
        for (auto [field, name] : {std::pair{&manager->characterNameTextField, "Name"},
                                   {&manager->characterWeaponTextField, "Weapon"},
                                   {&manager->characterHealthTextField, "Health"},
                                   {&manager->characterPriceTextField, "Price"},
                                   {&manager->characterDamageTextField, "Damage"}})
            *field = &s.w.create(name).add<engine::Text>();
        // The manager's first frame. Every reference above must be set before it.
        s.w.step();
        return *manager;
    }
    // Name, weapon, damage, health, price: the expected lists in the tests follow this order.
    std::vector<std::string> Texts() {
        return {manager->characterNameTextField->text, manager->characterWeaponTextField->text,
                manager->characterDamageTextField->text, manager->characterHealthTextField->text,
                manager->characterPriceTextField->text};
    }
    // Reads each model's own active flag, so a second model left on shows up as an extra name.
    std::vector<std::string> ModelsShowing() {
        std::vector<std::string> names;
        for (const auto& c : manager->characters)
            if (c->characterObject->active_self()) names.push_back(c->characterObject->name());
        return names;
    }

    FrontendWorld s;
    engine::AudioSource* click = nullptr;
    CharacterSelectionManager* manager = nullptr;
};

TEST_F(CharacterSelectionTest, TheFirstCharacterShowsWithItsTextsAndOwnership) {
    Build({{"Mara", Weapon::Crowbar, 87.5f}, {"Jax", Weapon::Knife, 100.0f}});
    // The damage text carries a leading space. Health keeps its fraction only when it has one:
    // 87.5 here, but 100 for 100.0f.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Mara", "Crowbar", " 75", "87.5", "Owned"}));
    EXPECT_EQ(ModelsShowing(), (std::vector<std::string>{"MaraModel"}));
    EXPECT_TRUE(manager->selectbutton->active_self());
    EXPECT_FALSE(manager->lockedImage->active_self());
    EXPECT_EQ(manager->buttonAudioSource.get(), click);
}

TEST_F(CharacterSelectionTest, BrowsingStopsAtBothEndsAndClicksEveryTime) {
    Build({{"Ana", Weapon::Knife, 100}, {"Bo", Weapon::Shovel, 120}, {"Cy", Weapon::BaseballBat, 90}});
    struct Step {
        void (CharacterSelectionManager::*arrow)();
        int index;
        const char* model;
        const char* damage;
    };
    // The first left at index 0 and the second right at index 2 must change nothing; the last left
    // shows that the list does not wrap and still moves after being stopped.
    for (const Step& step : {Step{&CharacterSelectionManager::left, 0, "AnaModel", " 200"},
                             Step{&CharacterSelectionManager::right, 1, "BoModel", " 100"},
                             Step{&CharacterSelectionManager::right, 2, "CyModel", " 125"},
                             Step{&CharacterSelectionManager::right, 2, "CyModel", " 125"},
                             Step{&CharacterSelectionManager::left, 1, "BoModel", " 100"}}) {
        // Silences the previous click, so that is_playing() below proves this press made a sound,
        // even at an end of the list.
        click->stop();
        (manager->*step.arrow)();
        EXPECT_EQ(manager->currentIndex, step.index);
        EXPECT_EQ(ModelsShowing(), (std::vector<std::string>{step.model}));
        EXPECT_EQ(manager->characterDamageTextField->text, step.damage);
        EXPECT_TRUE(click->is_playing());
    }
}

TEST_F(CharacterSelectionTest, ALoneCharacterIsShownAgainByBothArrows) {
    Build({{"Solo", Weapon::IronPunch, 100}});
    // With one character both ends are index 0, and the texts must survive either arrow.
    manager->right();
    manager->left();
    EXPECT_EQ(manager->currentIndex, 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Solo", "IronPunch", " 50", "100", "Owned"}));
}

TEST_F(CharacterSelectionTest, AWeaponOutsideTheListLeavesTheDamageTextAsItWas) {
    // 7 has no name in the weapon list, so the weapon text falls back to the number while the
    // damage keeps Ana's " 200". The name still changes.
    Build({{"Ana", Weapon::Knife, 100}, {"Odd", static_cast<Weapon>(7), 100}});
    manager->right();
    EXPECT_EQ(manager->characterDamageTextField->text, " 200");
    EXPECT_EQ(manager->characterWeaponTextField->text, "7");
    EXPECT_EQ(manager->characterNameTextField->text, "Odd");
}

TEST_F(CharacterSelectionTest, NeedsUpdateLeavesTheLastCharactersTexts) {
    Build({{"Ana", Weapon::Knife, 100}, {"Bo", Weapon::Shovel, 120}});
    manager->NeedsUpdate();
    // The texts end on the last character although the index stays at 0, so text and selection
    // differ after this call.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Bo", "Shovel", " 100", "120", "Owned"}));
    EXPECT_EQ(manager->currentIndex, 0);
}

TEST_F(CharacterSelectionTest, SelectHidesEveryModelBehindTheLoadingPanelAndStartsTheGame) {
    Build({{"Ana", Weapon::Knife, 100}, {"Bo", Weapon::Shovel, 120}});
    // Switches on a model that is not the current one, to show that Select() hides all of them and
    // not just the one on display.
    manager->characters[1]->characterObject->set_active(true);
    manager->Select();
    EXPECT_TRUE(manager->loadingPanel->active_self());
    EXPECT_TRUE(ModelsShowing().empty());
    // The scene change is checked after a frame, while the panel and the models have already
    // changed when Select() returns.
    s.w.step();
    EXPECT_EQ(s.scene(), "GamePlay");
}

TEST_F(CharacterSelectionTest, BackReturnsToTheLevelSelection) {
    Build({{"Ana", Weapon::Knife, 100}});
    manager->back();
    s.w.step();
    EXPECT_EQ(s.scene(), "Level Selection");
}

}  // namespace
