// One running game: its objects, clock, systems and frame loop. Everything an
// object reaches of the engine (time, scenes, store, log) goes through its world,
// so a test world is isolated from the next.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/System.h"
#include "platform/math/Random.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"

namespace engine {

struct WorldSettings {
    uint64_t seed = 0;
};

class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    MainThreadQueue& main_thread() { return main_thread_; }

    // --- objects ---------------------------------------------------------------
    /// A new active object at the end of the scene order (under `parent` if given).
    GameObject& create_object(std::string name = "GameObject", Transform* parent = nullptr);
    /// Destroys at the end of this frame, or after `delay_seconds` of game time.
    void destroy(GameObject& object, float delay_seconds = 0.0f);
    void destroy(Component& component, float delay_seconds = 0.0f);
    /// Moves an object (a root; a child's root is moved) to the set that survives scene loads.
    void keep_across_scenes(GameObject& object);

    /// Objects created inside a batch are not created-called until the batch ends,
    /// so scene data can fill every field and reference first (scene loading).
    class CreationBatch {
    public:
        explicit CreationBatch(World& world);
        ~CreationBatch();
        CreationBatch(const CreationBatch&) = delete;
        CreationBatch& operator=(const CreationBatch&) = delete;

    private:
        World& world_;
    };
    bool in_creation_batch() const { return batch_depth_ > 0; }

    // --- lookups (active objects only; for set-up, not per frame) --------------
    GameObject* find(std::string_view name) const;
    GameObject* find_with_tag(std::string_view tag) const;
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    template <class T>
    T* find_object_of_type() const;
    template <class T>
    std::vector<T*> find_objects_of_type(bool include_inactive = false) const;
    /// Every object in scene order, persistent ones included, until destroyed.
    std::vector<GameObject*> objects() const;
    std::vector<GameObject*> root_objects() const;
    size_t object_count() const { return objects_.size(); }

    // --- systems ---------------------------------------------------------------
    template <class S, class... Args>
    S& add_system(Args&&... args);
    template <class S>
    S* system() const;

    // --- frame loop ------------------------------------------------------------
    /// Runs one frame of `unscaled_dt` seconds (the phases of ARCHITECTURE.md).
    void step_frame(float unscaled_dt);
    /// Runs `count` frames of `dt` each.
    void step_frames(int count, float dt);
    /// Runs frames of `dt` until `seconds` of unscaled time have passed.
    void step_seconds(float seconds, float dt);

    // --- scenes ----------------------------------------------------------------
    /// Queues work for the end of this frame (after deferred destruction):
    /// the scene loader uses it to switch scenes.
    void at_end_of_frame(std::function<void(World&)> work);
    /// Destroys every object of the current scene now (with their moments); survivors stay.
    void unload_scene_objects();
    /// Marks the start of a new scene: the level clock restarts.
    void begin_scene(std::string name, int build_index);
    /// Tells the systems that the new scene's objects have been created (scene_loaded).
    void notify_scene_loaded();
    const std::string& scene_name() const { return scene_name_; }
    int scene_build_index() const { return scene_build_index_; }

    // --- application -----------------------------------------------------------
    void notify_app_pause(bool paused);
    void notify_app_focus(bool focused);
    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }
    /// Tells the systems that the application is closing (the store saves).
    void shutdown();

    /// Grows whenever a transform changes parent or a subtree is destroyed: systems that
    /// cache something about the hierarchy compare it instead of walking the tree.
    uint64_t hierarchy_changes() const { return hierarchy_changes_; }
    /// Frames whose end-of-frame routines have run (routines waiting for the end of a frame).
    int64_t end_of_frame_count() const { return end_of_frame_count_; }

