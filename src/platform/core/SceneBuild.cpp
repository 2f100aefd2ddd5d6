// ScenePlan -> world: the second step of loading. The plan is already checked, so
// nothing here can fail; objects are made inside a creation batch so that every
// field and reference is in place before the first on_create runs.
#include <utility>

#include "platform/core/AssetCatalog.h"
#include "platform/core/EventList.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/ScenePlan.h"
#include "platform/core/World.h"

namespace engine {
namespace scene {

// Moves every object index nested in the value when a prefab's plan is appended to another plan.
// With by = 5, a reference to object 2 becomes 7; a negative index means no object and stays as it
// is. Component indexes are relative to their object and do not change.
void offset_refs(Value& v, int32_t by) {
    if (auto* r = std::get_if<RefTarget>(&v.data)) {
        if (r->object >= 0) r->object += by;
    } else if (auto* a = std::get_if<ArrayValue>(&v.data)) {
        for (auto& item : a->items) offset_refs(item, by);
    } else if (auto* rec = std::get_if<RecordValue>(&v.data)) {
        for (auto& [field, item] : rec->fields) offset_refs(item, by);
    } else if (auto* list = std::get_if<EventListValue>(&v.data)) {
        for (auto& call : list->calls) {
            if (call.target.object >= 0) call.target.object += by;
            if (call.arg) {
                // Shared with the prefab's own plan: shift a copy.
                auto copy = std::make_shared<Value>(*call.arg);
                offset_refs(*copy, by);
                call.arg = std::move(copy);
            }
        }
    }
}

// Turns a planned reference into a live pointer, or null for a negative index. The two special
// component values must be tested before the last line, which uses the number as an index. Objects
// and components must already have been created.
Object* BuiltObjects::resolve(const RefTarget& t) const {
    if (t.object < 0) return nullptr;
    GameObject* o = objects[static_cast<size_t>(t.object)];
    if (t.component == RefTarget::the_object) return o;
    if (t.component == RefTarget::the_transform) return &o->transform();
    return components[static_cast<size_t>(t.object)][static_cast<size_t>(t.component)];
}

// Writes a planned value into the memory at dst, recursing through arrays, records and event
// arguments. The value must hold the alternative that t.kind calls for, since std::get throws on a
// mismatch.
void apply_value(const TypeDesc& t, const Value& v, void* dst, const BuiltObjects& built) {
    switch (t.kind) {
        case ValueKind::Bool:
            *static_cast<bool*>(dst) = std::get<bool>(v.data);
            return;
        // Plans carry whole numbers as int64_t; this narrows without a range test, so the range
        // has to hold already.
        case ValueKind::Int32:
            *static_cast<int32_t*>(dst) = static_cast<int32_t>(std::get<int64_t>(v.data));
            return;
        case ValueKind::Int64:
            *static_cast<int64_t*>(dst) = std::get<int64_t>(v.data);
            return;
        case ValueKind::Float:
            *static_cast<float*>(dst) = static_cast<float>(std::get<double>(v.data));
            return;
        case ValueKind::Double:
            *static_cast<double*>(dst) = std::get<double>(v.data);
            return;
        case ValueKind::String:
            *static_cast<std::string*>(dst) = std::get<std::string>(v.data);
            return;
        case ValueKind::Vector2: {
            const Vec4& a = std::get<Vec4>(v.data);
            *static_cast<Vector2*>(dst) = {a[0], a[1]};
            return;
        }
        case ValueKind::Vector3: {
            const Vec4& a = std::get<Vec4>(v.data);
            *static_cast<Vector3*>(dst) = {a[0], a[1], a[2]};
            return;
        }
        case ValueKind::Quaternion: {
            const Vec4& a = std::get<Vec4>(v.data);
            *static_cast<Quaternion*>(dst) = {a[0], a[1], a[2], a[3]};
            return;
        }
        case ValueKind::Color: {
            const Vec4& a = std::get<Vec4>(v.data);
            *static_cast<Color*>(dst) = {a[0], a[1], a[2], a[3]};
            return;
        }
        case ValueKind::Enum:
            t.enum_set(dst, std::get<int64_t>(v.data));
            return;
        case ValueKind::Ref:
            t.ref_assign(dst, built.resolve(std::get<RefTarget>(v.data)));
            return;
        case ValueKind::Asset:
            t.asset_assign(dst, std::get<std::shared_ptr<Asset>>(v.data));
            return;
        case ValueKind::Array: {
            const ArrayValue& a = std::get<ArrayValue>(v.data);
            // The array must have its final size before array_at hands out the address of each
            // element.
            t.array_resize(dst, a.items.size());
            for (size_t i = 0; i < a.items.size(); ++i) apply_value(*t.element, a.items[i], t.array_at(dst, i), built);
            return;
        }
        case ValueKind::Record:
            // An event list shares the Record kind with plain records, so the value's own
            // alternative decides which of the two dst points at.
            if (const auto* list = std::get_if<EventListValue>(&v.data)) {
                auto& out = *static_cast<EventList*>(dst);
                // Calls already in the list are replaced, so a later write to the same field does
                // not add to an earlier one.
                out.clear();
                for (const PlannedCall& c : list->calls) {
                    EventCall call;
                    call.target = Ref<GameObject>::from(built.resolve(c.target));
                    call.component = c.component;
                    call.operation = c.operation;
                    if (c.arg_type) {
                        // The argument is built by the same routine as a field, so it may hold
                        // references too. The void pointer loses the type, which is why
                        // argument_type is stored beside it.
                        std::shared_ptr<void> arg = c.arg_type->make();
                        apply_value(*c.arg_type, *c.arg, arg.get(), built);
                        call.argument = std::move(arg);
                        call.argument_type = c.arg_type;
                    }
                    out.add(std::move(call));
                }
                return;
            }
            // Only the listed fields are written; the others keep their present values, so a
            // partial record changes just part of the target.
            for (const auto& [field, item] : std::get<RecordValue>(v.data).fields)
                apply_value(*field->type, item, field->address(dst), built);
            return;
        case ValueKind::Opaque:
            return;
    }
}

// Works in separate passes because parents and references may point at later objects: all objects
// and components first, then parents, then field values, then the active and keep settings.
// Positions in built match positions in the plan.
void build_plan(World& world, const ScenePlan& plan, BuiltObjects& built) {
    const size_t n = plan.objects.size();
    built.objects.resize(n);
    built.components.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const PlannedObject& p = plan.objects[i];
        GameObject& o = world.create_object(p.name);
        o.set_tag(p.tag);
        o.set_layer(p.layer);
        Transform& t = o.transform();
        t.set_local_position(p.position);
        t.set_local_rotation(p.rotation);
        t.set_local_scale(p.scale);
        built.objects[i] = &o;
        auto& comps = built.components[i];
        comps.reserve(p.components.size());
        for (const PlannedComponent& pc : p.components) {
            Component* c = o.add(*pc.type);
            // Pushed in plan order, so RefTarget::component and the field pass below can use the
            // same index.
            comps.push_back(c);
            // The unchecked cast relies on the document reader accepting "enabled" only for types
            // marked is_behaviour. An unset value leaves the component as it was created.
            if (pc.enabled) static_cast<Behaviour*>(c)->set_enabled(*pc.enabled);
        }
    }
    for (size_t i = 0; i < n; ++i)
        if (plan.objects[i].parent >= 0)
            built.objects[i]->transform().set_parent(
                &built.objects[static_cast<size_t>(plan.objects[i].parent)]->transform(), false);
    for (size_t i = 0; i < n; ++i) {
        const PlannedObject& p = plan.objects[i];
        for (size_t k = 0; k < p.components.size(); ++k) {
            // Field accessors cast this void pointer back to Component before going down to the
            // class, so it must be made from a Component pointer, not from a derived one.
            void* component = static_cast<void*>(built.components[i][k]);
            // Writes run in plan order and the last one to a field wins, which is how an override
            // beats the prefab's own value.
            for (const FieldWrite& w : p.components[k].writes)
                apply_value(*w.field->type, w.value, w.field->address(component), built);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (!plan.objects[i].active) built.objects[i]->set_active(false);
        if (plan.objects[i].keep_across_scenes) world.keep_across_scenes(*built.objects[i]);
    }
}

}  // namespace scene

// An unknown id gives null. Ids inside a prefab placement are looked up with their prefix, as in
// "guard1/gun".
GameObject* SceneLoadResult::object(std::string_view id) const {
    auto it = ids.find(std::string(id));
    return it == ids.end() ? nullptr : objects[it->second].get();
}

SceneLoadResult build_scene(World& world, const scene::ScenePlan& plan) {
    scene::BuiltObjects built;
    {
        // The inner scope ends the batch before the result is collected, and by then every field
        // has been written.
        World::CreationBatch batch(world);
        scene::build_plan(world, plan, built);
    }
    SceneLoadResult result;
    result.ok = true;
    result.objects.reserve(built.objects.size());
    for (GameObject* o : built.objects) result.objects.emplace_back(o);
    for (const auto& [id, target] : plan.ids)
        if (target.component == scene::RefTarget::the_object)
            result.ids.emplace(id, static_cast<size_t>(target.object));
    return result;
}

SceneLoadResult load_scene_file(World& world, const std::filesystem::path& file) {
    SceneLoadResult result;
    // The whole document is read before anything is created, so a failed load leaves the world
    // without half a scene; the error text is in the returned result.
    auto plan = prepare_scene_file(file, world.system<AssetCatalog>(), result.error);
    return plan ? build_scene(world, *plan) : result;
}

SceneLoadResult load_scene_text(World& world, std::string_view json_text, std::string source) {
    SceneLoadResult result;
    auto plan = prepare_scene_text(json_text, std::move(source), world.system<AssetCatalog>(), result.error);
    return plan ? build_scene(world, *plan) : result;
}

// The call is made for its side effect: the first use of component_type registers the class.
void register_core_types() { component_type<Transform>(); }

}  // namespace engine
