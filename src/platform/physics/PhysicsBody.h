// A physics body: makes the colliders of its object and its children move as one rigid body.
// A dynamic body is moved by the simulation, which writes its pose to the transform after every
// physics step; setting the transform of a dynamic body teleports it. A kinematic body is moved
// by its transform (or move_position / move_rotation) and pushes dynamic bodies aside; forces do
// not move it. The centre of mass is the object's origin; the body turns as a box around its
// colliders would. For the layer collision matrix, all its colliders take the layer of the body's
// object (queries and trigger reports still use each collider's own layer).
//
// Fields are read at every physics step, so changing `is_kinematic`, `use_gravity`, `mass` or
// `constraints` takes effect at the next one.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class PhysicsWorld;

namespace detail {
struct BodyRec;
class PhysicsScene;
}  // namespace detail

/// How add_force and add_torque read their vector.
enum class ForceMode {
    force,            ///< newtons, spread over the next physics step (mass matters)
    acceleration,     ///< metres per second squared over the next step (mass does not matter)
    impulse,          ///< newton-seconds, at once (mass matters)
    velocity_change,  ///< metres per second, at once (mass does not matter)
};

/// Axes a body may not move along or turn about, in world space. Combine with |.
enum class BodyConstraints : int32_t {
    none = 0,
    freeze_position_x = 2,
    freeze_position_y = 4,
    freeze_position_z = 8,
    freeze_rotation_x = 16,
    freeze_rotation_y = 32,
    freeze_rotation_z = 64,
    freeze_position = 14,
    freeze_rotation = 112,
    freeze_all = 126,
};

constexpr BodyConstraints operator|(BodyConstraints a, BodyConstraints b) {
    return static_cast<BodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool has_constraint(BodyConstraints set, BodyConstraints flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}

class PhysicsBody : public Behaviour {
public:
    ~PhysicsBody() override;

    /// Kilograms; values below 1e-4 count as 1e-4.
    float mass = 1.0f;
    /// Slows the body's motion: every physics step divides its speed by 1 + drag x 0.02.
    float drag = 0.0f;
    /// The same for its turning.
    float angular_drag = 0.05f;
    bool use_gravity = true;
    bool is_kinematic = false;
    /// Shows the body between physics steps: at each frame the transform is placed between
    /// the last two steps' poses instead of jumping from step to step.
    bool interpolate = false;
    BodyConstraints constraints = BodyConstraints::none;
    /// Keeps a fast dynamic body from passing through thin colliders: when it moves farther in
    /// one physics step than it is thick, its path is swept and it stops at what is in the way.
    /// The thickness comes from its colliders: the largest ball around the body's origin inside
    /// one of them (a rolling stone, a thrown item, a shell); a body with no collider around its
    /// origin moves step by step. Trigger volumes catch a fast body that crosses them within one
    /// step whatever this says.
    bool continuous_collision = true;

    /// Metres per second.
    Vector3 velocity() const;
    void set_velocity(const Vector3& v);
    /// Radians per second about each world axis.
    Vector3 angular_velocity() const;
    void set_angular_velocity(const Vector3& w);

    /// Pushes the body through its centre of mass. Ignored by kinematic bodies and by bodies
    /// outside the simulation (inactive, or no physics world).
    void add_force(const Vector3& force, ForceMode mode = ForceMode::force);
    /// Pushes at a world point, which also turns the body.
    void add_force_at_position(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::force);
    /// Turns the body about a world axis (newton-metres with ForceMode::force).
    void add_torque(const Vector3& torque, ForceMode mode = ForceMode::force);

    /// A resting body sleeps: the simulation leaves it alone until something wakes it.
    bool is_sleeping() const;
    void wake_up();
    void sleep();

    /// Moves a kinematic body there at the next physics step, pushing what is in the way
    /// (a dynamic body is placed there).
    void move_position(const Vector3& position);
    void move_rotation(const Quaternion& rotation);
    /// The pose in the simulation (the transform's when outside it).
    Vector3 position() const;
    Quaternion rotation() const;

    bool in_simulation() const { return rec_ != nullptr; }

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    static void reflect(Registry<PhysicsBody>& r);

    // --- physics module internals ---------------------------------------------
    detail::BodyRec* physics_record() const { return rec_; }

private:
    friend class detail::PhysicsScene;
    PhysicsWorld* physics_ = nullptr;
    detail::BodyRec* rec_ = nullptr;
    // Velocities set before the body joined the simulation, given to it when it does.
    Vector3 initial_velocity_, initial_angular_velocity_;
};

}  // namespace engine