private:
    // Objects and behaviours reach the world's bookkeeping; nothing else does.
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    struct Invoke {
        Ref<Behaviour> owner;
        const OpDesc* op = nullptr;
        double due = 0.0;
        double interval = -1.0;
        uint64_t seq = 0;  // calls due at the same time run in the order they were scheduled
    };
    struct PendingDestroy {
        Ref<Object> target;
        double due = 0.0;
    };

    // Called by GameObject and Behaviour.
    void on_component_attached(Component& c);
    void on_behaviour_enabled_changed(Behaviour& b);
    RoutineTask* start_routine_task(Behaviour& owner, std::string_view name, Routine routine);
    void stop_routines_of(const Behaviour& owner, std::string_view name, bool all);
    void stop_routine(uint64_t id);
    int count_routines(const Behaviour& owner, std::string_view name) const;
    void add_invoke(Behaviour& owner, std::string_view op, float delay, float interval);
    void cancel_invokes_of(const Behaviour& owner, std::string_view op);
    bool has_invokes(const Behaviour& owner, std::string_view op) const;
    void activate(GameObject& object);
    void deactivate(GameObject& object);

    /// While anything runs game code over the world's objects (a frame, a message's
    /// delivery), destroyed objects stay allocated, only marked dead: a handler that
    /// loads a scene at once must not free what the loop around it still reads.
    class KeepAllocated {
    public:
        explicit KeepAllocated(World& world) : world_(world) { ++world_.keep_allocated_; }
        ~KeepAllocated();
        KeepAllocated(const KeepAllocated&) = delete;
        KeepAllocated& operator=(const KeepAllocated&) = delete;

    private:
        World& world_;
    };

    static bool by_scene_order(const Behaviour* a, const Behaviour* b);
    /// The heap of delayed calls keeps the soonest (due, seq) on top.
    static bool runs_later(const Invoke& a, const Invoke& b);
    void register_behaviour(Behaviour& b);
    void merge_new_behaviours();
    void step_frame_phases(float unscaled_dt);
    void run_starts();
    void run_physics_steps();
    void run_phase(const std::vector<Behaviour*>& list, void (Behaviour::*moment)());
    void resume_routines(WaitKind kind);
    void run_due_invokes();
    void flush_destruction();
    void destroy_now(GameObject& object);
    void destroy_component_now(Component& c);
    void compact();
    void create_object_components(GameObject& object);
    void awaken_batch();
    bool ready(const RoutineTask& task, WaitKind phase) const;
    void resume(RoutineTask& task);

    Time time_;
    Random random_;
    MainThreadQueue main_thread_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    uint64_t next_order_ = 1;

    std::vector<Behaviour*> new_behaviours_;
    std::vector<Behaviour*> start_queue_;
    std::vector<Behaviour*> update_list_, late_list_, physics_list_, gui_list_;
    std::vector<std::unique_ptr<RoutineTask>> routines_;
    uint64_t next_routine_id_ = 1;
    std::vector<Invoke> invokes_;  // a binary heap ordered by runs_later
    uint64_t next_invoke_seq_ = 1;
    std::vector<PendingDestroy> destroy_queue_;
    bool needs_compact_ = false;
    int keep_allocated_ = 0;
    uint64_t hierarchy_changes_ = 0;
    std::vector<std::function<void(World&)>> end_of_frame_work_;
    std::vector<GameObject*> batch_objects_;
    int batch_depth_ = 0;
    int64_t end_of_frame_count_ = 0;

    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> system_by_type_;

    std::string scene_name_;
    int scene_build_index_ = -1;
    bool quit_requested_ = false;
    bool shut_down_ = false;
};

// --- templates -------------------------------------------------------------------

template <class T>
T* World::find_object_of_type() const {
    for (const auto& o : objects_)
        if (o->active_in_hierarchy() && !o->destroy_requested())
            if (T* t = o->get<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::find_objects_of_type(bool include_inactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_)
        if ((include_inactive || o->active_in_hierarchy()) && !o->destroy_requested())
            for (T* t : o->get_all<T>()) out.push_back(t);
    return out;
}

template <class S, class... Args>
S& World::add_system(Args&&... args) {
    auto s = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *s;
    system_by_type_[std::type_index(typeid(S))] = s.get();
    systems_.push_back(std::move(s));
    return ref;
}

template <class S>
S* World::system() const {
    auto it = system_by_type_.find(std::type_index(typeid(S)));
    return it == system_by_type_.end() ? nullptr : static_cast<S*>(it->second);
}

}  // namespace engine
