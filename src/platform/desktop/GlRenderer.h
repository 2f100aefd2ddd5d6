// Draws a world's render data with OpenGL 3.3: the primitive meshes of mesh renderers in their
// material colours under one directional light, ambient light and distance fog; line renderers
// as camera-facing ribbons; particles as round billboards; each enabled camera in depth order.
// Readable, not pretty. Needs the window's GL context to be current.
#pragma once

#include <memory>
#include <string>

#include "platform/core/System.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {
class World;
}

namespace engine::desktop {

struct RenderSettings {
    /// Light that reaches every face, whatever the sun does.
    Color ambient{0.42f, 0.44f, 0.48f, 1.0f};
    /// Used when the scene has no enabled directional light: a sun high in the south-west.
    Vector3 default_light_direction{0.35f, -0.85f, 0.4f};
    /// Fog thickens from here to the end (metres from the camera); its colour is the camera's background.
    float fog_start = 45.0f;
    float fog_end = 240.0f;
    /// Objects whose only colliders are trigger volumes are not drawn unless this is on (debug view).
    bool show_trigger_objects = false;
};

struct RenderStats {
    int cameras = 0;
    int meshes = 0;
    int line_renderers = 0;
    int particles = 0;
    int draw_calls = 0;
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

    /// Debug shapes drawn over the next draw() by the main camera, through walls; then forgotten.
    void debug_line(const Vector3& a, const Vector3& b, const Color& color);
    void debug_box(const Bounds& box, const Color& color);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

/// Puts the renderer in the frame: phase 6 of every frame draws the world onto the screen's size.
class DesktopRenderSystem final : public System {
public:
    explicit DesktopRenderSystem(GlRenderer& renderer) : renderer_(renderer) {}
    void render(World& world) override;
    /// Frames drawn so far.
    int64_t frames() const { return frames_; }

private:
    GlRenderer& renderer_;
    int64_t frames_ = 0;
};

}  // namespace engine::desktop
