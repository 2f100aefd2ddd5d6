/*
 * Keeps the hit points in step with a linked outside value and a slider, fires the held weapon at
 * tagged targets, and switches the crosshair objects. References are filled in two stages:
 * on_create looks on the player's own object, and on_start searches around the camera once it has
 * one. After that, on_update clamps the health, writes it out, runs the aim assist while the
 * player lives and then refreshes the crosshair. Damage and healing arrive between updates and go
 * out through the same WriteHealth. The aim assist works by writing into two other components: the
 * weapon's semiAuto and the input's fireHold.
 */
#include "platform/kits/first_person/FPSPlayerComponent.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/FPSWalkerComponent.h"
#include "platform/kits/first_person/FPSWeapon.h"
#include "platform/kits/first_person/InputComponent.h"
#include "platform/kits/first_person/IronsightsComponent.h"
#include "platform/kits/first_person/MouseLookComponent.h"
#include "platform/kits/first_person/PlayerWeaponsComponent.h"
#include "platform/kits/first_person/WeaponEffectsComponent.h"
#include "platform/kits/third_person/Damage.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"

namespace engine {

namespace {
// Gun number that belongs to entry 0 of crosshairImages; ShowCrosshair subtracts it to get the
// index.
constexpr int first_crosshair_gun = 2;
}

// Replaces any earlier link and reads nothing yet. The linked value is taken at the next
// on_enable; until then WriteHealth sends the player's own hitPoints out through the new link.
// Either function may be empty, because reading and writing test their own one.
void FPSPlayerComponent::link_health(Component& owner, std::function<float()> read, std::function<void(float)> write) {
    health_link_ = {Ref<Component>(&owner), std::move(read), std::move(write)};
}

void FPSPlayerComponent::on_create() {
    // The kit's pieces on the player itself, unless scene data names others.
    if (!FPSWalkerComponent) FPSWalkerComponent = game_object().get<engine::FPSWalkerComponent>();
    // The engine:: prefix is needed: inside the class the member of the same name hides the type.
    if (!InputComponent) InputComponent = game_object().get<engine::InputComponent>();
    if (!IronsightsComponent) IronsightsComponent = game_object().get<engine::IronsightsComponent>();
    // Even with false this fills the slider, because shown_hit_points_ is still negative.
    WriteHealth(false);
}

// The link is read before dead is worked out, so enabling the player again with positive hit
// points brings it back to life, and with 0 it starts dead.
void FPSPlayerComponent::on_enable() {
    if (linked()) hitPoints = health_link_.read();
    dead = hitPoints <= 0.0f;
}

void FPSPlayerComponent::on_start() {
    // The rest of the rig lives beside the player (the camera and the weapon holder under it).
    if (!cameraObj)
        if (Camera* main = Camera::main(world())) cameraObj = &main->game_object();
    // The three lookups start from the camera's object, so it has to be settled first. Without a
    // camera they are skipped, and AimAssist returns early.
    if (cameraObj) {
        if (!PlayerWeaponsComponent)
            PlayerWeaponsComponent = cameraObj->get_in_children<engine::PlayerWeaponsComponent>(true);
        if (!WeaponEffectsComponent)
            WeaponEffectsComponent = cameraObj->get_in_children<engine::WeaponEffectsComponent>(true);
        if (!MouseLookComponent) MouseLookComponent = cameraObj->get_in_parent<engine::MouseLookComponent>();
    }
}

void FPSPlayerComponent::on_update() {
    // Health upkeep: hit points stay within 0 and the maximum, and the level flow sees them.
    const float kept = std::clamp(hitPoints, 0.0f, maximumHitPoints);
    const bool changed = kept != hitPoints;
    hitPoints = kept;
    WriteHealth(changed);
    if (!dead) AimAssist();
    // Runs for a dead player too, since this is the call that hides the crosshair after death.
    ShowCrosshair();
}

// Zero or negative damage is ignored, so it cannot heal, and a dead player takes no more, so one
// death is logged once. With 30 hit points, damage of 50 gives max(0, -20) = 0; that 0 is written
// out before dead is set.
void FPSPlayerComponent::ApplyDamage(float damage) {
    if (dead || damage <= 0.0f) return;
    hitPoints = std::max(0.0f, hitPoints - damage);
    WriteHealth(true);
    if (hitPoints <= 0.0f) {
        dead = true;
        log_info("first-person player \"{}\" died", name());
    }
}

// Cannot revive: a dead player stays at 0. With a maximum of 100, healing 25 at 90 stops at 100.
void FPSPlayerComponent::HealPlayer(float amount) {
    if (dead || amount <= 0.0f) return;
    hitPoints = std::min(maximumHitPoints, hitPoints + amount);
    WriteHealth(true);
}

void FPSPlayerComponent::TakeDamage(const Damage& damage) { ApplyDamage(static_cast<float>(damage.value)); }

// The link is written on each call, changed or not. The slider moves only if the value differs
// from the one last shown, and then only on request or when nothing has been shown yet. While
// there is no slider, shown_hit_points_ stays negative, so one assigned later is filled by the
// next call.
void FPSPlayerComponent::WriteHealth(bool slider) {
    if (health_link_.owner && health_link_.write) health_link_.write(hitPoints);
    if ((slider || shown_hit_points_ < 0.0f) && healthSlider && shown_hit_points_ != hitPoints) {
        // The maximum goes in first, so the value is set against the current range.
        healthSlider->set_max_value(maximumHitPoints);
        healthSlider->set_value(hitPoints);
        shown_hit_points_ = hitPoints;
    }
}

void FPSPlayerComponent::AimAssist() {
    // An empty tag list turns the assist off.
    if (!cameraObj || !PlayerWeaponsComponent || !InputComponent || autoFireTags.empty()) return;
    FPSWeapon* weapon = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent.get();
    PhysicsWorld* physics = world().system<PhysicsWorld>();
    if (!weapon || !physics) return;
    const Transform& eye = cameraObj->transform();
    bool on_target = false;
    if (auto hit = physics->raycast(eye.position(), eye.forward(), autoFireRange, autoFireMask)) {
        const std::string& tag = hit->collider->tag();
        on_target = std::find(autoFireTags.begin(), autoFireTags.end(), tag) != autoFireTags.end();
    }
    const float now = world().time().time();
    if (on_target) {
        // Only the first frame on a target saves the fire mode; later frames would save the false
        // written below. Setting next_auto_fire_ to now makes the first pull happen in this same
        // frame.
        if (!aim_on_target_) {
            saved_semi_auto_ = weapon->semiAuto;
            next_auto_fire_ = now;
        }
        aim_on_target_ = true;
        weapon->semiAuto = false;
        if (now >= next_auto_fire_) {
            InputComponent->fireHold = true;
            // Counted from the actual pull, so a late frame causes no burst to catch up. With a
            // delay of 0.1, a target met at 5.00 is fired at then and again in the first frame at
            // or after 5.10.
            next_auto_fire_ = now + autoFireDelay;
        }
    } else if (aim_on_target_) {
        // The weapon's own fire mode comes back, so an automatic rifle stays automatic.
        aim_on_target_ = false;
        weapon->semiAuto = saved_semi_auto_;
    }
}

// Touches the scene objects only when something changes. The root object and the per-gun images
// are decided separately, so the image choice keeps following Gun_Number while the root is hidden.
void FPSPlayerComponent::ShowCrosshair() {
    const FPSWeapon* weapon =
        PlayerWeaponsComponent ? PlayerWeaponsComponent->CurrentWeaponBehaviorComponent.get() : nullptr;
    // Having no current weapon does not hide the crosshair; only a weapon that clears
    // showAimingCrosshair does.
    const bool show = crosshairEnabled && !zoomed && !dead && (!weapon || weapon->showAimingCrosshair);
    if (CrosshairObj && (!crosshair_decided_ || show != crosshair_shown_)) CrosshairObj->set_active(show);
    crosshair_shown_ = show;
    crosshair_decided_ = true;
    const int index = Gun_Number - first_crosshair_gun;
    // Gun number 4 gives index 2. Gun number 0 gives -2, which becomes -1, as does an index past
    // the end of the list: no image.
    const int wanted = index >= 0 && index < static_cast<int>(crosshairImages.size()) ? index : -1;
    // The starting value -2 never equals wanted, so the first call always runs the loop and
    // switches off images left active in the scene.
    if (wanted == shown_crosshair_) return;
    for (int i = 0; i < static_cast<int>(crosshairImages.size()); ++i)
        if (crosshairImages[i]) crosshairImages[i]->set_active(i == wanted);
    shown_crosshair_ = wanted;
}

// The strings are the names by which fields and operations are found, so renaming one breaks data
// that uses it. link_health is not among them and has to be called from code.
void FPSPlayerComponent::reflect(Registry<FPSPlayerComponent>& r) {
    r.field("hitPoints", &FPSPlayerComponent::hitPoints)
        .field("maximumHitPoints", &FPSPlayerComponent::maximumHitPoints)
        .field("healthSlider", &FPSPlayerComponent::healthSlider)
        .field("cameraObj", &FPSPlayerComponent::cameraObj)
        .field("FPSWalkerComponent", &FPSPlayerComponent::FPSWalkerComponent)
        .field("IronsightsComponent", &FPSPlayerComponent::IronsightsComponent)
        .field("PlayerWeaponsComponent", &FPSPlayerComponent::PlayerWeaponsComponent)
        .field("InputComponent", &FPSPlayerComponent::InputComponent)
        .field("MouseLookComponent", &FPSPlayerComponent::MouseLookComponent)
        .field("WeaponEffectsComponent", &FPSPlayerComponent::WeaponEffectsComponent)
        .field("crosshairEnabled", &FPSPlayerComponent::crosshairEnabled)
        .field("CrosshairObj", &FPSPlayerComponent::CrosshairObj)
        .field("crosshairImages", &FPSPlayerComponent::crosshairImages)
        .field("removePrefabRoot", &FPSPlayerComponent::removePrefabRoot)
        .field("autoFireTags", &FPSPlayerComponent::autoFireTags)
        .field("autoFireRange", &FPSPlayerComponent::autoFireRange)
        .field("autoFireMask", &FPSPlayerComponent::autoFireMask)
        .field("autoFireDelay", &FPSPlayerComponent::autoFireDelay)
        .field("zoomed", &FPSPlayerComponent::zoomed)
        .field("Gun_Number", &FPSPlayerComponent::Gun_Number)
        .field("dead", &FPSPlayerComponent::dead)
        .op("ApplyDamage", &FPSPlayerComponent::ApplyDamage)
        .op("HealPlayer", &FPSPlayerComponent::HealPlayer)
        .op("TakeDamage", &FPSPlayerComponent::TakeDamage);
}

}  // namespace engine
