// Scene data: read and checked against the game's component classes and assets, then built into
// an empty world and torn down again.
#include <string>

#include "FuzzInput.h"
#include "GameTypes.h"
#include "platform/core/AssetCatalog.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"

namespace {
engine::AssetCatalog* catalog = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    fuzz::register_every_type();
    static engine::AssetCatalog assets(fuzz::assets_folder());
    fuzz::register_every_asset_kind(assets);
    std::string error;
    assets.load_file(fuzz::assets_folder() / "catalog.json", error);
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::assets_folder() / "catalog"))
        assets.load_file(entry.path(), error);
    catalog = &assets;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto plan = engine::prepare_scene_text(fuzz::text_of(data, size), "fuzz.json", catalog, error);
    if (!plan) return 0;
    engine::World world;
    engine::build_scene(world, *plan);
    return 0;
}
