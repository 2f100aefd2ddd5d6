// The input bindings file: named axes and buttons on keys, mouse and game controller.
#include "FuzzInput.h"
#include "platform/input/InputBindings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::parse_input_bindings(fuzz::text_of(data, size), "bindings.json");
    return 0;
}
