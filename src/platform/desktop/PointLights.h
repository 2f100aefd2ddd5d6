// The point lights a camera's picture is lit by (a gun's muzzle flash, lamps). A software
// rasteriser pays for every light on every pixel it touches, so a frame takes only the few
// nearest the camera that it can see, and only the meshes within their reach are drawn with the
// shader that adds them; the rest keep the cheap one.
#pragma once

#include <array>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine::desktop {

/// As many as the point-light shader adds up.
constexpr int max_point_lights = 4;

struct PointLight {
    Vector3 position;
    /// How far it reaches, in metres: its light fades smoothly to nothing there.
    float range = 0.0f;
    /// Colour times intensity.
    Color color;
};

struct PointLightSet {
    std::array<PointLight, max_point_lights> lights{};
    int count = 0;

    /// Some light of the set reaches into the sphere at `centre`.
    bool reaches(const Vector3& centre, float radius) const {
        for (int i = 0; i < count; ++i) {
            const float r = lights[static_cast<size_t>(i)].range + radius;
            if ((lights[static_cast<size_t>(i)].position - centre).sqr_magnitude() < r * r) return true;
        }
        return false;
    }
};

/// The lights of `all` whose reach `sees(centre, radius)` can see, nearest to `eye` first (by
/// the edge of their reach, so a big light round the corner comes before a small one further
/// off), at most max_point_lights of them.
template <class Sees>
void nearest_point_lights(const std::vector<PointLight>& all, const Vector3& eye, const Sees& sees,
                          PointLightSet& out) {
    out.count = 0;
    std::array<float, max_point_lights> distance{};
    for (const PointLight& l : all) {
        if (!sees(l.position, l.range)) continue;
        const float d = (l.position - eye).magnitude() - l.range;
        int at = out.count;
        while (at > 0 && distance[static_cast<size_t>(at - 1)] > d) --at;
        if (at >= max_point_lights) continue;
        const int last = out.count < max_point_lights ? out.count : max_point_lights - 1;
        for (int i = last; i > at; --i) {
            out.lights[static_cast<size_t>(i)] = out.lights[static_cast<size_t>(i - 1)];
            distance[static_cast<size_t>(i)] = distance[static_cast<size_t>(i - 1)];
        }
        out.lights[static_cast<size_t>(at)] = l;
        distance[static_cast<size_t>(at)] = d;
        if (out.count < max_point_lights) ++out.count;
    }
}

}  // namespace engine::desktop
