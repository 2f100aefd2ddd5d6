// The asset catalogue of one world: shared, named data (audio clips, materials,
// sprites, animator controllers, prefabs) that scene data names by kind-less name.
//
// Modules register their asset kinds — a field table, or a factory from JSON — and
// the catalogue reads assets/catalog.json, one object per kind, one entry per asset:
//
//     {"AudioClip": {"Footstep": {"length": 0.42}},
//      "Material":  {"Stone": {"color": "#808080", "main_texture": "stone_diffuse"}},
//      "Sprite":    {"HealthFill": {}}}
//
// Prefabs are not listed: "Guard" is assets/prefabs/Guard.json, read and checked the
// first time something names it.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflect.h"
#include "platform/core/System.h"

namespace engine {

class AssetCatalog : public System {
public:
    /// `root` is the assets folder (prefabs are found under root/prefabs); empty for none.
    explicit AssetCatalog(std::filesystem::path root = {});
    ~AssetCatalog() override;

    const std::filesystem::path& root() const { return root_; }

    // --- kinds -------------------------------------------------------------------------
    /// Makes one asset from its catalogue entry; on bad data answers nullptr and says why.
    using JsonFactory = std::function<std::shared_ptr<Asset>(const nlohmann::json& entry, std::string& error)>;
    /// A kind read by a factory. Registering a kind again replaces it (a module refines a base kind).
    void register_kind(std::string kind, const std::type_info& asset_class, JsonFactory make);
    /// A kind of class T whose entries set the fields `fields(RecordRegistry<T>&)` lists,
    /// with the same value rules as scene data.
    template <class T, class Fields>
    void register_kind(std::string kind, Fields fields);
    /// A kind of class T with the fields of T::reflect(RecordRegistry<T>&), or none.
    template <class T>
    void register_kind(std::string kind);
    bool has_kind(std::string_view kind) const;
    std::vector<std::string> kinds() const;

    // --- contents ----------------------------------------------------------------------
    /// Reads a catalogue file; on bad data nothing of it is added and `error` names the place.
    /// An asset of a name and class the catalogue holds already replaces it, with a warning: two
    /// files that give one name two meanings are a slip the game would otherwise hide.
    bool load_file(const std::filesystem::path& file, std::string& error);
    bool load_text(std::string_view json_text, const std::string& source, std::string& error);
    /// Adds an asset made in code (tests, generated assets); it replaces one of the same name and
    /// class, and then answers true.
    bool add(std::shared_ptr<Asset> asset);
    /// The asset of that name that is a T, or nullptr.
    template <class T>
    std::shared_ptr<T> get(std::string_view name) const;
    /// Every asset of that name, of any kind.
    std::vector<std::shared_ptr<Asset>> named(std::string_view name) const;
    size_t size() const;

    // --- prefabs -----------------------------------------------------------------------
    /// The prefab of that name, read and checked on first use; nullptr with `error` on bad data.
    std::shared_ptr<Prefab> prefab(std::string_view name, std::string& error);
    /// A prefab given as text (tests, fixtures), used instead of assets/prefabs/<name>.json.
    void add_prefab_text(std::string name, std::string json_text);

private:
    struct Kind {
        std::string name;
        const std::type_info* asset_class = nullptr;
        JsonFactory make;
        // Field-table kinds:
        std::unique_ptr<TypeDesc> fields;
        std::function<std::pair<std::shared_ptr<Asset>, void*>()> create;
    };
    void register_record_kind(std::string kind, const std::type_info& asset_class, std::unique_ptr<TypeDesc> fields,
                              std::function<std::pair<std::shared_ptr<Asset>, void*>()> create);
    Kind* find_kind(std::string_view kind);

    std::filesystem::path root_;
    std::vector<std::unique_ptr<Kind>> kinds_;
    std::map<std::string, std::vector<std::shared_ptr<Asset>>, std::less<>> by_name_;
    size_t count_ = 0;
    std::map<std::string, std::shared_ptr<Prefab>, std::less<>> prefabs_;
    std::map<std::string, std::string, std::less<>> prefab_texts_;
};

// --- templates -----------------------------------------------------------------------------

template <class T, class Fields>
void AssetCatalog::register_kind(std::string kind, Fields fields) {
    static_assert(std::is_base_of_v<Asset, T>, "an asset kind is a class derived from engine::Asset");
    auto desc = std::make_unique<TypeDesc>();
    desc->kind = ValueKind::Record;
    desc->name = kind;
    desc->cpp_type = &typeid(T);
    RecordRegistry<T> r(*desc);
    fields(r);
    register_record_kind(std::move(kind), typeid(T), std::move(desc), [] {
        auto asset = std::make_shared<T>();
        void* record = asset.get();  // the field table addresses a T, not its Asset base
        return std::pair<std::shared_ptr<Asset>, void*>(std::move(asset), record);
    });
}

template <class T>
void AssetCatalog::register_kind(std::string kind) {
    if constexpr (requires(RecordRegistry<T> & r) { T::reflect(r); }) {
        register_kind<T>(std::move(kind), [](RecordRegistry<T>& r) { T::reflect(r); });
    } else {
        register_kind<T>(std::move(kind), [](RecordRegistry<T>&) {});
    }
}

template <class T>
std::shared_ptr<T> AssetCatalog::get(std::string_view name) const {
    auto it = by_name_.find(name);
    if (it == by_name_.end()) return nullptr;
    for (const auto& a : it->second)
        if (auto typed = std::dynamic_pointer_cast<T>(a)) return typed;
    return nullptr;
}

}  // namespace engine
