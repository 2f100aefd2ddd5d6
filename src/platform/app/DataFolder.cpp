/*
 * Works out where the player's data is kept and makes that place on disk. data_folder_path only
 * builds a path and touches nothing; make_private_folder then walks it from the root down, and it
 * turns the empty path that stands for "no place found" into an error message.
 */
#include "platform/app/DataFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {
constexpr const char* folder_name = "golden-slate";
}

std::filesystem::path data_folder_path(const std::string& override_dir, const char* xdg_data_home, const char* home) {
    if (!override_dir.empty()) return override_dir;
    if (xdg_data_home && xdg_data_home[0] == '/') return std::filesystem::path(xdg_data_home) / folder_name;
    if (home && home[0] != '\0') return std::filesystem::path(home) / ".local" / "share" / folder_name;
    return {};
}

// With no override, no XDG_DATA_HOME and a HOME of /home/u this gives
// /home/u/.local/share/golden-slate.
std::filesystem::path data_folder_path(const std::string& override_dir) {
    return data_folder_path(override_dir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

bool make_private_folder(const std::filesystem::path& folder, std::string& error) {
    if (folder.empty()) {
        error = "no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir";
        return false;
    }
    // Each missing level is made 0700 (std::filesystem::create_directories would use the umask's 0755).
    std::filesystem::path at;
    // A path ending in a slash yields an empty last part, which is skipped.
    for (const auto& part : folder.lexically_normal()) {
        at /= part;
        if (part.empty()) continue;
        struct stat st {};
        if (::stat(at.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                error = at.string() + " is not a folder";
                return false;
            }
            continue;
        }
        // EEXIST counts as success because another process may make the level between the stat and
        // the mkdir.
        if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make the data folder " + at.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace engine
