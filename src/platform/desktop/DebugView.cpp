/*
 * Shows a running world from the inside: frame times, the object tree, an inspector that edits
 * live values, the log, and shapes drawn into the scene. queue_shapes hands lines and an object
 * filter to the renderer and leaves the mouse ray's result in ray_hit_, which draw prints in the
 * stats window. draw rebuilds the rows and window rectangles on each call, and a click in the tree
 * sets the selection the inspector reads. collect_log and add_frame_time feed the log and the
 * graph. Failed scene loads are noticed even while the view is closed.
 */
#include "platform/desktop/DebugView.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Gizmos.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshPicking.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#ifdef GS_DESKTOP_PHYSICS
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"
#endif

namespace engine::desktop {
namespace {

constexpr int max_depth = 6;  // records inside arrays inside records... stop somewhere
const Color trigger_color{0.35f, 1.0f, 0.35f, 1.0f};
const Color solid_color{0.6f, 0.6f, 0.9f, 1.0f};
const Color ray_color{1.0f, 0.3f, 0.2f, 1.0f};

std::string metres(float d) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f m", d);
    return text;
}

// A component is named by its object with its type in brackets, since its type alone would not
// tell which object is meant.
std::string object_label(const Object* o) {
    if (!o) return "(none)";
    if (auto* g = dynamic_cast<const GameObject*>(o)) return g->name();
    if (auto* c = dynamic_cast<const Component*>(o)) return c->game_object().name() + " (" + c->type().name + ")";
    return "(object)";
}

/// One registered value, edited in place where ImGui has a widget for its kind.
void edit_value(const char* label, const TypeDesc& t, void* v, int depth) {
    // v points at the live value and must really hold the type that t describes, because the casts
    // below are unchecked. Edits go straight into that memory, so no setter of the owner runs.
    switch (t.kind) {
        case ValueKind::Bool:
            ImGui::Checkbox(label, static_cast<bool*>(v));
            break;
        case ValueKind::Int32:
            ImGui::InputInt(label, static_cast<int32_t*>(v));
            break;
        case ValueKind::Int64:
            ImGui::InputScalar(label, ImGuiDataType_S64, v);
            break;
        case ValueKind::Float:
            ImGui::DragFloat(label, static_cast<float*>(v), 0.05f);
            break;
        case ValueKind::Double:
            ImGui::InputDouble(label, static_cast<double*>(v));
            break;
        case ValueKind::String:
            ImGui::InputText(label, static_cast<std::string*>(v));
            break;
        case ValueKind::Vector2:
            ImGui::DragFloat2(label, &static_cast<Vector2*>(v)->x, 0.05f);
            break;
        case ValueKind::Vector3:
            ImGui::DragFloat3(label, &static_cast<Vector3*>(v)->x, 0.05f);
            break;
        case ValueKind::Quaternion: {
            auto* q = static_cast<Quaternion*>(v);
            // The angles are worked out anew on each call and written back only when dragged. An
            // untouched rotation is therefore never altered by the trip through Euler angles and
            // back.
            Vector3 e = q->euler_angles();
            if (ImGui::DragFloat3(label, &e.x, 0.5f)) *q = Quaternion::euler(e);
            break;
        }
        case ValueKind::Color:
            ImGui::ColorEdit4(label, &static_cast<Color*>(v)->r);
            break;
        case ValueKind::Enum: {
            const int64_t now = t.enum_get(v);
            // Starting from the number means a value that has no registered name is still shown,
            // as its digits. If several names share the value, the last one in the list is
            // displayed.
            std::string shown = std::to_string(now);
            for (const auto& [n, value] : t.enum_values)
                if (value == now) shown = n;
            if (ImGui::BeginCombo(label, shown.c_str())) {
                for (const auto& [n, value] : t.enum_values)
                    if (ImGui::Selectable(n.c_str(), value == now)) t.enum_set(v, value);
                ImGui::EndCombo();
            }
            break;
        }
        // References and assets are shown by name but cannot be changed here.
        case ValueKind::Ref:
            ImGui::LabelText(label, "%s", object_label(t.ref_get(v)).c_str());
            break;
        case ValueKind::Asset: {
            const auto a = t.asset_get(v);
            ImGui::LabelText(label, "%s", a ? a->name.c_str() : "(none)");
            break;
        }
        case ValueKind::Array: {
            const size_t n = t.array_size(v);
            // Depth starts at 0 for a component's field and grows by one per array or record, so
            // containers at depths 0 to 5 can be opened and one at depth 6 draws nothing. This
            // also ends the recursion for deeply nested data.
            if (depth < max_depth && ImGui::TreeNode(label, "%s [%zu]", label, n)) {
                for (size_t i = 0; i < n; ++i) {
                    ImGui::PushID(static_cast<int>(i));
                    edit_value(("[" + std::to_string(i) + "]").c_str(), *t.element, t.array_at(v, i), depth + 1);
                    ImGui::PopID();
                }
                ImGui::TreePop();
            }
            break;
        }
        case ValueKind::Record:
            if (depth < max_depth && ImGui::TreeNode(label)) {
                for (const FieldDesc& f : t.fields) edit_value(f.name.c_str(), *f.type, f.address(v), depth + 1);
                ImGui::TreePop();
            }
            break;
        case ValueKind::Opaque:
            ImGui::LabelText(label, "(%s)", t.name.c_str());
            break;
    }
}

}  // namespace

