// The timing of one cut-scene shot: the calls it makes at its moments, counted in game seconds
// from the moment the shot is shown (enabled). This is where a shot asks for the next shot
// (CutScenesHandler.nextCutScene, L1Script.nextCutScene), starts a dialogue box
// (DialogueScript.NextDialog) or a fade; scene data lists the cues in time order. A shot shown
// again starts its cues over.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"

struct ShotCue {
    /// Seconds after the shot is shown.
    float time = 0.0f;
    engine::EventList calls;

    static void reflect(engine::RecordRegistry<ShotCue>& r) {
        r.field("time", &ShotCue::time).field("calls", &ShotCue::calls);
    }
};

class ShotTimeline : public engine::Behaviour {
public:
    /// In time order.
    std::vector<ShotCue> cues;

    void on_enable() override;
    void on_update() override;

    /// Seconds since the shot was shown.
    float elapsed() const { return elapsed_; }

    static void reflect(engine::Registry<ShotTimeline>& r);

private:
    float elapsed_ = 0.0f;
    size_t next_ = 0;
};
