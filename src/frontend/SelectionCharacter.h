// One character of the character selection screen: its model, name, health and weapon.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class SelectionCharacter : public engine::Behaviour {
public:
    enum class Weapon : int32_t { Knife = 0, Crowbar = 1, Shovel = 2, BaseballBat = 3, IronPunch = 4 };

    engine::Ref<engine::GameObject> characterObject;
    std::string characterName = "Char";
    float characterHealth = 100.0f;
    Weapon characterWeapon = Weapon::Knife;

    /// The weapon's name as the enumeration writes it ("BaseballBat"); its number outside it.
    static std::string WeaponName(Weapon weapon);
    /// The damage text shown for a weapon (" 200" for the knife); nullptr outside the enumeration.
    static const char* DamageText(Weapon weapon);

    static void reflect(engine::Registry<SelectionCharacter>& r);
};
