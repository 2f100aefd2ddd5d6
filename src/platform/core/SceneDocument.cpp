// Scene and prefab documents: the "objects" array read in two passes (ids first, so
// references may point forward), prefab placements expanded with their overrides, and
// the entry points that turn every error into one message with its place.
#include <nlohmann/json.hpp>

#include <map>
#include <utility>

#include "platform/core/AssetCatalog.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneJson.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneReading.h"
#include "platform/core/Transform.h"

namespace engine::scene {
namespace {

// Reads one document into one plan. Both passes share place_, which says where an error is, and
// entries_, which links each element of "objects" to its planned object. The two arrays differ in
// length once a prefab adds several objects for one element. Code after place_.fail relies on it
// not returning.
class DocumentReader {
public:
    DocumentReader(std::string file, AssetCatalog* catalog, bool is_prefab)
        : catalog_(catalog), is_prefab_(is_prefab), plan_(std::make_shared<ScenePlan>()) {
        place_.file = std::move(file);
        // Copied from place_ because the parameter has just been moved from.
        plan_->source = place_.file;
    }

    std::shared_ptr<ScenePlan> read(const json& doc) {
        if (!doc.is_object()) place_.fail("expected an object with an \"objects\" array, got " + describe_json(doc));
        for (const auto& [key, v] : doc.items())
            if (key != "objects") place_.fail("unknown key " + in_quotes(key) + " (a scene file has only \"objects\")");
        auto objects = doc.find("objects");
        if (objects == doc.end() || !objects->is_array())
            place_.fail("expected an \"objects\" array, got " +
                        (objects == doc.end() ? std::string("none") : describe_json(*objects)));
        // Sized once before pass 1, so the Entry references held during expansion stay valid.
        entries_.resize(objects->size());
        for (size_t i = 0; i < objects->size(); ++i) declare(i, (*objects)[i]);
        // Pass 2 adds no objects to the plan, which lets it keep references into plan_->objects.
        for (size_t i = 0; i < objects->size(); ++i) fill(i, (*objects)[i]);
        // Has to wait for pass 2, since parents are only known once every entry is filled.
        check_hierarchy();
        return plan_;
    }

private:
    Reader reader() { return Reader(place_, catalog_, plan_.get()); }

    // Restores the label worked out in pass 1, so errors in pass 2 name the object rather than its
    // position in the array.
    void at_entry(size_t i) {
        place_.object = entries_[i].place;
        place_.path.clear();
    }

    // Objects, components and the contents of placed prefabs share one set of ids, so a component
    // called "door" clashes with an object called "door".
    void add_id(const std::string& id, RefTarget target) {
        if (!plan_->ids.emplace(id, target).second) place_.fail("id " + in_quotes(id) + " is used twice in this file");
    }

    // Pass 1: ids, names and component classes, so that references may point forward.
    void declare(size_t i, const json& e) {
        Entry& entry = entries_[i];
        // The position serves as the place until the id has been read; after that the id and name
        // take over.
        place_.object = "objects" + index_segment(i);
        place_.path.clear();
        if (!e.is_object()) place_.fail("expected an object, got " + describe_json(e));
        auto id_it = e.find("id");
        if (id_it == e.end()) place_.fail("missing \"id\" (every object needs one, unique in its file)");
        if (!id_it->is_string() || id_it->get_ref<const std::string&>().empty())
            place_.fail("\"id\" must be a non-empty string, got " + describe_json(*id_it));
        // The separator is banned here because expansion joins ids with it: an object "guard1/gun"
        // could otherwise clash with "gun" inside the placement "guard1".
        const std::string id = id_it->get<std::string>();
        if (id.find('/') != std::string::npos)
            place_.fail("id " + in_quotes(id) +
                        " contains '/', which separates a prefab instance from the objects inside it");
        std::string name;
        if (auto n = e.find("name"); n != e.end()) {
            PathScope s(place_, "name");
            name = reader().text(*n);
        }
        place_.object = entry.place = object_place(id, name);

        if (e.contains("prefab")) {
            expand_prefab(entry, id, name, e);
            return;
        }
        PlannedObject o;
        o.id = id;
        // A plain object without a name takes its id. A prefab placement instead keeps the name of
        // the prefab's root.
        o.name = name.empty() ? id : name;
        // The object is pushed only at the end of this function, so the present size is the index
        // it will get. Its components need that index for their own ids before then.
        entry.index = static_cast<int32_t>(plan_->objects.size());
        add_id(id, RefTarget{entry.index, RefTarget::the_object});
        if (auto comps = e.find("components"); comps != e.end()) {
            if (!comps->is_array()) {
                PathScope s(place_, "components");
                place_.fail("expected an array of components, got " + describe_json(*comps));
            }
            for (size_t k = 0; k < comps->size(); ++k) {
                PathScope s(place_, "components" + index_segment(k));
                o.components.push_back(declare_component((*comps)[k], entry.index, static_cast<int32_t>(k)));
            }
        }
        plan_->objects.push_back(std::move(o));
    }

