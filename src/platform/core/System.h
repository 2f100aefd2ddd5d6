// An engine subsystem (physics, navigation, animation, audio, input, the
// preference store...) plugged into the frame loop of one world.
#pragma once

namespace engine {

class World;

class System {
public:
    virtual ~System() = default;

    /// Phase 1: input and other outside state is sampled.
    virtual void sample_input(World&) {}
    /// Phase 2, at the start of every physics step, before the behaviours' steps.
    virtual void begin_physics_step(World&) {}
    /// Phase 2, once per physics step, after the behaviours' steps and physics-step routines.
    virtual void simulate_physics(World&, float step) {}
    /// Phase 2, once per physics step, after the simulation: trigger reports.
    virtual void report_physics(World&) {}
    /// Phase 2, at the end of every physics step, after the trigger reports: what the step moved
    /// stands where it stays until the next one (the window's in-between poses are taken here).
    virtual void end_physics_step(World&) {}
    /// Phase 3, before the behaviours' frame updates (e.g. navigation agents move).
    virtual void before_update(World&) {}
    /// Between phases 4 and 5: after frame updates, routines and delayed calls (e.g. animators).
    virtual void after_update(World&) {}
    /// Phase 6: draw the frame (desktop back ends only).
    virtual void render(World&) {}
    /// Phase 7, after deferred destruction (e.g. the preference store commits).
    virtual void end_frame(World&) {}
    /// The scene's objects have just been destroyed / the new scene's objects created.
    virtual void scene_unloaded(World&) {}
    virtual void scene_loaded(World&) {}
    /// The application is pausing or quitting (e.g. save now).
    virtual void app_pause(World&, bool paused) {}
    virtual void app_quit(World&) {}
};

}  // namespace engine
