// The render side of a world: the lists of what can be drawn, kept by the components themselves
// as they are enabled and disabled (cameras for the main-camera lookup; mesh renderers, line
// renderers, particle systems and lights for a back end to walk), and the default material.
// Headless nothing is drawn; the lists cost a few pointers.
//
// A component is listed while it is enabled on an active object, from its on_enable to its
// on_disable (which deactivation and destruction call too). Cameras and lights stay in the
// order they were enabled; the other lists are unordered.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/System.h"
#include "platform/render/Material.h"

namespace engine {

class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class World;

class RenderSystem final : public System {
public:
    /// The material asset a renderer without one is drawn with.
    static constexpr const char* default_material_name = "Default";

    explicit RenderSystem(World* world = nullptr) : world_(world) {}

    /// Enabled cameras on active objects, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& mesh_renderers() const { return meshes_.items; }
    const std::vector<LineRenderer*>& line_renderers() const { return lines_.items; }
    const std::vector<ParticleSystem*>& particle_systems() const { return particles_.items; }
    /// Enabled lights, in the order they were enabled.
    const std::vector<Light*>& lights() const { return lights_; }

    /// The catalogue's "Default" material, else a plain light grey.
    const Material& default_material() const;

    // Called by the components.
    void add_camera(Camera& camera);
    void remove_camera(Camera& camera);
    void add(MeshRenderer& r, int32_t& slot) { meshes_.add(&r, slot); }
    void remove(MeshRenderer& r, int32_t& slot) { meshes_.remove(&r, slot); }
    void add(LineRenderer& r, int32_t& slot) { lines_.add(&r, slot); }
    void remove(LineRenderer& r, int32_t& slot) { lines_.remove(&r, slot); }
    void add(ParticleSystem& p, int32_t& slot) { particles_.add(&p, slot); }
    void remove(ParticleSystem& p, int32_t& slot) { particles_.remove(&p, slot); }
    void add_light(Light& light);
    void remove_light(Light& light);

private:
    /// An unordered list whose members know their place in it, so that leaving it is one swap.
    template <class T>
    struct Slots {
        std::vector<T*> items;
        std::vector<int32_t*> slots;  // each member's place-holder, beside it

        void add(T* item, int32_t& slot) {
            if (slot >= 0) return;
            slot = static_cast<int32_t>(items.size());
            items.push_back(item);
            slots.push_back(&slot);
        }
        void remove(T* item, int32_t& slot) {
            if (slot < 0 || static_cast<size_t>(slot) >= items.size() || items[static_cast<size_t>(slot)] != item)
                return;
            const size_t i = static_cast<size_t>(slot);
            items[i] = items.back();
            slots[i] = slots.back();
            *slots[i] = static_cast<int32_t>(i);
            items.pop_back();
            slots.pop_back();
            slot = -1;
        }
    };

    World* world_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    Slots<MeshRenderer> meshes_;
    Slots<LineRenderer> lines_;
    Slots<ParticleSystem> particles_;
    mutable AssetRef<Material> default_;
};

}  // namespace engine
