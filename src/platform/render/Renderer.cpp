#include "platform/render/Renderer.h"

namespace engine {

void Renderer::reflect(Registry<Renderer>& r) { r.field("materials", &Renderer::materials); }

const AssetRef<Material>& Renderer::shared_material() const {
    static const AssetRef<Material> none;
    return materials.empty() ? none : materials.front();
}

Material* Renderer::material() {
    if (materials.empty() || !materials.front()) return nullptr;
    if (materials.front().get() != own_) {
        auto own = std::make_shared<Material>(*materials.front());
        own->name += " (Instance)";
        own_ = own.get();
        materials.front() = std::move(own);
    }
    return materials.front().get();
}

void Renderer::set_material(AssetRef<Material> m) {
    if (materials.empty()) {
        materials.push_back(std::move(m));
    } else {
        materials.front() = std::move(m);
    }
}

}  // namespace engine
