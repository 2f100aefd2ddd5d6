/*
 * Puts a weapon's damage or a shield's defence rate behind the item's own pick-up message.
 */
#include "platform/kits/third_person/MeleeItems.h"

#include <fmt/core.h>

namespace engine {

std::string melee_pickup_prompt(const ICollectableMelee& item) {
    if (const IMeleeWeapon* weapon = item.collectable_weapon())
        return fmt::format("{} ({} ATK)", item.pickup_message(), weapon->melee_damage_value());
    if (const IMeleeShield* shield = item.collectable_shield())
        return fmt::format("{} ({} DEF)", item.pickup_message(), shield->shield_defense_rate());
    // With neither weapon nor shield set, the message stands without a number.
    return item.pickup_message();
}

}  // namespace engine
