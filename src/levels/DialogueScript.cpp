/*
 * Shows a dialogue box on request and takes it down again by a timed routine. NextDialog checks
 * the request, shows the container and the box, then starts HideDialog, which waits and hides
 * both. HideDialog can call back into NextDialog, so the last two boxes run as a chain from one
 * request.
 */
#include "levels/DialogueScript.h"

#include "gamestate/GameConstants.h"
#include "levels/SceneRefs.h"
#include "platform/core/Log.h"

namespace {
/// A box whose time the scene leaves out stays this long.
constexpr float kFallbackSeconds = 3.0f;
}  // namespace

void DialogueScript::on_start() {
    levels::require(*this, "DialogParent", DialogParent);
    levels::require_all(*this, "Dialogs", Dialogs);
}

void DialogueScript::NextDialog(int32_t index) {
    if (!GameConstants::isAnimationPlaying) {
        levels::set_active(DialogParent, false);
        return;
    }
    // HideDialog indexes Dialogs without a check of its own and relies on this one.
    if (index < 0 || index >= static_cast<int32_t>(Dialogs.size())) {
        engine::log_warning("object \"{}\", DialogueScript.NextDialog({}): there are {} dialogue boxes", name(), index,
                            Dialogs.size());
        return;
    }
    levels::set_active(DialogParent, true);
    const engine::Ref<engine::GameObject>& box = Dialogs[index];
    if (box) {
        box->set_active(true);
        engine::log_info("Dialogue shown: {}", box->name());
    }
    // A list shorter than Dialogs is allowed: with two times given, box 2 gets kFallbackSeconds.
    const float seconds = index < static_cast<int32_t>(timeOfDialog.size()) ? timeOfDialog[index] : kFallbackSeconds;
    start_routine("HideDialog", HideDialog(seconds, index));
}

engine::Routine DialogueScript::HideDialog(float seconds, int32_t index) {
    co_await engine::wait_seconds(seconds);
    const engine::Ref<engine::GameObject>& box = Dialogs[index];
    if (box) {
        box->set_active(false);
        engine::log_info("Dialogue hidden: {}", box->name());
    }
    // Hidden before the chained call, because NextDialog shows the container again for the last
    // box, or leaves it hidden if the intro has ended during the wait.
    levels::set_active(DialogParent, false);
    // The last box follows the second-to-last by itself; every other one is the cut-scene's cue.
    if (index == static_cast<int32_t>(Dialogs.size()) - 2) NextDialog(index + 1);
}

void DialogueScript::reflect(engine::Registry<DialogueScript>& r) {
    r.field("DialogParent", &DialogueScript::DialogParent)
        .field("Dialogs", &DialogueScript::Dialogs)
        .field("timeOfDialog", &DialogueScript::timeOfDialog)
        .op("NextDialog", &DialogueScript::NextDialog);
}
