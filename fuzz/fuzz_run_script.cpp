// Headless run scripts: "<seconds> <event>" lines.
#include <string>

#include "FuzzInput.h"
#include "platform/app/RunScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    // The result and error text are dropped: a rejected script is an ordinary outcome, and only a
    // crash counts.
    engine::parse_run_script(fuzz::text_of(data, size), "fuzz.run", error);
    return 0;
}
