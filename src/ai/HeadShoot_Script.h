// Marks the level's head-shot banner: it keeps the first instance as instanceHead and does nothing
// else (the firearm shows the banner itself, so its frame and TakeHeadShoot_fun have nothing to do).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

class HeadShoot_Script : public engine::Behaviour {
public:
    inline static engine::Ref<HeadShoot_Script> instanceHead;

    void on_start() override {
        if (!instanceHead) instanceHead = *this;
    }
    void TakeHeadShoot_fun() {}

    static void ResetStatics() { instanceHead = {}; }
    inline static const bool statics_registered_ =
        engine::register_statics_reset("HeadShoot_Script", &HeadShoot_Script::ResetStatics);

    static void reflect(engine::Registry<HeadShoot_Script>& r) {
        r.op("TakeHeadShoot_fun", &HeadShoot_Script::TakeHeadShoot_fun);
    }
};
