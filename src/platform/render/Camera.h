// A camera: projection settings and the conversions between screen, viewport
// and world that picking and aiming need. It looks along its transform's
// forward (+Z) axis. Screen points are pixels from the bottom-left corner of
// the screen (x right, y up); their z is a distance in world units in front
// of the camera. Viewport points are the same with x and y in 0..1.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Registry.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class RenderSystem;
class World;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
public:
    static constexpr const char* main_camera_tag = "MainCamera";

    /// Vertical field of view in degrees.
    float field_of_view = 60.0f;
    float near_clip_plane = 0.3f;
    float far_clip_plane = 1000.0f;
    /// Drawing order among cameras: higher draws later (on top).
    float depth = 0.0f;
    bool orthographic = false;
    /// Half the vertical size of the view, in world units, when orthographic.
    float orthographic_size = 5.0f;
    int32_t culling_mask = -1;
    CameraClearFlags clear_flags = CameraClearFlags::Skybox;
    Color background_color{0.19f, 0.30f, 0.47f, 0.0f};

    /// Width over height of the world's screen.
    float aspect() const;
    /// The world's screen size in pixels.
    Vector2 pixel_size() const;

    Matrix4x4 world_to_camera_matrix() const;
    Matrix4x4 projection_matrix() const;

    /// World point to screen pixels; z is its depth in front of the camera (negative behind it).
    Vector3 world_to_screen_point(const Vector3& world) const;
    Vector3 world_to_viewport_point(const Vector3& world) const;
    /// Screen point (z = depth in front of the camera) back to the world.
    Vector3 screen_to_world_point(const Vector3& screen) const;
    Vector3 viewport_to_world_point(const Vector3& viewport) const;
    /// The ray from the near plane through a screen point (its z is ignored).
    Ray screen_point_to_ray(const Vector3& screen) const;
    Ray viewport_point_to_ray(const Vector3& viewport) const;

    /// The first enabled camera tagged "MainCamera" on an active object, or nullptr.
    static Camera* main(const World& world);

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    static void reflect(Registry<Camera>& r);

private:
    /// View-space point (x right, y up, z forward) of a viewport point at depth z.
    Vector3 viewport_to_view(const Vector3& viewport) const;
    RenderSystem* system_ = nullptr;
};

}  // namespace engine
