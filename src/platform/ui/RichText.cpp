/*
 * Scans the markup once from left to right, copying what is shown into one string and noting link
 * runs as byte offsets into that string. The offsets are read from the output's size as it grows,
 * so dropped tags do not shift them. The helpers only judge the text of a tag, while parse holds
 * the state, including whether a link is open.
 */
#include "platform/ui/RichText.h"

#include <array>

namespace engine {
namespace {

constexpr std::array<std::string_view, 8> style_tags{"b", "i", "u", "s", "color", "size", "alpha", "mark"};

/// "color=#fff" -> "color"; "/b" -> "b".
std::string_view tag_name(std::string_view tag) {
    if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
    return tag.substr(0, tag.find('='));
}

bool is_style_tag(std::string_view tag) {
    const std::string_view name = tag_name(tag);
    for (std::string_view s : style_tags)
        if (name == s) return true;
    return false;
}

// Strips one pair of matching quotes. The size check keeps a lone quote, whose front and back are
// the same character, from being cut as a pair.
std::string link_name(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

}  // namespace

RichText RichText::parse(std::string_view markup) {
    RichText out;
    out.visible.reserve(markup.size());
    bool open = false;
    auto close_link = [&] {
        if (open) out.links.back().end = out.visible.size();
        open = false;
    };
    size_t i = 0;
    while (i < markup.size()) {
        const char c = markup[i];
        const size_t close = c == '<' ? markup.find('>', i + 1) : std::string_view::npos;
        if (close == std::string_view::npos) {
            out.visible.push_back(c);
            ++i;
            continue;
        }
        const std::string_view tag = markup.substr(i + 1, close - i - 1);
        if (tag.starts_with("link=")) {
            close_link();
            // The run starts out empty and close_link sets its real end. With one byte shown
            // before the tag and two inside it, the run becomes [1, 3).
            out.links.push_back({link_name(tag.substr(5)), out.visible.size(), out.visible.size()});
            open = true;
        } else if (tag == "/link") {
            close_link();
        } else if (!is_style_tag(tag)) {
            out.visible.append(markup.substr(i, close - i + 1));  // not ours: shown as written
        }
        i = close + 1;
    }
    close_link();
    return out;
}

}  // namespace engine
