#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr int slide_passes = 4;
// Every move ends a skin above the ground, so a probe of exactly a skin would find the ground at
// its very end, where a sweep reports nothing: the probe reaches this much further, and a mover
// walking level with no gravity stays grounded.
constexpr float ground_probe_slack = 2e-3f;

}  // namespace

Vector3 CharacterMover::capsule_center() const {
    const Transform& t = transform();
    return t.position() + Vector3::scale(center, t.lossy_scale());
}

float CharacterMover::scaled_radius() const {
    const Vector3 s = transform().lossy_scale();
    return std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.z));
}

float CharacterMover::scaled_height() const { return std::fabs(height) * std::fabs(transform().lossy_scale().y); }

Bounds CharacterMover::bounds() const {
    const float r = scaled_radius();
    const float half = std::max(scaled_height() * 0.5f, r);
    return Bounds{capsule_center(), Vector3{r, half, r}};
}

void CharacterMover::describe_shape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeDesc::Kind::capsule;
    out.dims = Vector3{radius, height, 0};
    out.axis = 1;
    out.center = center;
    out.trigger = false;
    out.upright = true;
}

void CharacterMover::reflect(Registry<CharacterMover>& r) {
    r.base<Collider>()
        .field("radius", &CharacterMover::radius)
        .field("height", &CharacterMover::height)
        .field("stepOffset", &CharacterMover::step_offset)
        .field("slopeLimit", &CharacterMover::slope_limit)
        .field("skinWidth", &CharacterMover::skin_width)
        .field("minMoveDistance", &CharacterMover::min_move_distance);
}

MoverCollision CharacterMover::move(const Vector3& motion) {
    const float dt = world().time().delta_time();
    if (motion.sqr_magnitude() < min_move_distance * min_move_distance) return flags_;
    Transform& t = transform();
    PhysicsWorld* physics = physics_world();
    detail::ColliderRec* rec = physics_record();
    if (!physics || !rec) {
        // Without a simulation nothing is in the way.
        t.set_position(t.position() + motion);
        flags_ = MoverCollision::none;
        velocity_ = dt > 0.0f ? motion / dt : Vector3::zero();
        return flags_;
    }
    detail::PhysicsScene& scene = physics->scene();
    scene.flush();
    rec = physics_record();
    if (!rec || !rec->shape_valid) return flags_;

    // The scale is read once: a move asks for the capsule's size at every step of it.
    const Vector3 scale = t.lossy_scale();
    const Vector3 offset = Vector3::scale(center, scale);
    const float reach = std::max(std::fabs(height) * std::fabs(scale.y) * 0.5f,
                                 std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.z)));
    const Vector3 start = t.position() + offset;
    const Vector3 from = scene.mover_depenetrate(*rec, start);
    MoverCollision flags = MoverCollision::none;
    bool step_failed = false;
    Vector3 end = move_with_step(from, motion, reach, true, flags, step_failed);
    // A step that lands too high, or on ground too steep to stand on, is no step: the move goes
    // again without it.
    if (step_failed) {
        flags = MoverCollision::none;
        end = move_with_step(from, motion, reach, false, flags, step_failed);
    } else if (has_flag(flags, MoverCollision::sides) && is_grounded()) {
        // Lifted by the step height, the capsule may meet a low ceiling that it passes under
        // standing on the ground (a crouch through a tunnel): the move that gets further wins.
        MoverCollision level_flags = MoverCollision::none;
        bool unused = false;
        const Vector3 level = move_with_step(from, motion, reach, false, level_flags, unused);
        const auto progress = [&](const Vector3& e) {
            return Vector3::dot(Vector3{e.x - from.x, 0.0f, e.z - from.z}, Vector3{motion.x, 0.0f, motion.z});
        };
        if (progress(level) > progress(end) + 1e-5f) {
            end = level;
            flags = level_flags;
        }
    }
    t.set_position(t.position() + (end - start));
    scene.mover_place(*rec, t.position() + offset, from.x == start.x && from.y == start.y && from.z == start.z);
    velocity_ = dt > 0.0f ? (end - start) / dt : Vector3::zero();
    flags_ = flags;
    return flags;
}

