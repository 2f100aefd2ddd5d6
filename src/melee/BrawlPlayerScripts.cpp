/*
 * Turns attack presses into numbered combo steps for the animator and keeps the heroine's health.
 * A press opens the combo and restarts timerClock; the attack states entered as a result stretch
 * that timer and, after a short delay, switch on their colliders. When the timer expires,
 * on_update closes the combo and she can react to blows again. Blows come in through SetReaction
 * or OnUnblockedHit, and OnRevive puts health, flags and colliders back for a new fight.
 */
#include "melee/BrawlPlayerScripts.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace {

constexpr float kComboWindow = 0.4f;
constexpr float kLongestSwitchDelay = 0.75f;
constexpr float kSwitchDelayDivisor = 6.0f;
constexpr int32_t kComboBase = 1000;

// The heroine's animator parameters.
const int kATK_ID = engine::Animator::string_to_hash("ATK_ID");
const int kAttacking = engine::Animator::string_to_hash("Attacking");
const int kReacting = engine::Animator::string_to_hash("Reacting");
const int kDead = engine::Animator::string_to_hash("Dead");

// Empty entries in the list are skipped.
void Switch(const std::vector<engine::Ref<engine::Collider>>& colliders, bool on) {
    for (const auto& c : colliders)
        if (c) c->set_enabled(on);
}

}  // namespace

// Remembered before any blow lands, because OnRevive restores this value.
void BrawlPlayerScripts::on_create() { startingHealth_ = health; }

// Runs at each enabling, so a heroine switched off and on again starts with a fresh combo and her
// colliders off; her health is not touched.
void BrawlPlayerScripts::on_enable() {
    anim = game_object().get<engine::Animator>();
    if (timerClock) timerClock->setTimer(kComboWindow);
    setATK_ID = true;
    DisableColliders();
}

void BrawlPlayerScripts::AttackPressEvent() {
    if (isDead || !anim) return;
    // From here until ComboClosed, SetReaction ignores blows.
    canReact = false;
    if (setATK_ID) {
        engine::log_info("in set Attacking");
        anim->set_int(kATK_ID, kComboBase);
        setATK_ID = false;
    }
    if (useDebug) engine::log_info("{}", ++clickCount);
    if (timerClock) timerClock->ResetTimer();
    anim->set_bool(kAttacking, true);
    // The first press writes 1000 and raises it to 1001; further presses while the combo is open
    // give 1002, 1003 and so on.
    const int32_t step = anim->get_int(kATK_ID) + 1;
    anim->set_int(kATK_ID, step);
    engine::log_info("{} combo step {}", name(), step);
}

void BrawlPlayerScripts::ComboClosed() {
    if (useDebug) {
        clickCount = 0;
        engine::log_info("Stopped");
    }
    if (anim) anim->set_bool(kAttacking, false);
    setATK_ID = true;
    canReact = true;
    // An attack state stretched the window; the next combo starts from the short one again.
    if (timerClock) timerClock->setTimer(kComboWindow);
}

void BrawlPlayerScripts::on_update() {
    // A dead heroine's combo is not closed here, so her Attacking flag may stay on until OnRevive
    // clears it.
    if (!isDead && timerClock && timerClock->isExpired()) ComboClosed();
    if (!isDead && useDebug) {
        const auto* input = world().system<engine::Input>();
        if (input && input->get_mouse_button_down(0)) AttackPressEvent();
    }
    // OnUnblockedHit sets only isDead, and this line carries the death to the animator.
    if (isDead && anim) anim->set_bool(kDead, true);
}

void BrawlPlayerScripts::OnStateEnter(const engine::AnimatorStateInfo& stateInfo) {
    // The combo stays open through the attack: a press anywhere in it carries the combo on.
    if (timerClock) {
        timerClock->ResetTimer();
        // A state of 1.2 seconds gives a window of 1.2; one of 0.3 keeps the 0.4.
        timerClock->setTimer(std::max(kComboWindow, stateInfo.length));
    }
    // A state of 0.3 seconds gives a delay of 0.05, and one of 1.2 gives 0.125. With
    // useCustomTimer the wait comes from the matching row in StateEntered instead.
    const float delay = useCustomTimer ? 0.0f : std::min(stateInfo.length, kLongestSwitchDelay) / kSwitchDelayDivisor;
    if (useDebug) engine::log_info("DelayTime: {}", delay);
    start_routine("StateEntered", StateEntered(stateInfo, delay));
}

// The state info is taken by value because the routine outlives the call that started it; a
// reference could dangle after the first wait.
engine::Routine BrawlPlayerScripts::StateEntered(engine::AnimatorStateInfo stateInfo, float delay) {
    if (useDebug) engine::log_info("COROUTINE CALLED: {}", world().time().time_since_level_load());
    co_await engine::wait_seconds(delay);
    if (useDebug) engine::log_info("COROUTINE Executed: {}", world().time().time_since_level_load());
    // The loop goes on after a match, so several rows for one state are all served in order. With
    // custom timing their waits add up: two rows with divider 3 and a state of 0.75 seconds or
    // longer switch on after 0.25 and 0.5 seconds.
    for (size_t i = 0; i < attackStates.size(); ++i) {
        if (!stateInfo.is_name(attackStates[i].stateName)) continue;
        if (useCustomTimer) {
            const float divided = std::min(stateInfo.length, kLongestSwitchDelay) / attackStates[i].delayDivider;
            if (useDebug) {
                engine::log_info("DelayTime: {}", divided);
                engine::log_info("DelayDivider: {}", attackStates[i].delayDivider);
            }
            co_await engine::wait_seconds(divided);
        }
        // Looked up again after each wait: the list may have changed meanwhile.
        if (i >= attackStates.size()) co_return;
        Switch(attackStates[i].bod, true);
        Switch(attackStates[i].wep, true);
        if (useDebug) engine::log_info("StateName: {}", attackStates[i].stateName);
    }
}

