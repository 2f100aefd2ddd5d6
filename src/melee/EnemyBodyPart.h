// One of a melee enemy's hurt volumes: when one of the heroine's striking volumes (tagged
// "PlayerBody") enters it, the enemy reacts to the limb or weapon by its name, the volume goes off
// so that one swing hits once, and the level's SoundManager plays the blow's sound. The head's
// volume also turns toward the heroine's head while the enemy faces her.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

class BrawlEnemyScripts;
class MeeleeSounds;

class EnemyBodyPart : public engine::Behaviour {
public:
    engine::Ref<BrawlEnemyScripts> rootParent;
    engine::Ref<engine::Collider> collider;
    bool isHead = false;
    engine::Ref<engine::Transform> playerHead;

    void on_create() override;
    void on_trigger_enter(engine::Collider& other) override;
    /// After the animation has posed the figure, so the turn is not undone by it.
    void on_late_update() override;

    static void reflect(engine::Registry<EnemyBodyPart>& r);

private:
    void PlaySound(const char* sound);

    engine::Ref<MeeleeSounds> soundManager_;
};
