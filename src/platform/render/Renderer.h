// What every drawn thing shares: its materials and the enabled flag (a
// disabled renderer is invisible, while its object and colliders stay). While
// enabled on an active object a renderer is on its render system's list, which
// is what a back end draws.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Registry.h"
#include "platform/render/Material.h"

namespace engine {

class RenderSystem;

class Renderer : public Behaviour {
public:
    std::vector<AssetRef<Material>> materials;

    /// The first material as shared with every other user (nullptr when there is none).
    const AssetRef<Material>& shared_material() const;
    /// This renderer's own copy of its first material, made on first use, so that changing its
    /// colours changes this renderer only. nullptr when the renderer has no material.
    Material* material();
    void set_material(AssetRef<Material> m);

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    static void reflect(Registry<Renderer>& r);

protected:
    /// Joins or leaves the render system's list of this kind of renderer.
    virtual void enlist(RenderSystem&, bool /*join*/) {}
    /// This renderer's place on its list (-1 when it is not on it).
    int32_t render_slot_ = -1;

private:
    RenderSystem* system_ = nullptr;
    const Material* own_ = nullptr;  // this renderer's copy, while it is still materials[0]
};

}  // namespace engine
