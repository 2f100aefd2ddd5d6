#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {

Vector3 divide_scale(const Vector3& v, const Vector3& s) {
    auto safe = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

}  // namespace

Vector3 Transform::position() const { return parent_ ? parent_->transform_point(local_position_) : local_position_; }

void Transform::set_position(const Vector3& p) { local_position_ = parent_ ? parent_->inverse_transform_point(p) : p; }

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * local_rotation_).normalized() : local_rotation_;
}

void Transform::set_rotation(const Quaternion& q) {
    local_rotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
}

Vector3 Transform::lossy_scale() const {
    return parent_ ? Vector3::scale(parent_->lossy_scale(), local_scale_) : local_scale_;
}

Vector3 Transform::transform_point(const Vector3& p) const {
    Vector3 in_parent = local_position_ + local_rotation_ * Vector3::scale(local_scale_, p);
    return parent_ ? parent_->transform_point(in_parent) : in_parent;
}

Vector3 Transform::inverse_transform_point(const Vector3& p) const {
    Vector3 in_parent = parent_ ? parent_->inverse_transform_point(p) : p;
    return divide_scale(local_rotation_.inverse() * (in_parent - local_position_), local_scale_);
}

Vector3 Transform::transform_vector(const Vector3& v) const {
    Vector3 in_parent = local_rotation_ * Vector3::scale(local_scale_, v);
    return parent_ ? parent_->transform_vector(in_parent) : in_parent;
}

Vector3 Transform::inverse_transform_vector(const Vector3& v) const {
    Vector3 in_parent = parent_ ? parent_->inverse_transform_vector(v) : v;
    return divide_scale(local_rotation_.inverse() * in_parent, local_scale_);
}

Matrix4x4 Transform::local_to_world_matrix() const {
    Matrix4x4 local = Matrix4x4::trs(local_position_, local_rotation_, local_scale_);
    return parent_ ? parent_->local_to_world_matrix() * local : local;
}

void Transform::translate(const Vector3& by, Space relative_to) {
    set_position(position() + (relative_to == Space::self ? transform_direction(by) : by));
}

void Transform::rotate(const Vector3& euler, Space relative_to) {
    Quaternion q = Quaternion::euler(euler);
    if (relative_to == Space::self) {
        local_rotation_ = (local_rotation_ * q).normalized();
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
    if (parent == this || (parent != nullptr && parent->is_child_of(*this))) {
        log_error("object \"{}\": cannot make \"{}\" its parent, it would become its own ancestor", name(),
                  parent->name());
        return;
    }
    Vector3 world_pos = position();
    Quaternion world_rot = rotation();
    Vector3 world_scale = lossy_scale();

    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);

    if (keep_world_pose) {
        set_position(world_pos);
        set_rotation(world_rot);
        local_scale_ = parent_ ? divide_scale(world_scale, parent_->lossy_scale()) : world_scale;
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
    return at == this ? nullptr : const_cast<Transform*>(at);
}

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
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::set_as_last_sibling() {
    if (parent_) set_sibling_index(parent_->child_count());
}

void Transform::detach_children() {
    auto copy = children_;
    for (Transform* c : copy) c->set_parent(nullptr);
}

}  // namespace engine
