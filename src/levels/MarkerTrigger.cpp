/*
 * Moves the route on from one marker to the next, either at start, for a level already passed, or
 * when the heroine enters; both ways go through HandOn.
 */
#include "levels/MarkerTrigger.h"

#include "gamestate/StoredKeys.h"
#include "levels/PlayerPresence.h"
#include "levels/SceneRefs.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

void MarkerTrigger::on_create() { prefs_ = PlayerPrefs(world(), "MarkerTrigger"); }

void MarkerTrigger::on_start() {
    // With a stored level of 3, markers of levels 1 and 2 hand on and one of level 3 stays; a last
    // marker also stays, whatever its level.
    if (levelNo < prefs_.GetInt(StoredKeys::levelNo, StoredKeys::levelNoDefault) && NextMarker) {
        engine::log_info("Marker passed: {}", name());
        HandOn();
    }
}

void MarkerTrigger::on_trigger_enter(engine::Collider& other) {
    if (!other.compare_tag(levels::kPlayerTag)) return;
    engine::log_info("Marker reached: {}", name());
    HandOn();
}

void MarkerTrigger::HandOn() {
    game_object().set_active(false);
    levels::set_active(NextMarker, true);
}

void MarkerTrigger::reflect(engine::Registry<MarkerTrigger>& r) {
    r.field("NextMarker", &MarkerTrigger::NextMarker).field("levelNo", &MarkerTrigger::levelNo);
}
