/*
 * Answers where a component sits by asking its owning object; owner_ and type_ are null until
 * GameObject::attach sets them, so a component's constructor can't use world(), name() or
 * log_place().
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::compare_tag(std::string_view t) const { return owner_->compare_tag(t); }
std::string Component::log_place() const { return "object \"" + owner_->name() + "\", " + type_->name; }

}  // namespace engine
