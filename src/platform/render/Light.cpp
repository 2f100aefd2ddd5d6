/*
 * Caches the render system on creation, then joins or leaves its light list; without that system
 * the hooks do nothing.
 */
#include "platform/render/Light.h"

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace engine {

void Light::on_create() { system_ = world().system<RenderSystem>(); }

void Light::on_enable() {
    if (system_) system_->add_light(*this);
}

void Light::on_disable() {
    if (system_) system_->remove_light(*this);
}

void Light::on_destroy() {
    if (system_) system_->remove_light(*this);
}

}  // namespace engine
