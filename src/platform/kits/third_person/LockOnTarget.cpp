/*
 * Searches the scene for lockable targets as the camera sees them and holds on to one.
 * FindTargets() fills two lists in the same left-to-right order: found_ with the screen
 * measurements, candidates_ with the bare transforms. Switching on picks from the first by
 * distance to the screen's middle, while changing target steps through the second. Both end in
 * lock(), which also stores the target's character component so that the alive check needs no
 * search.
 */
#include "platform/kits/third_person/LockOnTarget.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/third_person/ICharacter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {

const ICharacter* character_of(const Transform& target) {
    // Looks at the target's own components only; a character component on a parent or child is not
    // found, and the target then counts as a plain object.
    for (const auto& c : target.game_object().components())
        if (auto* ch = dynamic_cast<const ICharacter*>(c.get())) return ch;
    return nullptr;
}

/// Where the lock-on aims: the centre of the target's collider, or its origin.
Vector3 aim_point(const Transform& target) {
    if (const auto* collider = target.game_object().get<Collider>()) return collider->bounds().center;
    return target.position();
}

/// The hit belongs to the target (its own collider or one of its children's).
bool part_of(const RaycastHit& hit, const Transform& target) {
    // is_child_of has to hold for the target itself too, since its own collider is usually what
    // the ray meets first.
    return hit.game_object && hit.game_object->transform().is_child_of(target);
}

}  // namespace

// Used on candidates during a search, when no character component has been stored yet;
// isCharacterAlive() is the cheaper counterpart for the locked target.
bool is_target_alive(const Transform& target) {
    const GameObject& object = target.game_object();
    if (!object.active_in_hierarchy() || object.destroy_requested()) return false;
    const ICharacter* character = character_of(target);
    return !character || character->is_alive();
}

bool LockOnTarget::isCharacterAlive() const {
    if (!currentTarget_) return false;
    const GameObject& object = currentTarget_->game_object();
    if (!object.active_in_hierarchy() || object.destroy_requested()) return false;
    // The character component was found when the target was locked; no search per frame.
    if (!targetCharacter_) return true;
    return dynamic_cast<const ICharacter*>(targetCharacter_.get())->is_alive();
}

void LockOnTarget::on_start() {
    if (!lockOnCamera) lockOnCamera = game_object().get<Camera>();
}

Camera* LockOnTarget::camera() const { return lockOnCamera.get(); }

void LockOnTarget::FindTargets() {
    // Cleared before the camera check, so a search without a camera leaves no stale candidates.
    candidates_.clear();
    found_.clear();
    Camera* cam = camera();
    if (!cam) return;
    const Vector3 eye = cam->transform().position();
    PhysicsWorld* physics = world().system<PhysicsWorld>();
    for (const std::string& tag : tagsToFind) {
        for (GameObject* object : world().find_all_with_tag(tag)) {
            Transform& t = object->transform();
            if (object == &game_object() || !is_target_alive(t)) continue;
            // Range, screen position and line of sight are all measured to this one point, so a
            // target whose centre is hidden is skipped even if its edges show.
            const Vector3 aim = aim_point(t);
            const Vector3 to_aim = aim - eye;
            const float dist = to_aim.magnitude();
            if (dist > range) continue;
            const Vector3 view = cam->world_to_viewport_point(aim);
            // A depth of zero or less is behind the camera, where x and y would mean nothing. With
            // a margin of 0.1, x and y must lie between 0.1 and 0.9.
            if (view.z <= 0.0f || view.x < screenMargin.x || view.x > 1.0f - screenMargin.x ||
                view.y < screenMargin.y || view.y > 1.0f - screenMargin.y)
                continue;
            // The ray stops at the aim point, so nothing behind the target can hide it. Without a
            // physics world every target counts as unobstructed.
            if (physics) {
                auto hit = physics->raycast(eye, to_aim, dist, layerOfObstacles);
                if (hit && !part_of(*hit, t)) continue;
            }
            const float dx = view.x - 0.5f, dy = view.y - 0.5f;
            // The squared distance from the middle is enough for comparing: a target at (0.7, 0.5)
            // gets 0.04 and one at (0.5, 0.6) gets 0.01, so the second wins. The units are screen
            // fractions, so a step across and an equal fraction upward weigh the same whatever the
            // screen's shape.
            found_.push_back(Candidate{t, view.x, dx * dx + dy * dy});
        }
    }
    // The stable sort keeps targets with the same screen x in the order they were found, so
    // stepping through them stays predictable.
    std::stable_sort(found_.begin(), found_.end(),
                     [](const Candidate& a, const Candidate& b) { return a.screen_x < b.screen_x; });
    for (const Candidate& c : found_) candidates_.push_back(c.transform);
}

