// Sets the playback speed of every clip of the object's clip player once, before its first frame
// (a slowed-down idle, a sped-up loop). Clips added later keep their own speed.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class ClipPlayer;
}

class SlowAnimation : public engine::Behaviour {
public:
    float speed = 1.0f;
    engine::Ref<engine::ClipPlayer> anim;

    void on_start() override;

    static void reflect(engine::Registry<SlowAnimation>& r);
};
