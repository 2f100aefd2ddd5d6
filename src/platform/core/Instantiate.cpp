/*
 * Makes new objects either by copying a live hierarchy or by building a prefab's plan. The copy
 * runs in passes: list the sources, create the objects with their components and field values,
 * attach children to parents, redirect references, place the root, then switch off what was
 * inactive. A map from originals to copies links the passes and must be complete before references
 * are redirected. The prefab path needs no map and only places the root after the build.
 */
#include "platform/core/Instantiate.h"

#include <unordered_map>
#include <vector>

#include "platform/core/EventList.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/ScenePlan.h"
#include "platform/core/World.h"

namespace engine {
namespace {

using CloneMap = std::unordered_map<const Object*, Object*>;

/// Whether values of this type can hold a reference (checked once per type).
bool has_refs(const TypeDesc& t) {
    static std::unordered_map<const TypeDesc*, bool> known;
    if (auto it = known.find(&t); it != known.end()) return it->second;
    bool refs = false;
    switch (t.kind) {
        case ValueKind::Ref:
            refs = true;
            break;
        case ValueKind::Array:
            refs = has_refs(*t.element);
            break;
        case ValueKind::Record:
            refs = &t == &type_of<EventCall>();  // its argument may be a reference
            for (const FieldDesc& f : t.fields) refs = refs || has_refs(*f.type);
            break;
        default:
            break;
    }
    known[&t] = refs;
    return refs;
}

/// Moves references into the cloned hierarchy over to the clone.
void remap(const TypeDesc& t, void* v, const CloneMap& map) {
    if (!has_refs(t)) return;
    switch (t.kind) {
        case ValueKind::Ref: {
            // A target outside the copied hierarchy, or null, is not in the map, so the clone
            // keeps the same value as the original.
            auto it = map.find(t.ref_get(v));
            if (it != map.end()) t.ref_assign(v, it->second);
            return;
        }
        case ValueKind::Array: {
            const size_t n = t.array_size(v);
            for (size_t i = 0; i < n; ++i) remap(*t.element, t.array_at(v, i), map);
            return;
        }
        case ValueKind::Record: {
            for (const FieldDesc& f : t.fields) remap(*f.type, f.address(v), map);
            if (&t == &type_of<EventCall>()) {
                auto& call = *static_cast<EventCall*>(v);
                if (call.argument_type && call.argument && has_refs(*call.argument_type)) {
                    // The constant is shared with the original's list: remap a copy.
                    std::shared_ptr<void> copy = call.argument_type->make();
                    call.argument_type->copy(copy.get(), call.argument.get());
                    remap(*call.argument_type, copy.get(), map);
                    call.argument = std::move(copy);
                }
            }
            return;
        }
        default:
            return;
    }
}

GameObject& clone(const GameObject& original, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    World& world = original.world();
    // The hierarchy, parent first and children in order: the clone keeps that scene order.
    std::vector<const GameObject*> sources;
    // The original comes out first, so index 0 is the root in both sources and clones, which the
    // later passes rely on.
    std::vector<const GameObject*> stack{&original};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        sources.push_back(o);
        const auto& kids = o->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->game_object());
    }

    CloneMap map;
    std::vector<GameObject*> clones;
    clones.reserve(sources.size());
    std::vector<std::pair<const Component*, Component*>> copied;
    // Stays open until the function returns, so parenting, references and active flags are settled
    // within the same batch as the creation.
    World::CreationBatch batch(world);
    for (const GameObject* src : sources) {
        GameObject& c = world.create_object(src->name());
        c.set_tag(src->tag());
        c.set_layer(src->layer());
        const Transform& st = src->transform();
        c.transform().set_local_position(st.local_position());
        c.transform().set_local_rotation(st.local_rotation());
        c.transform().set_local_scale(st.local_scale());
        map[src] = &c;
        // The transform comes with the new object and the component loop skips it, so it needs its
        // own entry for references to it to follow.
        map[&st] = &c.transform();
        clones.push_back(&c);
        for (const auto& comp : src->components()) {
            if (comp.get() == &st || !comp->alive()) continue;
            Component* cc = c.add(comp->type());
            if (!cc) continue;  // logged by add(); references to it keep the original
            map[comp.get()] = cc;
            if (const auto* sb = dynamic_cast<const Behaviour*>(comp.get()))
                static_cast<Behaviour*>(cc)->set_enabled(sb->enabled());
            // Values are copied as they are, so references still point at the originals until
            // remap runs. A field type without a copy function leaves the new component's own
            // value.
            for (const FieldDesc& f : comp->type().fields())
                if (f.type->copy)
                    f.type->copy(f.address(static_cast<void*>(cc)),
                                 f.address(const_cast<void*>(static_cast<const void*>(comp.get()))));
            copied.emplace_back(comp.get(), cc);
        }
    }
    // Starts at 1 because the root's parent is not in the map and at() would throw.
    for (size_t i = 1; i < sources.size(); ++i) {
        auto* p = static_cast<GameObject*>(map.at(&sources[i]->transform().parent()->game_object()));
        clones[i]->transform().set_parent(&p->transform(), false);
    }
    // Waits until all copies exist, as a field on the first object may refer to a component of the
    // last one.
    for (const auto& [src, cc] : copied)
        for (const FieldDesc& f : cc->type().fields()) remap(*f.type, f.address(static_cast<void*>(cc)), map);

    GameObject& root = *clones.front();
    // The parent goes first so that a given position and rotation are applied under it. Without
    // one, the clone does not join the original's parent: the copy of a child at local (1, 0, 0)
    // keeps those numbers but loses that parent's offset.
    if (parent) root.transform().set_parent(parent, false);
    if (position) root.transform().set_position(*position);
    if (rotation) root.transform().set_rotation(*rotation);
    // Each original's own flag is copied, not its state in the hierarchy: a child that is inactive
    // only because of its parent keeps its own flag on.
    for (size_t i = 0; i < sources.size(); ++i)
        if (!sources[i]->active_self()) clones[i]->set_active(false);
    return root;
}

GameObject* place(World& world, const Prefab& prefab, Transform* parent, const Vector3* position,
                  const Quaternion* rotation) {
    const scene::ScenePlan* plan = prefab.plan();
    if (!plan) {
        log_error("prefab \"{}\" cannot be instantiated while it is still being read (it places itself)", prefab.name);
        return nullptr;
    }
    scene::BuiltObjects built;
    World::CreationBatch batch(world);
    scene::build_plan(world, *plan, built);
    GameObject* root = built.objects[static_cast<size_t>(plan->root)];
    if (parent) root->transform().set_parent(parent, false);
    if (position) root->transform().set_position(*position);
    if (rotation) root->transform().set_rotation(*rotation);
    return root;
}

}  // namespace

GameObject& instantiate(const GameObject& original, Transform* parent) {
    return clone(original, parent, nullptr, nullptr);
}

GameObject& instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return clone(original, parent, &position, &rotation);
}

// Gives null when the prefab has no plan yet, so callers must check, unlike with the copying
// overloads, which return a reference.
GameObject* instantiate(World& world, const Prefab& prefab, Transform* parent) {
    return place(world, prefab, parent, nullptr, nullptr);
}

GameObject* instantiate(World& world, const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return place(world, prefab, parent, &position, &rotation);
}

}  // namespace engine