void LockOnTarget::lock(const Ref<Transform>& target) {
    // The target, its character and the flag change together here; setting one alone would let
    // isCharacterAlive() judge the new target by the old one's health. A null target leaves the
    // lock off.
    currentTarget_ = target;
    targetCharacter_ = nullptr;
    if (target)
        for (const auto& c : target->game_object().components())
            if (dynamic_cast<ICharacter*>(c.get())) {
                targetCharacter_ = c.get();
                break;
            }
    isLockingOn_ = static_cast<bool>(target);
}

void LockOnTarget::UpdateLockOn(bool value) {
    if (!value) {
        ResetLockOn();
        return;
    }
    FindTargets();
    if (found_.empty()) {
        // Switching on with nothing in view also drops an earlier target. SetTarget() is not
        // called on this path, unlike in ChangeTarget().
        ResetLockOn();
        return;
    }
    const auto nearest = std::min_element(found_.begin(), found_.end(), [](const Candidate& a, const Candidate& b) {
        return a.off_centre < b.off_centre;
    });
    lock(nearest->transform);
}

void LockOnTarget::ChangeTarget(int32_t value) {
    if (!isLockingOn_ || !currentTarget_ || value == 0) return;
    // The wait starts after a successful change only, so a press that finds fewer than two
    // candidates costs no delay.
    if (world().time().time_seconds() < nextChangeTime_) return;
    // Searched afresh because the row may have changed since the lock; the index below is valid
    // only for this new list.
    FindTargets();
    const int n = static_cast<int>(candidates_.size());
    if (n < 2) return;
    int index = -1;
    for (int i = 0; i < n; ++i)
        if (candidates_[i] == currentTarget_) index = i;
    // A target that slipped off screen counts as standing just outside the row.
    int next = index < 0 ? (value > 0 ? 0 : n - 1) : index + (value > 0 ? 1 : -1);
    // Wraps both ends, since % keeps the sign in C++: with n = 3, stepping left from 0 gives -1,
    // then -1 + 3 = 2, and stepping right from 2 gives 3, then 0. Only the sign of value matters,
    // so +5 also moves one place.
    next = ((next % n) + n) % n;
    lock(candidates_[next]);
    nextChangeTime_ = world().time().time_seconds() + changeTargetDelay;
    SetTarget();
}

void LockOnTarget::ResetLockOn() {
    // nextChangeTime_ is left alone, so dropping and retaking a lock does not shorten the wait
    // after a change.
    currentTarget_ = nullptr;
    targetCharacter_ = nullptr;
    isLockingOn_ = false;
    candidates_.clear();
    found_.clear();
}

Vector2 LockOnTarget::target_canvas_point(const Canvas& canvas) const {
    Camera* cam = camera();
    if (!currentTarget_ || !cam) return {};
    const Vector3 point = aim_point(*currentTarget_) + Vector3::up() * spriteHeight;
    const Vector3 screen = cam->world_to_screen_point(point);
    // Dividing by the canvas scale turns screen pixels into canvas units: at a scale of 2, pixel
    // 960 becomes 480.
    const float scale = canvas.scale_for(Screen::size_of(world()));
    return {screen.x / scale, screen.y / scale};
}

void LockOnTarget::reflect(Registry<LockOnTarget>& r) {
    r.field("tagsToFind", &LockOnTarget::tagsToFind)
        .field("range", &LockOnTarget::range)
        .field("layerOfObstacles", &LockOnTarget::layerOfObstacles)
        .field("screenMargin", &LockOnTarget::screenMargin)
        .field("lockOnCamera", &LockOnTarget::lockOnCamera)
        .field("spriteHeight", &LockOnTarget::spriteHeight)
        .field("changeTargetDelay", &LockOnTarget::changeTargetDelay)
        .op("UpdateLockOn", &LockOnTarget::UpdateLockOn)
        .op("ChangeTarget", &LockOnTarget::ChangeTarget);
}

}  // namespace engine
