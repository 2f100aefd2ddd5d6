// A hinge: the joint's body turns about one axis through the joint and nothing else, held to
// another body or, with no connected body, to the point of the world where the joint stands (a
// rope hung from a beam, a trap door in its frame). Forces on the body swing it about the axis.
//
// The joint is at the object's origin plus `anchor` and the axis is `axis`, both in the object's
// own space, taken where they are when the joint takes effect (the first physics step in which
// its body, and the connected one if any, take part); the angle counts from that pose. With
// `useLimits` the body turns only between minAngle and maxAngle degrees from there. The joint
// lets go while it is disabled or a body leaves the simulation, and holds again from the poses of
// that moment when both are back. Two bodies it joins do not collide with each other.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {

class PhysicsBody;
class PhysicsWorld;

namespace detail {
struct JointRec;
class PhysicsScene;
}  // namespace detail

class HingeJoint : public Behaviour {
public:
    ~HingeJoint() override;

    /// The body it is held to; empty: the world.
    Ref<PhysicsBody> connectedBody;
    /// The joint, in the object's own space (scaled with it).
    Vector3 anchor;
    /// The hinge axis in the object's own space.
    Vector3 axis{1.0f, 0.0f, 0.0f};
    bool useLimits = false;
    /// Degrees from the pose at which the joint took hold, about `axis` (right-handed).
    float minAngle = -90.0f;
    float maxAngle = 90.0f;

    /// True while the joint holds its body.
    bool holding() const;

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    static void reflect(Registry<HingeJoint>& r);

private:
    friend class detail::PhysicsScene;
    PhysicsWorld* physics_ = nullptr;
    detail::JointRec* rec_ = nullptr;
};

}  // namespace engine
