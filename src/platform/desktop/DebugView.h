// The debug view, opened with F1: the object tree, each component's registered fields live
// (numbers, bools, strings, vectors and colours editable), the log's tail, the frame time, a
// scene that failed to load, the UI element under the mouse and its sprite, and in the scene
// the trigger volumes and the ray from the main camera through the mouse with the collider
// and the drawn mesh it meets. Its windows stay inside the game's window, whatever its size.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"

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
    /// Sprite names written over the images (while the view is open).
    bool sprite_names() const { return sprite_names_; }
    /// While the view is open, objects whose colliders are all trigger volumes are not drawn.
    void set_hide_trigger_objects(bool hide) { hide_trigger_objects_ = hide; }
    void set_open(bool open) { open_ = open; }
    void toggle() { open_ = !open_; }

    /// Gathers the log lines written since the last frame (every frame, open or not).
    void collect_log();
    /// Adds the frame's wall-clock cost, in milliseconds.
    void add_frame_time(float ms);
    /// Queues the scene's debug shapes for the renderer (before the frame is drawn).
    void queue_shapes(World& world, GlRenderer& renderer);
    /// The view's windows (needs an ImGui frame). While the view is closed, a scene that has
    /// just failed to load is announced in one line at the bottom of the screen.
    void draw(World& world, GlRenderer& renderer);
    /// What the mouse ray met last frame ("" while the ray is off or the view closed).
    const std::string& ray_report() const { return ray_hit_; }
    /// The last scene load that failed, as the scene manager put it ("" when none has).
    const std::string& scene_error() const { return scene_error_; }

    const std::deque<std::string>& log_tail() const { return log_; }
    GameObject* selected() const { return selected_.get(); }
    /// Where the object's row of the tree was drawn in the last frame, in window units from the
    /// window's top-left (y down); empty when it was not shown.
    Rect row_of(const GameObject& object) const;
    /// Where the view's windows were in the last frame, in the same units.
    const std::vector<Rect>& window_rects() const { return window_rects_; }
    void select(GameObject* object) { selected_.reset(object); }

private:
    void draw_tree(GameObject& object);
    void draw_inspector(GameObject& object);
    void check_scene_loads(World& world);
    /// Every component's gizmos (engine::IGizmos).
    void draw_gizmos(World& world, GlRenderer& renderer);

    bool open_ = false;
    bool show_triggers_ = true;
    bool show_solids_ = false;
    bool mouse_ray_ = true;
    bool show_gizmos_ = true;
    bool sprite_names_ = true;
    bool hide_trigger_objects_ = false;
    int seen_failed_loads_ = 0;
    std::string scene_error_;
    float notice_seconds_ = 0.0f;  // left to show the failed load's line while the view is closed
    std::unique_ptr<LogCapture> capture_;
    std::deque<std::string> log_;
    float frame_ms_[120] = {};
    int frame_index_ = 0;
    Ref<GameObject> selected_;
    std::string ray_hit_;  // what the mouse ray hit last frame
    std::vector<std::pair<const GameObject*, Rect>> rows_;
    std::vector<Rect> window_rects_;
};

}  // namespace engine::desktop
