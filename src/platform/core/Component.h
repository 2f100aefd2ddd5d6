// A component is attached to one game object; Behaviour adds the enabled flag
// and the per-frame moments.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Registry.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    ~Component() override;

    GameObject& game_object() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const ComponentType& type() const { return *type_; }

    /// The owning object's name and tag, for logs and tag tests.
    const std::string& name() const;
    const std::string& tag() const;
    bool compare_tag(std::string_view tag) const;
    /// Where a problem line about this component starts: `object "NAME", Class`, the place a
    /// scene error names too, so the engine's warnings and errors all read
    /// `object "Guard 7", Animator: no parameter "Sped"`.
    std::string log_place() const;

    // Moments every component gets (see the lifecycle in ARCHITECTURE.md).
    /// The object became active in the hierarchy for the first time (or the
    /// component was added to an active object).
    virtual void on_create() {}
    /// Destruction completes at the end of the frame.
    virtual void on_destroy() {}

    /// Components that are not behaviours are always "enabled".
    virtual bool is_enabled() const { return true; }

    static void reflect(Registry<Component>&) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool created_ = false;
    bool destroy_requested_ = false;
    bool dead_ = false;  // its moments have run; freed at once
};

}  // namespace engine
