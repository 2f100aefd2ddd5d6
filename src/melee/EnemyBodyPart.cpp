#include "melee/EnemyBodyPart.h"

#include <string_view>

#include "melee/BrawlEnemyScripts.h"
#include "melee/MeeleeSounds.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

constexpr int kMaxSteps = 20;
constexpr const char* kPlayerBodyTag = "PlayerBody";
constexpr const char* kSoundManager = "SoundManager";

struct Blow {
    std::string_view collider;
    int32_t hitId;
    const char* sound;
    const char* firstLine;  // written before the blow is handled, or nullptr
};
// The heroine's striking volumes, the reaction each plays on the enemy and the sound it makes.
constexpr Blow kBlows[] = {
    {"LeftHand", 101, "Punch", nullptr},          {"RighteHand", 100, "Punch", nullptr},
    {"rightFoot_trigger", 102, "Punch", nullptr}, {"DaggerA", 100, "DaggerA", nullptr},
    {"DaggerB", 101, "DaggerB", nullptr},         {"DaggerC", 102, "DaggerC", nullptr},
    {"ShovelA", 100, "ShovelB", nullptr},         {"ShovelB", 101, "ShovelB", nullptr},
    {"CrowbarA", 100, "ShovelB", nullptr},        {"CrowbarB", 101, "ShovelB", nullptr},
    {"BaseBallA", 100, "BaseballSwing", "1"},     {"BaseBallB", 101, "Punch", "2"},
};

}  // namespace

void EnemyBodyPart::on_create() {
    engine::Transform* t = &transform();
    for (int i = 0; t != nullptr && i <= kMaxSteps && !rootParent; ++i, t = t->parent())
        rootParent = t->game_object().get<BrawlEnemyScripts>();
    collider = game_object().get<engine::Collider>();
}

void EnemyBodyPart::on_trigger_enter(engine::Collider& other) {
    // Several volumes can report one blade in the same physics step; the first one switched it off.
    if (!rootParent || !other.enabled()) return;
    if (!other.transform().root().game_object().get<engine::Animator>() || !other.compare_tag(kPlayerBodyTag)) return;
    for (const Blow& blow : kBlows) {
        if (other.name() != blow.collider) continue;
        if (blow.firstLine) engine::log_info("{}", blow.firstLine);
        other.set_enabled(false);
        engine::log_info("{} strikes {} with {}", other.transform().root().game_object().name(), rootParent->name(),
                         other.name());
        rootParent->SetReaction(blow.hitId, other.name(), other.tag());
        PlaySound(blow.sound);
        return;
    }
}

void EnemyBodyPart::PlaySound(const char* sound) {
    engine::log_info("Playing Sound: {}", sound);
    // Found on the first blow and kept: a hit is rare enough, a search every frame is not.
    if (!soundManager_)
        if (engine::GameObject* o = world().find(kSoundManager)) soundManager_ = o->get<MeeleeSounds>();
    if (soundManager_) soundManager_->PlaySound(sound);
}

void EnemyBodyPart::on_late_update() {
    if (isHead && rootParent && rootParent->lookAtPlayer && playerHead) transform().look_at(*playerHead);
}

void EnemyBodyPart::reflect(engine::Registry<EnemyBodyPart>& r) {
    r.field("rootParent", &EnemyBodyPart::rootParent)
        .field("collider", &EnemyBodyPart::collider)
        .field("isHead", &EnemyBodyPart::isHead)
        .field("playerHead", &EnemyBodyPart::playerHead);
}