DebugView::DebugView() : capture_(std::make_unique<LogCapture>()) {}
DebugView::~DebugView() = default;

// Moves the captured lines into log_, the list that the log window prints. The oldest line is
// dropped as soon as there are more than log_lines_kept.
void DebugView::collect_log() {
    // The capture keeps every line it sees; empty it each frame so a long session stays small.
    for (const LogEntry& e : capture_->entries()) {
        log_.push_back(std::string(log_level_name(e.level)) + ": " + e.text);
        if (log_.size() > log_lines_kept) log_.pop_front();
    }
    // Must follow the loop, which reads these entries; without it the next call would add the same
    // lines again.
    capture_->clear();
}

// frame_ms_ is a ring: frame_index_ names the slot to overwrite next, which is also the oldest
// sample once the ring is full. draw relies on this when it plots the graph.
void DebugView::add_frame_time(float ms) {
    frame_ms_[frame_index_] = ms;
    frame_index_ = (frame_index_ + 1) % static_cast<int>(std::size(frame_ms_));
}

namespace {

// The components' gizmos, in the renderer's debug lines.
class RendererGizmos final : public GizmoPainter {
public:
    // Only a reference is kept, so the renderer must outlive the painter; draw_gizmos makes one on
    // the stack for a single pass.
    explicit RendererGizmos(GlRenderer& renderer) : renderer_(renderer) {}
    void line(const Vector3& from, const Vector3& to, const Color& color) override {
        renderer_.debug_line(from, to, color);
    }
    void sphere(const Vector3& c, float r, const Color& color) override {
        // Three great circles, one about each axis.
        constexpr int segments = 16;
        // One sixteenth of a full turn in radians, or 22.5 degrees. The last segment runs from
        // point 15 to point 16, which falls back on point 0 and closes the circle, so a sphere
        // costs 48 lines.
        constexpr float step = 6.2831853f / segments;
        for (int axis = 0; axis < 3; ++axis) {
            auto point = [&](int i) {
                const float a = std::cos(step * static_cast<float>(i)) * r;
                const float b = std::sin(step * static_cast<float>(i)) * r;
                // The coordinate left at zero is the axis the circle goes round, so axis 0 gives a
                // circle in the y-z plane.
                return axis == 0   ? c + Vector3{0.0f, a, b}
                       : axis == 1 ? c + Vector3{a, 0.0f, b}
                                   : c + Vector3{a, b, 0.0f};
            };
            for (int i = 0; i < segments; ++i) renderer_.debug_line(point(i), point(i + 1), color);
        }
    }

private:
    GlRenderer& renderer_;
};

}  // namespace

