/*
 * Checks colour parsing, blending and comparison against known values. Hex strings go through a
 * table that pairs each text with a colour or with nothing, and the other tests compare results
 * with the named colours, relying on the tolerant equality that has its own test here.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "MathPrint.h"
#include "platform/math/Color.h"

using engine::Color;

namespace {

TEST(Color, FromHexParsesBothForms) {
    struct Case {
        std::string text;
        std::optional<Color> expected;
    };
    const Case cases[] = {
        {"#FF8000", Color{1, 128 / 255.0f, 0, 1}},
        {"#ff800080", Color{1, 128 / 255.0f, 0, 128 / 255.0f}},
        {"#00000000", Color::clear()},
        {"#FFFFFF", Color::white()},
        {"FF8000", std::nullopt},  // no '#'
        {"#FF80", std::nullopt},   // short form is not taken
        {"#FF8000F", std::nullopt},
        {"#FF8000FF00", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#FF 000", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<Color> got = Color::from_hex(c.text);
        // Stops at the first mismatch, so when `got` holds a colour below, `c.expected` holds one
        // too and can be dereferenced.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << '"' << c.text << '"';
        if (got) {
            EXPECT_EQ(*got, *c.expected) << c.text;
        }
    }
}

TEST(Color, LerpClampsEveryChannel) {
    const Color from = Color::clear(), to = Color::white();
    EXPECT_EQ(Color::lerp(from, to, -1), from);
    EXPECT_EQ(Color::lerp(from, to, 2), to);
    EXPECT_EQ(Color::lerp(from, to, 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 0.5f), Color::gray());
}

TEST(Color, EqualityIsApproximate) {
    EXPECT_EQ(Color::white(), (Color{1, 1, 1, 1 - 1e-6f}));
    EXPECT_NE(Color::white(), (Color{1, 1, 1, 0.99f}));
    EXPECT_EQ(Color::from_rgba32(255, 0, 255, 255), Color::magenta());
    // Scaling by a number affects alpha as well: each half carries 0.5, and the sum is back at 1.
    EXPECT_EQ(Color::red() * 0.5f + Color::blue() * 0.5f, (Color{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(Color::yellow() * Color::clear(), Color::clear());  // tinting multiplies channels
}

}  // namespace
