// One of the three hit volumes along a melee weapon: a trigger volume on its own object whose
// contacts the kit reports to the carrier while the weapon is active. Volumes are tested on
// physics steps, as every trigger is, so a long frame still tests each step of an attack window.
//
// A contact reports on the step it begins and on every step it lasts while the weapon is active,
// so a blade already resting against a body when the window opens still lands; the carrier
// counts one hit per body and volume and window. Colliders of the carrier herself do not count. It
// is sent upward from the volume (to the
// weapon, the hand, the carrier):
//   - "OnDamageHit" when the touched body's tag is one of the weapon's hitDamageTags (or the list
//     is empty);
//   - otherwise, for the bottom volume only, "OnRecoilHit" when the touched body's layer is one
//     of hitRecoilLayer.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/kits/third_person/MeleeItems.h"

namespace engine {

class HitBox : public Behaviour {
public:
    HitBoxType type = HitBoxType::Center;

    /// Ties the volume to its weapon (the weapon calls it when it links its volumes).
    void link(Component& weapon_component, const IMeleeWeapon& weapon, HitBoxType volume);
    /// The weapon's component, while linked and alive.
    Component* weapon() const { return weapon_component_.get(); }

    void on_trigger_enter(Collider& other) override { report(other); }
    void on_trigger_stay(Collider& other) override { report(other); }

    static void reflect(Registry<HitBox>& r);

private:
    void report(Collider& other);

    Ref<Component> weapon_component_;
    const IMeleeWeapon* weapon_ = nullptr;  // the same object as weapon_component_, while that lives
};

}  // namespace engine
