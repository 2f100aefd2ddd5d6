// The volume on one foot. When it touches the ground it names what was stepped on (the
// material, or its texture, as the ground's FootStepHandler says; nothing for terrain) and
// hands the step to the kit's surface player on the character, which picks the surface to play.
//
// The engine has no terrain of its own: ground tagged "Terrain" counts as terrain.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/kits/third_person/FootStepSurfacePlayer.h"
#include "platform/physics/Collider.h"

class FootStepTrigger : public engine::Behaviour {
public:
    /// The foot's own volume, taken on first use.
    engine::Ref<engine::Collider> _trigger;
    /// The kit's surface player found among the foot's parents.
    engine::Ref<engine::FootStepSurfacePlayer> _fT;

    /// Looks for the surface player; a foot without one switches its object off.
    void on_start() override;
    /// Every touch of the volume is a step.
    void on_trigger_enter(engine::Collider& other) override { FootContact(other); }

    /// Reports the foot's contact with `other` as a step.
    void FootContact(engine::Collider& other);

    static void reflect(engine::Registry<FootStepTrigger>& r) {
        r.field("_trigger", &FootStepTrigger::_trigger).field("_fT", &FootStepTrigger::_fT);
    }
};
