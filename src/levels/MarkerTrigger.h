// A route marker: a trigger volume the heroine walks to. Reached, it hides itself and shows the
// next marker of its chain, so the player always sees where to go next. A marker of a level
// already passed (its level below the stored "levelNo") hands on to the next at once, before its
// first frame, and so does each one it shows in turn: the chain skips to the first marker of the
// current level. The last marker (no NextMarker) is simply hidden when reached.
//
// Log lines: "Marker reached: <marker>", "Marker passed: <marker>" (a level already played).
#pragma once

#include <cstdint>

#include "gamestate/PlayerPrefs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class MarkerTrigger : public engine::Behaviour {
public:
    /// The following marker of the chain; empty for the last one.
    engine::Ref<engine::GameObject> NextMarker;
    /// The level the marker belongs to.
    int32_t levelNo = 1;

    void on_create() override;
    void on_start() override;
    void on_trigger_enter(engine::Collider& other) override;

    static void reflect(engine::Registry<MarkerTrigger>& r);

private:
    void HandOn();
    PlayerPrefs prefs_;
};
