// The character mover for the controller kits: an upright capsule that moves where it is told
// and no further. move() slides along walls, climbs ledges up to `step_offset`, walks up slopes
// up to `slope_limit`, and reports what it touched; gravity is the caller's to add (the kits
// keep their own vertical speed), or simple_move() applies it.
//
// The capsule stops at static colliders, kinematic bodies and other movers; dynamic bodies do
// not stop it, they are pushed aside by the simulation. It is a collider itself: rays and sphere
// casts hit it and trigger volumes report it like a body. Colliders on its own object and its
// children move with it and never stop it. The capsule stays upright whatever the rotation;
// `center` is its offset from the object's position (scaled, not turned).
#pragma once

#include <cstdint>

#include "platform/physics/Collider.h"

namespace engine {

namespace detail {
struct MoverHit;
}

/// What the last move touched, as bits.
enum class MoverCollision : uint8_t { none = 0, sides = 1, above = 2, below = 4 };

constexpr MoverCollision operator|(MoverCollision a, MoverCollision b) {
    return static_cast<MoverCollision>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool has_flag(MoverCollision set, MoverCollision flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) != 0;
}

class CharacterMover : public Collider {
public:
    float radius = 0.5f;
    /// Total height, ends included.
    float height = 2.0f;
    /// Highest ledge the capsule climbs without a jump, in metres.
    float step_offset = 0.3f;
    /// Steepest slope it walks up, in degrees; steeper ground counts as a wall.
    float slope_limit = 45.0f;
    /// Gap kept between the capsule and what it touches, so that it never starts a move stuck.
    float skin_width = 0.08f;
    /// Moves shorter than this are skipped (the flags of the last move stay).
    float min_move_distance = 0.001f;

    /// Moves by `motion` (world space, metres) at once, sliding along what is in the way.
    MoverCollision move(const Vector3& motion);
    /// Moves at `speed` (metres per second; its vertical part is ignored) for this frame or
    /// physics step, with gravity of its own. Answers is_grounded().
    bool simple_move(const Vector3& speed);

    /// The last move ended standing on walkable ground.
    bool is_grounded() const { return has_flag(flags_, MoverCollision::below); }
    MoverCollision collision_flags() const { return flags_; }
    /// Displacement of the last move over the time it covered (zero before the first).
    Vector3 velocity() const { return velocity_; }
    /// World position of the capsule's centre.
    Vector3 capsule_center() const;
    /// Radius and total height after the transform's scale.
    float scaled_radius() const;
    float scaled_height() const;

    Bounds bounds() const override;
    void describe_shape(detail::ShapeDesc& out) const override;

    static void reflect(Registry<CharacterMover>& r);

private:
    /// One try at the move from capsule centre `from`; `reach`: from the centre down to the foot.
    Vector3 move_with_step(Vector3 from, const Vector3& motion, float reach, bool allow_step, MoverCollision& flags,
                           bool& step_failed) const;
    bool stands_on_edge(const detail::MoverHit& hit, const Vector3& center, float walkable) const;

    MoverCollision flags_ = MoverCollision::none;
    Vector3 velocity_;
    float fall_speed_ = 0.0f;
};

}  // namespace engine
