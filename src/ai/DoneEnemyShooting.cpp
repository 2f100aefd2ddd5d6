/*
 * Turns a float curve of the shooting animation into single shots. Every update reads the curve,
 * fires when it is above the threshold and the shooting latch is down, and lowers the latch once
 * the curve falls below. A shot works out its damage from the distance, messages the current
 * player and starts the effects, which later updates fade and hide. Player must be refreshed
 * before a shot, because both the damage and the shot line read its position.
 */
#include "ai/DoneEnemyShooting.h"

#include <algorithm>

#include "ai/DoneHashIDs.h"
#include "ai/DoneTags.h"
#include "gamestate/GameConstants.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"

namespace {
const engine::MessageName& TakeDamageMessage() {
    static const engine::MessageName name("TakeDamage");
    return name;
}
constexpr int kShot = engine::animator_name_hash("Shot");
}  // namespace

void DoneEnemyShooting::on_create() {
    anim = game_object().get<engine::Animator>();
    laserShotLine = game_object().get_in_children<engine::LineRenderer>(true);
    // The light is looked up on the line's own object, so a guard without a shot line has no flash
    // either.
    if (laserShotLine) laserShotLight = laserShotLine->game_object().get<engine::Light>();
    col = game_object().get<engine::SphereCollider>();
    if (engine::GameObject* gc = world().find_with_tag(DoneTags::gameController)) hash = gc->get<DoneHashIDs>();
    if (laserShotLine) laserShotLine->set_enabled(false);
    if (laserShotLight) laserShotLight->intensity = 0.0f;
    // Worked out once, here: 120 - 45 = 75 with the defaults. Changing either damage field later
    // leaves this span as it was.
    scaledDamage = maximumDamage - minimumDamage;
}

void DoneEnemyShooting::on_update() {
    engine::GameObject* current = GameConstants::currentPlayer.get();
    if (!current) return;
    player = current->transform();
    // Without a DoneHashIDs the local hash of the same name serves, and without an animator the
    // value is 0, so the gun never fires.
    const float s = anim ? anim->get_float(hash ? hash->shotFloat : kShot) : 0.0f;
    // The latch gives one shot per rise, however many frames the curve stays high. At exactly 0.5
    // neither test holds and the latch keeps its state.
    if (s > 0.5f && !shooting) Shoot();
    if (s < 0.5f) {
        shooting = false;
        if (laserShotLine) laserShotLine->set_enabled(false);
    }
    // Runs after Shoot, so the flash already fades in its first frame: at fadeSpeed 10 and 1/60 s
    // the factor is about 0.17, taking 3.0 to 2.5. The clamp stops a long frame from overshooting
    // below 0.
    if (laserShotLight)
        laserShotLight->intensity = engine::mathf::lerp(
            laserShotLight->intensity, 0.0f, std::clamp(fadeSpeed * world().time().delta_time(), 0.0f, 1.0f));
}

void DoneEnemyShooting::Shoot() {
    shooting = true;
    ++shotsFired;
    const float radius = col ? col->radius : 0.0f;
    const float distance = engine::Vector3::distance(transform().position(), player->position());
    // Beyond the collider's radius the shot does less than minimumDamage, as the formula gives.
    const float f = radius > 0.0f ? (radius - distance) / radius : 0.0f;
    // With the defaults and a radius of 10, a player 4 m away gives f = 0.6 and 75 * 0.6 + 45 = 90
    // damage. The cast drops any fraction. Without a collider f is 0, which leaves minimumDamage.
    playerDamage.value = static_cast<int32_t>(scaledDamage * f + minimumDamage);
    playerDamage.sender = transform();
    engine::log_info("guard {} shoots the player: {} damage at {:.1f} m", game_object().name(), playerDamage.value,
                     distance);
    if (engine::GameObject* target = GameConstants::currentPlayer.get())
        target->send_message(TakeDamageMessage(), playerDamage, engine::Required::no);
    ShotEffects();
}

void DoneEnemyShooting::ShotEffects() {
    if (laserShotLine) {
        laserShotLine->set_position_count(2);
        laserShotLine->set_position(0, laserShotLine->transform().position());
        // The end point is set once per shot, 1.5 above the player's position, so the line does
        // not follow her while it stays visible.
        laserShotLine->set_position(1, player->position() + engine::Vector3{0, 1.5f, 0});
        laserShotLine->set_enabled(true);
    }
    if (laserShotLight) {
        laserShotLight->intensity = flashIntensity;
        if (shotClip) {
            if (auto* source = game_object().get<engine::AudioSource>()) source->play_one_shot(shotClip);
        }
    }
}

void DoneEnemyShooting::reflect(engine::Registry<DoneEnemyShooting>& r) {
    r.field("maximumDamage", &DoneEnemyShooting::maximumDamage)
        .field("minimumDamage", &DoneEnemyShooting::minimumDamage)
        .field("shotClip", &DoneEnemyShooting::shotClip)
        .field("flashIntensity", &DoneEnemyShooting::flashIntensity)
        .field("fadeSpeed", &DoneEnemyShooting::fadeSpeed)
        .field("playerDamage", &DoneEnemyShooting::playerDamage)
        .field("shooting", &DoneEnemyShooting::shooting)
        .field("shotsFired", &DoneEnemyShooting::shotsFired);
}
