// Exact contact questions between the simple shapes the game is built of, in closed form: rays
// against boxes, balls and capsules, and an upright capsule (a character mover) against a box,
// swept or standing. The physics module asks these instead of Bullet's iterative narrow phase
// where the shapes allow it: Bullet's GJK steps cost a microsecond or two per question, and its
// rays stop short of a curved surface by up to a centimetre. (The mover's sweep keeps Bullet's
// millimetre, so that the mover walks and slides as it does on Bullet's own sweeps.)
//
// Everything is in the other shape's own frame: it is centred on the origin and axis-aligned.
// For the mover, boxes are Bullet's: a core grown by a margin, with edges rounded by it, so that
// a mover meets the surface Bullet's own sweeps would; the capsule's axis is Y.
#pragma once

#include <optional>

#include "platform/math/Vector3.h"

namespace engine::detail {

/// An upright capsule: its centre, half the length of its core segment, its radius.
struct UprightCapsule {
    Vector3 center;
    float half = 0.0f;
    float radius = 0.0f;
};

/// A box: the half extents of its core, and the margin that rounds it (its faces lie at
/// core + round).
struct RoundedBox {
    Vector3 core;
    float round = 0.0f;
};

struct ShapeContact {
    /// The fraction of the motion at which they touch (0: at its start).
    float t = 0.0f;
    /// The point touched on the box's surface.
    Vector3 point;
    /// The box's surface normal there, towards the capsule.
    Vector3 normal;
    /// How far apart they are (negative: how deep they overlap); for separation().
    float distance = 0.0f;
};

/// How far the capsule is from the box, the nearest point of the box and the way out of it.
ShapeContact separation(const UprightCapsule& capsule, const RoundedBox& box);

/// Where the capsule moving by `motion` first touches the box, as Bullet's sweeps find it: within
/// a millimetre of it (exactly on a face met head on, up to a millimetre short round an edge).
/// One that starts that close or overlapping touches at t = 0 when the motion goes into the box,
/// and not at all when the motion leaves it or runs along it.
std::optional<ShapeContact> sweep(const UprightCapsule& capsule, const Vector3& motion, const RoundedBox& box);

/// Where the segment from `from` to `from + motion` first meets a box of half extents `half`,
/// a ball of `radius`, or a capsule along `axis` (0 X, 1 Y, 2 Z) whose core segment reaches
/// `half` either way: t in [0, 1], the point and the outward normal there. A segment that starts
/// inside meets it at t = 0.
std::optional<ShapeContact> ray_box(const Vector3& from, const Vector3& motion, const Vector3& half);
std::optional<ShapeContact> ray_ball(const Vector3& from, const Vector3& motion, float radius);
std::optional<ShapeContact> ray_capsule(const Vector3& from, const Vector3& motion, int axis, float half, float radius);

}  // namespace engine::detail
