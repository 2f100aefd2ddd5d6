// The third-person controller kit's character: health, death, walking, the
// input and movement locks and the revive. Only what the level flow relies on
// lives here so far; animating, fighting and the camera come with the rest of
// the kit.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace engine {

class ThirdPersonController : public Behaviour {
public:
    /// Her full health (the sliders' maximum).
    float starting_health = 100.0f;
    float current_health = 100.0f;
    bool is_dead = false;
    /// The kit's ragdoll has taken over the body.
    bool ragdolled = false;
    /// Player input drives the heroine.
    bool input_enabled = true;
    /// Holds the heroine in place whatever the input says (a save point freezes her).
    bool lock_movement = false;
    /// Where the player asks her to go: a world direction of length 0 to 1, written by the
    /// input layer each frame (scene data may hold one for a scripted walk).
    Vector3 move_input;
    /// Metres per second at a full move request.
    float walk_speed = 4.0f;

    /// Hands health over to her: the game calls it when she takes control from the other player
    /// kit (and at a level start), with the health that player had.
    void take_health(float health) { current_health = health; }

    /// Walks her along the move request unless she is dead, frozen or not under player control.
    void on_physics_step() override;

    /// Brings a dead heroine back with `health`: dead and ragdoll flags cleared, the animator on
    /// and rebound, her body collider solid and enabled, her physics body dynamic under gravity,
    /// and "OnRevive" sent to her object so that her other components (the melee fighter) start over.
    void revive(float health);

    static void reflect(Registry<ThirdPersonController>& r);
};

}  // namespace engine
