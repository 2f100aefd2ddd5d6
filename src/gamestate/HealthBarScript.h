// The small health bar that floats above a melee fighter: a child of the heroine's fighter or of
// a melee enemy. Before its first frame it finds which kind of fighter its parent is and takes
// that fighter's health as the full value; each frame it scales its fill along x to the part
// left (unclamped: health above the start gives a longer fill), hides itself for good once
// nothing is left, and can turn to face a target, usually the camera.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

class FighterHealth;

class HealthBarScript : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> lookAtTarget;
    bool useLookAtFeature = false;
    engine::Ref<engine::GameObject> emptyBar;
    engine::Ref<engine::GameObject> fillBar;
    /// "Player" or "Enemy": the fighter that carries the bar (set before the first frame).
    std::string PlacedOn;
    /// The fighter: the bar object's parent (set before the first frame).
    engine::Ref<engine::GameObject> parent;
    float maxHealth = 0.0f;
    float currentHealth = 0.0f;
    float barScaleX = 0.0f;
    engine::Vector3 barScale;

    void on_start() override;
    void on_update() override;

    static void reflect(engine::Registry<HealthBarScript>& r);

private:
    /// The fighter's health now; false when the parent carries no fighter (or it is gone).
    bool ReadHealth(float& health) const;

    engine::Ref<engine::Component> fighterComponent_;
    const FighterHealth* fighter_ = nullptr;  // the same object as fighterComponent_, while that lives
};
