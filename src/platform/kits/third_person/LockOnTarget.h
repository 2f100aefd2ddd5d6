// The kit's lock-on: finds what the character can lock on to and keeps the locked target.
//
// A candidate is an active object with one of `tagsToFind`, alive (a character of the kit,
// ICharacter, with health left; anything else counts as alive while active), within `range`
// of the lock-on camera, on screen inside `screenMargin` and not hidden from the camera by a
// collider on `layerOfObstacles`. Candidates are ordered left to right on screen; switching
// on locks the one nearest the middle of the screen, ChangeTarget(+1 / -1) steps to the next
// or previous one with wrap-around at both ends (at least two must be visible), after which
// further changes wait `changeTargetDelay` seconds of game time.
//
// The search runs when asked (the lock-on button, a change, a dead target), never per frame.
// The game's lock-on control derives from this class: it overrides the switch, the
// announcement and the change to tell its camera, and moves an aim marker with
// target_canvas_point().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class Camera;
class Canvas;
class Collider;

class LockOnTarget : public Behaviour {
public:
    // Scene data.
    std::vector<std::string> tagsToFind{"Enemy"};
    /// Metres from the lock-on camera.
    float range = 15.0f;
    /// Layers whose colliders hide a target from the camera.
    int32_t layerOfObstacles = 1;
    /// Fraction of the screen's width (x) and height (y) at each edge where nothing is taken.
    Vector2 screenMargin{0.1f, 0.1f};
    /// The camera that sees the targets; the camera on this object when empty.
    Ref<Camera> lockOnCamera;
    /// Height above the centre of the target where its aim marker sits, metres.
    float spriteHeight = 0.25f;
    /// Seconds of game time after a change of target during which further changes are ignored.
    float changeTargetDelay = 0.25f;

    /// The locked target, or nullptr.
    Transform* currentTarget() const { return currentTarget_.get(); }
    bool isLockingOn() const { return isLockingOn_; }
    /// The current target is there, active and (for a character) alive.
    bool isCharacterAlive() const;
    /// The candidates of the last search, left to right on screen.
    const std::vector<Ref<Transform>>& candidates() const { return candidates_; }

    /// Before the first frame: takes the camera on this object when none is given.
    void on_start() override;

    /// The switch: on finds the candidates and locks the one nearest the middle of the screen
    /// (nothing when there is none); off clears the target.
    virtual void UpdateLockOn(bool value);
    /// Announces a newly locked target; the kit's own announcement does nothing.
    virtual void SetTarget() {}
    /// Steps to the next (+1) or previous (-1) visible candidate and announces it.
    virtual void ChangeTarget(int32_t value);
    /// Clears the target and the candidates; the lock is off.
    void ResetLockOn();

    /// The centre of the target's bounds raised by spriteHeight, as seen by the lock-on
    /// camera, in the units of `canvas` (bottom-left origin). (0, 0) without a target or camera.
    Vector2 target_canvas_point(const Canvas& canvas) const;

    static void reflect(Registry<LockOnTarget>& r);

protected:
    /// Finds the candidates afresh.
    void FindTargets();
    void lock(const Ref<Transform>& target);

private:
    struct Candidate {
        Ref<Transform> transform;
        float screen_x = 0.0f;
        float off_centre = 0.0f;
    };
    Camera* camera() const;

    Ref<Transform> currentTarget_;
    Ref<Component> targetCharacter_;  // its ICharacter component, when it has one
    bool isLockingOn_ = false;
    double nextChangeTime_ = 0.0;
    std::vector<Ref<Transform>> candidates_;
    std::vector<Candidate> found_;
};

/// Whether a lock-on target is alive: active and, when it is one of the kit's characters,
/// with health left.
bool is_target_alive(const Transform& target);

}  // namespace engine
