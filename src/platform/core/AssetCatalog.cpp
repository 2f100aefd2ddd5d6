/*
 * Turns catalogue JSON into shared assets and finds them again by name. Kinds must be registered
 * before a file that uses them is loaded: load_text() looks up each top-level key among the kinds,
 * makes an asset per entry by factory or field table, and passes the results to add(), which files
 * them in by_name_. Prefabs take a separate path: prefab() reads one on first request and caches
 * it in prefabs_. Bad data comes back as a false or null result with the reason in `error`.
 */
#include "platform/core/AssetCatalog.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneJson.h"

namespace engine {

using json = nlohmann::ordered_json;  // keeps the file's order, so errors come in the order they are written

AssetCatalog::AssetCatalog(std::filesystem::path root) : root_(std::move(root)) {}

AssetCatalog::~AssetCatalog() = default;

// --- kinds ---------------------------------------------------------------------------------

void AssetCatalog::register_kind(std::string kind, const std::type_info& asset_class, JsonFactory make) {
    auto k = std::make_unique<Kind>();
    k->name = std::move(kind);
    k->asset_class = &asset_class;
    k->make = std::move(make);
    // The whole Kind is overwritten in its slot, so a field table left from an earlier
    // registration goes away and kinds() keeps its order.
    if (Kind* existing = find_kind(k->name)) {
        *existing = std::move(*k);
        return;
    }
    kinds_.push_back(std::move(k));
}

void AssetCatalog::register_record_kind(std::string kind, const std::type_info& asset_class,
                                        std::unique_ptr<TypeDesc> fields,
                                        std::function<std::pair<std::shared_ptr<Asset>, void*>()> create) {
    auto k = std::make_unique<Kind>();
    k->name = std::move(kind);
    k->asset_class = &asset_class;
    // `make` stays empty here, and that is how load_text() tells a field-table kind from a factory
    // kind.
    k->fields = std::move(fields);
    k->create = std::move(create);
    if (Kind* existing = find_kind(k->name)) {
        *existing = std::move(*k);
        return;
    }
    kinds_.push_back(std::move(k));
}

AssetCatalog::Kind* AssetCatalog::find_kind(std::string_view kind) {
    for (auto& k : kinds_)
        if (k->name == kind) return k.get();
    return nullptr;
}

bool AssetCatalog::has_kind(std::string_view kind) const {
    return std::any_of(kinds_.begin(), kinds_.end(), [&](const auto& k) { return k->name == kind; });
}

std::vector<std::string> AssetCatalog::kinds() const {
    std::vector<std::string> out;
    for (const auto& k : kinds_) out.push_back(k->name);
    return out;
}

// --- contents ------------------------------------------------------------------------------

bool AssetCatalog::load_file(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!read_text_file(file, text, error)) return false;
    return load_text(text, file.string(), error);
}

bool AssetCatalog::load_text(std::string_view json_text, const std::string& source, std::string& error) {
    json doc;
    if (!parse_json(json_text, source, doc, error)) return false;
    if (!doc.is_object()) {
        error = source + ": expected an object of asset kinds, got " + scene::describe_json(doc);
        return false;
    }
    // Everything is made first and added only when the whole file is good.
    std::vector<std::shared_ptr<Asset>> made;
    // Runs parallel to `made`, so the warning below can name the kind each asset came from.
    std::vector<std::string> made_kinds;
    for (const auto& [kind_name, entries] : doc.items()) {
        Kind* kind = find_kind(kind_name);
        if (!kind) {
            std::string known;
            for (const auto& k : kinds_) known += (known.empty() ? "" : ", ") + k->name;
            error = source + ", " + kind_name +
                    ": unknown asset kind (registered: " + (known.empty() ? "none" : known) + ")";
            return false;
        }
        if (!entries.is_object()) {
            error = source + ", " + kind_name + ": expected an object of named assets, got " +
                    scene::describe_json(entries);
            return false;
        }
        for (const auto& [name, entry] : entries.items()) {
            const std::string place = source + ", " + kind_name + " \"" + name + "\"";
            std::shared_ptr<Asset> asset;
            if (kind->make) {
                std::string why;
                asset = kind->make(nlohmann::json(entry), why);  // factories take the plain json type
                if (!asset) {
                    error = place + ": " + (why.empty() ? std::string("the asset could not be made") : why);
                    return false;
                }
            } else {
                auto [fresh, record] = kind->create();
                // `record` points into the asset that `fresh` owns, so filling it fills the asset.
                // Nothing from this file is in by_name_ yet, so a lookup in this catalogue finds
                // only assets added earlier.
                if (!scene::read_record(*kind->fields, entry, record, this, place, error)) return false;
                asset = std::move(fresh);
            }
            // The entry's key decides the name, replacing any that a factory has set.
            asset->name = name;
            made.push_back(std::move(asset));
            made_kinds.push_back(kind_name);
        }
    }
    for (size_t i = 0; i < made.size(); ++i) {
        // Copied first, because add() takes the asset over and the warning still needs its name.
        const std::string name = made[i]->name;
        if (add(std::move(made[i])))
            log_warning("{}: {} \"{}\" replaces the one read before it", source, made_kinds[i], name);
    }
    return true;
}

