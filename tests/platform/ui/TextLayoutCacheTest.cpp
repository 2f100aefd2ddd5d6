// A text keeps its layout while nothing it was made from changes (the window lays out every
// text in every frame), and makes a new one, the same as a fresh layout, when anything does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

int font_a = 0, font_b = 0;  // two fonts, told apart by address

struct Inputs {
    Rect area{0, 0, 120, 60};
    TextMetrics metrics;
};

/// Advances of 7 units at size 14 (half the size), counting how often they are asked for.
TextMetrics counting(const void* font, int& asked) {
    TextMetrics m;
    m.font = font;
    m.advance = [&asked](uint32_t, float size) {
        ++asked;
        return size * 0.5f;
    };
    return m;
}

bool same(const std::vector<GlyphBox>& a, const std::vector<GlyphBox>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].byte != b[i].byte || !(a[i].box == b[i].box)) return false;
    return true;
}

struct Change {
    const char* name;
    std::function<void(Text&, Inputs&)> apply;  // nullptr: nothing changes
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class TextLayoutCache : public ::testing::TestWithParam<Change> {};

TEST_P(TextLayoutCache, IsKeptUntilWhatItWasMadeFromChanges) {
    testing::TestWorld w;
    Text& text = w.create("Label").add<Text>();
    text.text = R"(Read the <link="p">policy</link> and the terms)";
    text.font_size = 14;
    int asked = 0;
    Inputs in;
    in.metrics = counting(&font_a, asked);
    text.layout(in.area, in.metrics);
    ASSERT_GT(asked, 0);

    const Change& c = GetParam();
    if (c.apply) c.apply(text, in);
    asked = 0;
    const std::vector<GlyphBox>& got = text.layout(in.area, in.metrics);
    EXPECT_EQ(asked > 0, c.apply != nullptr);
    int fresh_asked = 0;
    TextMetrics fresh = in.metrics;
    fresh.advance = counting(nullptr, fresh_asked).advance;
    EXPECT_TRUE(same(
        got, layout_text(text.visible_text(), static_cast<float>(text.font_size), text.alignment, in.area, fresh)));
}

INSTANTIATE_TEST_SUITE_P(
    Text, TextLayoutCache,
    ::testing::Values(Change{"nothing", nullptr},
                      Change{"string", [](Text& t, Inputs&) { t.text = "Read the policy and the whole of the terms"; }},
                      Change{"rich_text_off", [](Text& t, Inputs&) { t.rich_text = false; }},
                      Change{"font_size", [](Text& t, Inputs&) { t.font_size = 20; }},
                      Change{"alignment", [](Text& t, Inputs&) { t.alignment = TextAnchor::MiddleCenter; }},
                      Change{"rect_width", [](Text&, Inputs& in) { in.area.width = 80; }},
                      Change{"rect_place", [](Text&, Inputs& in) { in.area.y = 30; }},
                      Change{"font", [](Text&, Inputs& in) { in.metrics.font = &font_b; }},
                      Change{"line_height", [](Text&, Inputs& in) { in.metrics.line_height = 1.5f; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayoutMetrics, AdvancesThatNameNoFontAreMeasuredEveryTime) {
    testing::TestWorld w;
    Text& text = w.create("Label").add<Text>();
    text.text = "Ready";
    int asked = 0;
    const TextMetrics unnamed = counting(nullptr, asked);
    const Rect area{0, 0, 200, 40};
    text.layout(area, unnamed);
    asked = 0;
    text.layout(area, unnamed);
    EXPECT_EQ(asked, 5);
    // Then the fixed advances of a headless run: not the unnamed font's layout.
    EXPECT_TRUE(same(text.layout(area, TextMetrics{}),
                     layout_text("Ready", 14.0f, TextAnchor::UpperLeft, area, TextMetrics{})));
}

}  // namespace
}  // namespace engine
