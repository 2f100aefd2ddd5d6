// An event list: calls to registered operations that scene data wires to a button
// click or a lifecycle moment. Each call names a target object, a component class on
// it, an operation of that class and, when the operation takes one, a constant
// argument. In scene data a field of this type is an array of calls:
//
//     "onClick": [
//         {"target": {"ref": "menu"}, "component": "MainMenu_Script", "operation": "Play_btn"},
//         {"target": "hud", "component": "HudPanel", "operation": "SetMode", "argument": 2}
//     ]
//
// The argument is checked against the operation's declared type when the scene loads.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace engine {

struct EventCall {
    Ref<GameObject> target;
    std::string component;                 // class name as registered ("MainMenu_Script")
    std::string operation;                 // operation name in that class's table
    std::shared_ptr<const void> argument;  // nullptr: no argument
    const TypeDesc* argument_type = nullptr;

    static void reflect(RecordRegistry<EventCall>& r) {
        r.field("target", &EventCall::target)
            .field("component", &EventCall::component)
            .field("operation", &EventCall::operation);
    }
};

class EventList {
public:
    void add(Ref<GameObject> target, std::string component, std::string operation);
    template <class A>
    void add(Ref<GameObject> target, std::string component, std::string operation, const A& argument);
    void add(EventCall call) { calls_.push_back(std::move(call)); }

    /// Runs the calls in order. A call whose target is gone, whose target has no
    /// component of the class or whose class lacks the operation is an error in the
    /// log; so is an argument the operation does not take. The others still run.
    /// Calls reach their target whether or not it is active, as a button's wiring does.
    void invoke() const;

    const std::vector<EventCall>& calls() const { return calls_; }
    bool empty() const { return calls_.empty(); }
    size_t size() const { return calls_.size(); }
    void clear() { calls_.clear(); }

    static void reflect(RecordRegistry<EventList>& r) { r.field("calls", &EventList::calls_); }

private:
    std::vector<EventCall> calls_;
};

template <class A>
void EventList::add(Ref<GameObject> target, std::string component, std::string operation, const A& argument) {
    EventCall call{std::move(target), std::move(component), std::move(operation), nullptr, nullptr};
    if constexpr (std::is_convertible_v<const A&, std::string_view> && !std::is_same_v<A, std::string>) {
        call.argument = std::make_shared<const std::string>(argument);  // string literals travel as strings
        call.argument_type = &type_of<std::string>();
    } else {
        call.argument = std::make_shared<const A>(argument);
        call.argument_type = &type_of<A>();
    }
    calls_.push_back(std::move(call));
}

}  // namespace engine
