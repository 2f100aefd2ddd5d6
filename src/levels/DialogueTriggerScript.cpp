/*
 * Shows a line of text when players_ reports an entry, and hides it with a timed routine. The
 * enter and exit callbacks keep players_ up to date, while hasShowed and ShowAgain decide whether
 * an entry shows the line. The wait runs in HideDialog, so leaving the volume does not hide the
 * box early.
 */
#include "levels/DialogueTriggerScript.h"

#include "levels/SceneRefs.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

void DialogueTriggerScript::on_start() {
    levels::require(*this, "DialogImg", DialogImg);
    levels::require(*this, "DialogText", DialogText);
}

// Forgets who is inside, so a presence recorded before the script was disabled does not carry over
// to when it is enabled again.
void DialogueTriggerScript::on_disable() { players_.clear(); }

void DialogueTriggerScript::on_trigger_enter(engine::Collider& other) {
    // Asked before hasShowed is looked at, so that presence is tracked even for entries that show
    // nothing.
    if (!players_.enter(other)) return;
    if (hasShowed && !ShowAgain) return;
    if (DialogText) DialogText->set_text(DialogueString);
    levels::set_active(DialogImg, true);
    hasShowed = true;
    engine::log_info("Dialogue line shown: {}", DialogueString);
    // A new entry starts the box's time over.
    stop_routines("HideDialog");
    start_routine("HideDialog", HideDialog(dialogWaitTime));
}

void DialogueTriggerScript::on_trigger_exit(engine::Collider& other) { players_.exit(other); }

engine::Routine DialogueTriggerScript::HideDialog(float seconds) {
    co_await engine::wait_seconds(seconds);
    levels::set_active(DialogImg, false);
    engine::log_info("Dialogue line hidden: {}", DialogueString);
}

void DialogueTriggerScript::reflect(engine::Registry<DialogueTriggerScript>& r) {
    r.field("hasShowed", &DialogueTriggerScript::hasShowed)
        .field("ShowAgain", &DialogueTriggerScript::ShowAgain)
        .field("DialogueString", &DialogueTriggerScript::DialogueString)
        .field("DialogImg", &DialogueTriggerScript::DialogImg)
        .field("DialogText", &DialogueTriggerScript::DialogText)
        .field("dialogWaitTime", &DialogueTriggerScript::dialogWaitTime);
}
