// What the player's shots leave in view: a tracer per projectile from the muzzle along the shot
// direction to whatever it reaches, and where it reaches something solid an impact mark on the
// surface and a puff of impact particles. Tracers and marks come from small pools made when the
// component is created, so a shot allocates nothing; the oldest mark is reused first. A tracer
// lives only while its gun is in view: when the first-person rig goes (a switch to third person),
// its tracers go too, where the marks stay on the walls.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Material.h"

namespace engine {

class LineRenderer;
class ParticleSystem;

class WeaponEffectsComponent : public Behaviour {
public:
    // Scene data.
    int32_t tracerCount = 24;
    /// Seconds a tracer stays visible (it fades over that time).
    float tracerTime = 0.08f;
    float tracerWidth = 0.02f;
    Color tracerColor{1.0f, 0.85f, 0.45f, 0.9f};
    /// Reach of a tracer that hits nothing, and of the test that finds its end.
    float tracerRange = 200.0f;
    LayerMask tracerMask = LayerMask::default_raycast_layers;
    int32_t markCount = 32;
    float markSize = 0.06f;
    AssetRef<Material> markMaterial;
    /// Particles emitted where a shot hits (optional).
    Ref<ParticleSystem> impactParticles;
    int32_t impactParticleCount = 6;

    /// Draws one tracer from `muzzle` along `direction` (any length), with its impact effects where
    /// a ray from the muzzle meets something.
    void BulletTracers(const Vector3& direction, const Transform* muzzle);
    /// The same for a shot whose ray has been cast already: it ends at `hit` (nullptr: it met
    /// nothing and runs its full range), so no second ray is needed.
    void BulletTracers(const Vector3& direction, const Transform* muzzle, const RaycastHit* hit);

    /// Tracers drawn so far (for the range's report).
    int64_t tracersDrawn() const { return tracers_drawn_; }

    void on_create() override;
    void on_update() override;
    void on_disable() override;

    static void reflect(Registry<WeaponEffectsComponent>& r);

private:
    struct Tracer {
        LineRenderer* line = nullptr;
        float shown_at = -1.0f;
    };
    std::vector<Tracer> tracers_;
    std::vector<GameObject*> marks_;
    size_t next_tracer_ = 0, next_mark_ = 0;
    int64_t tracers_drawn_ = 0;
    int live_tracers_ = 0;
};

}  // namespace engine
