// Behaviour: a component with an enabled flag, the per-frame moments, timed
// routines and delayed calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/time/Routine.h"

namespace engine {

class Collider;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    bool is_enabled() const override { return enabled_; }
    /// Disabling calls on_disable (when the object is active); routines keep running.
    void set_enabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy.
    bool is_active_and_enabled() const;

    // Moments. Overrides must stay public: the registry checks which ones a class has.
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_start() {}
    virtual void on_update() {}
    virtual void on_late_update() {}
    virtual void on_physics_step() {}
    virtual void on_gui() {}
    virtual void on_trigger_enter(Collider& other) {}
    virtual void on_trigger_stay(Collider& other) {}
    virtual void on_trigger_exit(Collider& other) {}
    virtual void on_app_pause(bool paused) {}
    virtual void on_app_focus(bool focused) {}

    // Routines.
    /// Starts `routine` under `name`; its first step runs before this returns.
    /// Refused (with a log line) when the object is inactive.
    RoutineHandle start_routine(std::string_view name, Routine routine);
    RoutineHandle start_routine(Routine routine) { return start_routine({}, std::move(routine)); }
    /// Stops every running instance of `name` on this behaviour.
    void stop_routines(std::string_view name);
    void stop_routine(RoutineHandle handle);
    void stop_all_routines();
    /// Number of routines of this behaviour still running (optionally of one name).
    int running_routines(std::string_view name = {}) const;

    // Delayed calls of this behaviour's registered operations.
    void invoke(std::string_view op_name, float delay_seconds);
    void invoke_repeating(std::string_view op_name, float delay_seconds, float interval_seconds);
    void cancel_invokes();
    void cancel_invokes(std::string_view op_name);
    bool is_invoking(std::string_view op_name = {}) const;

    static void reflect(Registry<Behaviour>& r);

private:
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    bool started_ = false;
    uint64_t sort_key_ = 0;  // scene order: object order, then component order
};

// --- component type tables ---------------------------------------------------

namespace detail {

std::string short_type_name(const std::type_info& type);

template <class F>
struct reflect_owner;
template <class B>
struct reflect_owner<void (*)(Registry<B>&)> {
    using type = B;
};

template <class T>
PhaseMask phase_mask() {
    PhaseMask m;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        m.start = !std::is_same_v<decltype(&T::on_start), void (Behaviour::*)()>;
        m.update = !std::is_same_v<decltype(&T::on_update), void (Behaviour::*)()>;
        m.late_update = !std::is_same_v<decltype(&T::on_late_update), void (Behaviour::*)()>;
        m.physics_step = !std::is_same_v<decltype(&T::on_physics_step), void (Behaviour::*)()>;
        m.gui = !std::is_same_v<decltype(&T::on_gui), void (Behaviour::*)()>;
    }
    return m;
}

template <class T>
ComponentType* make_component_type() {
    auto* type = new ComponentType();  // lives for the whole run
    type->cpp_type = &typeid(T);
    type->lineage = class_lineage(typeid(T));
    if constexpr (requires { T::type_name; }) {
        type->name = T::type_name;
    } else {
        type->name = short_type_name(typeid(T));
    }
    type->is_behaviour = std::is_base_of_v<Behaviour, T>;
    type->phases = phase_mask<T>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        type->create = [] { return std::unique_ptr<Component>(new T()); };
    }
    // A class without a reflect() of its own uses the nearest base's table.
    using Owner = typename reflect_owner<decltype(&T::reflect)>::type;
    Registry<Owner> r(*type);
    T::reflect(r);
    if constexpr (!std::is_same_v<Owner, T>) type->base = &component_type<Owner>();
    TypeRegistry::global().add(type);
    return type;
}

}  // namespace detail

}  // namespace engine
