/*
 * Keeps the cameras and lights that have joined, as plain pointers in joining order and each
 * listed once, and answers the material to fall back on.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/AssetCatalog.h"
#include "platform/core/World.h"

namespace engine {

void RenderSystem::add_camera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void RenderSystem::remove_camera(Camera& camera) { std::erase(cameras_, &camera); }

void RenderSystem::add_light(Light& light) {
    if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end()) lights_.push_back(&light);
}

void RenderSystem::remove_light(Light& light) { std::erase(lights_, &light); }

const Material& RenderSystem::default_material() const {
    // Built on the first call and shared by all render systems; it lasts until the program ends,
    // so the reference stays valid.
    static const Material plain = [] {
        Material m;
        m.name = "Default (built in)";
        m.color = Color{0.72f, 0.72f, 0.70f, 1.0f};
        return m;
    }();
    // Looked up until found: the catalogue is read after the systems are installed.
    if (!default_ && world_)
        if (const AssetCatalog* catalog = world_->system<AssetCatalog>())
            default_ = catalog->get<Material>(default_material_name);
    // The answer can change from the built-in grey to the catalogue's asset between calls, so ask
    // again instead of keeping the reference.
    return default_ ? *default_ : plain;
}

}  // namespace engine
