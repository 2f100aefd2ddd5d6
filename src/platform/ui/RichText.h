// Rich-text markup as the game's texts use it: style tags are dropped from
// what is shown, and <link="name">...</link> marks a run that reports a tap
// with its name (the policy links of the consent screen).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextLink {
    std::string name;
    /// Byte range [begin, end) of the linked run in the shown text.
    size_t begin = 0;
    size_t end = 0;
};

struct RichText {
    /// The text as shown, without markup.
    std::string visible;
    std::vector<TextLink> links;

    /// Recognised tags: link, b, i, u, s, color, size, alpha, mark (each with its closing tag).
    /// Anything else in angle brackets is shown as written. A link left open ends with the
    /// text; a new link closes the one before it.
    static RichText parse(std::string_view markup);
};

}  // namespace engine