// Components that do not implement IGizmos are passed over. Whether a behaviour is enabled is not
// checked here, only whether its object is active.
void DebugView::draw_gizmos(World& world, GlRenderer& renderer) {
    RendererGizmos painter(renderer);
    for (GameObject* o : world.objects()) {
        if (!o->active_in_hierarchy()) continue;
        for (const auto& c : o->components())
            if (const auto* g = dynamic_cast<const IGizmos*>(c.get())) g->draw_gizmos(painter);
    }
}

void DebugView::queue_shapes(World& world, GlRenderer& renderer) {
    // Both resets come before the early return, so closing the view also brings hidden objects
    // back and drops the old ray text.
    ray_hit_.clear();
    renderer.settings.hidden = nullptr;
    if (!open_) return;
#ifdef GS_DESKTOP_PHYSICS
    if (hide_trigger_objects_) {
        // The view's own filter: objects whose colliders are all trigger volumes.
        renderer.settings.hidden = [](const MeshRenderer& r) {
            // Becomes true at the first enabled trigger, while one enabled solid collider settles
            // the matter and keeps the object visible. An object with no enabled collider ends
            // with false and is drawn too, so plain scenery does not vanish.
            bool trigger = false;
            for (const Collider* c : r.game_object().get_all<Collider>()) {
                if (!c->enabled()) continue;
                if (!c->is_trigger) return false;
                trigger = true;
            }
            return trigger;
        };
    }
    for (GameObject* o : world.objects()) {
        if (!o->active_in_hierarchy()) continue;
        for (Collider* c : o->get_all<Collider>()) {
            if (!c->enabled()) continue;
            // Each kind has its own switch. The box drawn is the collider's bounds, not its exact
            // shape.
            if (c->is_trigger ? show_triggers_ : show_solids_)
                renderer.debug_box(c->bounds(), c->is_trigger ? trigger_color : solid_color);
        }
    }
#endif
    if (show_gizmos_) draw_gizmos(world, renderer);
    if (!mouse_ray_) return;
    const Camera* cam = Camera::main(world);
    const Input* input = world.system<Input>();
    if (!cam || !input) return;
    const Vector2 m = input->mouse_position();
    const Ray ray = cam->screen_point_to_ray({m.x, m.y, 0.0f});
    // Both casts below stop at the camera's far plane, so they do not report things too far off to
    // be drawn.
    const float reach = cam->far_clip_plane;
    std::string collider = "none (no physics)";
    // Zero stands for "nothing hit so far"; afterwards it holds the distance at which the drawn
    // ray stops.
    float end = 0.0f;
#ifdef GS_DESKTOP_PHYSICS
    collider = "none";
    if (PhysicsWorld* p = physics(world)) {
        // Triggers are included, so an invisible volume in front of a solid object is what gets
        // reported.
        if (auto hit = p->raycast(ray, reach, LayerMask::default_raycast_layers, QueryTriggers::collide)) {
            // A half-unit line along the surface normal marks the spot and shows which way the
            // surface faces.
            renderer.debug_line(hit->point, hit->point + hit->normal * 0.5f, Color::yellow());
            collider = hit->game_object ? hit->game_object->name() : "?";
            collider += " at " + to_string(hit->point) + ", " + metres(hit->distance);
            end = hit->distance;
        }
    }
#endif
    std::string mesh = "none";
    if (const RenderSystem* render = world.system<RenderSystem>()) {
        if (auto hit = raycast_meshes(*render, ray, reach, cam->culling_mask)) {
            mesh = hit->renderer->game_object().name() + " at " + to_string(hit->point) + ", " + metres(hit->distance);
            // The ray ends at the nearer hit. With a collider at 4.0 and a mesh at 3.5 it stops at
            // 3.5; with no collider hit, end is still 0 and the mesh distance is taken as it is,
            // since a plain minimum would give 0.
            end = end > 0.0f ? std::fmin(end, hit->distance) : hit->distance;
        }
    }
    // The text is still set when nothing was hit, so the stats window says "none" for both instead
    // of going blank.
    if (end > 0.0f) renderer.debug_line(ray.origin, ray.get_point(end), ray_color);
    ray_hit_ = "collider " + collider + "; mesh " + mesh;
}

