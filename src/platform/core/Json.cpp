/*
 * Parses JSON text through the nlohmann library and reads whole files, signalling failure with a
 * false return and a filled-in error. Both document types share parse_into; the overloads that
 * take a source name reach it through parse_named, which flattens the error into one string. A
 * document is built in a local root and moved to the caller only on success, so a failed parse
 * leaves the output as it was. On failure, the builder's record of where and why the parser
 * stopped becomes a line, a column and a shortened reason.
 */
#include "platform/core/Json.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace engine {
namespace {

/// The library's DOM builder, told where the parser stopped and why. The parser reports
/// a number it cannot hold (out_of_range 406) through the same call as a syntax error.
template <class J>
class CheckedBuilder : public nlohmann::detail::json_sax_dom_parser<J> {
public:
    explicit CheckedBuilder(J& root) : nlohmann::detail::json_sax_dom_parser<J>(root, false) {}

    // The parser calls its handler by static type, so this hides the base's parse_error without
    // being virtual. Returning false ends the parse; the texts are copied because the exception
    // lasts only for the call.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& last_token, const Exception& ex) {
        failed = true;
        stop = position;
        token = last_token;
        id = ex.id;
        what = ex.what();
        return false;
    }

    bool failed = false;
    std::size_t stop = 0;  // characters read, the offending one included
    std::string token;
    int id = 0;
    std::string what;
};

/// Line and column of the `nth` character of `text` (from 1).
void locate(std::string_view text, size_t nth, JsonSyntaxError& error) {
    size_t line = 1, column = 0;
    for (size_t i = 0; i < nth; ++i) {
        // The position may lie one past the text, as the parser counts the end of input as a
        // character; that still adds a column.
        if (i < text.size() && text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    error.line = line;
    error.column = column == 0 ? 1 : column;
}

template <class J>
bool parse_into(std::string_view text, J& out, JsonSyntaxError& error, JsonParseOptions options) {
    J root;
    CheckedBuilder<J> builder(root);
    // The true argument is strict mode: a second value or stray text after the document is an
    // error.
    J::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true, options.comments);
    if (!builder.failed) {
        out = std::move(root);
        return true;
    }
    if (builder.id == 406) {
        // The parser has read the whole number: point at its first character.
        const size_t start = builder.stop >= builder.token.size() ? builder.stop - builder.token.size() : 0;
        // For "[1e400]" the parser stops after 6 characters with a 5-character token, so start is
        // 1 and the reported column is 2.
        locate(text, start + 1, error);
        error.reason = "number " + clip_for_message(builder.token) + " is beyond the range of a double";
        return false;
    }
    locate(text, builder.stop, error);
    std::string reason = builder.what;
    // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." -> "syntax error ..."
    if (size_t at = reason.find("column "); at != std::string::npos) {
        if (size_t colon = reason.find(": ", at); colon != std::string::npos) reason = reason.substr(colon + 2);
    } else if (size_t colon = reason.find("] "); colon != std::string::npos) {
        reason = reason.substr(colon + 2);
    }
    error.reason = clip_for_message(reason, 200);
    return false;
}

template <class J>
bool parse_named(std::string_view text, std::string_view source, J& out, std::string& error, JsonParseOptions options) {
    JsonSyntaxError e;
    if (parse_into(text, out, e, options)) return true;
    error = e.message(source);
    return false;
}

}  // namespace

std::string JsonSyntaxError::message(std::string_view source) const {
    return std::string(source) + ", line " + std::to_string(line) + ", column " + std::to_string(column) +
           ": malformed JSON: " + reason;
}

bool parse_json(std::string_view text, nlohmann::json& out, JsonSyntaxError& error, JsonParseOptions options) {
    return parse_into(text, out, error, options);
}

bool parse_json(std::string_view text, nlohmann::ordered_json& out, JsonSyntaxError& error, JsonParseOptions options) {
    return parse_into(text, out, error, options);
}

bool parse_json(std::string_view text, std::string_view source, nlohmann::json& out, std::string& error,
                JsonParseOptions options) {
    return parse_named(text, source, out, error, options);
}

bool parse_json(std::string_view text, std::string_view source, nlohmann::ordered_json& out, std::string& error,
                JsonParseOptions options) {
    return parse_named(text, source, out, error, options);
}

bool read_text_file(const std::filesystem::path& file, std::string& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot read (" + std::strerror(errno) + ")";
        return false;
    }
    std::ostringstream s;
    // An empty file sets the fail bit on s, not on in, so it still succeeds with an empty string.
    s << in.rdbuf();
    if (in.bad()) {
        error = file.string() + ": cannot read (read error)";
        return false;
    }
    out = std::move(s).str();
    return true;
}

}  // namespace engine
