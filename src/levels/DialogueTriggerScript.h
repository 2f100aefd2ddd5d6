// A line of the story in the level: when the heroine walks into the trigger volume, its text
// shows in a dialogue box for dialogWaitTime seconds of game time, the first time only or, with
// ShowAgain, every time she comes in (the timer starting over).
//
// Log lines: "Dialogue line shown: <text>" and "Dialogue line hidden: <text>".
#pragma once

#include <string>

#include "levels/PlayerPresence.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class Text;
}

class DialogueTriggerScript : public engine::Behaviour {
public:
    /// The line has been shown once.
    bool hasShowed = false;
    /// Show the line on every entry, not only the first.
    bool ShowAgain = false;
    std::string DialogueString;
    /// The dialogue box and the text inside it.
    engine::Ref<engine::GameObject> DialogImg;
    engine::Ref<engine::Text> DialogText;
    /// Seconds the box stays.
    float dialogWaitTime = 2.0f;

    void on_start() override;
    void on_disable() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    static void reflect(engine::Registry<DialogueTriggerScript>& r);

private:
    engine::Routine HideDialog(float seconds);
    levels::PlayerPresence players_;
};
