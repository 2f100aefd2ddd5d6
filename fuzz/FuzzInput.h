// What every fuzz target shares: the input as text, a quiet log (a reader's error lines are its
// answer, not news) and the game's assets folder for the readers that look things up there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/core/Log.h"

namespace fuzz {

inline std::string_view text_of(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline const std::filesystem::path& assets_folder() {
    static const std::filesystem::path folder = GS_ASSETS_DIR;
    return folder;
}

/// Call once from LLVMFuzzerInitialize.
inline void quiet_log() { engine::set_log_echo(false); }

}  // namespace fuzz
