// What weapons and shields have in common: whether the item may deal damage now. The equipment
// manager opens it for an attack window; an item lying in the world is never active.
#pragma once

#include "platform/core/Behaviour.h"

class MeleeItem : public engine::Behaviour {
public:
    bool active = false;

    static void reflect(engine::Registry<MeleeItem>& r) { r.field("active", &MeleeItem::active); }
};
