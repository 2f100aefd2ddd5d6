// The animation subsystem of one world: it runs the animators and clip players.
//
//   - after the frame updates, routines and delayed calls (the System's after_update): every
//     enabled animator in "Normal" mode with the scaled frame time and in "UnscaledTime" mode
//     with the unscaled frame time, then every enabled clip player with the scaled frame time;
//   - in each physics step (simulate_physics): every enabled animator in "AnimatePhysics" mode,
//     with the step's 0.02 s.
// Animators and players run in the order they were created. A component added during the pass
// waits for the next one.
#pragma once

#include <vector>

#include "platform/core/System.h"

namespace engine {

class Animator;
class AssetCatalog;
class ClipPlayer;
class World;

class AnimationSystem : public System {
public:
    void add(Animator& animator);
    void remove(Animator& animator);
    void add(ClipPlayer& player);
    void remove(ClipPlayer& player);
    int animator_count() const;
    int clip_player_count() const;

    void simulate_physics(World& world, float step) override;
    void after_update(World& world) override;

private:
    template <class T>
    struct List {
        std::vector<T*> items;
        int passes = 0;      // passes running over the list
        bool holes = false;  // removed during a pass: nulls to sweep
    };
    template <class T>
    static void remove_from(List<T>& list, T& item);
    template <class T>
    static void sweep(List<T>& list);

    List<Animator> animators_;
    List<ClipPlayer> players_;
};

/// The world's animation system with `component` added to it. A world without one answers
/// nullptr and warns once per kind of component that `what_stands_still` there.
template <class C>
AnimationSystem* join_animation_system(C& component, const char* what_stands_still);

/// Makes the animation components known to the scene loader by name ("Animator", "ClipPlayer")
/// with their enums.
void register_animation_types();

/// The asset kinds "AnimatorController" and "AnimationClip". A catalogue entry is the asset's
/// JSON itself or {"file": "animators/guard.json"}, relative to the catalogue's assets folder.
void register_animation_assets(AssetCatalog& catalog);

/// Adds the AnimationSystem to a world (once; later calls answer the same system). When the
/// world already has its asset catalogue, the animation asset kinds are registered in it.
AnimationSystem& install_animation(World& world);

}  // namespace engine
