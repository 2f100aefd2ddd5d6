// The asset catalogue (catalog.json, catalog/*.json, links.json): assets of every kind the engine
// and the game register, read with the same value rules as scene data.
#include <string>

#include "FuzzInput.h"
#include "GameTypes.h"
#include "platform/core/AssetCatalog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    fuzz::register_every_type();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::AssetCatalog catalog;
    fuzz::register_every_asset_kind(catalog);
    std::string error;
    catalog.load_text(fuzz::text_of(data, size), "catalog.json", error);
    return 0;
}
