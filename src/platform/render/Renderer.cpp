/*
 * Ties a renderer's enabled state to its place on the render system's list and hands out its first
 * material, shared or private. on_create must run before on_enable, since without the system it
 * looks up nothing is enlisted.
 */
#include "platform/render/Renderer.h"

#include <atomic>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace engine {

void Renderer::on_create() {
    system_ = world().system<RenderSystem>();
    if (!system_) {
        // One flag for all renderers: exchange returns the old value, so only the first renderer
        // to get here logs, even across threads.
        static std::atomic<bool> warned{false};
        if (!warned.exchange(true))
            log_warning("object \"{}\": {} without a render system is never drawn (call install_render)",
                        game_object().name(), type().name);
    }
}

void Renderer::on_enable() {
    if (system_) enlist(*system_, true);
}

void Renderer::on_disable() {
    if (system_) enlist(*system_, false);
}

void Renderer::on_destroy() {
    if (system_) enlist(*system_, false);
}

void Renderer::reflect(Registry<Renderer>& r) { r.field("materials", &Renderer::materials); }

const AssetRef<Material>& Renderer::shared_material() const {
    static const AssetRef<Material> none;
    return materials.empty() ? none : materials.front();
}

Material* Renderer::material() {
    if (materials.empty() || !materials.front()) return nullptr;
    // The copy is made once. After set_material puts another material in front the pointers
    // differ, and the next call copies that one.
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