    // Settles only the class and the optional id. Field values wait for pass 2, because they may
    // refer to ids that have not been declared yet.
    PlannedComponent declare_component(const json& c, int32_t object, int32_t index) {
        if (!c.is_object())
            place_.fail("expected a component {\"type\": ..., \"fields\": {...}}, got " + describe_json(c));
        PlannedComponent pc;
        const std::string type_name = reader().text_at(c, "type");
        pc.type = TypeRegistry::global().find(type_name);
        if (!pc.type)
            place_.fail("unknown component type " + in_quotes(type_name) +
                        " (misspelt, or its module's register_..._types() was not called)");
        // Comparing addresses is enough, as component_type returns the same table on each call.
        if (pc.type == &component_type<Transform>())
            place_.fail(
                "every object has its Transform; give \"position\", \"rotation\" and \"scale\" on the "
                "object");
        // An empty create function marks a class that cannot be instantiated, so it is refused
        // while the error can still name its place.
        if (!pc.type->create) place_.fail("component type " + type_name + " cannot be created (it is abstract)");
        if (c.contains("id")) {
            pc.id = reader().text_at(c, "id");
            if (pc.id.find('/') != std::string::npos) place_.fail("id " + in_quotes(pc.id) + " contains '/'");
            add_id(pc.id, RefTarget{object, index});
        }
        return pc;
    }

