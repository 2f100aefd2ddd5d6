// Where in a text a reader stopped, as an editor shows it (line from 1).
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace engine::sdk {

/// Line and column of the last of the first `chars_read` characters of `text`, counted as the
/// JSON parser counts them, so its errors can be reported as file:line:column.
inline std::pair<std::size_t, std::size_t> line_and_column(std::string_view text, std::size_t chars_read) {
    std::size_t line = 1, column = 0;
    for (std::size_t i = 0; i < chars_read && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    return {line, column};
}

/// The reason part of a JSON parser message, without the library's exception id and position.
inline std::string_view json_error_reason(std::string_view what) {
    if (auto colon = what.find(": "); colon != std::string_view::npos) what.remove_prefix(colon + 2);
    return what;
}

}  // namespace engine::sdk