void DebugView::check_scene_loads(World& world) {
    const SceneManager* scenes = world.system<SceneManager>();
    // Compares the count of failures, not the message, so a second failure with the same text
    // raises the notice again.
    if (!scenes || scenes->failed_loads() == seen_failed_loads_) return;
    seen_failed_loads_ = scenes->failed_loads();
    scene_error_ = scenes->last_error();
    // Seconds the notice stays up. draw counts them down only while the view is closed, so opening
    // it pauses the notice.
    notice_seconds_ = 8.0f;
}

// Draws one row and, if it is open, the rows of its children by recursion. Each row drawn is
// recorded in rows_, so objects under a closed parent have no entry.
void DebugView::draw_tree(GameObject& o) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (o.transform().child_count() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
    if (!o.active_in_hierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The instance id, not the name, identifies the node, so objects with equal names open and
    // close separately.
    const bool opened = ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<uintptr_t>(o.instance_id())), flags, "%s",
                                          o.name().c_str());
    if (!o.active_in_hierarchy()) ImGui::PopStyleColor();
    // Has to be read before the children are drawn, because ImGui reports the rectangle of the
    // latest item.
    const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
    rows_.push_back({&o, Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}});
    // A click on the arrow opens or closes the node and leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_.reset(&o);
    if (opened) {
        for (Transform* child : o.transform().children()) draw_tree(child->game_object());
        ImGui::TreePop();
    }
}

// The object and its transform are edited through their setters, so their own handling of a change
// runs. The fields of the other components are written directly by edit_value.
void DebugView::draw_inspector(GameObject& o) {
    ImGui::Text("%s", o.name().c_str());
    bool active = o.active_self();
    if (ImGui::Checkbox("active", &active)) o.set_active(active);
    ImGui::SameLine();
    ImGui::Text("tag %s  layer %d", o.tag().c_str(), o.layer());
    Transform& t = o.transform();
    // These are copies, written back only when a widget reports an edit.
    Vector3 p = t.local_position(), e = t.local_euler_angles(), s = t.local_scale();
    if (ImGui::DragFloat3("position", &p.x, 0.05f)) t.set_local_position(p);
    if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t.set_local_euler_angles(e);
    if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t.set_local_scale(s);
    int index = 0;
    for (const auto& c : o.components()) {
        // Two components of one type have the same headers and labels; the index keeps their
        // widgets apart for ImGui.
        ImGui::PushID(index++);
        // The transform already has its own controls above. The id must be popped before skipping,
        // or the ImGui id stack would be left unbalanced.
        if (c.get() == &t) {
            ImGui::PopID();
            continue;
        }
        const ComponentType& type = c->type();
        if (ImGui::CollapsingHeader(type.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            // Only behaviours have an enabled switch here; other components show just their
            // fields.
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                bool enabled = b->enabled();
                if (ImGui::Checkbox("enabled", &enabled)) b->set_enabled(enabled);
            }
            for (const FieldDesc& f : type.fields())
                edit_value(f.name.c_str(), *f.type, f.address(static_cast<Component*>(c.get())), 0);
        }
        ImGui::PopID();
    }
}

