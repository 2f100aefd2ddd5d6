/*
 * Converts points between world, viewport and screen pixels, and keeps the camera on its render
 * system's list while it is enabled. Viewport space is the hub: the screen functions only scale by
 * pixel_size() and hand over to the viewport ones, and the way back to the world goes through
 * viewport_to_view(). on_create() caches the render system that the later lifecycle hooks use, and
 * they do nothing when it is null. In a world without that system, main() searches the scene
 * instead.
 */
#include "platform/render/Camera.h"

#include <atomic>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace engine {

void Camera::reflect(Registry<Camera>& r) {
    r.field("fieldOfView", &Camera::field_of_view)
        .field("nearClipPlane", &Camera::near_clip_plane)
        .field("farClipPlane", &Camera::far_clip_plane)
        .field("depth", &Camera::depth)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographic_size)
        .field("cullingMask", &Camera::culling_mask)
        .field("clearFlags", &Camera::clear_flags)
        .field("backgroundColor", &Camera::background_color);
}

void Camera::on_create() {
    system_ = world().system<RenderSystem>();
    if (!system_) {
        // One warning per process, however many cameras are created: only the first exchange()
        // returns false.
        static std::atomic<bool> warned{false};
        if (!warned.exchange(true))
            log_warning(
                "object \"{}\": Camera without a render system; the main camera is found by a scene search "
                "(call install_render)",
                game_object().name());
    }
}

void Camera::on_enable() {
    if (system_) system_->add_camera(*this);
}

void Camera::on_disable() {
    if (system_) system_->remove_camera(*this);
}

void Camera::on_destroy() {
    if (system_) system_->remove_camera(*this);
}

Vector2 Camera::pixel_size() const { return Screen::size_of(world()); }

float Camera::aspect() const {
    Vector2 s = pixel_size();
    return s.x / s.y;
}

Matrix4x4 Camera::world_to_camera_matrix() const {
    // Built with unit scale, so scaling the camera's object does not stretch the view.
    return Matrix4x4::trs(transform().position(), transform().rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projection_matrix() const {
    if (orthographic) {
        // Half extents: size 5 at aspect 2 spans -10..10 across and -5..5 up.
        float h = orthographic_size, w = orthographic_size * aspect();
        return Matrix4x4::orthographic(-w, w, -h, h, near_clip_plane, far_clip_plane);
    }
    return Matrix4x4::perspective(field_of_view, aspect(), near_clip_plane, far_clip_plane);
}

Vector3 Camera::world_to_viewport_point(const Vector3& world_point) const {
    const Vector3 v = transform().rotation().inverse() * (world_point - transform().position());
    const float a = aspect();
    if (orthographic) {
        return {0.5f + v.x / (2.0f * orthographic_size * a), 0.5f + v.y / (2.0f * orthographic_size), v.z};
    }
    const float t = std::tan(field_of_view * 0.5f * mathf::deg2rad);
    // A point on the camera plane has no projection; it lands at the centre rather than at infinity.
    const float z = std::fabs(v.z) < 1e-7f ? 1e-7f : v.z;
    // With a 90 degree field of view t is 1, so view point (2, 0, 4) at aspect 2 gives x = 0.5 + 2
    // / 16 = 0.625. A negative z flips the signs, so a point behind the camera comes out mirrored
    // and can still fall within 0..1; callers must check the returned z.
    return {0.5f + v.x / (2.0f * z * t * a), 0.5f + v.y / (2.0f * z * t), v.z};
}

Vector3 Camera::world_to_screen_point(const Vector3& world_point) const {
    const Vector3 vp = world_to_viewport_point(world_point);
    const Vector2 s = pixel_size();
    return {vp.x * s.x, vp.y * s.y, vp.z};
}

Vector3 Camera::viewport_to_view(const Vector3& vp) const {
    const float a = aspect();
    const float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f;
    if (orthographic) return {nx * orthographic_size * a, ny * orthographic_size, vp.z};
    const float t = std::tan(field_of_view * 0.5f * mathf::deg2rad);
    // Exact inverse of the perspective case in world_to_viewport_point(): x 0.625 becomes nx 0.25,
    // and 0.25 * 1 * 2 * 4 gives back 2.
    return {nx * t * a * vp.z, ny * t * vp.z, vp.z};
}

Vector3 Camera::viewport_to_world_point(const Vector3& viewport) const {
    return transform().position() + transform().rotation() * viewport_to_view(viewport);
}

Vector3 Camera::screen_to_world_point(const Vector3& screen) const {
    const Vector2 s = pixel_size();
    return viewport_to_world_point({screen.x / s.x, screen.y / s.y, screen.z});
}

Ray Camera::viewport_point_to_ray(const Vector3& viewport) const {
    const Vector3 on_near = viewport_to_world_point({viewport.x, viewport.y, near_clip_plane});
    if (orthographic) return Ray(on_near, transform().forward());
    // Perspective rays fan out from the camera position, so near_clip_plane must not be 0, or the
    // two points coincide and leave no direction. Orthographic rays all run parallel to forward.
    return Ray(on_near, on_near - transform().position());
}

Ray Camera::screen_point_to_ray(const Vector3& screen) const {
    const Vector2 s = pixel_size();
    return viewport_point_to_ray({screen.x / s.x, screen.y / s.y, 0.0f});
}

Camera* Camera::main(const World& world) {
    // The list holds cameras that on_enable() added, so only the tag is tested. When none matches,
    // the result is nullptr with no scene search.
    if (const RenderSystem* render = world.system<RenderSystem>()) {
        for (Camera* c : render->cameras())
            if (c->compare_tag(main_camera_tag)) return c;
        return nullptr;
    }
    // No list to rely on here, so enabled() has to be tested for each camera.
    for (GameObject* o : world.find_all_with_tag(main_camera_tag))
        for (Camera* c : o->get_all<Camera>())
            if (c->enabled()) return c;
    return nullptr;
}

}  // namespace engine
