// The render system's lists: what a back end walks is what is enabled on an active object,
// whatever else the scene holds; the default material; which drawn mesh a ray meets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/AssetCatalog.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshPicking.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

// The search compares addresses only and never reads through c, so it can also be asked about a
// component that has already been destroyed. Each T* converts to its Component base for the
// comparison.
template <class T>
bool listed(const std::vector<T*>& list, const Component* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

struct ListCase {
    // Also becomes the gtest parameter name at the bottom of the suite, so it may hold only
    // letters, digits and underscores and must differ from case to case.
    const char* name;
    // Attaches the component and hands it back as a Behaviour, which is all the test needs to
    // switch it on and off whatever its kind.
    std::function<Behaviour&(GameObject&)> add;
    // Looks in the one list of the render system that belongs to this kind.
    std::function<bool(const RenderSystem&, const Component*)> on_list;
};

// gtest finds this by argument-dependent lookup and prints the name when a case fails, instead of
// the raw bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class RenderLists : public ::testing::TestWithParam<ListCase> {
protected:
    // The constructor body runs after the members are initialised, so w already exists here
    // although it is declared further down. The system is in place before a test adds its first
    // component.
    RenderLists() { render = &install_render(w.world()); }
    TestWorld w;
    RenderSystem* render = nullptr;
};