namespace {

/// Keeps the current ImGui window inside the display: no larger, and not off any edge.
Rect keep_inside(const ImVec2& display) {
    // Works on the window between Begin and End. The size is cut first because the allowed
    // position depends on it: on an 800 x 600 display, a 300 x 200 window at (700, -20) goes to
    // (500, 0). The corrected rectangle is returned, so the caller records where the window is
    // meant to be and not where it was.
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    const ImVec2 fit(std::min(size.x, display.x), std::min(size.y, display.y));
    const ImVec2 at(std::clamp(pos.x, 0.0f, std::max(display.x - fit.x, 0.0f)),
                    std::clamp(pos.y, 0.0f, std::max(display.y - fit.y, 0.0f)));
    if (fit.x != size.x || fit.y != size.y) ImGui::SetWindowSize(fit);
    if (at.x != pos.x || at.y != pos.y) ImGui::SetWindowPos(at);
    return {at.x, at.y, fit.x, fit.y};
}

const ImVec4 error_colour(1.0f, 0.45f, 0.4f, 1.0f);

}  // namespace

// Gives an empty rectangle when the object has no row from the latest draw, for example when its
// parent is collapsed or the view is closed.
Rect DebugView::row_of(const GameObject& object) const {
    for (const auto& [o, r] : rows_)
        if (o == &object) return r;
    return {};
}

