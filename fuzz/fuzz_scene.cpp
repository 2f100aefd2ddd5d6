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
    catalog = &fuzz::game_assets(fuzz::assets_folder());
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
