// What the heroine carries in the stealth levels: the key of the locked guard doors.
#pragma once

#include "platform/core/Behaviour.h"

class DonePlayerInventory : public engine::Behaviour {
public:
    bool hasKey = false;

    static void reflect(engine::Registry<DonePlayerInventory>& r) { r.field("hasKey", &DonePlayerInventory::hasKey); }
};
