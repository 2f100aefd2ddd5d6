// Prefabs: a scene fragment with one root, read and checked as a placement would use it.
#include <string>

#include "FuzzInput.h"
#include "GameTypes.h"
#include "platform/core/AssetCatalog.h"
#include "platform/core/SceneJson.h"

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
    engine::scene::prepare_prefab_text(fuzz::text_of(data, size), "fuzz.json", catalog, error);
    return 0;
}
