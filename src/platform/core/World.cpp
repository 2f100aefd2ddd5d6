/*
 * Owns the game objects and runs their behaviours, routines and delayed calls frame by frame. New
 * behaviours wait in a list until the start of a frame, when they are merged into one sorted list
 * per phase; the frame then walks those lists in a fixed order. Destruction has two stages: hooks
 * run and handles are released first, while the memory stays until compact() removes every raw
 * pointer to it and then frees it. A counter holds compact() back during a frame, so the loops can
 * keep using plain pointers and indices while hooks change the world.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {
// The key holds the object's creation order above the component's index, so behaviours run object
// by object and, within one, in component order.
bool World::by_scene_order(const Behaviour* a, const Behaviour* b) { return a->sort_key_ < b->sort_key_; }

// The standard heap functions keep the largest element in front; with the comparison turned round,
// that is the earliest call. Equal due times fall back to the sequence number, first scheduled
// first.
bool World::runs_later(const Invoke& a, const Invoke& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }

World::World(WorldSettings settings) : random_(settings.seed) {}

World::~World() {
    // Every object gets its moments, survivors included: the world is closing.
    for (GameObject* root : root_objects())
        if (root->alive()) destroy_now(*root);
    // Set even when no object was left to destroy, so that the compaction below is sure to run its
    // sweep.
    needs_compact_ = true;
    compact();
    // Routine frames go before the remaining objects, so that locals inside them are destroyed
    // while those objects still exist.
    routines_.clear();
    objects_.clear();
}

// --- objects -------------------------------------------------------------------

GameObject& World::create_object(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& o = *owned;
    o.order_ = next_order_++;
    objects_.push_back(std::move(owned));
    // Inside a batch the object is only noted; awaken_batch() settles its active state and runs
    // its hooks later.
    if (batch_depth_ > 0) batch_objects_.push_back(&o);

    auto transform = std::unique_ptr<Transform>(new Transform());
    o.transform_ = transform.get();
    o.attach(std::move(transform), component_type<Transform>());

    // The world pose is not kept: the new transform's local pose simply applies under the parent.
    // This call also passes the parent's active state on to the object, which the check below
    // depends on.
    if (parent) o.transform_->set_parent(parent, false);
    if (batch_depth_ == 0 && o.active_in_hierarchy_) activate(o);
    return o;
}

void World::destroy(GameObject& object, float delay_seconds) {
    if (object.destroy_requested_) return;
    // Only an immediate request sets the flag. A delayed one leaves it clear, so a later call can
    // still ask for an earlier end; whichever entry falls due first wins, and the other finds its
    // reference empty.
    if (delay_seconds <= 0.0f) object.destroy_requested_ = true;
    // Even a delay of zero only queues: the object keeps running until flush_destruction() near
    // the end of the frame. A delay of 2 asked for at time 10 falls due at 12.
    destroy_queue_.push_back({Ref<Object>(&object), time_.time_seconds() + std::max(delay_seconds, 0.0f)});
}

void World::destroy(Component& component, float delay_seconds) {
    // The rest of the code reaches an object's place in the hierarchy through its transform, so
    // the two have to end together.
    if (&component == &component.game_object().transform()) {
        log_error("object \"{}\": a transform cannot be destroyed on its own; destroy the object",
                  component.game_object().name());
        return;
    }
    if (component.destroy_requested_) return;
    if (delay_seconds <= 0.0f) component.destroy_requested_ = true;
    destroy_queue_.push_back({Ref<Object>(&component), time_.time_seconds() + std::max(delay_seconds, 0.0f)});
}

void World::keep_across_scenes(GameObject& object) {
    // Starts from the root whichever object was passed, because unload_scene_objects() looks at
    // the flag of roots only and destroys whole trees.
    GameObject& root = object.transform().root().game_object();
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->persistent_ = true;
        for (Transform* c : o->transform().children()) stack.push_back(&c->game_object());
    }
}

World::CreationBatch::CreationBatch(World& world) : world_(world) { ++world_.batch_depth_; }

// Batches nest: only the end of the outermost one wakes the objects.
World::CreationBatch::~CreationBatch() {
    if (--world_.batch_depth_ == 0) world_.awaken_batch();
}

void World::awaken_batch() {
    // Creation order is scene order; an object whose parent was inactive stays
    // uncreated until it is first activated.
    std::vector<GameObject*> batch;
    // Takes the list away first, so a batch opened by one of the hooks below collects its objects
    // separately.
    batch.swap(batch_objects_);
    for (GameObject* o : batch) {
        // Active states are settled for the whole batch before any hook runs. Each object reads
        // its parent's flag, so a parent from the same batch has to come earlier in the list.
        Transform* p = o->transform().parent();
        bool parent_active = p ? p->game_object().active_in_hierarchy_ : true;
        o->active_in_hierarchy_ = parent_active && o->active_self_;
    }
    for (GameObject* o : batch)
        if (o->active_in_hierarchy_ && !o->created_ && !o->destroy_requested_) activate(*o);
}

void World::activate(GameObject& o) {
    if (batch_depth_ > 0) return;  // the batch's end creates it
    // Components added while the object was inactive are created on this activation.
    o.created_ = true;
    const size_t count = o.components_.size();
    // The flag is read again at every step because a hook may deactivate the object; components
    // not reached stay uncreated until a later activation. All on_create calls come before the
    // on_enable pass.
    for (size_t i = 0; i < count && o.active_in_hierarchy_; ++i) {
        Component& c = *o.components_[i];
        if (!c.created_ && !c.dead_) {
            c.created_ = true;
            c.on_create();
        }
    }
    const size_t n = o.components_.size();
    for (size_t i = 0; i < n && o.active_in_hierarchy_; ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(o.components_[i].get()); b && b->enabled_ && b->created_ && !b->dead_)
            b->on_enable();
    }
}

// Components stay marked as created, so a later activation calls on_enable again but not
// on_create.
void World::deactivate(GameObject& o) {
    if (!o.created_) return;
    const size_t n = o.components_.size();
    for (size_t i = 0; i < n; ++i) {
        auto* b = dynamic_cast<Behaviour*>(o.components_[i].get());
        if (!b || !b->created_ || b->dead_) continue;
        if (b->enabled_) b->on_disable();
        // Runs for disabled behaviours too, since their routines go on while only the behaviour is
        // switched off.
        stop_routines_of(*b, {}, true);
    }
}

void World::on_component_attached(Component& c) {
    GameObject& o = c.game_object();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) register_behaviour(*b);
    // If the object is not live yet, or a batch is open, the component is left uncreated and
    // activate() picks it up.
    if (o.created_ && o.active_in_hierarchy_ && batch_depth_ == 0) {
        c.created_ = true;
        c.on_create();
        // The active state is checked once more, as on_create may have switched the object off.
        if (auto* b = dynamic_cast<Behaviour*>(&c); b && b->enabled_ && o.active_in_hierarchy_) b->on_enable();
    }
}

void World::on_behaviour_enabled_changed(Behaviour& b) {
    // A change made while the object is inactive only alters the flag; activate() reads it later
    // and calls on_enable then.
    if (!b.created_ || !b.game_object().active_in_hierarchy_ || b.dead_) return;
    if (b.enabled_) {
        b.on_enable();
    } else {
        b.on_disable();
    }
}

void World::register_behaviour(Behaviour& b) {
    // The component has to be in the object's list already, as its index is taken as size minus
    // one. Order 3 and index 2 give 3 * 65536 + 2 = 196610; an index must stay below 65536 or it
    // would run into the order bits.
    b.sort_key_ = (b.game_object().order_ << 16) | static_cast<uint64_t>(b.game_object().components_.size() - 1);
    new_behaviours_.push_back(&b);
}

void World::merge_new_behaviours() {
    if (new_behaviours_.empty()) return;
    std::vector<Behaviour*> fresh;
    // From here the fresh behaviours are in a local list, sorted once and then offered to each
    // phase list.
    fresh.swap(new_behaviours_);
    std::erase_if(fresh, [](Behaviour* b) { return b->dead_; });
    std::stable_sort(fresh.begin(), fresh.end(), by_scene_order);

    auto merge_into = [&](std::vector<Behaviour*>& list, auto wants) {
        // The old part and the appended part are each sorted. Keys 10, 20 followed by 30 need no
        // more work; 10, 20 followed by 15 are merged in place.
        size_t old = list.size();
        for (Behaviour* b : fresh)
            if (wants(b)) list.push_back(b);
        if (old != 0 && old != list.size() && by_scene_order(list[old], list[old - 1]))
            std::inplace_merge(list.begin(), list.begin() + static_cast<long>(old), list.end(), by_scene_order);
    };
    merge_into(update_list_, [](Behaviour* b) { return b->type().phases.update; });
    merge_into(late_list_, [](Behaviour* b) { return b->type().phases.late_update; });
    merge_into(physics_list_, [](Behaviour* b) { return b->type().phases.physics_step; });
    merge_into(gui_list_, [](Behaviour* b) { return b->type().phases.gui; });
    // Decides when a behaviour may take part in phases: without a start moment it counts as
    // started from this merge, otherwise only once run_starts() has reached it.
    merge_into(start_queue_, [](Behaviour* b) {
        if (b->type().phases.start) return true;
        b->started_ = true;  // nothing to run before its first frame
        return false;
    });
}

void World::run_starts() {
    if (start_queue_.empty()) return;
    // Starts may create objects and enable others; those wait for the next frame's merge.
    std::vector<Behaviour*> queue;
    // The queue is emptied first and refilled with those that could not start yet.
    queue.swap(start_queue_);
    std::vector<Behaviour*> waiting;
    for (Behaviour* b : queue) {
        if (b->dead_) continue;
        if (b->created_ && b->enabled_ && b->game_object().active_in_hierarchy_) {
            b->started_ = true;
            b->on_start();
        } else {
            // Disabled or inactive behaviours keep their place in the queue, so on_start comes
            // late but before their first phase call.
            waiting.push_back(b);
        }
    }
    start_queue_.swap(waiting);
}

void World::run_phase(const std::vector<Behaviour*>& list, void (Behaviour::*moment)()) {
    // Behaviours added during the phase join from the next frame, so the count is fixed here.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        // Checked right before each call, so a behaviour switched off by an earlier one in the
        // list is skipped within the same phase.
        if (b->started_ && b->enabled_ && !b->dead_ && b->game_object().active_in_hierarchy_) (b->*moment)();
    }
}

// --- frame loop ------------------------------------------------------------------

void World::step_frame(float unscaled_dt) {
    step_frame_phases(unscaled_dt);
    compact();
}

void World::step_frame_phases(float unscaled_dt) {
    // Keeps dead objects and components in memory until the phases are over, because the lists
    // walked below hold raw pointers to them.
    const KeepAllocated keep(*this);
    time_.begin_frame(unscaled_dt);

    // 1. Input and outside work.
    main_thread_.drain();
    // Comes after the drained work, so behaviours created there already take part in this frame.
    merge_new_behaviours();
    for (auto& s : systems_) s->sample_input(*this);

    // 2. Physics steps.
    run_starts();
    // Runs as often as the clock grants a step, which can be several times in a frame or not at
    // all. Behaviours and routines act before the systems simulate, so forces or moves they set
    // count in the same step.
    while (time_.begin_physics_step()) {
        for (auto& s : systems_) s->begin_physics_step(*this);
        run_phase(physics_list_, &Behaviour::on_physics_step);
        resume_routines(WaitKind::physics_step);
        for (auto& s : systems_) s->simulate_physics(*this, Time::fixed_delta_time);
        for (auto& s : systems_) s->report_physics(*this);
        for (auto& s : systems_) s->end_physics_step(*this);
        time_.end_physics_step();
    }

    // 3. Frame updates.
    for (auto& s : systems_) s->before_update(*this);
    // A second pass for behaviours that became active or enabled during the physics steps; they
    // start before the updates instead of a frame later.
    run_starts();
    run_phase(update_list_, &Behaviour::on_update);

    // 4. Routines and delayed calls.
    resume_routines(WaitKind::next_frame);
    run_due_invokes();
    for (auto& s : systems_) s->after_update(*this);

    // 5. After all frame updates.
    run_phase(late_list_, &Behaviour::on_late_update);

    // 6. Render, immediate-mode UI, end of frame.
    for (auto& s : systems_) s->render(*this);
    run_phase(gui_list_, &Behaviour::on_gui);
    // Raised before the resume: a wait that holds the previous count is ready now, while one that
    // takes the new count during the resume waits for the next frame.
    ++end_of_frame_count_;
    resume_routines(WaitKind::end_of_frame);

    // 7. Deferred destruction, the store's commit, a requested scene load.
    flush_destruction();
    for (auto& s : systems_) s->end_frame(*this);
    if (!end_of_frame_work_.empty()) {
        std::vector<std::function<void(World&)>> work;
        // Work queued by one of these calls lands in the emptied member and runs at the end of the
        // next frame.
        work.swap(end_of_frame_work_);
        for (auto& w : work) w(*this);
    }
}

void World::step_frames(int count, float dt) {
    for (int i = 0; i < count; ++i) step_frame(dt);
}

void World::step_seconds(float seconds, float dt) {
    // The small margin keeps rounding from adding a frame: 1 second at a dt of 0.25 is 4 frames.
    // It follows the unscaled clock, which dt has to move forward or the loop does not end.
    double end = time_.unscaled_time() + seconds - 1e-6;
    while (time_.unscaled_time() < end) step_frame(dt);
}

// --- routines --------------------------------------------------------------------

RoutineTask* World::start_routine_task(Behaviour& owner, std::string_view name, Routine routine) {
    // An invalid routine gives null and leaves no task behind.
    if (!routine.valid()) return nullptr;
    auto task = std::make_unique<RoutineTask>();
    task->id = next_routine_id_++;
    task->name = std::string(name);
    task->owner = &owner;
    task->root = std::move(routine);
    // The link from promise to task has to be in place before the first resume, when the body
    // starts to run.
    task->root.handle().promise().task = task.get();
    task->current = task->root.handle();
    RoutineTask* raw = task.get();
    routines_.push_back(std::move(task));
    // The body runs at once up to its first wait. The task may already be finished when it is
    // returned, but it stays in routines_ until compact() removes it.
    resume(*raw);
    return raw;
}

void World::resume(RoutineTask& task) {
    if (task.stopped) return;
    task.wait = {};
    // While this is set, the stop functions only mark the task: destroying a frame that is still
    // executing would be undefined behaviour.
    task.running = true;
    // Continues at the current handle, which starts as the root's and may be that of a nested
    // routine.
    task.current.resume();
    task.running = false;
    // Finished implies stopped; a task that is stopped but not finished was cancelled.
    if (task.root.done()) task.finished = task.stopped = true;
    if (task.stopped) {
        task.root = Routine();  // destroys the frames (and any nested routine) now
        needs_compact_ = true;
    }
}

bool World::ready(const RoutineTask& task, WaitKind phase) const {
    // Every kind compares a count with the one held by the wait, so a routine cannot be resumed
    // twice by the same step or frame.
    const WaitCondition& w = task.wait;
    switch (w.kind) {
        case WaitKind::physics_step:
            return phase == WaitKind::physics_step && time_.physics_step_count() > w.after_count;
        case WaitKind::next_frame:
            return phase == WaitKind::next_frame && time_.frame_count() > w.after_count;
        case WaitKind::seconds:
            // Needs both a later frame and the time reached, so even a wait of zero seconds lasts
            // until the next frame. The tolerance absorbs rounding in the summed clock.
            return phase == WaitKind::next_frame && time_.frame_count() > w.after_count &&
                   time_.time_seconds() >= w.until_time - 1e-9;
        case WaitKind::until:
            // The predicate is called last, only in a later frame and only if one is set.
            return phase == WaitKind::next_frame && time_.frame_count() > w.after_count && w.until && w.until();
        case WaitKind::end_of_frame:
            return phase == WaitKind::end_of_frame && end_of_frame_count_ > w.after_count;
        case WaitKind::none:
            return false;
    }
    return false;
}

void World::resume_routines(WaitKind phase) {
    // Routines started by a resumed one have already run to their first wait, so the fixed count
    // leaves them for a later pass. They may make the vector grow, which is why the loop uses an
    // index; the tasks themselves do not move.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask& t = *routines_[i];
        if (!t.stopped && !t.running && ready(t, phase)) resume(t);
    }
}

// With `all` set the name is ignored. A task that stops itself is only marked here, and resume()
// destroys its frame once control comes back.
void World::stop_routines_of(const Behaviour& owner, std::string_view name, bool all) {
    for (auto& t : routines_) {
        if (t->owner != &owner || t->stopped) continue;
        if (!all && t->name != name) continue;
        t->stopped = true;
        needs_compact_ = true;
        if (!t->running) t->root = Routine();
    }
}

// An id that is unknown or already stopped changes nothing.
void World::stop_routine(uint64_t id) {
    for (auto& t : routines_)
        if (t->id == id && !t->stopped) {
            t->stopped = true;
            needs_compact_ = true;
            if (!t->running) t->root = Routine();
        }
}

int World::count_routines(const Behaviour& owner, std::string_view name) const {
    int n = 0;
    for (const auto& t : routines_)
        if (t->owner == &owner && !t->stopped && (name.empty() || t->name == name)) ++n;
    return n;
}

// --- delayed calls -----------------------------------------------------------------

void World::add_invoke(Behaviour& owner, std::string_view op_name, float delay, float interval) {
    const OpDesc* op = owner.type().op(op_name);
    if (!op) {
        log_error("{}: no operation \"{}\" to call later", owner.log_place(), op_name);
        return;
    }
    // run_due_invokes() passes a null argument, so only operations that take none are accepted.
    if (op->arg) {
        log_error("{}.{}: takes an argument; only operations without one can be called later", owner.log_place(),
                  op_name);
        return;
    }
    // A negative interval becomes -1 and means a single call. Zero is raised to 0.0001 so that a
    // repeating call always moves forward in time, and a negative delay counts as zero.
    invokes_.push_back(Invoke{Ref<Behaviour>(&owner), op, time_.time_seconds() + std::max(delay, 0.0f),
                              interval < 0.0f ? -1.0 : std::max<double>(interval, 1e-4), next_invoke_seq_++});
    std::push_heap(invokes_.begin(), invokes_.end(), runs_later);
}

void World::cancel_invokes_of(const Behaviour& owner, std::string_view op_name) {
    const size_t before = invokes_.size();
    std::erase_if(invokes_, [&](const Invoke& i) {
        return i.owner.get() == &owner && (op_name.empty() || i.op->name == op_name);
    });
    // Erasing from the middle breaks the heap order, so it is rebuilt, but only if something was
    // removed.
    if (invokes_.size() != before) std::make_heap(invokes_.begin(), invokes_.end(), runs_later);
}

bool World::has_invokes(const Behaviour& owner, std::string_view op_name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invoke& i) {
        return i.owner.get() == &owner && (op_name.empty() || i.op->name == op_name);
    });
}

void World::run_due_invokes() {
    // The limit is fixed for the whole pass. A call scheduled from here without a delay is within
    // it and still runs in this frame.
    const double now = time_.time_seconds() + 1e-9;
    // Due calls run in the order they fall due; a call may add or cancel others. A
    // repeating call is back in the heap before it runs, so it can cancel itself.
    while (!invokes_.empty() && invokes_.front().due <= now) {
        // Moves the earliest call to the back, where it can be taken out before any other code
        // touches the heap.
        std::pop_heap(invokes_.begin(), invokes_.end(), runs_later);
        Invoke call = std::move(invokes_.back());
        invokes_.pop_back();
        Behaviour* b = call.owner.get();
        if (!b) continue;  // its component was destroyed
        if (call.interval > 0.0) {
            Invoke again = call;
            // Counts from the planned time, not from now, so repeats do not drift and missed ones
            // are made up: with an interval of 0.1 and due at 10.1, a frame at 10.25 runs it for
            // 10.1 and 10.2 and leaves 10.3.
            again.due += call.interval;
            // A fresh number puts the repeat behind calls already waiting for the same moment.
            again.seq = next_invoke_seq_++;
            invokes_.push_back(std::move(again));
            std::push_heap(invokes_.begin(), invokes_.end(), runs_later);
        }
        call.op->call(*b, nullptr);
    }
}

// --- destruction -------------------------------------------------------------------

void World::flush_destruction() {
    if (destroy_queue_.empty()) return;
    const double now = time_.time_seconds() + 1e-9;
    // Due entries are moved out before any hook runs, because on_destroy may call destroy() and
    // add to the queue; such additions wait for the next flush.
    std::vector<PendingDestroy> due;
    std::erase_if(destroy_queue_, [&](const PendingDestroy& p) {
        if (!p.target) return true;
        if (p.due > now) return false;
        due.push_back(p);
        return true;
    });
    for (auto& p : due) {
        Object* target = p.target.get();
        // An earlier entry may have taken this one with it, as when a parent and its child are
        // both due.
        if (!target) continue;
        if (auto* o = dynamic_cast<GameObject*>(target)) {
            destroy_now(*o);
        } else if (auto* c = dynamic_cast<Component*>(target)) {
            destroy_component_now(*c);
        }
    }
    compact();
}

void World::destroy_now(GameObject& root) {
    // The whole subtree, parent first: every enabled behaviour is disabled, then every
    // created component gets on_destroy; references read empty from then on.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->components_.empty() || o->transform_ == nullptr) continue;
        subtree.push_back(o);
        o->destroy_requested_ = true;
        const auto& kids = o->transform_->children();
        // Pushed in reverse so that the stack yields children in sibling order: a root with A and
        // B gives root, A, everything under A, then B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->game_object());
    }
    // A separate pass over the whole subtree, so that every on_disable runs before the first
    // on_destroy and finds the other objects intact.
    for (GameObject* o : subtree) {
        if (!o->created_ || !o->active_in_hierarchy_) continue;
        for (auto& c : o->components_) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (b && b->created_ && b->enabled_ && !b->dead_) b->on_disable();
        }
    }
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) stop_routines_of(*b, {}, true);
            // A component that was never created gets no on_destroy, as it had no on_create to
            // match.
            if (c->created_ && !c->dead_) c->on_destroy();
            c->dead_ = true;
            c->release_handle();
        }
        o->release_handle();
    }
    if (Transform* p = root.transform().parent()) {
        // Unlinked by hand rather than through set_parent(), which would also refresh the active
        // state of an object that is already dead. Only the root needs it; links inside the
        // subtree disappear with it.
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.transform()), siblings.end());
        root.transform_->parent_ = nullptr;
        root.transform_->moved();
        ++hierarchy_changes_;
    }
    needs_compact_ = true;
}

void World::destroy_component_now(Component& c) {
    // Covers a component that already ended with its object or through another request.
    if (c.dead_) return;
    GameObject& o = c.game_object();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (b->created_ && b->enabled_ && o.active_in_hierarchy_) b->on_disable();
        stop_routines_of(*b, {}, true);
    }
    if (c.created_) c.on_destroy();
    // From here the phase loops skip it and references read empty, though the memory stays until
    // compact().
    c.dead_ = true;
    c.release_handle();
    needs_compact_ = true;
}

World::KeepAllocated::~KeepAllocated() {
    // Guards nest; the last one to go does the compaction that was held back.
    if (--world_.keep_allocated_ == 0) world_.compact();
}

void World::compact() {
    if (!needs_compact_ || keep_allocated_ > 0) return;
    // Cleared before the sweep, so a request raised while frames and objects are being destroyed
    // is not lost.
    needs_compact_ = false;
    auto dead = [](Behaviour* b) { return b->dead_; };
    // Raw pointers leave every list before the components they point to are freed further down;
    // the order of these steps matters.
    std::erase_if(update_list_, dead);
    std::erase_if(late_list_, dead);
    std::erase_if(physics_list_, dead);
    std::erase_if(gui_list_, dead);
    std::erase_if(start_queue_, dead);
    std::erase_if(new_behaviours_, dead);
    std::erase_if(routines_, [](const std::unique_ptr<RoutineTask>& t) {
        // A running task is kept although it is stopped; resume() asks for another compaction when
        // it returns.
        if (!t->stopped || t->running) return false;
        t->root = Routine();
        return true;
    });
    for (auto& o : objects_) {
        // Dead components are taken out singly only from living objects. Dead objects go as a
        // whole in the last step.
        if (o->alive()) std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->dead_; });
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->alive(); });
}

// --- lookups -------------------------------------------------------------------------

GameObject* World::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->active_in_hierarchy() && !o->destroy_requested() && o->name() == name) return o.get();
    return nullptr;
}

GameObject* World::find_with_tag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->active_in_hierarchy() && !o->destroy_requested() && o->tag() == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->active_in_hierarchy() && !o->destroy_requested() && o->tag() == tag) out.push_back(o.get());
    return out;
}

// Includes inactive objects. The result is a separate list, so callers can create or destroy
// objects while walking it.
std::vector<GameObject*> World::objects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->alive()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::root_objects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->alive() && !o->transform().parent()) out.push_back(o.get());
    return out;
}

// --- scenes and application -----------------------------------------------------------------

void World::at_end_of_frame(std::function<void(World&)> work) { end_of_frame_work_.push_back(std::move(work)); }

void World::unload_scene_objects() {
    // Collected first, because destroy_now() runs hooks that may add objects to objects_ and upset
    // a loop over it.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o->alive() && !o->persistent_ && !o->transform().parent()) roots.push_back(o.get());
    for (GameObject* r : roots)
        if (r->alive()) destroy_now(*r);
    // Pending delayed destructions of the old scene's objects are void now.
    std::erase_if(destroy_queue_, [](const PendingDestroy& p) { return !p.target; });
    // During a frame the guard is still held, so this call does nothing then and the memory is
    // freed when the frame's phases are over.
    compact();
    for (auto& s : systems_) s->scene_unloaded(*this);
}

void World::begin_scene(std::string name, int build_index) {
    scene_name_ = std::move(name);
    scene_build_index_ = build_index;
    time_.restart_level_clock();
}

void World::notify_scene_loaded() {
    for (auto& s : systems_) s->scene_loaded(*this);
}

void World::notify_app_pause(bool paused) {
    // Systems hear of the pause before any behaviour does.
    for (auto& s : systems_) s->app_pause(*this, paused);
    for (GameObject* o : objects())
        if (o->active_in_hierarchy())
            for (auto& c : o->components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabled_ && b->created_ && !b->dead_)
                    b->on_app_pause(paused);
}

// Reaches only created, enabled behaviours on active objects, as the pause does, but the systems
// are not told.
void World::notify_app_focus(bool focused) {
    for (GameObject* o : objects())
        if (o->active_in_hierarchy())
            for (auto& c : o->components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabled_ && b->created_ && !b->dead_)
                    b->on_app_focus(focused);
}

void World::shutdown() {
    if (shut_down_) return;
    // Set before the systems are called, so a shutdown requested from app_quit returns at once.
    // Objects are left for the destructor.
    shut_down_ = true;
    for (auto& s : systems_) s->app_quit(*this);
}

}  // namespace engine
