/*
 * Keeps the lists of one world's animators and clip players and advances them from two hooks:
 * simulate_physics() updates the animators that follow physics, after_update() the remaining
 * animators and then the clip players. An update can run code that adds or removes components, so
 * a walk goes by index up to the size it started with, a removal during it only empties the slot,
 * and sweep() closes the gaps afterwards. Components enter through join_animation_system(), so
 * install_animation() has to run before they are created.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>
#include <atomic>

#include "platform/animation/Animator.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/AssetCatalog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

template <class T>
void AnimationSystem::remove_from(List<T>& list, T& item) {
    auto it = std::find(list.items.begin(), list.items.end(), &item);
    if (it == list.items.end()) return;
    if (list.passes > 0) {
        *it = nullptr;  // a pass is walking the list by index
        list.holes = true;
    } else {
        list.items.erase(it);
    }
}

template <class T>
void AnimationSystem::sweep(List<T>& list) {
    // Called after a pass has lowered its count. While another pass still walks the list nothing
    // moves, so that pass's indices stay good; erasing keeps the order of the remaining items.
    if (list.passes > 0 || !list.holes) return;
    std::erase(list.items, nullptr);
    list.holes = false;
}

void AnimationSystem::add(Animator& animator) { animators_.items.push_back(&animator); }
void AnimationSystem::remove(Animator& animator) { remove_from(animators_, animator); }
void AnimationSystem::add(ClipPlayer& player) { players_.items.push_back(&player); }
void AnimationSystem::remove(ClipPlayer& player) { remove_from(players_, player); }

int AnimationSystem::animator_count() const {
    return static_cast<int>(std::count_if(animators_.items.begin(), animators_.items.end(),
                                          [](const Animator* a) { return a != nullptr; }));
}

int AnimationSystem::clip_player_count() const {
    return static_cast<int>(
        std::count_if(players_.items.begin(), players_.items.end(), [](const ClipPlayer* p) { return p != nullptr; }));
}

void AnimationSystem::simulate_physics(World& world, float step) {
    ++animators_.passes;
    // Items appended during the walk lie at n or beyond and wait for the next pass. The vector may
    // reallocate meanwhile, which an index survives and an iterator would not.
    const size_t n = animators_.items.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_.items[i];
        if (a && a->update_mode == AnimatorUpdateMode::animate_physics && a->is_active_and_enabled()) a->update(step);
    }
    --animators_.passes;
    sweep(animators_);
}

void AnimationSystem::after_update(World& world) {
    const float scaled = world.time().delta_time();
    const float unscaled = world.time().unscaled_delta_time();
    ++animators_.passes;
    const size_t n = animators_.items.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_.items[i];
        if (!a || a->update_mode == AnimatorUpdateMode::animate_physics || !a->is_active_and_enabled()) continue;
        a->update(a->update_mode == AnimatorUpdateMode::unscaled_time ? unscaled : scaled);
    }
    --animators_.passes;
    sweep(animators_);

    ++players_.passes;
    const size_t m = players_.items.size();
    for (size_t i = 0; i < m; ++i) {
        ClipPlayer* p = players_.items[i];
        if (p && p->is_active_and_enabled()) p->update(scaled);
    }
    --players_.passes;
    sweep(players_);
}

void register_animation_types() {
    component_type<Animator>();
    component_type<ClipPlayer>();
}

AnimationSystem& install_animation(World& world) {
    // Done before the early return below, so a catalogue that joined the world after the system
    // still gets its asset kinds on a later call.
    if (AssetCatalog* catalog = world.system<AssetCatalog>()) register_animation_assets(*catalog);
    if (AnimationSystem* s = world.system<AnimationSystem>()) return *s;
    return world.add_system<AnimationSystem>();
}

template <class C>
AnimationSystem* join_animation_system(C& component, const char* what_stands_still) {
    AnimationSystem* system = component.world().template system<AnimationSystem>();
    if (system) {
        system->add(component);
        return system;
    }
    // Each instantiation has its own static, hence one warning per component type, shared by all
    // worlds of the process; exchange() lets just one of several threads log it.
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
        log_warning("{}: this world has no AnimationSystem (install_animation), so {} stand still",
                    component.log_place(), what_stands_still);
    return nullptr;
}

// The template's body is visible only in this source file, so the component types that other files
// join with are instantiated here; a new type needs its own line.
template AnimationSystem* join_animation_system(Animator&, const char*);
template AnimationSystem* join_animation_system(ClipPlayer&, const char*);

}  // namespace engine
