// The user's data folder: the preference store, the analytics log and settings live here.
// $XDG_DATA_HOME/golden-slate, else ~/.local/share/golden-slate, or the folder given by
// --data-dir. It is made, user-only (0700), the first time it is needed.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// Where the data folder is: `override_dir` when given, else by the XDG rules from the two
/// variables (either may be null). An XDG_DATA_HOME that is not absolute is ignored, as the
/// XDG rules say. Empty when nothing gives a place (no HOME either).
std::filesystem::path data_folder_path(const std::string& override_dir, const char* xdg_data_home, const char* home);
/// The same from this process's environment.
std::filesystem::path data_folder_path(const std::string& override_dir);

/// Makes `folder` and any missing parents with user-only permissions (0700). A folder that
/// already exists is left as it is. False with `error` when it cannot be made.
bool make_private_folder(const std::filesystem::path& folder, std::string& error);

}  // namespace engine
