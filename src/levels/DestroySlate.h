// The golden slate, the last fight: the boss whom bullets do not hurt draws his power from the slate.
// A gun hit on him ("Ninja", GameConstants.hittingNinja) shows the hint once at a time; the slate's
// third gun hit (GameConstants.DestroySlate) breaks it, once: back in third person, the heroine's
// object and the slate's glow go, the break camera shows the fragments falling, and the game runs at
// 0.3 of its speed. TimeForAnim game seconds later the boss camera takes over and the boss and his
// living guards are stopped (isdead 1: no kill is counted, no stored key changes); TimeForAnim more
// and the game runs at full speed again and the level completes without a continue button - the
// slate stores no level, it ends the story. While a cut-scene plays, the boss's double stands in
// for him.
//
// Log lines: "Slate hint shown", "Slate broken: slow motion", "Boss stopped",
// "Story complete, no continue button".
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class PhysicsBody;
class Text;
}  // namespace engine
class DoneEnemyAI;
class LevelManager;

class DestroySlate : public engine::Behaviour {
public:
    /// Shows the breaking slate; then the boss.
    engine::Ref<engine::GameObject> Camera;
    engine::Ref<engine::GameObject> EnemyCamera;
    engine::Ref<LevelManager> LM;
    /// The heroine's object in this scene, hidden when the slate breaks.
    engine::Ref<engine::GameObject> ApniZodi;
    /// The slate's glow.
    engine::Ref<engine::GameObject> Particles;
    /// The slate's fragments, kinematic until it breaks.
    std::vector<engine::Ref<engine::PhysicsBody>> SlateParticles;
    /// The boss's guards, stopped after the break.
    std::vector<engine::Ref<DoneEnemyAI>> EnemiesToBeKilled;
    /// Game seconds of each of the two steps after the break.
    float TimeForAnim = 3.0f;
    /// The boss's double, shown while a cut-scene plays; the boss himself.
    engine::Ref<engine::GameObject> DummyEnemy;
    engine::Ref<engine::GameObject> ActualEnemy;
    engine::Ref<engine::GameObject> DialogPanel;
    /// The end-of-level panel's continue button: the story has nowhere to continue to.
    engine::Ref<engine::GameObject> ContinueButton;
    engine::Ref<engine::Text> dialogText;
    bool hasDestroyed = false;

    void on_start() override;
    void on_update() override;

    static void reflect(engine::Registry<DestroySlate>& r);

private:
    void Break();
    void ShowDialogue(const std::string& text);
    engine::Routine HideDialogue(float seconds);
    engine::Routine BossStep(float seconds);
    engine::Routine EndStep(float seconds);
};
