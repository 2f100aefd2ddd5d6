/*
 * Takes a weapon or shield through equipping, attacking and dropping. An equip finds a handler,
 * drops the old item, hangs the new one on the handler and then searches the hand or forearm
 * again, so the current references come from what really hangs there. During an attack,
 * SetInAttack opens and closes the window, while OnDamageHit and OnRecoilHit judge the touches
 * reported in it. Weapon and shield share `changeWeapon`: an equip of either kind sets it, and the
 * closing search clears it.
 */
#include "player/MeleeEquipmentManager.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/CollectableMelee.h"
#include "player/MeleeShield.h"
#include "player/MeleeWeapon.h"

namespace {

// The bones of the humanoid figure the equipment hangs on.
constexpr const char* kSpineBone = "Spine";
constexpr const char* kRightHandBone = "RightHand";
constexpr const char* kLeftForearmBone = "LeftLowerArm";
constexpr float kRecoilCastRadius = 0.1f;

const engine::MessageName& TakeDamageMessage() {
    static const engine::MessageName name("TakeDamage");
    return name;
}

// Looks only at components on the object itself, not at its parents or children. The answer
// decides about the log line alone; the damage message is sent either way.
bool AnswersTakeDamage(const engine::GameObject& o) {
    for (const auto& c : o.components())
        if (c->type().op(TakeDamageMessage())) return true;
    return false;
}

const char* VolumeName(engine::HitBoxType volume) {
    switch (volume) {
        case engine::HitBoxType::Top:
            return "top";
        case engine::HitBoxType::Center:
            return "center";
        case engine::HitBoxType::Bottom:
            return "bottom";
    }
    return "?";
}

}  // namespace

// Gives null on a figure without an animator. SetMeleeWeapon and SetMeleeShield accept that null
// and keep their current references.
engine::Transform* MeleeEquipmentManager::Bone(const char* name) const {
    auto* animator = game_object().get<engine::Animator>();
    return animator ? animator->get_bone_transform(name) : nullptr;
}

void MeleeEquipmentManager::on_start() {
    if (!game_object().get<engine::Animator>()) {
        // Equipment lives on an animated figure; on anything else the manager has nothing to do.
        world().destroy(*this);
        return;
    }
    bodyCenter = Bone(kSpineBone);
    hitTopColliders.clear();
    hitCenterColliders.clear();
    hitBottomColliders.clear();
    // Equipment the scene already placed below the hand or forearm becomes current here, without
    // passing through an equip.
    SetMeleeWeapon(Bone(kRightHandBone));
    SetMeleeShield(Bone(kLeftForearmBone));
}

// With a bone, both references are replaced by what the search returns. `changeWeapon` is cleared
// even for a null bone, so this call is what lets the next equip through.
void MeleeEquipmentManager::SetMeleeWeapon(engine::Transform* bodyPart) {
    if (bodyPart) {
        currentMeleeWeapon = bodyPart->game_object().get_in_children<MeleeWeapon>(true);
        currentCollectableWeapon = bodyPart->game_object().get_in_children<CollectableMelee>(true);
        // Has to follow each change of weapon: it points the volumes at this weapon and hands over
        // the carrier's hit settings.
        if (currentMeleeWeapon) currentMeleeWeapon->LinkHitBoxes(hitProperts);
    }
    changeWeapon = false;
}

void MeleeEquipmentManager::SetMeleeShield(engine::Transform* bodyPart) {
    if (bodyPart) {
        currentMeleeShield = bodyPart->game_object().get_in_children<MeleeShield>(true);
        currentCollectableShield = bodyPart->game_object().get_in_children<CollectableMelee>(true);
        if (currentMeleeShield) {
            // The shield measures an attacker's bearing from this transform, so it must be the
            // carrier's and not the forearm's, which turns with the animation.
            auto* carrier = currentMeleeShield->game_object().get_in_parent<MeleeEquipmentManager>();
            currentMeleeShield->root = carrier ? &carrier->transform() : nullptr;
        }
    }
    changeWeapon = false;
}

// The attack state sends this on each of its updates, so true arrives many times in one window.
// The hit lists are therefore cleared only on false; clearing them on true would let a blade
// resting in a body hurt it again and again.
void MeleeEquipmentManager::SetInAttack(bool value) {
    if (!currentMeleeWeapon) return;
    inAttack = value;
    currentMeleeWeapon->active = value;
    if (!value) ClearHitColliders();
}

void MeleeEquipmentManager::SetRecoilLevel(int32_t recoilLevel) { currentRecoilLevel = recoilLevel; }

