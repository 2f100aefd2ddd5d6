// State behaviours: small game classes that an animator controller lists on its states
// ("behaviours": [{"type": "SetTimeOutFromAnimation"}]). They are not components: every animator
// makes its own instances from the registered type names when it binds its controller, and calls
// them as its states are entered, updated and left. The animator's scene object is
// animator.game_object().
//
//     class SetTimeOutFromAnimation : public engine::StateMachineBehaviour {
//     public:
//         void on_state_enter(engine::Animator& a, const engine::AnimatorStateInfo& s, int) override {...}
//     };
//     engine::register_state_behaviour<SetTimeOutFromAnimation>("SetTimeOutFromAnimation");
//
// A class with `static void reflect(engine::RecordRegistry<T>&)` may have its fields set from the
// controller data ("fields": {"startDamage": 0.05}): numbers, bools, strings, enums (by name or
// value) and Vector2 / Vector3 / Quaternion / Color as arrays of numbers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/animation/AnimatorStateInfo.h"
#include "platform/core/Reflect.h"

namespace engine {

class Animator;
struct StateBehaviourField;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    /// The state became the layer's current state (at the end of the transition into it, after
    /// the state it came from was left).
    virtual void on_state_enter(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    /// Every animator update while the state is the layer's current state (during a transition
    /// out of it too), after the update's transitions.
    virtual void on_state_update(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    /// The state stopped being the layer's current state.
    virtual void on_state_exit(Animator& animator, const AnimatorStateInfo& state, int layer) {}
};

/// What the animator knows about one registered state behaviour class.
struct StateBehaviourType {
    std::string name;
    const std::type_info* cpp_type = nullptr;
    std::function<std::unique_ptr<StateMachineBehaviour>()> create;
    /// The field table (a Record) when the class has a reflect(); null otherwise.
    const TypeDesc* fields = nullptr;
    /// The object as the field table addresses it (the derived class, not the base).
    std::function<void*(StateMachineBehaviour&)> self;
};

/// Registers a class under a type name (call once at start-up; again with the same class is
/// harmless). Returns true so that it can initialise a static.
bool add_state_behaviour_type(StateBehaviourType type);
const StateBehaviourType* find_state_behaviour_type(std::string_view name);

template <class T>
bool register_state_behaviour(std::string type_name) {
    static_assert(std::is_base_of_v<StateMachineBehaviour, T>, "a state behaviour derives from StateMachineBehaviour");
    StateBehaviourType t;
    t.name = std::move(type_name);
    t.cpp_type = &typeid(T);
    t.create = [] { return std::unique_ptr<StateMachineBehaviour>(new T()); };
    if constexpr (detail::Reflectable<T>) t.fields = &type_of<T>();
    t.self = [](StateMachineBehaviour& b) -> void* { return static_cast<T*>(&b); };
    return add_state_behaviour_type(std::move(t));
}

/// Sets the fields of a freshly made behaviour from controller data. Returns an empty string, or
/// what did not fit ("field \"startDamage\": expected a number").
std::string apply_state_behaviour_fields(const StateBehaviourType& type, StateMachineBehaviour& behaviour,
                                         const std::vector<StateBehaviourField>& fields);

}  // namespace engine
