/*
 * Reads the stored level once, in on_start, through the prefs_ that on_create has bound to the
 * world, and switches locks and marks to match.
 */
#include "frontend/LevelSelection.h"

#include "gamestate/StoredKeys.h"

void LevelSelection::reflect(engine::Registry<LevelSelection>& r) {
    r.field("LockImages", &LevelSelection::LockImages).field("CurrentMarks", &LevelSelection::CurrentMarks);
}

void LevelSelection::on_create() { prefs_ = PlayerPrefs(world(), "LevelSelection"); }

void LevelSelection::on_start() {
    const int32_t reached = prefs_.GetInt(StoredKeys::levelNo, StoredKeys::levelNoDefault);
    // Element i belongs to level i + 1. With a stored level of 3, elements 0 to 2 are unlocked, 3
    // to 5 are locked, and element 2 carries the mark.
    for (size_t i = 0; i < LockImages.size(); ++i)
        if (LockImages[i]) LockImages[i]->set_active(static_cast<int32_t>(i) + 1 > reached);
    for (size_t i = 0; i < CurrentMarks.size(); ++i)
        if (CurrentMarks[i]) CurrentMarks[i]->set_active(static_cast<int32_t>(i) + 1 == reached);
}
