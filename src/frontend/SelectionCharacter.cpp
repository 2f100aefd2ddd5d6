/*
 * Turns a character's weapon into the texts shown on the selection screen. Both switches do
 * without a default and return after their last case, so a number outside the enum still has a
 * defined result: its digits from WeaponName and a null pointer from DamageText.
 */
#include "frontend/SelectionCharacter.h"

void SelectionCharacter::reflect(engine::Registry<SelectionCharacter>& r) {
    r.field("characterObject", &SelectionCharacter::characterObject)
        .field("characterName", &SelectionCharacter::characterName)
        .field("characterHealth", &SelectionCharacter::characterHealth)
        .field("characterWeapon", &SelectionCharacter::characterWeapon);
}

std::string SelectionCharacter::WeaponName(Weapon weapon) {
    switch (weapon) {
        case Weapon::Knife:
            return "Knife";
        case Weapon::Crowbar:
            return "Crowbar";
        case Weapon::Shovel:
            return "Shovel";
        case Weapon::BaseballBat:
            return "BaseballBat";
        case Weapon::IronPunch:
            return "IronPunch";
    }
    // A value without a case, say 42, comes back as "42".
    return std::to_string(static_cast<int32_t>(weapon));
}

// The caller must test the result for null before making a string of it. The texts are literals,
// so the pointer stays valid and must not be freed.
const char* SelectionCharacter::DamageText(Weapon weapon) {
    // The texts begin with a space: they follow a "Damage:" label on the screen.
    switch (weapon) {
        case Weapon::Knife:
            return " 200";
        case Weapon::Crowbar:
            return " 75";
        case Weapon::Shovel:
            return " 100";
        case Weapon::BaseballBat:
            return " 125";
        case Weapon::IronPunch:
            return " 50";
    }
    return nullptr;
}
