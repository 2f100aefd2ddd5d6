// The build list (build.json): the scenes of the game in build order.
#include <string>

#include "FuzzInput.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::World world;
    engine::SceneManager scenes(world, fuzz::assets_folder());
    std::string error;
    if (scenes.load_build_list_text(fuzz::text_of(data, size), "build.json", error))
        for (const engine::SceneEntry& entry : scenes.build_list()) scenes.build_index(entry.name);
    return 0;
}
