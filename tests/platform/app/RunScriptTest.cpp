/*
 * Feeds parse_run_script small scripts held in strings and checks the events it returns, or the
 * exact error text when a line is refused. A good script gives a list of events, each with a time,
 * a kind and, depending on the kind, a target, value, number or key. A bad one gives an empty
 * result and fills the error string, starting with the file name passed in and the line. Nothing
 * here runs the events or reads a file.
 */
#include <gtest/gtest.h>

#include "platform/app/RunScript.h"

namespace engine {
namespace {

using Kind = ScriptEvent::Kind;

TEST(RunScriptTest, ReadsEventsInTimeOrder) {
    std::string error;
    // Resume at 3.5 is written before pause at 2, so the parser has to sort by time. The two
    // events at 4 must keep their written order, since losing focus and then gaining it means
    // something else when swapped.
    auto events = parse_run_script(
        "# a phone call mid-level\n"
        "3.5 resume\n"
        "\n"
        "2 pause   # the call comes in\n"
        "4 lose-focus\n4 gain-focus\n"
        "6 quit\n",
        "call.txt", error);
    ASSERT_TRUE(events) << error;
    // An assert rather than an expect, because the loop below indexes five events.
    ASSERT_EQ(events->size(), 5u);
    const std::pair<double, Kind> expected[] = {
        {2, Kind::pause}, {3.5, Kind::resume}, {4, Kind::lose_focus}, {4, Kind::gain_focus}, {6, Kind::quit}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ((*events)[i].at, expected[i].first) << i;
        EXPECT_EQ((*events)[i].kind, expected[i].second) << i;
    }
}

TEST(RunScriptTest, ClickTakesTheRestOfTheLineAsTheObjectName) {
    std::string error;
    // The name keeps its inner space, while the blanks before the comment sign are cut off along
    // with the comment.
    auto events = parse_run_script("5.5 click Continue Button  # end of level\n", "s.txt", error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ((*events)[0].kind, Kind::click);
    EXPECT_EQ((*events)[0].target, "Continue Button");
}

TEST(RunScriptTest, PressesAndAxesNameTheirButtonOrAxis) {
    std::string error;
    // For an axis the last word is the value and all before it is the name, so "Mouse X -2.5"
    // splits into "Mouse X" and -2.5. The blank after the second Fire1 must not end up in the
    // target.
    auto events = parse_run_script("1 press Fire1\n2 axis Mouse X -2.5\n3 release Fire1 \n", "s.txt", error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 3u);
    EXPECT_EQ((*events)[0].kind, ScriptEvent::Kind::press);
    EXPECT_EQ((*events)[0].target, "Fire1");
    EXPECT_EQ((*events)[1].kind, ScriptEvent::Kind::axis);
    EXPECT_EQ((*events)[1].target, "Mouse X");
    EXPECT_FLOAT_EQ((*events)[1].value, -2.5f);
    EXPECT_EQ((*events)[2].target, "Fire1");
}

TEST(RunScriptTest, SetIntSeedsAStoredValue) {
    std::string error;
    auto events = parse_run_script("0 set-int TotalEarning -2500\n", "s.txt", error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ((*events)[0].kind, Kind::set_int);
    EXPECT_EQ((*events)[0].target, "TotalEarning");
    EXPECT_EQ((*events)[0].number, -2500);
}

TEST(RunScriptTest, KeyNamesAKey) {
    std::string error;
    auto events = parse_run_script("2 key Escape\n", "s.txt", error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ((*events)[0].kind, ScriptEvent::Kind::key);
    EXPECT_EQ((*events)[0].key, KeyCode::Escape);
}

TEST(RunScriptTest, BadLinesNameTheirPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 paws",
         "s.txt, line 1: unknown event \"paws\" (expected pause, resume, lose-focus, gain-focus, quit, click, press, "
         "release, axis, set-int or key)"},
        {"0 set-int TotalEarning", "s.txt, line 1: set-int needs a key and a whole number"},
        {"0 set-int TotalEarning lots", "s.txt, line 1: set-int needs a whole number of 32 bits, got \"lots\""},
        {"0 set-int TotalEarning 3000000000",
         "s.txt, line 1: set-int needs a whole number of 32 bits, got \"3000000000\""},
        {"0 set-int TotalEarning 5 6", "s.txt, line 1: unexpected \"6\" after the event"},
        {"\nsoon pause", "s.txt, line 2: expected a time in seconds (0 or more), got \"soon\""},
        {"-1 pause", "s.txt, line 1: expected a time in seconds (0 or more), got \"-1\""},
        {"2", "s.txt, line 1: expected an event after the time"},
        {"2 pause now", "s.txt, line 1: unexpected \"now\" after the event"},
        {"2 click   ", "s.txt, line 1: click needs the name of the button's object"},
        {"2 press", "s.txt, line 1: press needs the name of a button"},
        {"2 axis Vertical", "s.txt, line 1: axis needs a name and a value (\"axis Vertical 1\")"},
        {"2 axis 1", "s.txt, line 1: axis needs a name and a value (\"axis Vertical 1\")"},
        {"2 key", "s.txt, line 1: key needs the name of a key"},
        {"2 key Esc", "s.txt, line 1: unknown key \"Esc\""},
        {"2 key F1 F2", "s.txt, line 1: unexpected \"F2\" after the event"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(parse_run_script(text, "s.txt", error)) << text;
        EXPECT_EQ(error, message);
    }
}

}  // namespace
}  // namespace engine
