/*
 * Gathers the transforms to draw between physics steps, and joins or leaves the
 * RenderInterpolation system as the component is enabled or disabled.
 */
#include "platform/render/InterpolatedMotion.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderInterpolation.h"

namespace engine {

void InterpolatedMotion::collect() {
    tracks_.clear();
    std::vector<Transform*> stack{&transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        tracks_.push_back(Track{Ref<Transform>(t), t->parent(), {}, {}, false});
        if (!children) continue;
        const auto& kids = t->children();
        // Pushed in reverse so that they pop in child order, with each parent listed before its
        // children. A child with its own InterpolatedMotion is skipped along with everything under
        // it.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (!(*it)->game_object().get<InterpolatedMotion>()) stack.push_back(*it);
    }
}

void InterpolatedMotion::on_enable() {
    if (auto* system = world().system<RenderInterpolation>()) system->add(*this);
}

void InterpolatedMotion::on_disable() {
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

void InterpolatedMotion::Snap() {
    for (Track& t : tracks_) t.known = false;
}

}  // namespace engine
