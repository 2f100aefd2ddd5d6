#include "platform/core/EventList.h"

#include "platform/core/Log.h"

namespace engine {

void EventList::add(Ref<GameObject> target, std::string component, std::string operation) {
    calls_.push_back(EventCall{std::move(target), std::move(component), std::move(operation), nullptr, nullptr});
}

void EventList::invoke() const {
    // A call may change this very list (a handler that rewires its own button), so
    // each call is copied before it runs and the size is read again every turn.
    for (size_t i = 0; i < calls_.size(); ++i) {
        const EventCall call = calls_[i];
        GameObject* target = call.target.get();
        if (!target) {
            log_error("event list call {} ({}.{}): its target object is gone", i, call.component, call.operation);
            continue;
        }
        const ComponentType* type = TypeRegistry::global().find(call.component);
        Component* receiver = type ? target->get(*type) : nullptr;
        if (!receiver || !receiver->alive()) {
            log_error("event list call {}: {}.{} has no receiver on object \"{}\"", i, call.component, call.operation,
                      target->name());
            continue;
        }
        const OpDesc* op = receiver->type().op(call.operation);
        if (!op) {
            log_error("event list call {} to object \"{}\": {} has no operation \"{}\"", i, target->name(),
                      receiver->type().name, call.operation);
            continue;
        }
        if (op->arg == nullptr) {
            op->call(*receiver,
                     nullptr);  // as with messages, an operation without a parameter takes any call
        } else if (op->arg == call.argument_type) {
            op->call(*receiver, call.argument.get());
        } else {
            log_error("event list call {} to object \"{}\": {}.{} takes {}, the call carries {}", i, target->name(),
                      receiver->type().name, op->name, op->arg->name,
                      call.argument_type ? call.argument_type->name : std::string("no argument"));
        }
    }
}

}  // namespace engine
