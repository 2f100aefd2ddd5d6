/*
 * Turns the contacts of a weapon's trigger volume into hit messages for whoever carries the
 * weapon. link() must have tied the volume to a weapon first; after that, entering and staying
 * contacts both run through report(), which filters them, picks the message and sends it up the
 * hierarchy.
 */
#include "platform/kits/third_person/HitBox.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace engine {
namespace {

const MessageName& OnDamageHit() {
    static const MessageName name("OnDamageHit");
    return name;
}
const MessageName& OnRecoilHit() {
    static const MessageName name("OnRecoilHit");
    return name;
}

}  // namespace

void HitBox::link(Component& weapon_component, const IMeleeWeapon& weapon, HitBoxType volume) {
    weapon_component_ = &weapon_component;
    weapon_ = &weapon;
    type = volume;
}

void HitBox::report(Collider& other) {
    // The component reference is tested first because weapon_ is a plain pointer to the same
    // object and may be read only while that object lives.
    if (!weapon_component_ || !weapon_->melee_active()) return;
    // The one who swings the blade is neither its target nor a wall.
    if (&other.transform().root() == &transform().root()) return;
    const HitProperties& props = weapon_->melee_hit_properties();
    const auto& tags = props.hitDamageTags;
    // An empty tag list makes every foreign collider a damage hit, so the recoil branch below is
    // then out of reach.
    const bool damages = tags.empty() || std::any_of(tags.begin(), tags.end(),
                                                     [&](const std::string& t) { return other.compare_tag(t); });
    const MessageName* message = nullptr;
    if (damages) {
        message = &OnDamageHit();
    } else if (type == HitBoxType::Bottom && props.hitRecoilLayer.contains(other.game_object().layer())) {
        message = &OnRecoilHit();
    } else {
        return;
    }
    HitInfo info;
    info.targetCollider = &other;
    info.hitBox = type;
    info.reporter = this;
    const Collider* own = game_object().get<Collider>();
    // The hit point is the spot on the other collider's bounds nearest this volume's centre, so it
    // lies on the bounding box and not necessarily on the visible surface. A volume without a
    // collider reports its own position.
    info.hitPoint = own ? other.bounds().closest_point(own->bounds().center) : transform().position();
    game_object().send_message_upwards(*message, MessageArg::of(info), Required::no);
}

void HitBox::reflect(Registry<HitBox>& r) { r.field("type", &HitBox::type); }

}  // namespace engine
