// Loader internals shared by the .cpp files that read JSON (scenes, prefabs, the asset
// catalogue, the build list). nlohmann::json itself stays in those .cpp files.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Json.h"
#include "platform/core/Reflect.h"
#include "platform/core/ScenePlan.h"

namespace engine {

class AssetCatalog;

namespace scene {

/// "string \"fast\"", "number 3.5", "an object"...: what a value is, for "expected X, got Y".
std::string describe_json(const nlohmann::ordered_json& j);

/// Reads the fields of a record (no references to scene objects) into `dst`; `place`
/// starts the error message ("assets/catalog.json, Material \"Stone\"").
bool read_record(const TypeDesc& record, const nlohmann::ordered_json& j, void* dst, AssetCatalog* catalog,
                 const std::string& place, std::string& error);

/// A prefab's checked plan (one root), or nullptr with `error`.
std::shared_ptr<const ScenePlan> prepare_prefab_text(std::string_view text, std::string source, AssetCatalog* catalog,
                                                     std::string& error);

}  // namespace scene
}  // namespace engine
