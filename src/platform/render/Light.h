// A light: kind, colour, intensity and reach (the guards' shot flash fades its intensity). While
// enabled on an active object it is on its render system's list of lights.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Registry.h"
#include "platform/math/Color.h"

namespace engine {

class RenderSystem;

enum class LightType { Spot, Directional, Point };

class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    /// Full cone angle of a spot light, in degrees.
    float spot_angle = 30.0f;

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    static void reflect(Registry<Light>& r) {
        r.field("type", &Light::type)
            .field("color", &Light::color)
            .field("intensity", &Light::intensity)
            .field("range", &Light::range)
            .field("spotAngle", &Light::spot_angle);
    }

private:
    RenderSystem* system_ = nullptr;
};

}  // namespace engine
