/*
 * Decides whether an attacker stands in the sector the shield guards, and registers the shield's
 * settings.
 */
#include "player/MeleeShield.h"

#include <cmath>
#include <numbers>

bool MeleeShield::AttackInDefenseRange(const engine::Transform& damageSender) const {
    if (!root) return false;
    const engine::Vector3 p = root->inverse_transform_point(damageSender.position());
    // In the carrier's space z points ahead, so atan2(x, z) is 0 straight ahead. An attacker at x
    // 1, z 1 stands at 45 degrees, inside the default 90; height plays no part.
    const float angle = static_cast<float>(std::atan2(double{p.x}, double{p.z}) * (180.0 / std::numbers::pi));
    return -defenseRange <= angle && angle <= defenseRange;
}

void MeleeShield::reflect(engine::Registry<MeleeShield>& r) {
    r.base<MeleeItem>()
        .field("MoveSet_ID", &MeleeShield::MoveSet_ID)
        .field("Recoil_ID", &MeleeShield::Recoil_ID)
        .field("defenseRate", &MeleeShield::defenseRate)
        .field("defenseRange", &MeleeShield::defenseRange)
        .field("staminaRecoveryDelay", &MeleeShield::staminaRecoveryDelay)
        .field("breakAttack", &MeleeShield::breakAttack)
        .field("root", &MeleeShield::root);
}