TEST_P(RenderLists, AComponentIsListedWhileEnabledOnAnActiveObject) {
    const ListCase& c = GetParam();
    GameObject& parent = w.create("Level");
    GameObject& o = w.create("Thing", &parent.transform());
    Behaviour& b = c.add(o);
    // No frame has run yet: a component has to be listed as soon as it is added to an active
    // object.
    EXPECT_TRUE(c.on_list(*render, &b));
    b.set_enabled(false);
    EXPECT_FALSE(c.on_list(*render, &b));
    b.set_enabled(true);
    // Only the parent is switched off. The component is still enabled and its own object was not
    // touched, so this shows that the state of the whole hierarchy counts.
    parent.set_active(false);
    EXPECT_FALSE(c.on_list(*render, &b));
    parent.set_active(true);
    EXPECT_TRUE(c.on_list(*render, &b));
    // Taken while the component is alive; after the destroy it serves only as an address to
    // compare.
    const Component* gone = &b;
    w->destroy(o);
    // One frame runs before the check, so the test doesn't demand that the component leaves the
    // list within the destroy call itself.
    w.step();
    EXPECT_FALSE(c.on_list(*render, gone));  // nothing left dangling
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RenderLists,
    ::testing::Values(ListCase{"mesh_renderer", [](GameObject& o) -> Behaviour& { return o.add<MeshRenderer>(); },
                               [](const RenderSystem& r, const Component* c) { return listed(r.mesh_renderers(), c); }},
                      ListCase{"line_renderer", [](GameObject& o) -> Behaviour& { return o.add<LineRenderer>(); },
                               [](const RenderSystem& r, const Component* c) { return listed(r.line_renderers(), c); }},
                      ListCase{
                          "particle_system", [](GameObject& o) -> Behaviour& { return o.add<ParticleSystem>(); },
                          [](const RenderSystem& r, const Component* c) { return listed(r.particle_systems(), c); }},
                      ListCase{"light", [](GameObject& o) -> Behaviour& { return o.add<Light>(); },
                               [](const RenderSystem& r, const Component* c) { return listed(r.lights(), c); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Members leave from the middle, the end and the front, and one comes back, so a removal that
// disturbs its neighbours or loses track of a moved entry shows up.
TEST(RenderList, LeavingInAnyOrderKeepsTheOthersListed) {
    TestWorld w;
    RenderSystem& render = install_render(w.world());
    std::vector<MeshRenderer*> meshes;
    for (int i = 0; i < 5; ++i) meshes.push_back(&w.create("Crate").add<MeshRenderer>());
    // Of the five, 1, 4 and 0 go and 2 and 3 stay. Their order in the list isn't checked, only
    // that both are there.
    for (int i : {1, 4, 0}) meshes[static_cast<size_t>(i)]->set_enabled(false);
    ASSERT_EQ(render.mesh_renderers().size(), 2u);
    EXPECT_TRUE(listed(render.mesh_renderers(), meshes[2]));
    EXPECT_TRUE(listed(render.mesh_renderers(), meshes[3]));
    // Crate 4 joins again before 2 and 3 leave, so the list is never empty in between and must end
    // with crate 4 alone.
    meshes[4]->set_enabled(true);
    meshes[2]->set_enabled(false);
    meshes[3]->set_enabled(false);
    ASSERT_EQ(render.mesh_renderers().size(), 1u);
    EXPECT_EQ(render.mesh_renderers().front(), meshes[4]);
}

TEST(RenderList, ObjectsThatDrawNothingAreNotWalked) {
    TestWorld w;
    RenderSystem& render = install_render(w.world());
    for (int i = 0; i < 200; ++i) w.create("Waypoint");
    w.create("Crate").add<MeshRenderer>();
    EXPECT_EQ(render.mesh_renderers().size(), 1u);
}

TEST(RenderList, TheDefaultMaterialComesFromTheCatalogue) {
    TestWorld w;
    RenderSystem& render = install_render(w.world());
    AssetCatalog& catalog = w.assets();
    // Registered before the JSON below is loaded, which defines an asset of type Material.
    register_render_assets(catalog);
    // Copied by value, so the comparison after the load still has the old colour even if the
    // default material changes in place.
    const Color built_in = render.default_material().color;
    ASSERT_TRUE(w.load_assets(R"({"Material": {"Default": {"color": "#336699"}}})"));
    EXPECT_NE(render.default_material().color, built_in);
    // The blue byte of #336699 is 0x99 = 153, and 153 / 255 = 0.6.
    EXPECT_NEAR(render.default_material().color.b, 0.6f, 0.01f);
}

// --- picking -------------------------------------------------------------------------------

struct PickCase {
    const char* name;
    PrimitiveMesh mesh;
    Vector3 scale;
    Vector3 ray_origin;  // the ray runs along +Z
    bool hits;
    // Measured from the ray's origin to the surface; not read when hits is false.
    float distance;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class MeshPicks : public ::testing::TestWithParam<PickCase> {};

TEST_P(MeshPicks, ARayMeetsThePrimitiveAsItIsDrawn) {
    // Each primitive sits at z = 10.
    const PickCase& c = GetParam();
    TestWorld w;
    RenderSystem& render = install_render(w.world());
    GameObject& o = w.create(c.name);
    o.transform().set_position({0, 0, 10});
    o.transform().set_local_scale(c.scale);
    o.add<MeshRenderer>().mesh = c.mesh;
    const auto hit = raycast_meshes(render, Ray(c.ray_origin, Vector3::forward()), 100.0f);
    // An assert and not an expect: the test has to stop here when an expected hit is missing,
    // because the lines below dereference it.
    ASSERT_EQ(hit.has_value(), c.hits);
    if (c.hits) {
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_EQ(hit->renderer->game_object().name(), c.name);
    }
}

// The distances follow from the primitives' unscaled sizes. The box at scale 2 reaches 1 to each
// side, so its front is at 10 - 1 = 9 and a ray at x = 1.1 passes it. The sphere has radius 0.5,
// so scale {4, 1, 6} gives half axes 2, 0.5 and 3; at x = 1.5 that is (1.5 / 2)² = 0.5625, and the
// hit is at about 8.02. The capsule's cap is centred at y = 0.5, so a ray at 0.9 is 0.4 off and
// meets it at 10 - 0.3 = 9.7. A box scaled to zero must give no hit.
INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshPicks,
    ::testing::Values(
        PickCase{"box", PrimitiveMesh::Box, {2, 2, 2}, {0, 0, 0}, true, 9.0f},
        PickCase{"box_edge_missed", PrimitiveMesh::Box, {2, 2, 2}, {1.1f, 0, 0}, false, 0},
        PickCase{"stretched_sphere",
                 PrimitiveMesh::Sphere,
                 {4, 1, 6},
                 {1.5f, 0, 0},
                 true,
                 10.0f - 3.0f * std::sqrt(1.0f - 0.5625f)},
        PickCase{"sphere_missed", PrimitiveMesh::Sphere, {1, 1, 1}, {0.6f, 0, 0}, false, 0},
        PickCase{
            "capsule_cap", PrimitiveMesh::Capsule, {1, 1, 1}, {0, 0.9f, 0}, true, 10.0f - std::sqrt(0.25f - 0.16f)},
        PickCase{"cylinder_side", PrimitiveMesh::Cylinder, {1, 1, 1}, {0, 0.9f, 0}, true, 9.5f},
        PickCase{"quad_front", PrimitiveMesh::Quad, {1, 1, 1}, {0.4f, 0.4f, 0}, true, 10.0f},
        PickCase{"plane_edge_on", PrimitiveMesh::Plane, {1, 1, 1}, {0, 0.1f, 0}, false, 0},
        PickCase{"flat_box", PrimitiveMesh::Box, {0, 0, 0}, {0, 0, 0}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshPicking, TheNearestListedMeshOnTheMaskIsMet) {
    TestWorld w;
    RenderSystem& render = install_render(w.world());
    // Places a renderer with its default mesh on the ray's path, at the given depth and layer.
    const auto wall = [&](const char* name, float z, int layer) -> MeshRenderer& {
        GameObject& o = w.create(name);
        o.transform().set_position({0, 0, z});
        o.set_layer(layer);
        return o.add<MeshRenderer>();
    };
    MeshRenderer& near_wall = wall("Near", 5, 0);
    wall("Far", 9, 0);
    wall("Glass", 3, 4);
    const Ray ray({0, 0, 0}, Vector3::forward());
    EXPECT_EQ(raycast_meshes(render, ray, 100)->renderer->game_object().name(), "Glass");
    // The mask has every bit set except bit 4, the layer of Glass, so the ray goes through it to
    // the next wall.
    EXPECT_EQ(raycast_meshes(render, ray, 100, ~(1 << 4))->renderer, &near_wall);
    near_wall.set_enabled(false);
    EXPECT_EQ(raycast_meshes(render, ray, 100, ~(1 << 4))->renderer->game_object().name(), "Far");
    // With Near disabled and Glass masked out only Far is left, and it stands at z = 9, past the
    // range of 8.
    EXPECT_FALSE(raycast_meshes(render, ray, 8, ~(1 << 4)));
}

}  // namespace
}  // namespace engine
