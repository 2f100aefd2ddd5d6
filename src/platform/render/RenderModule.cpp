/*
 * Connects the render module to the rest of the engine in two separate parts.
 * register_render_types gives scene data the names of the enums and components, while
 * install_render equips one world with the asset kind, the screen and the render system. Neither
 * calls the other, so loading scenes with render components needs both.
 */
#include "platform/render/RenderModule.h"

#include "platform/core/AssetCatalog.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/InterpolatedMotion.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace engine {

void register_render_types() {
    // Several names may lead to one value: "Box", "Cube", "box" and "cube" all give
    // PrimitiveMesh::Box. A new primitive also needs its case in meet and in
    // MeshRenderer::local_extents.
    reflect_enum<PrimitiveMesh>({{"None", PrimitiveMesh::None},
                                 {"Box", PrimitiveMesh::Box},
                                 {"Cube", PrimitiveMesh::Box},
                                 {"Sphere", PrimitiveMesh::Sphere},
                                 {"Capsule", PrimitiveMesh::Capsule},
                                 {"Cylinder", PrimitiveMesh::Cylinder},
                                 {"Plane", PrimitiveMesh::Plane},
                                 {"Quad", PrimitiveMesh::Quad},
                                 // Scene files may spell the primitives in lower case.
                                 {"box", PrimitiveMesh::Box},
                                 {"cube", PrimitiveMesh::Box},
                                 {"sphere", PrimitiveMesh::Sphere},
                                 {"capsule", PrimitiveMesh::Capsule},
                                 {"cylinder", PrimitiveMesh::Cylinder},
                                 {"plane", PrimitiveMesh::Plane},
                                 {"quad", PrimitiveMesh::Quad}});
    reflect_enum<LightType>(
        {{"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}});
    reflect_enum<CameraClearFlags>({{"Skybox", CameraClearFlags::Skybox},
                                    {"SolidColor", CameraClearFlags::SolidColor},
                                    {"Depth", CameraClearFlags::Depth},
                                    {"Nothing", CameraClearFlags::Nothing}});
    component_type<Camera>();
    component_type<Renderer>();
    component_type<MeshRenderer>();
    component_type<LineRenderer>();
    component_type<Light>();
    component_type<ParticleSystem>();
    component_type<InterpolatedMotion>();
}

void register_render_assets(AssetCatalog& catalog) {
    // The strings are the keys used in asset data, so a member can be renamed freely but its
    // string cannot. The entries of colors have their own keys, set in MaterialColor::reflect.
    catalog.register_kind<Material>("Material", [](RecordRegistry<Material>& r) {
        r.field("color", &Material::color)
            .field("main_texture", &Material::main_texture)
            .field("colors", &Material::colors);
    });
}

RenderSystem& install_render(World& world, int screen_width, int screen_height) {
    // The catalogue has to be in the world before this call, or the kind is not registered here.
    if (AssetCatalog* catalog = world.system<AssetCatalog>()) register_render_assets(*catalog);
    // A second call resizes the existing screen, and with the default arguments it sets 1280 x 720
    // again.
    if (Screen* screen = world.system<Screen>()) {
        screen->set_size(screen_width, screen_height);
    } else {
        world.add_system<Screen>(screen_width, screen_height);
    }
    // The existing system is kept because components such as ParticleSystem hold a raw pointer to
    // it.
    if (RenderSystem* existing = world.system<RenderSystem>()) return *existing;
    return world.add_system<RenderSystem>(&world);
}

}  // namespace engine