bool AssetCatalog::add(std::shared_ptr<Asset> asset) {
    if (!asset) return false;
    auto& same_name = by_name_[asset->name];
    // The exact class is compared, so a clip and a material may both be called "Stone" and count
    // as two. A replaced asset lives on for whoever still holds it, and count_ stays the same.
    for (auto& existing : same_name)
        if (typeid(*existing) == typeid(*asset)) {
            existing = std::move(asset);
            return true;
        }
    same_name.push_back(std::move(asset));
    ++count_;
    return false;
}

// Hands out a copy of the list, so later additions do not change what the caller holds; an unknown
// name gives an empty one.
std::vector<std::shared_ptr<Asset>> AssetCatalog::named(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? std::vector<std::shared_ptr<Asset>>{} : it->second;
}

size_t AssetCatalog::size() const { return count_; }

// --- prefabs -------------------------------------------------------------------------------

void AssetCatalog::add_prefab_text(std::string name, std::string json_text) {
    // Drops the cached prefab so the next request reads the new text. It has to come before the
    // move below, which may empty `name`.
    prefabs_.erase(name);
    prefab_texts_[std::move(name)] = std::move(json_text);
}

std::shared_ptr<Prefab> AssetCatalog::prefab(std::string_view name, std::string& error) {
    // A prefab found here may still be in the middle of being read further up the call stack, with
    // no plan yet.
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
    // Prefab names come from scene data and become file names: plain names only.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos) {
        error = "\"" + std::string(name) + "\" is not a prefab name (plain names only, no folders)";
        return nullptr;
    }
    std::string text, source;
    // Text given in code wins over a file, and works with no assets folder set.
    if (auto it = prefab_texts_.find(name); it != prefab_texts_.end()) {
        text = it->second;
        source = "prefab " + std::string(name);
    } else if (!root_.empty()) {
        std::filesystem::path file = root_ / "prefabs" / (std::string(name) + ".json");
        std::string why;
        if (!read_text_file(file, text, why)) {
            error = "no prefab named \"" + std::string(name) + "\" (" + why + ")";
            return nullptr;
        }
        source = file.string();
    } else {
        error = "no prefab named \"" + std::string(name) + "\" (no assets folder is set)";
        return nullptr;
    }

    auto prefab = std::make_shared<Prefab>();
    prefab->name = std::string(name);
    prefab->source_ = source;
    // Listed before it is read, so a prefab whose field names itself finds itself; one
    // that places itself finds no plan yet and is told so.
    prefabs_[prefab->name] = prefab;
    auto plan = scene::prepare_prefab_text(text, source, this, error);
    if (!plan) {
        // Taking a failed prefab off the list makes the next request try again instead of
        // returning one without a plan.
        prefabs_.erase(prefab->name);
        return nullptr;
    }
    // The plan goes into the object already listed, so references taken to it during the reading
    // see the plan as well.
    prefab->plan_ = std::move(plan);
    return prefab;
}

}  // namespace engine
