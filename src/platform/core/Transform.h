// Position, rotation and scale of a game object, relative to its parent, and
// the ordered list of its children. World values are derived on demand and kept until
// the transform or one of its ancestors changes, so reading them costs the same at any
// depth of the hierarchy.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

enum class Space { world, self };

class Transform final : public Component {
public:
    // World pose.
    Vector3 position() const;
    void set_position(const Vector3& p);
    Quaternion rotation() const;
    void set_rotation(const Quaternion& q);
    /// Euler angles in degrees, each in [0, 360).
    Vector3 euler_angles() const { return rotation().euler_angles(); }
    void set_euler_angles(const Vector3& e) { set_rotation(Quaternion::euler(e)); }
    /// The scale of the object in the world (exact without rotated non-uniform parents).
    Vector3 lossy_scale() const;
    /// Goes up whenever the world pose may have changed since it was last read (a move of this
    /// transform or of an ancestor): what is worked out from the pose is worked out again only
    /// when this differs from what it was then.
    uint32_t pose_changes() const { return pose_changes_; }

    // Pose relative to the parent.
    const Vector3& local_position() const { return local_position_; }
    void set_local_position(const Vector3& p) {
        local_position_ = p;
        moved();
    }
    const Quaternion& local_rotation() const { return local_rotation_; }
    void set_local_rotation(const Quaternion& q) {
        local_rotation_ = q.normalized();
        moved();
    }
    Vector3 local_euler_angles() const { return local_rotation_.euler_angles(); }
    void set_local_euler_angles(const Vector3& e) {
        local_rotation_ = Quaternion::euler(e);
        moved();
    }
    const Vector3& local_scale() const { return local_scale_; }
    void set_local_scale(const Vector3& s) {
        local_scale_ = s;
        moved();
    }

    /// The local pose as stored, and putting one back bit for bit (the rotation is not normalised
    /// again): for code that shows an object elsewhere for a moment and then restores it, so that
    /// nothing that compares poses (physics, a replay's digest) can tell.
    struct LocalPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::one();
    };
    LocalPose local_pose() const { return {local_position_, local_rotation_, local_scale_}; }
    void restore_local_pose(const LocalPose& pose) {
        local_position_ = pose.position;
        local_rotation_ = pose.rotation;
        local_scale_ = pose.scale;
        moved();
    }

    // Axes in world space.
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    /// Turns the object so its forward axis points along `direction`.
    void set_forward(const Vector3& direction) { set_rotation(Quaternion::look_rotation(direction)); }

    // Conversions between local and world space.
    Vector3 transform_point(const Vector3& p) const;
    Vector3 inverse_transform_point(const Vector3& p) const;
    /// Directions ignore scale and position.
    Vector3 transform_direction(const Vector3& d) const { return rotation() * d; }
    Vector3 inverse_transform_direction(const Vector3& d) const { return rotation().inverse() * d; }
    /// Vectors ignore position but follow scale.
    Vector3 transform_vector(const Vector3& v) const;
    Vector3 inverse_transform_vector(const Vector3& v) const;
    Matrix4x4 local_to_world_matrix() const;
    Matrix4x4 world_to_local_matrix() const { return local_to_world_matrix().inverse(); }

    // Movement.
    void translate(const Vector3& by, Space relative_to = Space::self);
    /// Rotates by Euler angles (degrees) about the object's own or the world axes.
    void rotate(const Vector3& euler, Space relative_to = Space::self);
    void rotate(const Vector3& axis, float degrees, Space relative_to = Space::self);
    void rotate_around(const Vector3& point, const Vector3& axis, float degrees);
    void look_at(const Vector3& target, const Vector3& world_up = Vector3::up());
    void look_at(const Transform& target, const Vector3& world_up = Vector3::up()) {
        look_at(target.position(), world_up);
    }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Re-parents; by default the world pose is kept and the local pose changes.
    void set_parent(Transform* parent, bool keep_world_pose = true);
    Transform& root();
    int child_count() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// A child by name, or a path of names separated by '/'.
    Transform* find(std::string_view name_or_path) const;
    bool is_child_of(const Transform& other) const;
    int sibling_index() const;
    void set_sibling_index(int index);
    void set_as_first_sibling() { set_sibling_index(0); }
    void set_as_last_sibling();
    void detach_children();

private:
    friend class World;

    /// The world pose. Rotation, lossy scale and the local-to-world matrix follow from the
    /// parent's exactly as they always did; points are carried up through the local
    /// transforms of the nearest levels one by one (the same floats as a walk to the root)
    /// and through the matrix of the ancestor `exact_levels` up, so a deep chain costs the
    /// same per level as a shallow one.
    static constexpr int exact_levels = 16;
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        Matrix4x4 matrix;
    };
    /// `p`, given in the space of `from` (a null `from` is world space), in world space.
    static Vector3 point_to_world(const Transform* from, Vector3 p);
    static Vector3 vector_to_world(const Transform* from, Vector3 v);
    const WorldPose& world_pose() const;
    /// Forgets the world pose of this transform and its subtree. A transform whose pose is
    /// known has ancestors whose poses are known, so the walk stops where it finds none.
    void moved();

    mutable WorldPose world_;
    mutable bool world_known_ = false;
    uint32_t pose_changes_ = 0;
    Vector3 local_position_;
    Quaternion local_rotation_;
    Vector3 local_scale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
