// The heroine's hand-to-hand fighting: one attack button drives her combos through the animator's
// "ATK_ID" (1001 for the first blow of a combo, 1002 for the second, ...), her striking volumes
// (fists, feet, a carried weapon's blades) switch on and off in step with the attack states, and
// the blows of melee enemies lower her fight health, play a hit reaction, and at the end her death.
//
// The combo stays open while the combo timer has not expired: 0.4 s after a press, and, once an
// attack state begins, for that state's length, so that a press anywhere in an attack carries the
// combo on. While a combo is open she ignores enemy blows.
//
// This fight health is the one her health bar shows; the level's health is the controller kit's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamestate/FighterHealth.h"
#include "gamestate/TimeOut.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

namespace engine {
class Animator;
}

/// The striking volumes one attack state switches on.
struct AttackStates {
    std::string stateName;
    std::vector<engine::Ref<engine::Collider>> bod;
    std::vector<engine::Ref<engine::Collider>> wep;
    /// Divides the switch-on delay when the custom timer is used.
    float delayDivider = 1.0f;

    static void reflect(engine::RecordRegistry<AttackStates>& r) {
        r.field("stateName", &AttackStates::stateName)
            .field("bod", &AttackStates::bod)
            .field("wep", &AttackStates::wep)
            .field("delayDivider", &AttackStates::delayDivider);
    }
};

/// The death animation for a blow from a given striking collider.
struct DeadStates {
    std::string attackOrigin;
    int32_t ATK_ID = 0;

    static void reflect(engine::RecordRegistry<DeadStates>& r) {
        r.field("attackOrigin", &DeadStates::attackOrigin).field("ATK_ID", &DeadStates::ATK_ID);
    }
};

class BrawlPlayerScripts : public engine::Behaviour, public FighterHealth {
public:
    engine::Ref<TimeOut> timerClock;
    int32_t health = 100;
    int32_t playerAttackDamage = 10;
    bool isDead = false;
    std::vector<engine::Ref<engine::Collider>> bodyParts;
    int32_t clickCount = 0;
    bool setATK_ID = true;
    engine::Ref<engine::Animator> anim;
    int32_t enemyAttackDamage = 0;
    bool canReact = false;
    std::vector<engine::Ref<engine::Collider>> weapons;
    bool useCustomTimer = false;
    bool useDebug = false;
    std::vector<AttackStates> attackStates;
    std::vector<DeadStates> deadStates;

    void on_create() override;
    void on_enable() override;
    void on_update() override;

    /// A press of the attack button: opens a combo or carries it on.
    void AttackPressEvent();
    void OnStateEnter(const engine::AnimatorStateInfo& stateInfo);
    void OnStateExit(const engine::AnimatorStateInfo& stateInfo);
    /// An enemy's blow: reaction number, the striking collider's name, the blow's damage.
    void SetReaction(int32_t ATK_ID, const std::string& AttackOrigin, int32_t enemyAttackDamage);
    /// The body striking volumes on.
    void EnableColliders();
    /// Every striking volume off, the body's and the weapons'.
    void DisableColliders();
    /// A blow the controller kit took and her shield did not stop (a weapon's damage record): it
    /// costs fight health too, by its full value; the kit plays the reaction.
    void OnUnblockedHit(int32_t damage);
    /// The controller kit brought her back: full fight health, no combo, no death.
    void OnRevive();

    Side FighterSide() const override { return Side::Player; }
    int32_t FighterHealthNow() const override { return health; }

    static void reflect(engine::Registry<BrawlPlayerScripts>& r);

private:
    engine::Routine StateEntered(engine::AnimatorStateInfo stateInfo, float delay);
    void ComboClosed();

    int32_t startingHealth_ = 100;
};
