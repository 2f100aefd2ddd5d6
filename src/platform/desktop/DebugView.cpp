#include "platform/desktop/DebugView.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cinttypes>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/World.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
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

std::string object_label(const Object* o) {
    if (!o) return "(none)";
    if (auto* g = dynamic_cast<const GameObject*>(o)) return g->name();
    if (auto* c = dynamic_cast<const Component*>(o)) return c->game_object().name() + " (" + c->type().name + ")";
    return "(object)";
}

/// One registered value, edited in place where ImGui has a widget for its kind.
void edit_value(const char* label, const TypeDesc& t, void* v, int depth) {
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
            Vector3 e = q->euler_angles();
            if (ImGui::DragFloat3(label, &e.x, 0.5f)) *q = Quaternion::euler(e);
            break;
        }
        case ValueKind::Color:
            ImGui::ColorEdit4(label, &static_cast<Color*>(v)->r);
            break;
        case ValueKind::Enum: {
            const int64_t now = t.enum_get(v);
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

void DebugView::collect_log() {
    // The capture keeps every line it sees; empty it each frame so a long session stays small.
    for (const LogEntry& e : capture_->entries()) {
        log_.push_back(std::string(log_level_name(e.level)) + ": " + e.text);
        if (log_.size() > log_lines_kept) log_.pop_front();
    }
    capture_->clear();
}

void DebugView::add_frame_time(float ms) {
    frame_ms_[frame_index_] = ms;
    frame_index_ = (frame_index_ + 1) % static_cast<int>(std::size(frame_ms_));
}

void DebugView::queue_shapes(World& world, GlRenderer& renderer) {
    renderer.settings.show_trigger_objects = open_ && show_triggers_;
    ray_hit_.clear();
    if (!open_) return;
#ifdef GS_DESKTOP_PHYSICS
    for (GameObject* o : world.objects()) {
        if (!o->active_in_hierarchy()) continue;
        for (Collider* c : o->get_all<Collider>()) {
            if (!c->enabled()) continue;
            if (c->is_trigger ? show_triggers_ : show_solids_)
                renderer.debug_box(c->bounds(), c->is_trigger ? trigger_color : solid_color);
        }
    }
    if (!mouse_ray_) return;
    const Camera* cam = Camera::main(world);
    const Input* input = world.system<Input>();
    PhysicsWorld* p = physics(world);
    if (!cam || !input || !p) return;
    const Vector2 m = input->mouse_position();
    const Ray ray = cam->screen_point_to_ray({m.x, m.y, 0.0f});
    const float reach = cam->far_clip_plane;
    if (auto hit = p->raycast(ray, reach, LayerMask::default_raycast_layers, QueryTriggers::collide)) {
        renderer.debug_line(ray.origin, hit->point, ray_color);
        renderer.debug_line(hit->point, hit->point + hit->normal * 0.5f, Color::yellow());
        ray_hit_ = hit->game_object ? hit->game_object->name() : "?";
        ray_hit_ += " at " + to_string(hit->point) + ", " + std::to_string(hit->distance) + " m";
    } else {
        ray_hit_ = "nothing";
    }
#else
    (void)world;
    (void)renderer;
#endif
}

void DebugView::draw_tree(GameObject& o) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (o.transform().child_count() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
    if (!o.active_in_hierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    const bool opened = ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<uintptr_t>(o.instance_id())), flags, "%s",
                                          o.name().c_str());
    if (!o.active_in_hierarchy()) ImGui::PopStyleColor();
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_.reset(&o);
    if (opened) {
        for (Transform* child : o.transform().children()) draw_tree(child->game_object());
        ImGui::TreePop();
    }
}

void DebugView::draw_inspector(GameObject& o) {
    ImGui::Text("%s", o.name().c_str());
    bool active = o.active_self();
    if (ImGui::Checkbox("active", &active)) o.set_active(active);
    ImGui::SameLine();
    ImGui::Text("tag %s  layer %d", o.tag().c_str(), o.layer());
    Transform& t = o.transform();
    Vector3 p = t.local_position(), e = t.local_euler_angles(), s = t.local_scale();
    if (ImGui::DragFloat3("position", &p.x, 0.05f)) t.set_local_position(p);
    if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t.set_local_euler_angles(e);
    if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t.set_local_scale(s);
    int index = 0;
    for (const auto& c : o.components()) {
        ImGui::PushID(index++);
        if (c.get() == &t) {
            ImGui::PopID();
            continue;
        }
        const ComponentType& type = c->type();
        if (ImGui::CollapsingHeader(type.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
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

void DebugView::draw(World& world, GlRenderer& renderer) {
    if (!open_) return;
    const float scale = 1.0f;
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(330 * scale, 230 * scale), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Debug (F1)")) {
        float sum = 0, worst = 0;
        for (float ms : frame_ms_) sum += ms, worst = std::max(worst, ms);
        const float avg = sum / static_cast<float>(std::size(frame_ms_));
        ImGui::Text("frame %.2f ms avg, %.2f ms worst", avg, worst);
        ImGui::PlotLines("##frames", frame_ms_, static_cast<int>(std::size(frame_ms_)), frame_index_, nullptr, 0.0f,
                         std::max(33.0f, worst), ImVec2(0, 40));
        const RenderStats& st = renderer.stats();
        ImGui::Text("scene \"%s\", %zu objects", world.scene_name().c_str(), world.object_count());
        ImGui::Text("%d cameras, %d meshes, %d lines, %d particles, %d draws", st.cameras, st.meshes, st.line_renderers,
                    st.particles, st.draw_calls);
        ImGui::Text("time %.2f s, scale %.2f", world.time().time(), world.time().time_scale());
#ifdef GS_DESKTOP_PHYSICS
        ImGui::Checkbox("trigger volumes", &show_triggers_);
        ImGui::SameLine();
        ImGui::Checkbox("solid colliders", &show_solids_);
        ImGui::Checkbox("mouse ray", &mouse_ray_);
        if (mouse_ray_ && !ray_hit_.empty()) ImGui::TextWrapped("ray: %s", ray_hit_.c_str());
#endif
    }
    ImGui::End();

    ImGui::SetNextWindowPos(ImVec2(10, 250), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(330, 400), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Objects")) {
        for (GameObject* root : world.root_objects()) draw_tree(*root);
    }
    ImGui::End();

    if (GameObject* o = selected_.get()) {
        ImGui::SetNextWindowPos(ImVec2(350, 10), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(380, 500), ImGuiCond_FirstUseEver);
        if (ImGui::Begin("Inspector")) draw_inspector(*o);
        ImGui::End();
    }

    ImGui::SetNextWindowPos(ImVec2(350, 520), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(600, 180), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Log")) {
        for (const std::string& line : log_) ImGui::TextUnformatted(line.c_str());
        if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    }
    ImGui::End();
}

}  // namespace engine::desktop
