/*
 * Works out where each transform stands in the world from local poses linked by parent pointers,
 * and edits those links. Reads go through world_pose(), which fills in cached poses from the
 * nearest known ancestor downwards; writes change the local pose and then call moved(), which
 * drops the cached poses of the subtree. Both rely on one invariant: a transform whose pose is
 * known has only ancestors whose poses are known. World-space setters first convert into the
 * parent's space, so they end as local writes too.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// Divides axis by axis and gives 0 where the divisor is 0: (6, 4, 5) by (2, 0, 1) is (3, 0, 5).
Vector3 divide_scale(const Vector3& v, const Vector3& s) {
    auto safe = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

}  // namespace

const Transform::WorldPose& Transform::world_pose() const {
    if (world_known_) return world_;
    // Up to the nearest ancestor whose pose is known, then down again: each level once.
    thread_local std::vector<const Transform*> unknown;
    // The list is shared by every call on this thread. point_to_world() below may call
    // world_pose() on an ancestor while the list is being walked, but that ancestor is already
    // filled in by then and returns at the check above, before it could reach this clear.
    unknown.clear();
    for (const Transform* t = this; t != nullptr && !t->world_known_; t = t->parent_) unknown.push_back(t);
    for (auto it = unknown.rbegin(); it != unknown.rend(); ++it) {
        const Transform& t = **it;
        WorldPose& w = t.world_;
        const Matrix4x4 local = Matrix4x4::trs(t.local_position_, t.local_rotation_, t.local_scale_);
        if (const Transform* p = t.parent_) {
            const WorldPose& pw = p->world_;
            w.rotation = (pw.rotation * t.local_rotation_).normalized();
            w.scale = Vector3::scale(pw.scale, t.local_scale_);
            w.matrix = pw.matrix * local;
        } else {
            w.rotation = t.local_rotation_;
            w.scale = t.local_scale_;
            w.matrix = local;
        }
        t.world_known_ = true;  // before the position: it reads the ancestors' matrices
        w.position = point_to_world(t.parent_, t.local_position_);
    }
    return world_;
}

Vector3 Transform::point_to_world(const Transform* from, Vector3 p) {
    for (int level = 0; from != nullptr; ++level, from = from->parent_) {
        // Levels 0 to 15 are applied one by one and the matrix of the next ancestor carries the
        // rest: in a chain of 20 transforms it stands for the last four.
        if (level == exact_levels) return from->world_pose().matrix.multiply_point3x4(p);
        p = from->local_position_ + from->local_rotation_ * Vector3::scale(from->local_scale_, p);
    }
    return p;
}

Vector3 Transform::vector_to_world(const Transform* from, Vector3 v) {
    for (int level = 0; from != nullptr; ++level, from = from->parent_) {
        if (level == exact_levels) return from->world_pose().matrix.multiply_vector(v);
        v = from->local_rotation_ * Vector3::scale(from->local_scale_, v);
    }
    return v;
}

void Transform::moved() {
    // By the invariant nothing below an unknown pose is known, so the subtree needs no visit.
    // Several moves without a read in between therefore count as one pose change.
    if (!world_known_) return;
    thread_local std::vector<Transform*> stack;
    stack.assign(1, this);
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (!t->world_known_) continue;
        t->world_known_ = false;
        ++t->pose_changes_;
        for (Transform* c : t->children_) stack.push_back(c);
    }
}

Vector3 Transform::position() const { return world_pose().position; }

void Transform::set_position(const Vector3& p) {
    // Under an unrotated root parent at (10, 0, 0) with scale 2, a world position of (14, 0, 0) is
    // stored as (2, 0, 0).
    local_position_ = parent_ ? parent_->inverse_transform_point(p) : p;
    moved();
}

Quaternion Transform::rotation() const { return world_pose().rotation; }

void Transform::set_rotation(const Quaternion& q) {
    // World rotation is parent times local, so the local one is the inverse of the parent's times
    // the wanted rotation.
    local_rotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
    moved();
}

Vector3 Transform::lossy_scale() const { return world_pose().scale; }

Vector3 Transform::transform_point(const Vector3& p) const { return point_to_world(this, p); }

Vector3 Transform::inverse_transform_point(const Vector3& p) const {
    // Root first, one level at a time; a zero scale maps to zero rather than infinity.
    thread_local std::vector<const Transform*> chain;
    chain.clear();
    for (const Transform* t = this; t != nullptr; t = t->parent_) chain.push_back(t);
    Vector3 v = p;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform& t = **it;
        // Undoes one level of point_to_world() in the opposite order: translation, then rotation,
        // then scale.
        v = divide_scale(t.local_rotation_.inverse() * (v - t.local_position_), t.local_scale_);
    }
    return v;
}

Vector3 Transform::transform_vector(const Vector3& v) const { return vector_to_world(this, v); }

Vector3 Transform::inverse_transform_vector(const Vector3& v) const {
    thread_local std::vector<const Transform*> chain;
    chain.clear();
    for (const Transform* t = this; t != nullptr; t = t->parent_) chain.push_back(t);
    Vector3 out = v;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        out = divide_scale((*it)->local_rotation_.inverse() * out, (*it)->local_scale_);
    return out;
}

Matrix4x4 Transform::local_to_world_matrix() const { return world_pose().matrix; }

void Transform::translate(const Vector3& by, Space relative_to) {
    set_position(position() + (relative_to == Space::self ? transform_direction(by) : by));
}

void Transform::rotate(const Vector3& euler, Space relative_to) {
    Quaternion q = Quaternion::euler(euler);
    if (relative_to == Space::self) {
        // Multiplying on the right turns about the object's own axes, so the parent is not needed.
        // The world branch multiplies on the left, which has to be done on the world rotation.
        local_rotation_ = (local_rotation_ * q).normalized();
        moved();
    } else {
        set_rotation(q * rotation());
    }
}

void Transform::rotate(const Vector3& axis, float degrees, Space relative_to) {
    if (relative_to == Space::self) {
        set_rotation(rotation() * Quaternion::angle_axis(degrees, axis));
    } else {
        set_rotation(Quaternion::angle_axis(degrees, axis) * rotation());
    }
}

void Transform::rotate_around(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::angle_axis(degrees, axis);
    // Turns the offset from the pivot, not the position itself: half a turn about the y axis
    // around (1, 0, 0) takes (3, 0, 0) to (-1, 0, 0).
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void Transform::look_at(const Vector3& target, const Vector3& world_up) {
    Vector3 dir = target - position();
    if (dir.sqr_magnitude() < 1e-12f) return;  // looking at its own position keeps the rotation
    set_rotation(Quaternion::look_rotation(dir, world_up));
}

void Transform::set_parent(Transform* parent, bool keep_world_pose) {
    if (parent == parent_) return;
    // Only a transform with children can be an ancestor of the new parent.
    if (parent == this || (parent != nullptr && !children_.empty() && parent->is_child_of(*this))) {
        log_error("object \"{}\": cannot make \"{}\" its parent, it would become its own ancestor", name(),
                  parent->name());
        return;
    }
    Vector3 world_pos, world_scale;
    Quaternion world_rot;
    // Has to be read before the links change, because afterwards these getters would answer for
    // the new parent.
    if (keep_world_pose) {
        world_pos = position();
        world_rot = rotation();
        world_scale = lossy_scale();
    }

    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // The cached pose came from the old parent. Dropping it also keeps the invariant when the new
    // parent's own pose is not known.
    moved();
    ++Component::world().hierarchy_changes_;

    if (keep_world_pose) {
        set_position(world_pos);
        set_rotation(world_rot);
        // A world scale of 6 under a parent of lossy scale 2 becomes a local scale of 3. The field
        // is written directly, hence the moved() that follows.
        local_scale_ = parent_ ? divide_scale(world_scale, parent_->lossy_scale()) : world_scale;
        moved();
    }
    game_object().refresh_active_in_hierarchy(parent_ ? parent_->game_object().active_in_hierarchy() : true);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::child(int index) const {
    return index >= 0 && index < child_count() ? children_[static_cast<size_t>(index)] : nullptr;
}

// Takes the first child in sibling order that matches each part and does not go back: with two
// children named "a", "a/b" looks for "b" under the first one only.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->game_object().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // A path without any part never leaves this transform and gives null, not the transform
    // itself.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

// Counts a transform as a child of itself, as the walk starts here.
bool Transform::is_child_of(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::sibling_index() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::set_sibling_index(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index applies to the list without this transform: in A, B, C, moving A to 2 gives B, C,
    // A. Larger values clamp to the end, which set_as_last_sibling() relies on.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::set_as_last_sibling() {
    if (parent_) set_sibling_index(parent_->child_count());
}

void Transform::detach_children() {
    // set_parent() erases from children_, so the loop needs a list of its own.
    auto copy = children_;
    for (Transform* c : copy) c->set_parent(nullptr);
}

}  // namespace engine
