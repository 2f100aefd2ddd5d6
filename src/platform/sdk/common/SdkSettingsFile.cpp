/*
 * Loads the settings JSON into a shared document and hands out sections that look up typed values
 * in it. read() gets the text and passes it to parse(), which stores the root only once it is
 * known to be an object; on failure the document keeps its empty object, so lookups find nothing
 * and callers keep their defaults. Sections share ownership of the document and stay usable after
 * the SdkSettingsFile is gone.
 */
#include "platform/sdk/common/SdkSettingsFile.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace engine::sdk {

namespace detail {
// The path is set even when loading fails, so messages and path() can still name the file.
struct SettingsDocument {
    std::filesystem::path path;
    nlohmann::json root = nlohmann::json::object();
};
}  // namespace detail

namespace {

using nlohmann::json;

// Keeps log lines short: a text of 41 bytes becomes its first 37 plus "...", 40 in all, while one
// of 40 stays whole.
std::string shown(const json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

}  // namespace

// ---- section ---------------------------------------------------------------

namespace {

// The result points into the document, so it is valid only while the calling section keeps that
// alive. Null covers a section without a document, a missing or non-object section and a missing
// key. A key holding JSON null is found, so the getters report it as the wrong kind.
const json* find_key(const detail::SettingsDocument* doc, const std::string& section, std::string_view key) {
    if (!doc) return nullptr;
    auto s = doc->root.find(section);
    if (s == doc->root.end() || !s->is_object()) return nullptr;
    auto k = s->find(key);
    return k == s->end() ? nullptr : &*k;
}

void complain(const detail::SettingsDocument& doc, const std::string& section, std::string_view key,
              std::string_view expected, const json& found) {
    log_error("{}: \"{}\".\"{}\": expected {}, found {}; using the default", doc.path.string(), section, key, expected,
              shown(found));
}

}  // namespace

std::optional<double> SdkSettingsSection::number(std::string_view key, double lowest, double highest) const {
    const json* v = find_key(document_.get(), name_, key);
    if (!v) return std::nullopt;
    // Both bounds are inclusive, and whole numbers count too: 5 is accepted for 0 to 10 and
    // returned as 5.0.
    if (v->is_number() && v->get<double>() >= lowest && v->get<double>() <= highest) return v->get<double>();
    std::string expected = "a number";
    // An infinite bound means no limit and stays out of the message: a lowest of 0 with no highest
    // reads "a number of at least 0".
    if (lowest > -std::numeric_limits<double>::infinity() && highest < std::numeric_limits<double>::infinity())
        expected = fmt::format("a number from {} to {}", lowest, highest);
    else if (lowest > -std::numeric_limits<double>::infinity())
        expected = fmt::format("a number of at least {}", lowest);
    complain(*document_, name_, key, expected, *v);
    return std::nullopt;
}

std::optional<std::int64_t> SdkSettingsSection::integer(std::string_view key, std::int64_t lowest,
                                                        std::int64_t highest) const {
    const json* v = find_key(document_.get(), name_, key);
    if (!v) return std::nullopt;
    // Values above INT64_MAX are held as unsigned and would turn negative in the conversion below,
    // so they are refused first. A number held as floating point, such as 3.0, is refused as well.
    if (v->is_number_integer() && !(v->is_number_unsigned() && v->get<std::uint64_t>() > INT64_MAX)) {
        auto i = v->get<std::int64_t>();
        if (i >= lowest && i <= highest) return i;
    }
    complain(*document_, name_, key, fmt::format("a whole number from {} to {}", lowest, highest), *v);
    return std::nullopt;
}

std::optional<bool> SdkSettingsSection::flag(std::string_view key) const {
    const json* v = find_key(document_.get(), name_, key);
    if (!v) return std::nullopt;
    if (v->is_boolean()) return v->get<bool>();
    complain(*document_, name_, key, "true or false", *v);
    return std::nullopt;
}

std::optional<std::string> SdkSettingsSection::text(std::string_view key) const {
    const json* v = find_key(document_.get(), name_, key);
    if (!v) return std::nullopt;
    if (v->is_string()) return v->get<std::string>();
    complain(*document_, name_, key, "a string", *v);
    return std::nullopt;
}

std::optional<std::size_t> SdkSettingsSection::choice(std::string_view key,
                                                      std::initializer_list<std::string_view> choices) const {
    const json* v = find_key(document_.get(), name_, key);
    if (!v) return std::nullopt;
    if (v->is_string()) {
        std::size_t index = 0;
        for (std::string_view c : choices) {
            // The match is exact, including case. With the choices "a", "b", "c" the text "b"
            // answers 1; a choice listed twice answers its first index.
            if (v->get_ref<const std::string&>() == c) return index;
            ++index;
        }
    }
    std::string expected = "one of";
    for (std::string_view c : choices) expected += fmt::format(" \"{}\"", c);
    complain(*document_, name_, key, expected, *v);
    return std::nullopt;
}

// ---- file ------------------------------------------------------------------

SdkSettingsFile::SdkSettingsFile() : document_(std::make_shared<detail::SettingsDocument>()) {}

SdkSettingsFile SdkSettingsFile::read(const std::filesystem::path& data_folder) {
    // No data folder: the SDKs run on their defaults. (An empty folder joined with the file name
    // would be a file in whatever the current folder happens to be.)
    if (data_folder.empty()) return SdkSettingsFile();
    auto doc = std::make_shared<detail::SettingsDocument>();
    doc->path = data_folder / file_name;
    SdkSettingsFile file;
    file.document_ = doc;

    // With an error code exists() does not throw; a check that fails counts as a missing file and
    // stays silent.
    std::error_code ec;
    if (!std::filesystem::exists(doc->path, ec)) return file;
    std::ifstream in(doc->path, std::ios::binary);
    if (!in) {
        log_error("{}: cannot be read; every SDK uses its default settings", doc->path.string());
        return file;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str(), doc->path);
}

SdkSettingsFile SdkSettingsFile::parse(std::string_view text, const std::filesystem::path& path) {
    auto doc = std::make_shared<detail::SettingsDocument>();
    doc->path = path;
    SdkSettingsFile file;
    // Shared before the root is filled in, so the early returns hand back an empty file that still
    // knows its path, and the final assignment to the root shows through.
    file.document_ = doc;
    json root;
    JsonSyntaxError bad;
    if (!parse_json(text, root, bad)) {
        log_error("{}:{}:{}: malformed JSON ({}); every SDK uses its default settings", doc->path.string(), bad.line,
                  bad.column, bad.reason);
        return file;
    }
    // Valid JSON may still be an array or a bare value, which has no sections to look up.
    if (!root.is_object()) {
        log_error(
            "{}: expected an object with the sections \"analytics\", \"remote_config\" and \"ads\", "
            "found {}; every SDK uses its default settings",
            doc->path.string(), shown(root));
        return file;
    }
    doc->root = std::move(root);
    return file;
}

SdkSettingsSection SdkSettingsFile::section(std::string_view name) const {
    SdkSettingsSection s;
    s.document_ = document_;
    s.name_ = std::string(name);
    auto it = document_->root.find(s.name_);
    // Reported here once per call; find_key() then treats the section as absent, so the getters
    // add no further line for each key.
    if (it != document_->root.end() && !it->is_object()) {
        log_error("{}: \"{}\": expected an object, found {}; this SDK uses its default settings",
                  document_->path.string(), name, shown(*it));
    }
    return s;
}

const std::filesystem::path& SdkSettingsFile::path() const { return document_->path; }

}  // namespace engine::sdk
