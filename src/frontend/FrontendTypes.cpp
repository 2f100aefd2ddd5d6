/*
 * Makes the front end's weapon names and component classes known to the engine in a single call.
 * It has to run before a scene that uses them is read, because scene data refers to them by name.
 */
#include "frontend/FrontendTypes.h"

#include "frontend/AppPaused.h"
#include "frontend/CharacterSelectionManager.h"
#include "frontend/ConsentAvailability.h"
#include "frontend/DummyBarLoaded.h"
#include "frontend/Filler.h"
#include "frontend/HrefManager.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainMenu_Script.h"
#include "frontend/SceneLoader.h"
#include "frontend/SelectionCharacter.h"
#include "frontend/TestCaller.h"
#include "frontend/UserConsentManager.h"
#include "frontend/splashscreen.h"

void register_frontend_types() {
    using Weapon = SelectionCharacter::Weapon;
    // The strings are the spellings scene data uses for a weapon. A new Weapon value needs an
    // entry here and a case in both WeaponName and DamageText.
    engine::reflect_enum<Weapon>({{"Knife", Weapon::Knife},
                                  {"Crowbar", Weapon::Crowbar},
                                  {"Shovel", Weapon::Shovel},
                                  {"BaseballBat", Weapon::BaseballBat},
                                  {"IronPunch", Weapon::IronPunch}});
    // A new front-end component needs its include above and a line in this list before scene data
    // can name it.
    engine::component_type<UserConsentManager>();
    engine::component_type<splashscreen>();
    engine::component_type<HrefManager>();
    engine::component_type<ConsentAvailability>();
    engine::component_type<MainMenu_Script>();
    engine::component_type<LevelSelection>();
    engine::component_type<SceneLoader>();
    engine::component_type<SelectionCharacter>();
    engine::component_type<CharacterSelectionManager>();
    engine::component_type<Filler>();
    engine::component_type<DummyBarLoaded>();
    engine::component_type<AppPaused>();
    engine::component_type<TestCaller>();
}
