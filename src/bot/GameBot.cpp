/*
 * Drives a run through the game's levels, frame by frame, until one is the last or something
 * fails. before_frame is the entry: it lets go of the previous taps, calls begin_run when it holds
 * no level controller, then gives the frame to end_panel while the end-of-level panel is up, or
 * else to play. begin_run has to come first, as it fills the route, the foe lists and the
 * references the others read. The records in levels_ are kept across retries, so deaths add up.
 * Once finished_ is set, before_frame does nothing more.
 */
#include "bot/GameBot.h"

#include <algorithm>
#include <cstdlib>

#include "ai/DoneEnemyAI.h"
#include "gamestate/GameConstants.h"
#include "gamestate/LevelManager.h"
#include "levels/DestroySlate.h"
#include "melee/BrawlEnemyScripts.h"
#include "platform/app/RunRecorder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/NPCDamage.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/PrefsSystem.h"

namespace {

constexpr const char* gameplay_scene = "GamePlay";
/// Seconds the bot looks at an end-of-level panel before it presses a button, as a player reads it.
constexpr double panel_read_time = 1.0;

// An empty reference counts as not shown, so callers need no null check of their own.
bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->active_in_hierarchy(); }

}  // namespace

GameBot::GameBot(engine::World& world, int last_level) : last_level_(last_level) {
    // Only the variable's presence counts, whatever its value.
    trace_ = std::getenv("GS_BOT_TRACE") != nullptr;
    input_ = world.system<engine::Input>();
    if (!input_) {
        engine::log_error("bot: the world has no input system; the bot cannot play");
        fail("no input");
        // The ids below stay unset, which does no harm because before_frame returns at once when
        // finished_ is set or input_ is null.
        return;
    }
    horizontal_ = input_->axis_id("Horizontal");
    vertical_ = input_->axis_id("Vertical");
    mouse_x_ = input_->axis_id("Mouse X");
    mouse_y_ = input_->axis_id("Mouse Y");
    interact_ = input_->button_id("A");
    roll_ = input_->button_id("B");
    jump_ = input_->button_id("X");
    crouch_ = input_->button_id("Y");
    attack_ = input_->button_id("RB");
    block_ = input_->button_id("LB");
    sprint_ = input_->button_id("LeftStickClick");
    fire_ = input_->button_id("Fire1");
    reload_ = input_->button_id("Reload");
}

// The first outcome stands: a failure after the run has finished, well or badly, changes neither
// the status nor the log.
void GameBot::fail(const std::string& why) {
    if (finished_) return;
    engine::log_error("bot: {}", why);
    finished_ = true;
    status_ = 3;  // exit_run_failed
}

// Without a preference store the fallback is returned, so begin_run would start at level 1.
int32_t GameBot::stored(engine::World& world, const char* key, int32_t fallback) const {
    engine::PrefStore* store = engine::prefs(world);
    return store ? store->get_int(key, fallback) : fallback;
}

bool GameBot::click(engine::World& world, const char* button_object) { return engine::run_click(world, button_object); }

void GameBot::before_frame(engine::World& world) {
    if (finished_ || !input_) return;
    // A tap lasts from one call to the next. Releasing comes before the scene check, so a button
    // tapped just before a scene change does not stay down.
    for (engine::Input::ButtonId b : tapped_) input_->set_virtual_button(b, false);
    tapped_.clear();
    if (world.scene_name() != gameplay_scene) return;

    if (!lm_) {
        // A scene load (the first, a continue, a retry) made a new level controller.
        release_all();
        begin_run(world);
        // No level controller yet: the next frame tries again.
        if (!lm_) return;
    }
    if (level_ >= 1 && level_ <= 6) {
        const LevelRecord& r = levels_[static_cast<size_t>(level_)];
        // The clock runs from the first arrival at the level and is not restarted by a retry, so
        // all attempts share one limit.
        if (r.reached && !r.completed && world.time().time_seconds() - r.reached_at > level_time_limit) {
            fail("level " + std::to_string(level_) + " was not completed within 10 minutes of game time");
            return;
        }
    }
    if (shown(lm_->GameOverPanel)) {
        end_panel(world);
        return;
    }
    // Re-arms both panel fields while no panel is up, so that the next one is counted and answered
    // afresh.
    panel_seen_at_ = -1.0;
    panel_handled_ = false;
    play(world);
}

