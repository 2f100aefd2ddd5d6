// A game object: name, tag, layer, active flag, a transform and an ordered list
// of components. Objects are created and destroyed through their World.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Message.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class World;

class GameObject : public Object {
public:
    ~GameObject() override;

    World& world() const { return *world_; }
    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    /// Layer 0..31 (2 is ignored by ray and sphere casts with the default mask).
    int layer() const { return layer_; }
    void set_layer(int layer);

    /// The object's own flag; it is active in the hierarchy when every ancestor is too.
    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    /// Destruction has been asked for (it completes at the end of the frame).
    bool destroy_requested() const { return destroy_requested_; }
    /// Survives scene loads (kept in the persistent set).
    bool persistent() const { return persistent_; }

    // Components.
    template <class T, class... Args>
    T& add(Args&&... args);
    /// Adds a component made from a registered type (the scene loader's path).
    Component* add(const ComponentType& type);
    template <class T>
    T* get() const;
    template <class T>
    std::vector<T*> get_all() const;
    /// This object first, then its descendants in depth-first order.
    template <class T>
    T* get_in_children(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> get_all_in_children(bool include_inactive = false) const;
    /// This object first, then its ancestors.
    template <class T>
    T* get_in_parent() const;
    Component* get(const ComponentType& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    int component_index(const Component& c) const;

    // Named messages (see ARCHITECTURE.md): direct calls, in component order.
    void send_message(std::string_view message, Required required = Required::yes);
    void send_message(const MessageName& message, Required required = Required::yes);
    template <class A>
    void send_message(std::string_view message, const A& arg, Required required = Required::yes) {
        send_message(MessageName(message), arg, required);
    }
    template <class A>
    void send_message(const MessageName& message, const A& arg, Required required = Required::yes) {
        if constexpr (std::is_convertible_v<const A&, std::string_view> && !std::is_same_v<A, std::string>) {
            const std::string text(arg);  // string literals travel as strings
            send_message(message, MessageArg::of(text), required);
        } else {
            send_message(message, MessageArg::of(arg), required);
        }
    }
    void send_message(const MessageName& message, const MessageArg& arg, Required required);
    /// This object, then each ancestor in turn.
    void send_message_upwards(std::string_view message, Required required = Required::yes);
    template <class A>
    void send_message_upwards(std::string_view message, const A& arg, Required required = Required::yes) {
        send_message_upwards(MessageName(message), MessageArg::of(arg), required);
    }
    void send_message_upwards(const MessageName& message, const MessageArg& arg, Required required);
    /// Delivers to this object and every descendant.
    template <class A>
    void broadcast_message(std::string_view message, const A& arg, Required required = Required::no) {
        broadcast_message(MessageName(message), MessageArg::of(arg), required);
    }
    void broadcast_message(std::string_view message, Required required = Required::no);
    void broadcast_message(const MessageName& message, const MessageArg& arg, Required required);

    /// Position in the world's object order ("scene order").
    uint64_t order() const { return order_; }

private:
    friend class World;
    friend class Transform;
    GameObject(World& world, std::string name);

    Component* attach(std::unique_ptr<Component> c, const ComponentType& type);
    void refresh_active_in_hierarchy(bool parent_active);
    /// Returns how many components answered.
    int deliver(const MessageName& message, const MessageArg& arg);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool created_ = false;  // on_create has run for the components present at first activation
    bool destroy_requested_ = false;
    bool persistent_ = false;
    uint64_t order_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// --- templates -----------------------------------------------------------------

template <class T, class... Args>
T& GameObject::add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c), component_type<T>());
    return ref;
}

template <class T>
T* GameObject::get() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_all() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::get_in_children(bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* t = get<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->game_object().template get_in_children<T>(include_inactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_all_in_children(bool include_inactive) const {
    std::vector<T*> out;
    if (!include_inactive && !active_in_hierarchy_) return out;
    for (T* t : get_all<T>()) out.push_back(t);
    for (Transform* child : transform_->children())
        for (T* t : child->game_object().template get_all_in_children<T>(include_inactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::get_in_parent() const {
    for (const Transform* t = transform_; t != nullptr; t = t->parent())
        if (T* found = t->game_object().template get<T>()) return found;
    return nullptr;
}

}  // namespace engine
