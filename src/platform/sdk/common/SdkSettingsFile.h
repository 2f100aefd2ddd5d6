// The optional settings file of the SDK stand-ins, `sdk_settings.json` in the
// data folder, with one section per SDK ("analytics", "remote_config", "ads").
// A missing file or key means the default; bad data is one error line naming
// the file and the place, and the default is used instead. The application
// reads the file once and hands it to each SDK's settings reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdk {

namespace detail {
struct SettingsDocument;
}

/// One section of the file. Every getter answers nothing when the key is absent; when the key
/// holds the wrong kind of value it logs an error naming file, section and key, and answers nothing.
class SdkSettingsSection {
public:
    std::optional<double> number(std::string_view key, double lowest = -std::numeric_limits<double>::infinity(),
                                 double highest = std::numeric_limits<double>::infinity()) const;
    std::optional<std::int64_t> integer(std::string_view key, std::int64_t lowest, std::int64_t highest) const;
    std::optional<bool> flag(std::string_view key) const;
    std::optional<std::string> text(std::string_view key) const;
    /// A string that must be one of `choices`; answers its index in the list.
    std::optional<std::size_t> choice(std::string_view key, std::initializer_list<std::string_view> choices) const;

private:
    friend class SdkSettingsFile;
    std::shared_ptr<const detail::SettingsDocument> document_;
    std::string name_;
};

class SdkSettingsFile {
public:
    static constexpr std::string_view file_name = "sdk_settings.json";

    /// An empty file: every SDK gets its defaults.
    SdkSettingsFile();

    /// Reads `data_folder`/sdk_settings.json. A missing file is silent; an unreadable or
    /// malformed one logs one error (with line and column) and reads as empty. With no data
    /// folder (an empty path) nothing is read and the file is empty.
    static SdkSettingsFile read(const std::filesystem::path& data_folder);
    /// The same from the file's text; `path` names it in messages.
    static SdkSettingsFile parse(std::string_view text, const std::filesystem::path& path);

    /// The named section; empty when absent. A section that is not a JSON object logs an error.
    SdkSettingsSection section(std::string_view name) const;

    /// Where the file is (or would be); empty for a default-constructed file.
    const std::filesystem::path& path() const;

private:
    std::shared_ptr<const detail::SettingsDocument> document_;
};

}  // namespace engine::sdk
