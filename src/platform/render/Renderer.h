// What every drawn thing shares: its materials and the enabled flag (a
// disabled renderer is invisible, while its object and colliders stay).
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Registry.h"
#include "platform/render/Material.h"

namespace engine {

class Renderer : public Behaviour {
public:
    std::vector<AssetRef<Material>> materials;

    /// The first material as shared with every other user (nullptr when there is none).
    const AssetRef<Material>& shared_material() const;
    /// This renderer's own copy of its first material, made on first use, so that changing its
    /// colours changes this renderer only. nullptr when the renderer has no material.
    Material* material();
    void set_material(AssetRef<Material> m);

    static void reflect(Registry<Renderer>& r);

private:
    const Material* own_ = nullptr;  // this renderer's copy, while it is still materials[0]
};

}  // namespace engine