    // Copies the prefab's finished plan into this one and shifts its indexes. If 5 objects are
    // already planned and a prefab of 3 has root 0, the copies take 5 to 7, entry.index is 5 and
    // an inner parent 0 becomes 5.
    void expand_prefab(Entry& entry, const std::string& id, const std::string& name, const json& e) {
        std::string prefab_name;
        {
            PathScope s(place_, "prefab");
            prefab_name = reader().text(e["prefab"]);
        }
        if (!catalog_) place_.fail("no asset catalogue in this world to find prefab " + in_quotes(prefab_name));
        std::string error;
        std::shared_ptr<Prefab> prefab = catalog_->prefab(prefab_name, error);
        if (!prefab) place_.fail("prefab " + in_quotes(prefab_name) + " cannot be placed: " + error);
        // A prefab without a plan is treated as one that contains itself, which stops the
        // expansion before the plan is used.
        if (!prefab->plan())
            place_.fail("prefab " + in_quotes(prefab_name) + " places itself (directly or through other prefabs)");
        const ScenePlan& pp = *prefab->plan();
        // Must be taken before the first copy is pushed, because every shifted index is counted
        // from it.
        const auto offset = static_cast<int32_t>(plan_->objects.size());
        entry.prefab = &pp;
        entry.first = offset;
        entry.index = offset + pp.root;
        held_.push_back(std::move(prefab));  // keeps `pp` alive while this file is read

        for (size_t k = 0; k < pp.objects.size(); ++k) {
            PlannedObject copy = pp.objects[k];
            // The root takes the placement's own id and the rest are prefixed: placing a prefab as
            // "guard1" gives "guard1" and "guard1/gun".
            copy.id = static_cast<int32_t>(k) == pp.root ? id : id + "/" + copy.id;
            // A negative parent means none and must not be shifted into a real index. The root's
            // parent can still be set in pass 2.
            if (copy.parent >= 0) copy.parent += offset;
            for (auto& c : copy.components)
                for (auto& w : c.writes) offset_refs(w.value, offset);
            plan_->objects.push_back(std::move(copy));
        }
        // Ids sorted so that a clash is reported the same way on every run.
        std::map<std::string, RefTarget> inner(pp.ids.begin(), pp.ids.end());
        for (const auto& [inner_id, target] : inner) {
            RefTarget t{target.object + offset, target.component};
            // Both tests are needed: a component on the root has the same object index, but its id
            // must still get the prefix.
            const bool is_root = target.object == pp.root && target.component == RefTarget::the_object;
            add_id(is_root ? id : id + "/" + inner_id, t);
        }
        // A name on the placement replaces the root's. The place is then rebuilt, as the earlier
        // label could not know a name that comes from the prefab.
        if (!name.empty()) plan_->objects[static_cast<size_t>(entry.index)].name = name;
        entry.place = object_place(id, plan_->objects[static_cast<size_t>(entry.index)].name);
    }

    // Pass 2: object settings, component fields, overrides.
    void fill(size_t i, const json& e) {
        at_entry(i);
        Entry& entry = entries_[i];
        // For a placement this is the copied root, so keys given on the entry replace the prefab's
        // settings and absent keys leave them alone.
        PlannedObject& o = plan_->objects[static_cast<size_t>(entry.index)];
        const bool placed = entry.prefab != nullptr;
        Reader r = reader();
        for (const auto& [key, v] : e.items()) {
            PathScope s(place_, key);
            // Already handled in pass 1; they are skipped here so that they do not fall through to
            // the unknown key error.
            if (key == "id" || key == "name" || key == "prefab") continue;
            if (key == "tag") {
                o.tag = r.text(v);
                if (o.tag.empty()) place_.fail("expected a tag, got an empty string");
            } else if (key == "layer") {
                o.layer = static_cast<int>(r.whole(v, 0, 31));
            } else if (key == "active") {
                o.active = r.boolean(v);
            } else if (key == "position") {
                o.position = r.vec3(v);
            } else if (key == "rotation") {
                o.rotation = r.quat(v);
            } else if (key == "scale") {
                // A single number scales all axes alike: 2 becomes (2, 2, 2).
                o.scale = v.is_number() ? Vector3::one() * r.float_number(v) : r.vec3(v);
            } else if (key == "parent") {
                o.parent = parent_of(v);
            } else if (key == "keep_across_scenes") {
                o.keep_across_scenes = r.boolean(v);
            } else if (key == "components") {
                // Only misuse is caught here. The components, like the overrides, are read after
                // the loop, outside this key's PathScope.
                if (placed) place_.fail("a prefab placement takes \"overrides\", not \"components\"");
            } else if (key == "overrides") {
                if (!placed) place_.fail("\"overrides\" belong to a prefab placement (an object with \"prefab\")");
            } else {
                place_.fail("unknown key " + in_quotes(key) +
                            " (an object takes id, name, tag, layer, active, position, rotation, scale, parent, "
                            "keep_across_scenes, components, prefab, overrides)");
            }
        }
        if (placed) {
            // Runs after the prefab's own writes have been copied, so the overrides land behind
            // them in each component's list.
            if (auto overrides = e.find("overrides"); overrides != e.end()) fill_overrides(entry, *overrides);
            return;
        }
        // Pass 1 checked that this is an array and added one component for each element in order,
        // so both sides share index k.
        if (auto comps = e.find("components"); comps != e.end())
            for (size_t k = 0; k < comps->size(); ++k) fill_component(o.components[k], (*comps)[k], k);
    }

