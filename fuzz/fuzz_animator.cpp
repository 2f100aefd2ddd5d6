// Animator controllers (states, transitions, clips and the clip files they include, which are
// looked for beside the controller in assets/animators).
#include <string>

#include "FuzzInput.h"
#include "platform/animation/AnimatorController.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string source = (fuzz::assets_folder() / "animators" / "fuzz.json").string();
    std::string error;
    engine::parse_animator_controller(fuzz::text_of(data, size), source, &error);
    return 0;
}
