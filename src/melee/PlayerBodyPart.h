// One of the heroine's hurt volumes: when a melee enemy's fist or foot enters it, the heroine
// takes that enemy's blow with the reaction of the striking limb, and the limb's volume goes off
// so that one swing hits once. A blow that lands on her raised shield (the controller kit's
// guard) is blocked: only what the shield lets through reaches her.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

namespace engine {
class MeleeCombat;
}
class BrawlPlayerScripts;
class MeeleeSounds;

class PlayerBodyPart : public engine::Behaviour {
public:
    engine::Ref<BrawlPlayerScripts> rootParent;
    engine::Ref<engine::Collider> collider;
    engine::Ref<MeeleeSounds> sounds;
    bool useDebug = false;

    void on_create() override;
    void on_trigger_enter(engine::Collider& other) override;

    static void reflect(engine::Registry<PlayerBodyPart>& r);

private:
    engine::Ref<engine::MeleeCombat> guard_;
};
