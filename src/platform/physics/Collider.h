// Base of every collider: a shape on a game object that bodies collide with, rays and sphere
// casts hit, and trigger volumes report. The object's layer and tag are the collider's.
//
// A collider without a physics body on its object or a parent is static: it follows its
// transform when the game moves it, checked once per physics step. Solid colliders on a body's
// object and its children move with that body as one compound shape. Trigger volumes never
// stop anything; they report the colliders that enter, stay in and leave them.
//
// Colliders do nothing in a world without a PhysicsWorld (install_physics).
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"

namespace engine {

class PhysicsBody;
class PhysicsWorld;

namespace detail {
struct ColliderRec;
struct ShapeDesc;
class PhysicsScene;
}  // namespace detail

class Collider : public Behaviour {
public:
    ~Collider() override;

    /// A trigger volume reports what enters, stays and leaves; it stops nothing.
    bool is_trigger = false;
    /// Offset of the shape from the object's origin, in the object's own space (scaled with it).
    Vector3 center;

    /// The world-space box around the shape where the transform puts it now (the lock-on aim
    /// point is its centre). Works with or without a physics world.
    virtual Bounds bounds() const = 0;
    /// The body this collider moves with (on its object or the nearest parent that has one),
    /// or nullptr for a static collider and for one that takes no part in the simulation.
    PhysicsBody* attached_body() const;
    /// True while the collider is enabled on an active object in a world with physics.
    bool in_simulation() const { return rec_ != nullptr; }

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    static void reflect(Registry<Collider>& r);

    // --- physics module internals ---------------------------------------------
    /// The shape as the simulation should build it (fields only; scale and pose come from the transform).
    virtual void describe_shape(detail::ShapeDesc& out) const = 0;
    detail::ColliderRec* physics_record() const { return rec_; }

protected:
    Collider() = default;
    PhysicsWorld* physics_world() const { return physics_; }

private:
    friend class detail::PhysicsScene;
    PhysicsWorld* physics_ = nullptr;
    detail::ColliderRec* rec_ = nullptr;
};

}  // namespace engine