void DebugView::draw(World& world, GlRenderer& renderer) {
    check_scene_loads(world);
    // Cleared before the closed-view return, so no rectangles of windows that are no longer shown
    // remain.
    rows_.clear();
    window_rects_.clear();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    if (!open_) {
        if (notice_seconds_ <= 0.0f) return;
        // Uses ImGui's frame time, not the world's clock, so a paused or slowed game does not hold
        // the notice up.
        notice_seconds_ -= ImGui::GetIO().DeltaTime;
        const std::string line = "A scene could not be loaded (F1 shows why)";
        ImDrawList* fg = ImGui::GetForegroundDrawList();
        const ImVec2 size = ImGui::CalcTextSize(line.c_str());
        const ImVec2 at(10.0f, display.y - size.y - 16.0f);
        fg->AddRectFilled(ImVec2(at.x - 6, at.y - 4), ImVec2(at.x + size.x + 6, at.y + size.y + 4),
                          IM_COL32(40, 10, 10, 210), 4.0f);
        fg->AddText(at, ImGui::ColorConvertFloat4ToU32(error_colour), line.c_str());
        return;
    }
    // First placement: the stats top-left, the tree and the inspector in a column on the right,
    // the log along the bottom left, sized by the window; afterwards wherever the player drags
    // them, but never off the window.
    const float side = std::min(std::clamp(display.x * 0.3f, 240.0f, 380.0f), display.x * 0.5f - 12.0f);
    // On a 400-pixel display the column's share of 120 is raised to 240 and then cut to 188, just
    // under half the width, so the right column cannot swallow a small window.
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    // Begin returns false for a collapsed window, which then records no rectangle. End is called
    // either way, as ImGui requires.
    if (ImGui::Begin("Debug (F1)", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        window_rects_.push_back(keep_inside(display));
        float sum = 0, worst = 0;
        for (float ms : frame_ms_) sum += ms, worst = std::max(worst, ms);
        const float avg = sum / static_cast<float>(std::size(frame_ms_));
        ImGui::Text("frame %.2f ms avg, %.2f ms worst", avg, worst);
        // Passing frame_index_ as the offset plots the ring from oldest to newest. The scale
        // reaches at least 33 ms, so small changes between fast frames do not look like spikes,
        // and it grows when a frame is slower.
        ImGui::PlotLines("##frames", frame_ms_, static_cast<int>(std::size(frame_ms_)), frame_index_, nullptr, 0.0f,
                         std::max(33.0f, worst), ImVec2(side - 20.0f, 40));
        const RenderStats& st = renderer.stats();
        ImGui::Text("scene \"%s\", %zu objects", world.scene_name().c_str(), world.object_count());
        ImGui::Text("%d cameras, %d meshes, %d lines", st.cameras, st.meshes, st.line_renderers);
        ImGui::Text("%d particles, %d draw calls", st.particles, st.draw_calls);
        ImGui::Text("time %.2f s, scale %.2f", world.time().time(), world.time().time_scale());
        // The reason stays readable here after the short notice has run out.
        if (!scene_error_.empty()) {
            ImGui::PushTextWrapPos(side);
            ImGui::TextColored(error_colour, "scene load failed: %s", scene_error_.c_str());
            ImGui::PopTextWrapPos();
        }
        ImGui::Checkbox("sprite names", &sprite_names_);
        // Both systems are needed: the mouse position comes from Input and the hit from
        // EventSystem.
        if (const EventSystem* events = world.system<EventSystem>(); events && world.system<Input>()) {
            const GameObject* ui = events->raycast(world.system<Input>()->mouse_position());
            std::string under = ui ? ui->name() : "-";
            if (const Image* image = ui ? ui->get<Image>() : nullptr; image && image->sprite)
                under += " (sprite " + image->sprite->name + ")";
            ImGui::Text("UI under the mouse: %s", under.c_str());
        }
#ifdef GS_DESKTOP_PHYSICS
        ImGui::Checkbox("trigger volumes", &show_triggers_);
        ImGui::SameLine();
        ImGui::Checkbox("solid colliders", &show_solids_);
        ImGui::Checkbox("hide trigger-only objects", &hide_trigger_objects_);
#endif
        ImGui::Checkbox("gizmos", &show_gizmos_);
        ImGui::SameLine();
        ImGui::Checkbox("mouse ray", &mouse_ray_);
        // Filled by queue_shapes, and empty when it had no camera or input to work with.
        if (mouse_ray_ && !ray_hit_.empty()) {
            ImGui::PushTextWrapPos(side);
            ImGui::TextWrapped("ray: %s", ray_hit_.c_str());
            ImGui::PopTextWrapPos();
        }
    }
    ImGui::End();

    const float log_height = std::clamp(display.y * 0.25f, 100.0f, 220.0f);
    // At 1280 pixels wide, side is 380 and the column starts at 892. The log starts at 8 and is
    // 876 wide, so it ends at 884 and leaves a gap of 8.
    const float column_x = display.x - side - 8.0f;
    // At 720 pixels high the tree gets 313.2. The inspector starts 16 below that height, at 329.2,
    // and is 382.8 high, which ends it 8 above the bottom edge.
    const float tree_height = std::max((display.y - 24.0f) * 0.45f, 100.0f);
    ImGui::SetNextWindowPos(ImVec2(column_x, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(side, tree_height), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Objects")) {
        window_rects_.push_back(keep_inside(display));
        for (GameObject* root : world.root_objects()) draw_tree(*root);
    }
    ImGui::End();

    // Looked up after the tree is drawn, so a click there shows the object in the same frame. With
    // nothing selected there is no inspector window.
    if (GameObject* o = selected_.get()) {
        ImGui::SetNextWindowPos(ImVec2(column_x, tree_height + 16.0f), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(side, std::max(display.y - tree_height - 24.0f, 100.0f)),
                                 ImGuiCond_FirstUseEver);
        if (ImGui::Begin("Inspector")) {
            window_rects_.push_back(keep_inside(display));
            draw_inspector(*o);
        }
        ImGui::End();
    }

    ImGui::SetNextWindowPos(ImVec2(8, display.y - log_height - 8.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(std::max(column_x - 16.0f, 100.0f), log_height), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Log")) {
        window_rects_.push_back(keep_inside(display));
        // Printed without formatting, so a percent sign in a log line is shown as it is.
        for (const std::string& line : log_) ImGui::TextUnformatted(line.c_str());
        // Follows new lines only if the window is already scrolled to the end; someone reading
        // further up is not pulled down.
        if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    }
    ImGui::End();
}

}  // namespace engine::desktop