void BrawlPlayerScripts::OnStateExit(const engine::AnimatorStateInfo& stateInfo) {
    for (const AttackStates& s : attackStates) {
        if (!stateInfo.is_name(s.stateName)) continue;
        Switch(s.bod, false);
        Switch(s.wep, false);
    }
}

// The parameter enemyAttackDamage hides the field of the same name, so the caller's value is what
// counts.
void BrawlPlayerScripts::SetReaction(int32_t ATK_ID, const std::string& AttackOrigin, int32_t enemyAttackDamage) {
    if (!canReact) {
        engine::log_info("{} ignores a blow by {} while attacking", name(), AttackOrigin);
        return;
    }
    health -= enemyAttackDamage;
    if (useDebug) {
        engine::log_info("Setting Reaction: {}---Origin: {}", ATK_ID, AttackOrigin);
        engine::log_info("EnemyAttack Damage: {}", enemyAttackDamage);
    }
    engine::log_info("{} takes {} damage (reaction {}), health {}", name(), enemyAttackDamage, ATK_ID, health);
    if (!anim) return;
    if (health <= 0) {
        isDead = true;
        engine::log_info("{} dies", name());
        // There is no break, so the last matching row wins; with no match ATK_ID keeps its value.
        for (const DeadStates& d : deadStates) {
            if (d.attackOrigin != AttackOrigin) continue;
            if (useDebug) engine::log_info("Setting DeathID For: {}", AttackOrigin);
            anim->set_int(kATK_ID, d.ATK_ID);
        }
    } else {
        anim->set_int(kATK_ID, ATK_ID);
    }
    anim->set_trigger(kReacting);
}

// Does not look at canReact, so this damage lands even in the middle of a combo.
void BrawlPlayerScripts::OnUnblockedHit(int32_t damage) {
    if (isDead) return;
    health -= damage;
    engine::log_info("{} takes {} damage from a weapon, health {}", name(), damage, health);
    if (health <= 0) {
        isDead = true;
        engine::log_info("{} dies", name());
    }
}

// Leaves the weapons list alone, whereas DisableColliders switches off both lists.
void BrawlPlayerScripts::EnableColliders() { Switch(bodyParts, true); }

void BrawlPlayerScripts::DisableColliders() {
    Switch(bodyParts, false);
    Switch(weapons, false);
}

void BrawlPlayerScripts::OnRevive() {
    // A routine still waiting would switch colliders on after DisableColliders below has run.
    stop_routines("StateEntered");
    health = startingHealth_;
    isDead = false;
    canReact = true;
    setATK_ID = true;
    // on_update only ever sets Dead to true, so it has to be cleared here.
    if (anim) {
        anim->set_bool(kDead, false);
        anim->set_bool(kAttacking, false);
    }
    if (timerClock) timerClock->setTimer(kComboWindow);
    DisableColliders();
    engine::log_info("{} fights again", name());
}

void BrawlPlayerScripts::reflect(engine::Registry<BrawlPlayerScripts>& r) {
    r.field("timerClock", &BrawlPlayerScripts::timerClock)
        .field("health", &BrawlPlayerScripts::health)
        .field("playerAttackDamage", &BrawlPlayerScripts::playerAttackDamage)
        .field("isDead", &BrawlPlayerScripts::isDead)
        .field("bodyParts", &BrawlPlayerScripts::bodyParts)
        .field("clickCount", &BrawlPlayerScripts::clickCount)
        .field("setATK_ID", &BrawlPlayerScripts::setATK_ID)
        .field("enemyAttackDamage", &BrawlPlayerScripts::enemyAttackDamage)
        .field("canReact", &BrawlPlayerScripts::canReact)
        .field("weapons", &BrawlPlayerScripts::weapons)
        .field("useCustomTimer", &BrawlPlayerScripts::useCustomTimer)
        .field("useDebug", &BrawlPlayerScripts::useDebug)
        .field("attackStates", &BrawlPlayerScripts::attackStates)
        .field("deadStates", &BrawlPlayerScripts::deadStates)
        .op("AttackPressEvent", &BrawlPlayerScripts::AttackPressEvent)
        .op("OnStateEnter", &BrawlPlayerScripts::OnStateEnter)
        .op("OnStateExit", &BrawlPlayerScripts::OnStateExit)
        .op("EnableColliders", &BrawlPlayerScripts::EnableColliders)
        .op("DisableColliders", &BrawlPlayerScripts::DisableColliders)
        .op("OnRevive", &BrawlPlayerScripts::OnRevive)
        .op("OnUnblockedHit", &BrawlPlayerScripts::OnUnblockedHit);
}
