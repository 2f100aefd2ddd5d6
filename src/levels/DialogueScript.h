// The dialogue boxes of the level-1 intro. The cut-scene's shots ask for box i at their chosen
// moments (NextDialog, wired in scene data); each box stays timeOfDialog[i] seconds of game time
// and then hides with its container. The last box needs no cue of its own: it follows the
// second-to-last by itself. While no intro plays (it ended, or the player skipped it) a request
// hides the container and shows nothing.
//
// The script must sit outside DialogParent: hiding the container would stop its hide routines.
//
// Log lines: "Dialogue shown: <box>" and "Dialogue hidden: <box>".
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class DialogueScript : public engine::Behaviour {
public:
    /// The dialogue box container.
    engine::Ref<engine::GameObject> DialogParent;
    /// One box per line, in story order.
    std::vector<engine::Ref<engine::GameObject>> Dialogs;
    /// Seconds each box stays, by index.
    std::vector<float> timeOfDialog{3.0f, 4.0f, 3.0f, 3.0f, 3.0f, 3.0f, 2.0f};

    void on_start() override;

    /// Shows box `index` for its time (or, with no intro playing, hides the container).
    void NextDialog(int32_t index);

    static void reflect(engine::Registry<DialogueScript>& r);

private:
    engine::Routine HideDialog(float seconds, int32_t index);
};
