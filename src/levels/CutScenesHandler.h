// A cut-scene of consecutive shots: the children of the first entry of Scene1Parent, one per
// shot, in order (each may carry its own camera). Shot 0 is shown by the scene data; every
// request (nextCutScene, from the shots' timelines or buttons) shows the next shot and hides the
// one before, once per frame however many requests came in it. At the last shot a request
// changes nothing.
//
// Log line: "Cut-scene shot <index>: <shot>".
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class CutScenesHandler : public engine::Behaviour {
public:
    /// Its first entry is the cut-scene's parent; the parent's children are the shots in order.
    std::vector<engine::Ref<engine::GameObject>> Scene1Parent;
    /// The shots, gathered before the first frame.
    std::vector<engine::Ref<engine::GameObject>> childScenes;
    /// A request to advance, taken by the next frame step.
    bool nextScene = false;
    /// The shot now showing.
    int32_t index = 0;
    int32_t count = 0;

    void on_start() override;
    void on_update() override;

    /// Asks for the next shot.
    void nextCutScene();

    static void reflect(engine::Registry<CutScenesHandler>& r);
};
