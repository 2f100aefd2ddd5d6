/*
 * Keeps a door open for as long as at least one counted body is inside its trigger. The enter and
 * exit callbacks only change count, and on_update turns that number into the animator's bool and
 * the sound, so several bodies coming and going within a frame end in one decision. on_create has
 * to run first, because it finds the player object that the callbacks compare against.
 */
#include "ai/DoneDoorAnimation.h"

#include "ai/DoneHashIDs.h"
#include "ai/DonePlayerInventory.h"
#include "ai/DoneTags.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorHash.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"

namespace {
// Used when no DoneHashIDs was found, so the door works without a game controller in the scene.
constexpr int kOpen = engine::animator_name_hash("Open");
}

void DoneDoorAnimation::on_create() {
    // 1.
    anim = game_object().get<engine::Animator>();
    if (engine::GameObject* gc = world().find_with_tag(DoneTags::gameController)) hash = gc->get<DoneHashIDs>();
    if (engine::GameObject* p = world().find_with_tag(DoneTags::player)) {
        player = *p;
        playerInventory = p->get<DonePlayerInventory>();
    }
    source_ = game_object().get<engine::AudioSource>();
    if (requireKey && !playerInventory)
        engine::log_warning("door {}: no DonePlayerInventory on the player; the key door stays shut to her",
                            game_object().name());
}

bool DoneDoorAnimation::IsPlayer(const engine::Collider& other) const {
    const engine::GameObject* p = player.get();
    // With no player found this is false for everybody, and only guards are counted.
    return p && &other.game_object() == p;
}

bool DoneDoorAnimation::IsGuard(const engine::Collider& other) {
    // The capsule test keeps a guard with further colliders from counting more than once: a
    // capsule and a sphere entering together add 1, not 2.
    return other.game_object().compare_tag(DoneTags::enemy) &&
           dynamic_cast<const engine::CapsuleCollider*>(&other) != nullptr;
}

void DoneDoorAnimation::on_trigger_enter(engine::Collider& other) {
    // 2.
    if (IsPlayer(other)) {
        // The key is checked only on entry, so a player who gets it while inside has to leave and
        // walk in again.
        if (requireKey && !(playerInventory && playerInventory->hasKey)) {
            engine::log_info("door {}: access denied", game_object().name());
            if (source_) {
                source_->clip = accessDeniedClip;
                source_->play();
            }
            return;
        }
        ++count;
        playerCounted_ = true;
    } else if (IsGuard(other)) {
        ++count;
    }
}

void DoneDoorAnimation::on_trigger_exit(engine::Collider& other) {
    // 3. A player who was refused was never counted: her leaving must not shut the door on a guard.
    if (IsPlayer(other)) {
        if (!playerCounted_) return;
        playerCounted_ = false;
    } else if (!IsGuard(other)) {
        return;
    }
    // A player and a guard inside make 2; when one leaves, 1 remains and the door stays open. The
    // test keeps count from going negative, which would swallow the next entry.
    if (count > 0) --count;
}

void DoneDoorAnimation::on_update() {
    // 4.
    if (!anim) return;
    const bool open = count > 0;
    // Comparing with the animator's own value limits the write and the log line to real changes.
    if (anim->get_bool(hash ? hash->openBool : kOpen) != open) {
        anim->set_bool(hash ? hash->openBool : kOpen, open);
        engine::log_info("door {} {}", game_object().name(), open ? "opens" : "closes");
    }
    // A transition spans many frames, and without the is_playing test the swish would restart on
    // each of them.
    if (anim->is_in_transition(0) && source_ && !source_->is_playing()) {
        source_->clip = doorSwishClip;
        source_->play();
    }
}

void DoneDoorAnimation::reflect(engine::Registry<DoneDoorAnimation>& r) {
    r.field("requireKey", &DoneDoorAnimation::requireKey)
        .field("doorSwishClip", &DoneDoorAnimation::doorSwishClip)
        .field("accessDeniedClip", &DoneDoorAnimation::accessDeniedClip)
        .field("count", &DoneDoorAnimation::count);
}
