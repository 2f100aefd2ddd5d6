// The remote configuration service's file, and every typed reading of the values it serves.
#include "FuzzInput.h"
#include "platform/sdk/remote_config/RemoteConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto values = engine::sdk::parse_remote_values(fuzz::text_of(data, size), "remote_config.json");
    if (!values) return 0;
    for (const auto& [key, value] : *values) {
        (void)value.string_value();
        (void)value.double_value();
        (void)value.bool_value();
    }
    return 0;
}
