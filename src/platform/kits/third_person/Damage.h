// The damage record of a melee blow (or a guard's shot at the heroine): the argument of the
// "TakeDamage" message that the kit's characters, the ragdoll dummies and the stealth guards
// answer. It lives in the kit because the kit receives it; the game's weapons fill it.
#pragma once

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

namespace engine {

struct Damage {
    /// How hard a blow throws the one it lands on: the recoil and hit-reaction animations
    /// pick their strength from it, and a shield absorbs the levels up to its own.
    enum Recoil_ID : int32_t { low = 0, medium = 1, hard = 2 };

    int32_t value = 0;
    /// Goes through a raised shield.
    bool ignoreDefense = false;
    /// The one it lands on falls as a ragdoll.
    bool activeRagdoll = false;
    /// The attacker (a shield guards against attackers in front of its carrier).
    Ref<Transform> sender;
    /// A Recoil_ID.
    int32_t recoil_id = low;

    Damage() = default;
    Damage(int32_t value, bool ignoreDefense, bool activeRagdoll, Ref<Transform> sender, int32_t recoil_id)
        : value(value),
          ignoreDefense(ignoreDefense),
          activeRagdoll(activeRagdoll),
          sender(sender),
          recoil_id(recoil_id) {}

    static void reflect(RecordRegistry<Damage>& r) {
        r.field("value", &Damage::value)
            .field("ignoreDefense", &Damage::ignoreDefense)
            .field("activeRagdoll", &Damage::activeRagdoll)
            .field("sender", &Damage::sender)
            .field("recoil_id", &Damage::recoil_id);
    }
};

}  // namespace engine
