// The opening of level 6: the heroine hangs from a rope (a separate hanging figure, LatkiZodi)
// and the player swings her with the joystick (TurnOffGravity) until the measured part of the
// figure tilts past TiltAngle. Then the instruction goes, the screen fades to black and back,
// and when it is black the playable heroine stands at PlayerPosition with her HUD and camera,
// and the hanging figure is gone. The scene keeps the script disabled; the level controller
// enables it when level 6 starts, and from then on it, not the controller, brings her in. It
// sits on a child of the level controller's object.
//
// Log lines: "Swing: hanging", "Swing: free at <angle> degrees", "Swing: fading out and in",
// "Swing: heroine placed".
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class Text;
}
class LevelManager;
class ScreenFadeScript;

class L6Script : public engine::Behaviour {
public:
    /// Where the playable heroine is placed.
    engine::Ref<engine::Transform> PlayerPosition;
    /// The swing has freed her; taken by the next frame step.
    bool animationEnded = false;
    /// The hanging figure with its rope.
    engine::Ref<engine::GameObject> LatkiZodi;
    /// The part of the hanging figure whose tilt is measured.
    engine::Ref<engine::GameObject> ActualZodi;
    /// The level controller, found on the parent object.
    engine::Ref<LevelManager> LM;
    /// The camera of the swing.
    engine::Ref<engine::GameObject> Camera;
    /// Local rotation about z, in degrees, that the figure must pass.
    float TiltAngle = 280.0f;
    engine::Ref<ScreenFadeScript> SFS;
    /// The instruction box and its text.
    engine::Ref<engine::GameObject> dialog;
    engine::Ref<engine::Text> dialogText;
    /// The figure has been freed.
    bool flag = false;

    void on_start() override;
    void on_update() override;

    static void reflect(engine::Registry<L6Script>& r);

private:
    engine::Routine HandOver(float seconds);
};
