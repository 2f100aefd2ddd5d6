// The first-person player: hit points and their upkeep, aiming (zoomed), the crosshair with its
// image per gun number, and the aim assist: its own ray from the camera switches the held weapon
// to automatic fire and pulls the trigger, one shot per autoFireDelay, while the crosshair rests
// on a collider with one of autoFireTags, and gives the weapon its own fire mode back when the
// crosshair leaves it.
//
// Health hand-over. The level flow keeps the heroine's one health value; the game links it to
// this player with link_health(). While linked, the player takes its hit points from the link
// when it is enabled and writes them back when it is created, every frame it is active and when
// it takes damage (then also into the HUD's health slider). Without a link it keeps its hit
// points to itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"

namespace engine {

struct Damage;
class FPSWalkerComponent;
class InputComponent;
class IronsightsComponent;
class MouseLookComponent;
class PlayerWeaponsComponent;
class Slider;
class WeaponEffectsComponent;

class FPSPlayerComponent : public Behaviour {
public:
    // Scene data.
    float hitPoints = 100.0f;
    float maximumHitPoints = 100.0f;
    /// The HUD's health bar; its value follows the hit points.
    Ref<Slider> healthSlider;
    /// The camera whose forward axis aims (its object also carries the camera kick).
    Ref<GameObject> cameraObj;
    Ref<engine::FPSWalkerComponent> FPSWalkerComponent;
    Ref<engine::IronsightsComponent> IronsightsComponent;
    Ref<engine::PlayerWeaponsComponent> PlayerWeaponsComponent;
    Ref<engine::InputComponent> InputComponent;
    Ref<engine::MouseLookComponent> MouseLookComponent;
    Ref<engine::WeaponEffectsComponent> WeaponEffectsComponent;
    /// The crosshair is shown while the first-person player is in control.
    bool crosshairEnabled = true;
    /// The crosshair's root object, and one image per gun number from 2 (entry 0) to 6 (entry 4).
    Ref<GameObject> CrosshairObj;
    std::vector<Ref<GameObject>> crosshairImages;
    /// The player's root object was removed at start (the player has no parent of its own).
    bool removePrefabRoot = false;
    /// Tags the aim assist fires at, and its ray's reach and layers.
    std::vector<std::string> autoFireTags = {"Enemy", "Head"};
    float autoFireRange = 100.0f;
    LayerMask autoFireMask = LayerMask::default_raycast_layers;
    /// Seconds between the aim assist's trigger pulls.
    float autoFireDelay = 0.1f;

    // State.
    /// Aiming down the sights (the iron sights set it; a reload clears it).
    bool zoomed = false;
    /// The gun chosen in the main menu (the weapon copies the stored choice here).
    int32_t Gun_Number = 0;
    bool dead = false;

    /// Links the hit points to the game's health value while `owner` lives.
    void link_health(Component& owner, std::function<float()> read, std::function<void(float)> write);

    /// Loses `damage` hit points (never below 0); at 0 the player is dead.
    void ApplyDamage(float damage);
    /// Gains hit points up to the maximum.
    void HealPlayer(float amount);
    /// "TakeDamage" with a damage record (a guard's shot at whoever is the current player).
    void TakeDamage(const Damage& damage);

    void on_create() override;
    void on_enable() override;
    void on_start() override;
    void on_update() override;

    static void reflect(Registry<FPSPlayerComponent>& r);

private:
    struct HealthLink {
        Ref<Component> owner;
        std::function<float()> read;
        std::function<void(float)> write;
    };
    bool linked() const { return health_link_.owner && health_link_.read; }
    void WriteHealth(bool slider);
    void AimAssist();
    void ShowCrosshair();

    HealthLink health_link_;
    float shown_hit_points_ = -1.0f;
    bool aim_on_target_ = false;
    bool saved_semi_auto_ = false;
    float next_auto_fire_ = 0.0f;
    int shown_crosshair_ = -2;  // index shown in crosshairImages, -1 none; -2 not yet decided
    bool crosshair_shown_ = false;
    bool crosshair_decided_ = false;
};

}  // namespace engine