Vector3 CharacterMover::move_with_step(Vector3 c, const Vector3& motion, float reach, bool allow_step,
                                       MoverCollision& flags, bool& step_failed) const {
    detail::PhysicsScene& scene = physics_world()->scene();
    detail::ColliderRec& rec = *physics_record();
    const float skin = std::max(skin_width, 1e-3f);
    const float walkable = std::cos(std::clamp(slope_limit, 0.0f, 90.0f) * mathf::deg2rad);
    const float from_y = c.y;
    const float foot = c.y - reach;
    const Vector3 side{motion.x, 0.0f, motion.z};
    const float rise = std::max(motion.y, 0.0f);
    const float drop = std::max(-motion.y, 0.0f);
    step_failed = false;

    // 1. Up: the upward part of the motion, plus the step height when walking on the ground,
    //    so that the side pass clears ledges up to step_offset.
    const float step = allow_step && is_grounded() && side.sqr_magnitude() > 1e-12f ? step_offset : 0.0f;
    float lifted = 0.0f;
    if (rise + step > 0.0f) {
        // Every sweep reaches a skin further than the move, so that it stops a skin short.
        const auto hit = scene.mover_sweep(rec, c, Vector3{0.0f, rise + step + skin, 0.0f});
        const float moved = hit ? std::clamp(hit->distance - skin, 0.0f, rise + step) : rise + step;
        c.y += moved;
        if (hit && moved < rise) flags = flags | MoverCollision::above;
        lifted = std::max(0.0f, moved - rise);
    }

    // 2. Sideways, sliding along what is in the way. A contact higher than a step above the
    //    ground (a skin below the foot), or on a slope too steep to walk, is a wall: the slide
    //    along it stays level, so a ledge's rim cannot lift the capsule over it.
    Vector3 remaining = side;
    const Vector3 wanted = side.normalized();
    for (int pass = 0; pass < slide_passes && remaining.sqr_magnitude() > 1e-12f; ++pass) {
        const float length = remaining.magnitude();
        const Vector3 dir = remaining / length;
        const auto hit = scene.mover_sweep(rec, c, dir * (length + skin));
        if (!hit) {
            c += remaining;
            break;
        }
        const float travel = std::clamp(hit->distance - skin, 0.0f, length);
        c += dir * travel;
        Vector3 n = hit->normal;
        if (n.y < walkable || hit->point.y - (foot - skin) > step_offset) {
            flags = flags | MoverCollision::sides;
            n.y = 0.0f;
            n = n.normalized();
            if (n == Vector3::zero()) break;
        }
        const Vector3 rest = dir * (length - travel);
        remaining = rest - n * Vector3::dot(rest, n);
        // Pushed back against the wanted way (into a corner): stop here.
        if (Vector3::dot(remaining, wanted) <= 0.0f) break;
    }

    // 3. Down: back by the step height and the downward part of the motion, probing a skin
    //    further to tell standing on the ground from hovering over it.
    const float fall = lifted + drop;
    const auto hit = scene.mover_sweep(rec, c, Vector3{0.0f, -(fall + skin + ground_probe_slack), 0.0f});
    if (!hit) {
        c.y -= fall;
        return c;
    }
    const float moved = std::min(fall, std::max(0.0f, hit->distance - skin));
    c.y -= moved;
    const bool too_high = lifted > 0.0f && hit->point.y - (foot - skin) > step_offset + 1e-3f;
    if (hit->normal.y >= walkable || stands_on_edge(*hit, c, walkable)) {
        step_failed = too_high;
        flags = flags | MoverCollision::below;
        return c;
    }
    // Too steep to stand on: slide down it with what is left of the fall.
    step_failed = lifted > 0.0f && c.y > from_y + 1e-4f;
    flags = flags | MoverCollision::sides;
    const float left = fall - moved;
    if (left > 0.0f) {
        const Vector3 d{0.0f, -left, 0.0f};
        const Vector3 slide = d - hit->normal * Vector3::dot(d, hit->normal);
        const float length = slide.magnitude();
        if (length > 1e-6f) {
            const Vector3 dir = slide / length;
            const auto second = scene.mover_sweep(rec, c, dir * (length + skin));
            c += second ? dir * std::clamp(second->distance - skin, 0.0f, length) : slide;
        }
    }
    return c;
}

bool CharacterMover::stands_on_edge(const detail::MoverHit& hit, const Vector3& c, float walkable) const {
    // A capsule landing on the edge of a ledge touches it at the rim, where the sweep's normal
    // leans towards the capsule; what counts is the face just past the rim, away from the axis.
    Vector3 out{hit.point.x - c.x, 0.0f, hit.point.z - c.z};
    out = out.normalized();
    if (out == Vector3::zero()) return false;
    const Vector3 above = hit.point + out * 0.02f + Vector3{0.0f, 0.05f, 0.0f};
    const auto face = physics_world()->scene().mover_ray(*physics_record(), above, Vector3{0.0f, -0.1f, 0.0f});
    return face && face->normal.y >= walkable;
}

bool CharacterMover::simple_move(const Vector3& speed) {
    const float dt = world().time().delta_time();
    PhysicsWorld* physics = physics_world();
    const float g = physics ? physics->gravity().y : -9.81f;
    if (is_grounded()) fall_speed_ = 0.0f;
    fall_speed_ += g * dt;
    move(Vector3{speed.x * dt, fall_speed_ * dt, speed.z * dt});
    return is_grounded();
}

}  // namespace engine