void GameBot::begin_run(engine::World& world) {
    LevelManager* lm = world.find_object_of_type<LevelManager>();
    if (!lm) return;
    lm_.reset(lm);
    // May end up null; play then returns without doing anything.
    kit_.reset(lm->tps_Player ? lm->tps_Player->get<engine::ThirdPersonController>() : nullptr);
    // The clamp keeps level_ a valid index into levels_: a stored 9 becomes 6, a stored 0 becomes
    // 1.
    level_ = std::clamp(stored(world, "levelNo", 1), 1, 6);

    // The level's route, in step order.
    route_.clear();
    std::vector<RouteMarker*> markers;
    for (RouteMarker* m : world.find_objects_of_type<RouteMarker>(true))
        if (m->levelNo == level_) markers.push_back(m);
    // std::sort does not keep the order of equal elements, so two markers of one level with the
    // same step may come out either way round.
    std::sort(markers.begin(), markers.end(),
              [](const RouteMarker* a, const RouteMarker* b) { return a->step < b->step; });
    // A marker's route sits on a child of the marker the player sees: the bot goes to (and names) the marker.
    for (RouteMarker* m : markers) {
        engine::Transform* parent = m->transform().parent();
        // Hides the shown() helper for the rest of the loop body.
        engine::GameObject& shown = parent ? parent->game_object() : m->game_object();
        route_.push_back(Marker{engine::Ref<engine::GameObject>(&shown), m->kind(), m->radius, m->seconds});
    }
    next_marker_ = 0;
    // Negative means that the action at the current marker has not begun; arrive() sets the time
    // once she is within the radius.
    action_started_ = -1.0;
    path_.clear();
    path_made_at_ = -10.0;
    progress_since_ = world.time().time_seconds();
    unstick_tries_ = 0;

    // The three brawler lists run in parallel: index i means the same fighter in each, so they
    // must be filled and cleared together.
    brawlers_.clear();
    brawler_down_.clear();
    brawler_left_.clear();
    // Matches no index, so the first brawler she meets starts a new fight clock.
    foe_ = SIZE_MAX;
    // The level objects are switched on in the level controller's first frame, after this.
    for (BrawlEnemyScripts* b : world.find_objects_of_type<BrawlEnemyScripts>(true)) {
        brawlers_.emplace_back(b);
        // One who is dead from the start is marked as down already and never counts as a kill.
        brawler_down_.push_back(b->isDead);
        brawler_left_.push_back(false);
    }
    guards_.clear();
    for (DoneEnemyAI* g : world.find_objects_of_type<DoneEnemyAI>(true)) guards_.emplace_back(g);
    soldiers_.clear();
    soldier_down_.clear();
    for (engine::NPCDamage* n : world.find_objects_of_type<engine::NPCDamage>(true)) {
        soldiers_.emplace_back(n);
        soldier_down_.push_back(n->dead);
    }
    DestroySlate* slates = nullptr;
    // With several slates the last one found is used; with none slate_ is empty and break_slate
    // reports done at once.
    for (DestroySlate* d : world.find_objects_of_type<DestroySlate>(true)) slates = d;
    slate_.reset(slates);
    ride_frozen_ = false;
    if (route_.empty()) engine::log_warning("bot: level {} has no route markers; the bot stands still", level_);
    report_reached(world);
}