    // Null means no parent and gives -1. Any other value must be the id of an object, which may
    // stand later in the file because pass 1 has declared them all.
    int32_t parent_of(const json& v) {
        if (v.is_null()) return -1;
        Reader r = reader();
        const std::string id = r.text(v);
        RefTarget t = r.find_id(id);
        if (t.component != RefTarget::the_object) place_.fail(in_quotes(id) + " is a component; a parent is an object");
        return t.object;
    }

    void fill_component(PlannedComponent& pc, const json& c, size_t k) {
        {
            PathScope s(place_, "components" + index_segment(k));
            for (const auto& [key, v] : c.items()) {
                if (key == "type" || key == "id" || key == "fields") continue;
                if (key != "enabled")
                    place_.fail("unknown key " + in_quotes(key) + " (a component takes type, id, enabled, fields)");
                // build_plan casts to Behaviour whenever enabled is set, so this test has to come
                // before the value is stored.
                if (!pc.type->is_behaviour)
                    place_.fail("\"enabled\" is for behaviours; " + pc.type->name + " has none");
                pc.enabled = reader().boolean(v);
            }
        }
        // The place of a field error is "Class.field", as the class's table names it.
        if (auto fields = c.find("fields"); fields != c.end()) read_fields(pc, *fields);
    }

    // Serves both a component's own fields and overrides. It appends and never replaces: a prefab
    // write of 10 followed by an override of 20 leaves two writes, and the later one decides.
    void read_fields(PlannedComponent& pc, const json& fields) {
        if (!fields.is_object()) {
            PathScope s(place_, pc.type->name + ".fields");
            place_.fail("expected an object of field values, got " + describe_json(fields));
        }
        Reader r = reader();
        for (const auto& [key, v] : fields.items()) {
            PathScope s(place_, pc.type->name + "." + key);
            const FieldDesc* f = pc.type->field(key);
            if (!f) place_.fail(pc.type->name + " has no field " + in_quotes(key));
            // The write keeps a pointer into the class's field vector, so the class must not gain
            // fields while the plan is in use.
            pc.writes.push_back(FieldWrite{f, r.read(*f->type, v)});
        }
    }

