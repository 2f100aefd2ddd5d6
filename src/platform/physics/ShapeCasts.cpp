#include "platform/physics/ShapeCasts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {
namespace {

constexpr float never = std::numeric_limits<float>::infinity();
// Bullet's convex sweeps stop once the shapes are this close, and give up after this many steps.
constexpr float sweep_touch = 1e-3f;
constexpr int sweep_steps = 64;

// The capsule against the box is its centre point against the box's core stretched by the
// capsule's half segment along Y and rounded by both radii (their Minkowski sum).
struct Sum {
    Vector3 e;  // the stretched core's half extents
    float r = 0.0f;
};

Sum sum_of(const UprightCapsule& capsule, const RoundedBox& box) {
    return Sum{Vector3{box.core.x, box.core.y + capsule.half, box.core.z}, capsule.radius + box.round};
}

// First t in [0, 1] at which p + t v enters the box of half extents e; `never` when it does not,
// 0 when p is inside.
float enter_box(const Vector3& p, const Vector3& v, const Vector3& e) {
    float t0 = 0.0f, t1 = 1.0f;
    for (int a = 0; a < 3; ++a) {
        if (v[a] == 0.0f) {
            if (p[a] < -e[a] || p[a] > e[a]) return never;
            continue;
        }
        float ta = (-e[a] - p[a]) / v[a], tb = (e[a] - p[a]) / v[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return never;
    }
    return t0;
}

// First t in [0, 1] at which p + t v (from outside) reaches distance r of the point c.
float enter_ball(const Vector3& p, const Vector3& v, const Vector3& c, float r) {
    const Vector3 m = p - c;
    const float a = Vector3::dot(v, v), b = Vector3::dot(m, v), k = Vector3::dot(m, m) - r * r;
    if (k <= 0.0f || b >= 0.0f || a == 0.0f) return never;
    const float disc = b * b - a * k;
    if (disc < 0.0f) return never;
    const float t = (-b - std::sqrt(disc)) / a;
    return t <= 1.0f ? std::max(t, 0.0f) : never;
}

// First t at which p + t v (from outside) reaches distance r of the line through (ci, cj) along
// axis k, within |x_k| <= ek (beyond that the corner balls take over).
float enter_rod(const Vector3& p, const Vector3& v, int k, float ci, float cj, float ek, float r) {
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    const float mi = p[i] - ci, mj = p[j] - cj;
    const float a = v[i] * v[i] + v[j] * v[j], b = mi * v[i] + mj * v[j], c = mi * mi + mj * mj - r * r;
    if (c <= 0.0f || b >= 0.0f || a == 0.0f) return never;
    const float disc = b * b - a * c;
    if (disc < 0.0f) return never;
    const float t = std::max((-b - std::sqrt(disc)) / a, 0.0f);
    if (t > 1.0f || std::fabs(p[k] + t * v[k]) > ek) return never;
    return t;
}

// Nearest point of the stretched core to q and the way out, with the capsule's distance.
ShapeContact nearest(const Vector3& q, const Sum& s, const RoundedBox& box) {
    const Vector3 c{std::clamp(q.x, -s.e.x, s.e.x), std::clamp(q.y, -s.e.y, s.e.y), std::clamp(q.z, -s.e.z, s.e.z)};
    ShapeContact out;
    const Vector3 d = q - c;
    const float length = d.magnitude();
    if (length > 0.0f) {
        out.normal = d / length;
        out.distance = length - s.r;
    } else {
        // The centre inside the stretched core: out through the nearest face.
        int axis = 0;
        float least = never;
        for (int a = 0; a < 3; ++a) {
            const float in = s.e[a] - std::fabs(q[a]);
            if (in < least) {
                least = in;
                axis = a;
            }
        }
        out.normal[axis] = q[axis] < 0.0f ? -1.0f : 1.0f;
        out.distance = -least - s.r;
    }
    // On the box's own core, the point of the capsule's segment nearest to it; then out to the
    // surface by the margin.
    const Vector3 on_core{c.x, std::clamp(q.y, -box.core.y, box.core.y), c.z};
    out.point = on_core + out.normal * box.round;
    return out;
}

}  // namespace

ShapeContact separation(const UprightCapsule& capsule, const RoundedBox& box) {
    return nearest(capsule.center, sum_of(capsule, box), box);
}

std::optional<ShapeContact> sweep(const UprightCapsule& capsule, const Vector3& motion, const RoundedBox& box) {
    const Sum s = sum_of(capsule, box);
    const float grown = s.r + sweep_touch;
    if (enter_box(capsule.center, motion, s.e + Vector3{grown, grown, grown}) == never) return std::nullopt;
    // As Bullet's own sweeps advance: step along the motion by the gap over the speed at which
    // the gap closes, until it is under the touching distance. On a flat face that lands on the
    // touch at once; round an edge it stops a little short, just where Bullet's would, so a mover
    // sliding along a wall keeps the same distance from it on either path. Moving away at any
    // step touches nothing: the gap to a convex shape only grows from then on.
    float t = 0.0f;
    ShapeContact at = nearest(capsule.center, s, box);
    for (int step = 0; step <= sweep_steps; ++step) {
        const float closing = -Vector3::dot(motion, at.normal);
        if (closing <= std::numeric_limits<float>::epsilon()) return std::nullopt;
        if (at.distance <= sweep_touch) {
            at.t = t;
            return at;
        }
        const float next = t + at.distance / closing;
        if (next > 1.0f || next <= t) return std::nullopt;
        t = next;
        at = nearest(capsule.center + motion * t, s, box);
    }
    return std::nullopt;
}

std::optional<ShapeContact> ray_box(const Vector3& from, const Vector3& motion, const Vector3& half) {
    float t0 = 0.0f, t1 = 1.0f;
    int face = -1;
    for (int a = 0; a < 3; ++a) {
        if (motion[a] == 0.0f) {
            if (from[a] < -half[a] || from[a] > half[a]) return std::nullopt;
            continue;
        }
        float ta = (-half[a] - from[a]) / motion[a], tb = (half[a] - from[a]) / motion[a];
        if (ta > tb) std::swap(ta, tb);
        if (ta > t0) {
            t0 = ta;
            face = a;
        }
        t1 = std::min(t1, tb);
        if (t0 > t1) return std::nullopt;
    }
    ShapeContact hit;
    hit.t = t0;
    hit.point = from + motion * t0;
    if (face >= 0) hit.normal[face] = motion[face] > 0.0f ? -1.0f : 1.0f;
    return hit;
}

std::optional<ShapeContact> ray_ball(const Vector3& from, const Vector3& motion, float radius) {
    const float k = Vector3::dot(from, from) - radius * radius;
    ShapeContact hit;
    if (k <= 0.0f) {
        hit.point = from;
        return hit;
    }
    const float t = enter_ball(from, motion, Vector3::zero(), radius);
    if (t == never) return std::nullopt;
    hit.t = t;
    hit.point = from + motion * t;
    hit.normal = hit.point.normalized();
    return hit;
}

std::optional<ShapeContact> ray_capsule(const Vector3& from, const Vector3& motion, int axis, float half,
                                        float radius) {
    const auto core_point = [&](const Vector3& p) {
        Vector3 c;
        c[axis] = std::clamp(p[axis], -half, half);
        return c;
    };
    ShapeContact hit;
    if ((from - core_point(from)).sqr_magnitude() <= radius * radius) {
        hit.point = from;
        return hit;
    }
    // The side of the cylinder, then the balls at its ends (the first of them met).
    float t = enter_rod(from, motion, axis, 0.0f, 0.0f, half, radius);
    Vector3 tip;
    tip[axis] = half;
    t = std::min({t, enter_ball(from, motion, tip, radius), enter_ball(from, motion, -tip, radius)});
    if (t == never) return std::nullopt;
    hit.t = t;
    hit.point = from + motion * t;
    hit.normal = (hit.point - core_point(hit.point)).normalized();
    return hit;
}

}  // namespace engine::detail
