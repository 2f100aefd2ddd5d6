// A joint that holds a body to another like a shoulder or a hip: the two bodies stay together at
// the joint (the object's origin plus `anchor`), the joint's body may swing away from its
// direction at the start by up to `swingLimit` degrees and twist about `axis` by up to
// `twistLimit` either way. The ragdolls of the figures are bone bodies held by these joints.
//
// The joint holds the pose the two bodies have when it takes effect (at the first physics step
// in which both bodies take part) as its rest: the limits count from there. It lets go while it
// is disabled or either body leaves the simulation, and holds again from the poses of that moment
// when both are back. The two bodies do not collide with each other.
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

class CharacterJoint : public Behaviour {
public:
    ~CharacterJoint() override;

    /// The body it is held to (the parent bone's). The joint's own body is the one its object
    /// moves with.
    Ref<PhysicsBody> connectedBody;
    /// The joint, in the object's own space (scaled with it).
    Vector3 anchor;
    /// The twist axis in the object's own space (a bone's length).
    Vector3 axis{0.0f, -1.0f, 0.0f};
    float swingLimit = 30.0f;
    float twistLimit = 20.0f;

    /// True while the joint holds its two bodies together.
    bool holding() const;

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    static void reflect(Registry<CharacterJoint>& r);

private:
    friend class detail::PhysicsScene;
    PhysicsWorld* physics_ = nullptr;
    detail::JointRec* rec_ = nullptr;
};

}  // namespace engine
