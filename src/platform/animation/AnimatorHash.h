// The id of an animator parameter, state or layer name: 32-bit FNV-1a of its text. Fixed for all
// builds and runs, so game code may compute ids once (DoneHashIDs) and compare them per frame.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

constexpr int animator_name_hash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace engine
