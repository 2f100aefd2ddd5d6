/*
 * Registers the melee components and the names of the blade volumes in one call.
 */
#include "platform/kits/third_person/MeleeKit.h"

#include "platform/kits/third_person/HitBox.h"
#include "platform/kits/third_person/MeleeCombat.h"

namespace engine {

void register_third_person_melee_types() {
    // The names are listed by hand: a new volume needs its own pair here.
    reflect_enum<HitBoxType>(
        {{"Top", HitBoxType::Top}, {"Center", HitBoxType::Center}, {"Bottom", HitBoxType::Bottom}});
    component_type<HitBox>();
    component_type<MeleeCombat>();
}

}  // namespace engine
