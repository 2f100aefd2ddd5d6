// Scripted input: frames of key presses, axes and jumps played into the input system.
#include "FuzzInput.h"
#include "platform/input/ScriptedInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ScriptedInput::parse(fuzz::text_of(data, size), "input.json");
    return 0;
}
