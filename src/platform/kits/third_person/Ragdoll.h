// The kit's ragdoll: a character built by a HumanoidFigure falls as real bone bodies held together
// by joints, comes to rest, and gets up again while it lives.
//
// "ActivateRagdoll" (no argument) starts it at the next physics step: the character interface on
// the object (ICharacter.h) is told EnableRagdoll(); the animator stops; each bone whose figure
// data has a body gets one: a dynamic body of that shape and mass on an object of its own in the
// world, at the bone's pose, moving as the character moved (and thrown away from the attacker of
// the last "TakeDamage" it heard), joined to the body of its nearest parent bone within the
// figure's swing and twist limits. The bones follow their bodies at every physics step.
//
// Once every body has slowed below `restSpeed` for `restSeconds` the ragdoll is at rest. A living
// character then gets up after `getUpDelay`: it stands where its hips lie, facing along its body,
// the bodies go, the animator comes back and plays "GetUp.Back" or "GetUp.Front" (lying face up or
// down), easing the bones over `getUpBlend` seconds from the pose the ragdoll left them in into
// the clip, and the character is told RagdollGettingUp(); when the get-up state has played,
// ResetRagdoll(). A dead character stays down until reset() (a revive) puts its bones back.
//
// Log lines: "<name>: ragdoll", "<name>: ragdoll at rest", "<name>: getting up", "<name>: standing".
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/kits/third_person/Damage.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class Animator;
class GameObject;
class HumanoidFigure;
class ICharacter;
class PhysicsBody;
class Transform;

class Ragdoll : public Behaviour {
public:
    float restSpeed = 0.2f;
    float restSeconds = 0.5f;
    float getUpDelay = 1.0f;
    /// Metres per second the bodies are thrown with, away from the attacker.
    float hitPush = 2.5f;
    /// Seconds the bones take from where they lay into the get-up clip (0: they snap to it).
    float getUpBlend = 0.3f;

    enum class Phase { off, falling, resting, getting_up };
    Phase phase() const { return phase_; }
    bool active() const { return phase_ == Phase::falling || phase_ == Phase::resting; }

    /// "ActivateRagdoll": the character falls at the next physics step.
    void ActivateRagdoll();
    /// "TakeDamage": remembers where the blow came from, to throw the bodies the other way.
    void TakeDamage(const Damage& damage);
    /// Ends the ragdoll at once: the bodies go and the bones return to the animated pose.
    void reset();
    /// The body of a bone while the ragdoll is active (null otherwise, or for a bone without one).
    PhysicsBody* bone_body(std::string_view bone) const;

    void on_start() override;
    void on_physics_step() override;
    void on_destroy() override;

    static void reflect(Registry<Ragdoll>& r);

private:
    struct Part {
        std::string bone;
        Ref<Transform> bone_transform;
        Ref<GameObject> body_object;
        Ref<PhysicsBody> body;
        Vector3 center;   // the body's centre in the bone's space (scaled)
        int parent = -1;  // index of the part whose body it is joined to
    };

    bool find_character();
    void build_parts();
    void fall();
    void follow_bodies();
    /// The part's bone takes its body's pose in the world.
    void pose_at_body(Part& p);
    void get_up();
    void end_bodies();

    ICharacter* character_ = nullptr;
    Ref<Animator> animator_;
    Ref<HumanoidFigure> figure_;
    std::vector<Part> parts_;
    bool built_ = false;
    bool requested_ = false;
    Phase phase_ = Phase::off;
    float still_for_ = 0.0f;
    float rest_for_ = 0.0f;
    float get_up_for_ = 0.0f;
    bool hit_from_known_ = false;
    Vector3 hit_from_;
};

}  // namespace engine
