/*
 * Copies one speed into each clip state present at start; a later change of the speed field has no
 * effect on them.
 */
#include "melee/SlowAnimation.h"

#include "platform/animation/ClipPlayer.h"
#include "platform/core/GameObject.h"

void SlowAnimation::on_start() {
    anim = game_object().get<engine::ClipPlayer>();
    if (!anim) return;
    for (int i = 0; i < anim->state_count(); ++i) anim->state(i).speed = speed;
}

void SlowAnimation::reflect(engine::Registry<SlowAnimation>& r) {
    r.field("speed", &SlowAnimation::speed).field("anim", &SlowAnimation::anim);
}
