/*
 * Keeps an object's active state in step with its ancestors, owns its components and carries named
 * messages to them. Activity changes and broadcasts walk the transform tree with an explicit
 * stack, parent first and children in order. Sending, sending upwards and broadcasting all end in
 * deliver, whose count of answers decides whether a missing receiver is logged. Each of them holds
 * a KeepAllocated guard meanwhile, because a receiver may destroy objects in mid-delivery.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first so that their references to the object never outlive it.
    components_.clear();
}

void GameObject::set_layer(int layer) {
    if (layer < 0 || layer > 31) {
        log_error("object \"{}\": layer {} is outside 0..31; kept {}", name_, layer, layer_);
        return;
    }
    layer_ = layer;
}

void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    Transform* parent = transform_->parent();
    refresh_active_in_hierarchy(parent ? parent->game_object().active_in_hierarchy() : true);
}

void GameObject::refresh_active_in_hierarchy(bool parent_active) {
    // Flags of the whole subtree change first, then the moments run parent first,
    // each only if its object is still in the new state by then.
    std::vector<GameObject*> changed;
    std::vector<std::pair<GameObject*, bool>> stack{{this, parent_active}};
    while (!stack.empty()) {
        auto [o, above] = stack.back();
        stack.pop_back();
        bool now = above && o->active_self_;
        // Children depend on this object only through this flag, so when it does not change the
        // subtree is already right and is skipped. If a parent is switched on over a child whose
        // own flag is off, now is false as before and nothing below that child is visited.
        if (now == o->active_in_hierarchy_) continue;
        o->active_in_hierarchy_ = now;
        changed.push_back(o);
        const auto& kids = o->transform_->children();
        // Pushed in reverse so that the first child is popped first: for children A, B, C the
        // stack receives C, B, A.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.emplace_back(&(*it)->game_object(), now);
    }
    for (GameObject* o : changed) {
        if (o->active_in_hierarchy_) {
            world_->activate(*o);
        } else {
            world_->deactivate(*o);
        }
    }
}

Component* GameObject::add(const ComponentType& type) {
    // create stays empty for an abstract class and also for one without a default constructor, so
    // both end here.
    if (!type.create) {
        log_error("object \"{}\": component class {} cannot be created (abstract)", name_, type.name);
        return nullptr;
    }
    return attach(type.create(), type);
}

Component* GameObject::attach(std::unique_ptr<Component> c, const ComponentType& type) {
    c->owner_ = this;
    c->type_ = &type;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // Owner, type and list entry are in place before the world hears of the component, since code
    // run from there may call world() or look the component up.
    world_->on_component_attached(*raw);
    return raw;
}

Component* GameObject::get(const ComponentType& type) const {
    for (const auto& c : components_)
        if (c->type().is_a(type) || (type.cpp_type && *c->type().cpp_type == *type.cpp_type)) return c.get();
    return nullptr;
}

int GameObject::component_index(const Component& c) const {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() == &c) return static_cast<int>(i);
    return -1;
}

int GameObject::deliver(const MessageName& message, const MessageArg& arg) {
    // The caller keeps the world's objects allocated. Index loop: a receiver may add
    // components; a receiver that deactivates or destroys its object ends the delivery.
    int answered = 0;
    for (size_t i = 0; i < components_.size() && active_in_hierarchy_ && alive(); ++i) {
        // The reference stays good if the receiver adds components: the vector may move its
        // pointers, but not the components they own.
        Component& c = *components_[i];
        if (c.dead_) continue;
        const OpDesc* op = c.type().op(message);
        if (!op) continue;
        // The operation found by name alone may take another type, so an overload for the carried
        // type is preferred. If the int version of an operation is found for a string message, a
        // string version replaces it; without one, the int version stays and the mismatch is
        // logged below.
        if (op->arg != nullptr && op->arg != arg.type) {
            if (const OpDesc* overload = c.type().op(message, arg.type)) op = overload;
        }
        if (op->arg == nullptr) {
            op->call(c, nullptr);  // an operation without a parameter takes any message of its name
            ++answered;
        } else if (arg.type == op->arg) {
            op->call(c, arg.value);
            ++answered;
        } else {
            log_error("message \"{}\" to object \"{}\": {}.{} takes {}, the message carries {}", message.str(), name_,
                      c.type().name, op->name, op->arg->name, arg.type ? arg.type->name : std::string("no argument"));
            ++answered;  // it had a receiver; the mismatch is its own error
        }
    }
    return answered;
}

void GameObject::send_message(std::string_view message, Required required) {
    send_message(MessageName(message), MessageArg::none(), required);
}

void GameObject::send_message(const MessageName& message, Required required) {
    send_message(message, MessageArg::none(), required);
}

void GameObject::send_message(const MessageName& message, const MessageArg& arg, Required required) {
    const World::KeepAllocated keep(*world_);
    if (deliver(message, arg) == 0 && required == Required::yes) {
        log_error("message \"{}\" has no receiver on object \"{}\"", message.str(), name_);
    }
}

void GameObject::send_message_upwards(std::string_view message, Required required) {
    send_message_upwards(MessageName(message), MessageArg::none(), required);
}

void GameObject::send_message_upwards(const MessageName& message, const MessageArg& arg, Required required) {
    const World::KeepAllocated keep(*world_);
    int answered = 0;
    // An inactive ancestor answers nothing but does not stop the climb; one that is no longer
    // alive does. The parent is read after the delivery, so a receiver that reparents its object
    // changes the rest of the route.
    for (Transform* t = transform_; t != nullptr && t->game_object().alive(); t = t->parent())
        answered += t->game_object().deliver(message, arg);
    if (answered == 0 && required == Required::yes) {
        log_error("message \"{}\" has no receiver on object \"{}\" or its parents", message.str(), name_);
    }
}

void GameObject::broadcast_message(std::string_view message, Required required) {
    broadcast_message(MessageName(message), MessageArg::none(), required);
}

void GameObject::broadcast_message(const MessageName& message, const MessageArg& arg, Required required) {
    const World::KeepAllocated keep(*world_);
    int answered = 0;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        answered += o->deliver(message, arg);
        if (!o->alive()) continue;  // destroyed by a receiver: its children went with it
        // Read after the delivery, so children a receiver has just added get the message as well.
        const auto& kids = o->transform_->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->game_object());
    }
    if (answered == 0 && required == Required::yes) {
        log_error("message \"{}\" has no receiver on object \"{}\" or its children", message.str(), name_);
    }
}

}  // namespace engine
