// Base of everything a Ref<T> can point at: game objects and components.
// Each live object owns a slot in a process-wide table; the slot's generation
// changes when the object is destroyed, which is how references read empty.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class World;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The object's slot in the handle table and the generation it was given.
    uint32_t handle_index() const { return index_; }
    uint32_t handle_generation() const { return generation_; }

    /// True until the object's destruction has completed (end of frame).
    bool alive() const;

    /// Unique per live object for the whole run; useful in logs and ordering.
    uint64_t instance_id() const { return instance_id_; }

private:
    friend class World;
    friend class GameObject;
    /// Called when destruction completes: every Ref to this object reads empty from here on.
    void release_handle();

    uint32_t index_ = 0;
    uint32_t generation_ = 0;
    uint64_t instance_id_ = 0;
};

namespace detail {
/// Generation currently held by a slot (0 when the slot is free).
uint32_t handle_generation(uint32_t index);
}  // namespace detail

}  // namespace engine
