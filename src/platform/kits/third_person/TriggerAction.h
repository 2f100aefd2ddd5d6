// An action trigger: a trigger volume where the heroine can climb up ("ClimbUp") or jump over
// ("JumpOver") something; the object's tag names the action. The kit reads it while she stands
// in the volume facing its forward: it shows `message` as the prompt, starts the action on the
// interact button (or at once with `autoAction`), turns her to the trigger's rotation and takes
// her to `target` (the top of the ledge, the far side of the obstacle). A volume with one of
// those tags but no TriggerAction gets the kit's warning "Missing TriggerAction Component on
// <name>Object", once.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace engine {

class TriggerAction : public Behaviour {
public:
    /// The action starts as soon as she is in place, without the button.
    bool autoAction = false;
    /// The prompt shown on the HUD.
    std::string message;
    /// Where the action takes her.
    Ref<Transform> target;

    static void reflect(Registry<TriggerAction>& r) {
        r.field("autoAction", &TriggerAction::autoAction)
            .field("message", &TriggerAction::message)
            .field("target", &TriggerAction::target);
    }
};

}  // namespace engine
