/*
 * Runs RichText::parse over a table of markup strings and compares the text left to show and the
 * links found in it. Link positions count characters of the visible text, not of the markup, and
 * the end is one past the last character.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/RichText.h"

namespace engine {
namespace {

struct Case {
    const char* name;
    const char* markup;
    const char* visible;
    std::vector<TextLink> links;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RichTextParse : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextParse, ShowsTheTextAndFindsTheLinks) {
    const Case& c = GetParam();
    const RichText t = RichText::parse(c.markup);
    EXPECT_EQ(t.visible, c.visible);
    // The loop indexes the parsed links by the expected count, so a mismatch has to end the test
    // before it reads past the end.
    ASSERT_EQ(t.links.size(), c.links.size());
    for (size_t i = 0; i < c.links.size(); ++i) {
        EXPECT_EQ(t.links[i].name, c.links[i].name);
        EXPECT_EQ(t.links[i].begin, c.links[i].begin);
        EXPECT_EQ(t.links[i].end, c.links[i].end);
    }
}

// In quoted_link, "Read our " takes up positions 0 to 8, so the six letters of "policy" give 9 to
// 15. A link left open ends at the length of the visible text, 8 for "x policy".
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextParse,
    ::testing::Values(
        Case{"plain", "Hello", "Hello", {}},
        Case{"quoted_link", "Read our <link=\"privacy\">policy</link>.", "Read our policy.", {{"privacy", 9, 15}}},
        Case{"unquoted_link", "<link=terms>Terms</link>", "Terms", {{"terms", 0, 5}}},
        Case{"styles_dropped", "<b>Bold</b> <color=#ff0000>red</color> <size=20>big</size>", "Bold red big", {}},
        Case{"styled_link", "<link=\"a\"><b>A</b></link>", "A", {{"a", 0, 1}}},
        Case{"unknown_tag_kept", "5 <3 and <heart> stay", "5 <3 and <heart> stay", {}},
        Case{"open_link_runs_to_the_end", "x <link=\"p\">policy", "x policy", {{"p", 2, 8}}},
        Case{"new_link_closes_the_last", "<link=a>one<link=b>two</link>", "onetwo", {{"a", 0, 3}, {"b", 3, 6}}},
        Case{"stray_close", "a</link>b", "ab", {}},
        Case{"two_links_same_name", "<link=x>1</link> <link=x>2</link>", "1 2", {{"x", 0, 1}, {"x", 2, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
