// The one way the engine parses JSON text (scenes, prefabs, the asset catalogue, the build
// list, animator controllers, input bindings and scripts, SDK settings, remote config).
// Bad text never escapes as an exception: a syntax error, and a number beyond the range of
// a double (1e400), come back as one error with the line and column where they stand.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct JsonSyntaxError {
    size_t line = 0;    // from 1
    size_t column = 0;  // from 1, as an editor counts characters
    std::string reason;

    /// "<source>, line L, column C: malformed JSON: <reason>".
    std::string message(std::string_view source) const;
};

struct JsonParseOptions {
    bool comments = false;  // accept // and /* */ comments (hand-edited files)
};

bool parse_json(std::string_view text, nlohmann::json& out, JsonSyntaxError& error, JsonParseOptions options = {});
bool parse_json(std::string_view text, nlohmann::ordered_json& out, JsonSyntaxError& error,
                JsonParseOptions options = {});

/// The same with the error as its message, naming `source`.
bool parse_json(std::string_view text, std::string_view source, nlohmann::json& out, std::string& error,
                JsonParseOptions options = {});
bool parse_json(std::string_view text, std::string_view source, nlohmann::ordered_json& out, std::string& error,
                JsonParseOptions options = {});

/// The whole file, or false with "<file>: cannot read (<reason>)".
bool read_text_file(const std::filesystem::path& file, std::string& out, std::string& error);

}  // namespace engine
