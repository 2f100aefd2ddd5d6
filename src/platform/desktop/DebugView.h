// The debug view, opened with F1: the object tree, each component's registered fields live
// (numbers, bools, strings, vectors and colours editable), the log's tail, the frame time,
// and in the scene the trigger volumes and the ray cast from the main camera through the mouse.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::desktop {

class GlRenderer;

class DebugView {
public:
    static constexpr size_t log_lines_kept = 300;

    DebugView();
    ~DebugView();

    bool open() const { return open_; }
    void set_open(bool open) { open_ = open; }
    void toggle() { open_ = !open_; }

    /// Gathers the log lines written since the last frame (every frame, open or not).
    void collect_log();
    /// Adds the frame's wall-clock cost, in milliseconds.
    void add_frame_time(float ms);
    /// Queues the scene's debug shapes for the renderer (before the frame is drawn).
    void queue_shapes(World& world, GlRenderer& renderer);
    /// The view's windows (needs an ImGui frame).
    void draw(World& world, GlRenderer& renderer);

    const std::deque<std::string>& log_tail() const { return log_; }
    GameObject* selected() const { return selected_.get(); }
    void select(GameObject* object) { selected_.reset(object); }

private:
    void draw_tree(GameObject& object);
    void draw_inspector(GameObject& object);

    bool open_ = false;
    bool show_triggers_ = true;
    bool show_solids_ = false;
    bool mouse_ray_ = true;
    std::unique_ptr<LogCapture> capture_;
    std::deque<std::string> log_;
    float frame_ms_[120] = {};
    int frame_index_ = 0;
    Ref<GameObject> selected_;
    std::string ray_hit_;  // what the mouse ray hit last frame
};

}  // namespace engine::desktop
