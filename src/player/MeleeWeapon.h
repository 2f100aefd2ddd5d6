// A melee weapon: its base damage, the attack and move set the controller kit plays while it is
// held, and three hit volumes along the blade. The centre volume deals most of the damage, the
// tip less, and the part by the hilt none: that one only feels walls, which bounce the blade back.
#pragma once

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/kits/third_person/Damage.h"
#include "platform/kits/third_person/HitBox.h"
#include "platform/kits/third_person/MeleeItems.h"
#include "platform/physics/BoxCollider.h"
#include "player/MeleeItem.h"

class MeleeWeapon : public MeleeItem, public engine::IMeleeWeapon {
public:
    /// The share of the base damage, in percent, that the tip and the centre volumes deal.
    struct DamagePercentage {
        float Top = 30.0f;
        float Center = 70.0f;

        static void reflect(engine::RecordRegistry<DamagePercentage>& r) {
            r.field("Top", &DamagePercentage::Top).field("Center", &DamagePercentage::Center);
        }
    };

    int32_t ATK_ID = 0;
    int32_t MoveSet_ID = 0;
    engine::Damage damage;
    DamagePercentage damagePercentage;
    float staminaCost = 30.0f;
    float staminaRecoveryDelay = 1.0f;
    float centerSize = 1.0f;
    float centerPos = 0.0f;
    engine::Ref<engine::BoxCollider> top;
    engine::Ref<engine::BoxCollider> bottom;
    engine::Ref<engine::BoxCollider> center;
    bool showHitboxes = false;
    /// Taken from the carrier's equipment manager when equipped.
    engine::HitProperties hitProperties;
    float curCenterSize = 0.0f;
    engine::Ref<engine::HitBox> hitTop;
    engine::Ref<engine::HitBox> hitBotton;
    engine::Ref<engine::HitBox> hitCenter;
    bool lockHitBox = true;

    /// Marks the three volumes as tip, centre and hilt, points them back to this weapon (giving
    /// a volume its watcher when it has none) and takes the carrier's hit settings.
    void LinkHitBoxes(const engine::HitProperties& carrierHitProperties);

    // What the kit reads.
    bool melee_active() const override { return active; }
    const engine::HitProperties& melee_hit_properties() const override { return hitProperties; }
    int32_t melee_damage_value() const override { return damage.value; }
    int32_t melee_move_set() const override { return MoveSet_ID; }
    float melee_stamina_cost() const override { return staminaCost; }
    float melee_stamina_recovery_delay() const override { return staminaRecoveryDelay; }

    static void reflect(engine::Registry<MeleeWeapon>& r);
};