void MeleeEquipmentManager::ClearHitColliders() {
    hitTopColliders.clear();
    hitCenterColliders.clear();
    hitBottomColliders.clear();
}

void MeleeEquipmentManager::OnDamageHit(const engine::HitInfo& hitInfo) {
    if (!currentMeleeWeapon || !hitInfo.targetCollider) return;
    // A copy, so the scaling below leaves the weapon's base damage whole for the next hit.
    engine::Damage damage = currentMeleeWeapon->damage;
    float percentage = 0.0f;
    if (hitInfo.hitBox == engine::HitBoxType::Center) {
        percentage = currentMeleeWeapon->damagePercentage.Center;
    } else if (hitInfo.hitBox == engine::HitBoxType::Top) {
        percentage = currentMeleeWeapon->damagePercentage.Top;
    } else {
        return;  // the part by the hilt only feels walls
    }
    // The fraction is cut off, not rounded: a base of 15 gives 10 at 70 percent (10.5) and 4 at 30
    // percent (4.5). A base of 1 gives 0, and the message is still sent.
    damage.value = static_cast<int32_t>(static_cast<double>(percentage) * damage.value / 100.0);
    TryApplyDamage(*hitInfo.targetCollider, damage, hitInfo.hitBox);
}

void MeleeEquipmentManager::TryApplyDamage(engine::Collider& other, engine::Damage damage, engine::HitBoxType volume) {
    damage.sender = &transform();
    // The level comes from the running attack state and replaces whatever the weapon's own record
    // holds.
    damage.recoil_id = currentRecoilLevel;
    // Tip and centre keep separate lists, so one swing can hurt the same collider twice: a base of
    // 10 with shares of 30 and 70 deals 3 and 7.
    auto& hit = volume == engine::HitBoxType::Top ? hitTopColliders : hitCenterColliders;
    if (std::any_of(hit.begin(), hit.end(), [&](const auto& c) { return c.get() == &other; })) return;
    // Said only for a body that takes melee damage records: a brawler counts blows by its own rules.
    if (AnswersTakeDamage(other.game_object()))
        engine::log_info("{} hits {} with the {} of {}: damage {}, recoil {}", name(), other.name(), VolumeName(volume),
                         currentMeleeWeapon->name(), damage.value, damage.recoil_id);
    // Recorded before the message goes out, so a repeat of this touch while the damage is being
    // handled is already refused.
    hit.emplace_back(&other);
    other.game_object().send_message(TakeDamageMessage(), damage, engine::Required::no);
}

void MeleeEquipmentManager::OnRecoilHit(const engine::HitInfo& hitInfo) {
    if (!hitProperts.useRecoil || !inAttack || !bodyCenter) return;
    auto* physics = world().system<engine::PhysicsWorld>();
    if (!physics) return;
    // A touch by the hilt is not enough for a bounce. A thin sphere sent from the spine along the
    // carrier's facing must also meet something on the recoil layer within `recoilMaxDistance`, so
    // a wall behind her does not count.
    const auto wall = physics->sphere_cast(bodyCenter->position(), kRecoilCastRadius, transform().forward(),
                                           hitProperts.recoilMaxDistance, hitProperts.hitRecoilLayer);
    if (!wall || hitInfo.hitBox != engine::HitBoxType::Bottom) return;
    engine::log_info("Melee recoil: {}'s {} bounces off {}", name(),
                     currentMeleeWeapon ? currentMeleeWeapon->name() : std::string("weapon"),
                     wall->game_object->name());
    // The bounce is reported at the low level, whatever recoil level the attack itself carries.
    game_object().send_message("TriggerRecoil", int32_t{engine::Damage::low}, engine::Required::no);
    // Later touches stop at the `inAttack` test above until SetInAttack(true) arrives again.
    inAttack = false;
    ClearHitColliders();
}

engine::Transform* MeleeEquipmentManager::FindHandler(const CollectableMelee& item) const {
    // The first handler whose object name equals the item's `handler` exactly is taken; empty
    // entries are skipped.
    for (const auto& h : weaponHandlers)
        if (h && h->game_object().name() == item.handler) return h.get();
    engine::log_warning("Missing {} handler, please create and assign one at the MeleeWeaponManager", item.name());
    return nullptr;
}

