/*
 * Ties the blade's hit volumes to their weapon, so that a touch can be told apart as tip, centre
 * or hilt. The equipment manager calls LinkHitBoxes whenever it makes a weapon current.
 */
#include "player/MeleeWeapon.h"

#include "platform/core/GameObject.h"

namespace {

engine::Ref<engine::HitBox> Watcher(engine::BoxCollider* volume, MeleeWeapon& weapon, engine::HitBoxType type) {
    // A weapon may lack a volume; the empty result then replaces any earlier link.
    if (!volume) return {};
    engine::GameObject& o = volume->game_object();
    engine::HitBox* box = o.get<engine::HitBox>();
    // Reusing the box already there keeps repeated equips from piling up watchers on one volume.
    if (!box) box = &o.add<engine::HitBox>();
    box->link(weapon, weapon, type);
    return box;
}

}  // namespace

void MeleeWeapon::LinkHitBoxes(const engine::HitProperties& carrierHitProperties) {
    hitTop = Watcher(top.get(), *this, engine::HitBoxType::Top);
    hitCenter = Watcher(center.get(), *this, engine::HitBoxType::Center);
    hitBotton = Watcher(bottom.get(), *this, engine::HitBoxType::Bottom);
    // Held as a copy: later changes to the carrier's settings reach the weapon only when it is
    // linked again.
    hitProperties = carrierHitProperties;
}

void MeleeWeapon::reflect(engine::Registry<MeleeWeapon>& r) {
    r.base<MeleeItem>()
        .field("ATK_ID", &MeleeWeapon::ATK_ID)
        .field("MoveSet_ID", &MeleeWeapon::MoveSet_ID)
        .field("damage", &MeleeWeapon::damage)
        .field("damagePercentage", &MeleeWeapon::damagePercentage)
        .field("staminaCost", &MeleeWeapon::staminaCost)
        .field("staminaRecoveryDelay", &MeleeWeapon::staminaRecoveryDelay)
        .field("centerSize", &MeleeWeapon::centerSize)
        .field("centerPos", &MeleeWeapon::centerPos)
        .field("top", &MeleeWeapon::top)
        .field("bottom", &MeleeWeapon::bottom)
        .field("center", &MeleeWeapon::center)
        .field("showHitboxes", &MeleeWeapon::showHitboxes)
        .field("hitProperties", &MeleeWeapon::hitProperties)
        .field("lockHitBox", &MeleeWeapon::lockHitBox);
}
