// Draws a world's render data with OpenGL 3.3, walking the render system's lists (what is
// enabled, not the whole scene): the primitive meshes of mesh renderers in their material
// colours (the "Default" material for a renderer without one) under one directional light, the
// few point lights nearest the camera (PointLights.h), ambient light and distance fog; line renderers as camera-facing
// ribbons; particles as round billboards; each enabled camera in depth order. Readable, not pretty. Needs the window's
// GL context to be current.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/System.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {
class MeshRenderer;
class RenderInterpolation;
class World;
}  // namespace engine

namespace engine::desktop {

struct RenderSettings {
    /// Light that reaches every face, whatever the sun does.
    Color ambient{0.42f, 0.44f, 0.48f, 1.0f};
    /// Used when the scene has no enabled directional light: a sun high in the south-west.
    Vector3 default_light_direction{0.35f, -0.85f, 0.4f};
    /// Fog thickens from here to the end (metres from the camera); its colour is the camera's background.
    float fog_start = 45.0f;
    float fog_end = 240.0f;
    /// Meshes this answers true for are left out (the debug view's filters); empty: none.
    std::function<bool(const MeshRenderer&)> hidden;
};

struct RenderStats {
    int cameras = 0;
    int meshes = 0;
    int line_renderers = 0;
    int particles = 0;
    int draw_calls = 0;
    /// Point lights the first camera's picture is lit by, and the meshes within their reach.
    int point_lights = 0;
    int point_lit_meshes = 0;
};

/// The camera whose picture ended up on top in the last draw() (the last one drawn), for what
/// is drawn into the 3D view afterwards.
struct ViewInfo {
    Matrix4x4 view_proj;
    Vector3 eye;
    Vector3 forward;
    Quaternion rotation;
    int32_t culling_mask = -1;
};

/// A flat panel's vertex (world-space canvases): a point of the panel's own 2D space, its
/// texture coordinates and its colour (RGBA, 8 bits each, red in the low byte).
struct PanelVertex {
    float x, y;
    float u, v;
    uint32_t rgba;
};
/// A run of a panel's triangles (indices first .. first + count) with one texture.
struct PanelDraw {
    uintptr_t texture;
    uint32_t first;
    uint32_t count;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Compiles the shaders and uploads the primitive meshes; false with `error` on failure.
    bool init(std::string& error);

    RenderSettings settings;

    /// Clears and draws the world as its cameras see it onto a target of width x height pixels.
    /// Without an enabled camera the target is cleared to dark grey.
    void draw(const World& world, int width, int height);
    /// Waits until the GPU has finished everything asked of it (benchmarks time whole frames).
    void finish();
    /// What the last draw() did.
    const RenderStats& stats() const { return stats_; }
    /// The camera drawn last by the last draw(), or nullptr when there was none.
    const ViewInfo* last_view() const { return has_view_ ? &view_ : nullptr; }

    /// Draws a flat panel into the picture of the last draw(), seen by last_view(): its triangles
    /// placed in the world by `model`, blended over the scene, hidden by what the depth buffer
    /// says stands in front, seen from both sides.
    void draw_panel(const Matrix4x4& model, const PanelVertex* vertices, size_t vertex_count, const uint16_t* indices,
                    size_t index_count, const PanelDraw* draws, size_t draw_count);

    /// Debug shapes drawn over the next draw() by the main camera, through walls; then forgotten.
    void debug_line(const Vector3& a, const Vector3& b, const Color& color);
    void debug_box(const Bounds& box, const Color& color);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
    ViewInfo view_;
    bool has_view_ = false;
};

/// Puts the renderer in the frame: phase 6 of every frame draws the world onto the screen's size,
/// what moves in physics steps between its last two steps (`smooth`, when given).
class DesktopRenderSystem final : public System {
public:
    DesktopRenderSystem(GlRenderer& renderer, RenderInterpolation* smooth) : renderer_(renderer), smooth_(smooth) {}
    void render(World& world) override;
    /// Frames drawn so far.
    int64_t frames() const { return frames_; }

private:
    GlRenderer& renderer_;
    RenderInterpolation* smooth_;
    int64_t frames_ = 0;
};

}  // namespace engine::desktop