// Gives the item the handler's pose and makes it a child, so it moves with the limb. The handler
// must hang below the bone that is searched afterwards, or the item is not found there.
void MeleeEquipmentManager::Hold(CollectableMelee& item, engine::Transform& handler) {
    item.transform().set_position(handler.position());
    item.transform().set_rotation(handler.rotation());
    item.transform().set_parent(&handler);
    item.SetHeldState();
    engine::log_info("{} equips {}", name(), item.name());
}

void MeleeEquipmentManager::SetWeaponHandler(CollectableMelee* weapon) {
    if (!weapon || changeWeapon) return;
    changeWeapon = true;
    engine::Transform* handler = FindHandler(*weapon);
    if (!handler) return;
    // Dropped only once a handler is known, so a failed equip leaves the old weapon in the hand.
    // It must also be gone before the search below, which could otherwise return the old weapon
    // instead of the new one.
    DropWeapon();
    Hold(*weapon, *handler);
    SetMeleeWeapon(Bone(kRightHandBone));
}

void MeleeEquipmentManager::SetShieldHandler(CollectableMelee* shield) {
    if (!shield || changeWeapon) return;
    changeWeapon = true;
    engine::Transform* handler = FindHandler(*shield);
    if (!handler) return;
    DropShield();
    Hold(*shield, *handler);
    // Ends the equip: the search makes the new shield current, sets its `root` and clears
    // `changeWeapon`.
    SetMeleeShield(Bone(kLeftForearmBone));
}

// Works on the caller's own field and empties it at the end. Unparenting takes the item out from
// below the bone, so a later search there does not find it again.
void MeleeEquipmentManager::Drop(engine::Ref<CollectableMelee>& collectable) {
    if (!collectable) return;
    CollectableMelee& item = *collectable;
    engine::log_info("{} drops {}", name(), item.name());
    item.transform().set_parent(nullptr);
    item.SetFreeState();
    if (item.destroyOnDrop) world().destroy(item.game_object());
    collectable = nullptr;
}

void MeleeEquipmentManager::DropWeapon() {
    // A weapon that came without a CollectableMelee cannot be dropped and stays current.
    if (!currentCollectableWeapon) return;
    Drop(currentCollectableWeapon);
    currentMeleeWeapon = nullptr;
}

void MeleeEquipmentManager::DropShield() {
    if (!currentCollectableShield) return;
    Drop(currentCollectableShield);
    currentMeleeShield = nullptr;
}

const engine::IMeleeWeapon* MeleeEquipmentManager::carried_weapon() const { return currentMeleeWeapon.get(); }

const engine::IMeleeShield* MeleeEquipmentManager::carried_shield() const { return currentMeleeShield.get(); }

void MeleeEquipmentManager::reflect(engine::Registry<MeleeEquipmentManager>& r) {
    // The equip messages carry a plain component. One of another class becomes null in this cast,
    // and the equip methods ignore null.
    auto collectable = [](const engine::Ref<engine::Component>& c) { return dynamic_cast<CollectableMelee*>(c.get()); };
    r.field("hitProperts", &MeleeEquipmentManager::hitProperts)
        .field("weaponHandlers", &MeleeEquipmentManager::weaponHandlers)
        .field("currentMeleeWeapon", &MeleeEquipmentManager::currentMeleeWeapon)
        .field("currentMeleeShield", &MeleeEquipmentManager::currentMeleeShield)
        .field("changeWeapon", &MeleeEquipmentManager::changeWeapon)
        .field("inAttack", &MeleeEquipmentManager::inAttack)
        .field("currentRecoilLevel", &MeleeEquipmentManager::currentRecoilLevel)
        .field("bodyCenter", &MeleeEquipmentManager::bodyCenter)
        .op("SetInAttack", &MeleeEquipmentManager::SetInAttack)
        .op("SetRecoilLevel", &MeleeEquipmentManager::SetRecoilLevel)
        .op("OnDamageHit", &MeleeEquipmentManager::OnDamageHit)
        .op("OnRecoilHit", &MeleeEquipmentManager::OnRecoilHit)
        .op_fn<engine::Ref<engine::Component>>(
            "SetWeaponHandler",
            [collectable](MeleeEquipmentManager& m, const engine::Ref<engine::Component>& c) {
                m.SetWeaponHandler(collectable(c));
            })
        .op_fn<engine::Ref<engine::Component>>(
            "SetShieldHandler",
            [collectable](MeleeEquipmentManager& m, const engine::Ref<engine::Component>& c) {
                m.SetShieldHandler(collectable(c));
            })
        .op("DropWeapon", &MeleeEquipmentManager::DropWeapon)
        .op("DropShield", &MeleeEquipmentManager::DropShield);
}