void GameBot::report_reached(engine::World& world) {
    LevelRecord& r = levels_[static_cast<size_t>(level_)];
    // A retry stops here, keeping the first arrival's time and earnings, so the completion report
    // covers the failed attempts too.
    if (r.reached) return;
    r.reached = true;
    r.reached_at = world.time().time_seconds();
    r.earnings_at_start = stored(world, "TotalEarning");
    engine::log_info("bot: level {} reached at {:.1f} s of game time", level_, r.reached_at);
}

void GameBot::report_completed(engine::World& world) {
    LevelRecord& r = levels_[static_cast<size_t>(level_)];
    if (r.completed) return;
    r.completed = true;
    // Guards count their kills in the store; the bot counts the brawlers and soldiers it put down.
    r.kills += stored(world, "EnemyCount");
    r.head_shots += stored(world, "HeadshootCount");
    // play() does not run while the panel is up, so foes who died since its last count are added
    // here. The down flags keep those it has counted from being counted twice.
    for (size_t i = 0; i < brawlers_.size(); ++i)
        if (!brawler_down_[i] && brawlers_[i] && brawlers_[i]->isDead) ++r.kills;
    for (size_t i = 0; i < soldiers_.size(); ++i)
        if (!soldier_down_[i] && soldiers_[i] && soldiers_[i]->dead) ++r.kills;
    const double now = world.time().time_seconds();
    engine::log_info(
        "bot: level {} completed at {:.1f} s of game time ({:.1f} s on it): deaths {}, revives {}, kills {}, head "
        "shots {}, earnings {}",
        level_, now, now - r.reached_at, r.deaths, r.revives, r.kills, r.head_shots,
        stored(world, "TotalEarning") - r.earnings_at_start);
}

void GameBot::end_panel(engine::World& world) {
    release_all();
    // Unscaled time, so the reading pause does not depend on the game's time scale.
    const double now = world.time().unscaled_time();
    // Only the first frame of a panel gets in here, so each showing adds one completion or one
    // death, not one per frame.
    if (panel_seen_at_ < 0) {
        panel_seen_at_ = now;
        if (shown(lm_->Complete_Text)) {
            report_completed(world);
        } else {
            ++levels_[static_cast<size_t>(level_)].deaths;
            engine::log_info("bot: she fell on level {} (death {})", level_,
                             levels_[static_cast<size_t>(level_)].deaths);
        }
    }
    // A panel first seen at 10.0 is left alone at 10.6 and answered from 11.0 on. The flag then
    // keeps later frames from pressing again while the scene changes.
    if (panel_handled_ || now - panel_seen_at_ < panel_read_time) return;
    panel_handled_ = true;
    const bool complete = shown(lm_->Complete_Text);
    // Tested before the last_level_ stop below, so a run whose last level is 6 still goes through
    // these final checks.
    if (complete && level_ == 6) {
        // The last level ends the story: its panel has no continue button.
        const int32_t stored_level = stored(world, "levelNo");
        if (stored_level != 6) {
            fail("the last level completed with the stored levelNo at " + std::to_string(stored_level));
            return;
        }
        // Once, at the end: the panel the player is left with.
        const engine::GameObject* button = world.find("ContinueButton");
        // A button that is absent or inactive passes; only one the player could see fails the run.
        if (button && button->active_in_hierarchy()) {
            fail("the last level's completion panel offers a continue button");
            return;
        }
        engine::log_info(
            "bot: the story is complete: level 6 completed, stored levelNo {}, the final completion "
            "shown without a continue button",
            stored_level);
        // status_ is left as it was; only fail() sets it here.
        finished_ = true;
        return;
    }
    // With last_level_ at 3, completing level 2 goes on to the click and completing 3 stops. A
    // death on 3 also goes on to the click, for another try.
    if (complete && level_ >= last_level_) {
        engine::log_info("bot: stops after level {}", level_);
        finished_ = true;
        return;
    }
    // Continue: the next level after a completion, the same one again after a death.
    if (!click(world, "ContinueButton")) fail("no continue button on the end-of-level panel");
}