    // Finds the component to change in two steps: first as a class name on the chosen object, then
    // as a component id inside the prefab. The chosen object is the prefab's root unless "object"
    // names another.
    void fill_overrides(const Entry& entry, const json& overrides) {
        if (!overrides.is_array()) {
            PathScope s(place_, "overrides");
            place_.fail("expected an array of {\"object\", \"component\", \"fields\"}, got " +
                        describe_json(overrides));
        }
        for (size_t m = 0; m < overrides.size(); ++m) {
            const json& ov = overrides[m];
            PathScope s(place_, "overrides" + index_segment(m));
            if (!ov.is_object())
                place_.fail("expected {\"object\", \"component\", \"fields\"}, got " + describe_json(ov));
            for (const auto& [key, v] : ov.items())
                if (key != "object" && key != "component" && key != "fields")
                    place_.fail("unknown key " + in_quotes(key) + " (an override takes object, component, fields)");
            Reader r = reader();
            int32_t object = entry.index;
            bool object_named = false;
            if (ov.contains("object")) {
                const std::string inner = r.text_at(ov, "object");
                // Looked up in the prefab's own ids, so the author writes "gun" and not
                // "guard1/gun".
                auto it = entry.prefab->ids.find(inner);
                if (it == entry.prefab->ids.end() || it->second.component != RefTarget::the_object)
                    place_.fail("the prefab has no object with id " + in_quotes(inner));
                // The prefab's index counts from its own first object: with first = 5, inner
                // object 2 is planned object 7.
                object = entry.first + it->second.object;
                object_named = true;
            }
            const std::string component = r.text_at(ov, "component");
            PlannedObject& target = plan_->objects[static_cast<size_t>(object)];
            PlannedComponent* pc = nullptr;
            // The name may be that of a base class. The first matching component in plan order is
            // taken, so a second one of the same class can only be reached by its id.
            if (const ComponentType* named = TypeRegistry::global().find(component))
                for (auto& c : target.components)
                    if (c.type->is_a(*named)) {
                        pc = &c;
                        break;
                    }
            if (!pc) {
                // Not a class on that object: a component id inside the prefab.
                auto it = entry.prefab->ids.find(component);
                // An id may lead to any object in the prefab when "object" is absent. When it is
                // given, the component must sit on that very object, or the override is refused.
                if (it != entry.prefab->ids.end() && it->second.component >= 0 &&
                    (!object_named || entry.first + it->second.object == object)) {
                    PlannedObject& owner = plan_->objects[static_cast<size_t>(entry.first + it->second.object)];
                    pc = &owner.components[static_cast<size_t>(it->second.component)];
                }
            }
            if (!pc)
                place_.fail((object_named ? object_place(target.id, target.name) : std::string("the prefab's root")) +
                            " has no component " + in_quotes(component) +
                            " (a class name on it, or a component id inside the prefab)");
            if (!ov.contains("fields")) place_.fail("an override needs \"fields\"");
            // Separates the override's position from the class and field name that read_fields
            // adds to the path.
            place_.path += " ";
            read_fields(*pc, ov["fields"]);
        }
    }

    // The scene:: qualifier is required, as the bare name would find this member and call it
    // again.
    void check_hierarchy() { scene::check_hierarchy(*plan_, entries_, is_prefab_, place_); }

    Place place_;
    // May be null, which is only an error once the document places a prefab.
    AssetCatalog* catalog_;
    bool is_prefab_;
    std::shared_ptr<ScenePlan> plan_;
    std::vector<Entry> entries_;
    // entries_ holds raw pointers into these prefabs' plans and pass 2 still reads them for
    // overrides, so they live as long as the reader.
    std::vector<std::shared_ptr<Prefab>> held_;
};

// Returns null with a message in error when parsing or reading fails. A LoadError from either pass
// drops the partly filled plan along with the reader; on success the shared plan outlives it.
std::shared_ptr<const ScenePlan> prepare_document(std::string_view text, std::string source, AssetCatalog* catalog,
                                                  bool is_prefab, std::string& error) {
    json doc;
    if (!parse_json(text, source, doc, error)) return nullptr;
    try {
        return DocumentReader(std::move(source), catalog, is_prefab).read(doc);
    } catch (const LoadError& e) {
        error = e.what();
    } catch (const json::exception& e) {
        error = source + ": " + e.what();  // a value the checks above let through; still no crash
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<const ScenePlan> prepare_prefab_text(std::string_view text, std::string source, AssetCatalog* catalog,
                                                     std::string& error) {
    // The flag changes nothing while entries are read; the reader only passes it on to the
    // hierarchy check.
    return prepare_document(text, std::move(source), catalog, true, error);
}

}  // namespace engine::scene

namespace engine {

std::shared_ptr<const scene::ScenePlan> prepare_scene_text(std::string_view json_text, std::string source,
                                                           AssetCatalog* catalog, std::string& error) {
    return scene::prepare_document(json_text, std::move(source), catalog, false, error);
}

std::shared_ptr<const scene::ScenePlan> prepare_scene_file(const std::filesystem::path& file, AssetCatalog* catalog,
                                                           std::string& error) {
    std::string text;
    // An unreadable file ends here with the message from read_text_file. Otherwise the path
    // becomes the source name used for places in later errors.
    if (!read_text_file(file, text, error)) return nullptr;
    return prepare_scene_text(text, file.string(), catalog, error);
}

}  // namespace engine
