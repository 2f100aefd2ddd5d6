// Puts the player on an attack point of a target one second after start: a copy of the attack
// points object rides on the target, and the player is moved to its child AT_POS (keeping her own
// height) and turned as it is.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class TKDemo : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> playerAttackPointsObject;
    engine::Ref<engine::Transform> newPlayerAttackPointsObject;
    int32_t AT_POS = 0;

    void on_start() override;
    void PlacePlayer();

    static void reflect(engine::Registry<TKDemo>& r);
};
