/*
 * Checks which pages may be opened, how a page reaches the desktop's handler, how pause, focus and
 * quit travel, and when the data folder appears. An address passes the web check first; only then
 * is it logged, in a headless run, or handed to a handler program. Each test that needs a world
 * makes its own, and those that need other settings add a further Application to it. The tests
 * look at results from outside: return values, log lines, files and the calls a behaviour
 * receives.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform/app/Application.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

// The table pins down the check: http or https in either case, a host that is not empty, a port of
// digits or none after the colon, brackets closed around an IPv6 host with only a port or path
// after them, and no blank or line break anywhere.
TEST(ApplicationTest, OnlyWebPagesAreOpenable) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://Example.com", true},
        {"https://example.com/a;b?$(touch${IFS}x)&c='d'|e#f", true},  // shell characters are just URL characters
        {"http://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=game", false},
        {"-h", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nnext", false},
        {"http://:80", false},  // a port but no host
        {"http://user@:80/x", false},
        {"https://user:pw@example.com/x", true},
        {"https://example.com:8443/x", true},
        {"https://example.com:/x", true},  // an empty port is the scheme's own
        {"https://example.com:443x/", false},
        {"http://[::1]:8080/", true},
        {"http://[]/", false},
        {"http://[::1]x/", false},
        {"https://example.com?q=1", true},
        {"https://?q=1", false},
        {"", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(is_web_url(url), ok) << url;
}

// A page from outside data may be any length; the log keeps a line a line.
TEST(ApplicationTest, LongPagesAreCutInTheLog) {
    TestWorld w;
    // 20 characters of address and 300000 of filler. Dropping the first five, "https", and putting
    // "ftp" in front makes an equally long page that is refused, so both the accepting and the
    // refusing message are tested.
    const std::string page = "https://example.com/" + std::string(300000, 'a');
    EXPECT_TRUE(w.app().open_url(page));
    EXPECT_FALSE(w.app().open_url("ftp" + page.substr(5)));
    ASSERT_EQ(w.log().entries().size(), 2u);
    for (const LogEntry& e : w.log().entries()) {
        EXPECT_LT(e.text.size(), 400u);
        EXPECT_NE(e.text.find("aaa... ("), std::string::npos) << e.text.substr(0, 400);
    }
}

// Headless, an accepted page counts as opened, so callers take the same path as on a desktop. The
// check still applies, and a refusal is logged as an error.
TEST(ApplicationTest, HeadlessOnlyLogsThePage) {
    TestWorld w;
    EXPECT_TRUE(w.app().open_url("https://example.com/store"));
    EXPECT_TRUE(w.log().contains("open URL https://example.com/store (headless: not opened)"));
    EXPECT_FALSE(w.app().open_url("file:///etc/passwd"));
    auto errors = w.log().lines(LogLevel::error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "application: refused to open \"file:///etc/passwd\": only http and https pages are opened");
}

// The desktop hands the page to the handler as its one argument; a stand-in handler
// writes down what it got.
TEST(ApplicationTest, TheHandlerGetsThePageAsOneArgumentWithoutAShell) {
    testing::TempFolder tmp;
    const auto got = tmp / "got.txt";
    // printf repeats its format for each argument, so the script writes the argument count and
    // then each argument, all ended by a bar. It writes to a ".part" file and renames it, so the
    // waiting loop below cannot see a half-written result.
    const auto handler = tmp.write("handler.sh", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" + got.string() +
                                                     ".part\"\n"
                                                     "mv \"" +
                                                     got.string() + ".part\" \"" + got.string() + "\"\n");
    // The file is written as plain text and needs the execute bit before it can be started.
    ASSERT_EQ(::chmod(handler.c_str(), 0700), 0);
    TestWorld w;
    Application& app =
        w->add_system<Application>(w.world(), AppSettings{false, w.data_dir().string(), handler.string()});

    // If a shell ever read this address, it would run the touch command and create "owned"; the
    // file's absence is checked below.
    const std::string page = "https://example.com/a;b?q=$(touch${IFS}" + (tmp / "owned").string() + ")&r='x'|cat";
    ASSERT_TRUE(app.open_url(page));
    // The handler runs as a separate process, so its result is awaited for at most 500 × 10 ms,
    // about 5 s.
    for (int i = 0; i < 500 && !std::filesystem::exists(got); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(testing::read_file(got), "1|" + page + "|");
    EXPECT_FALSE(std::filesystem::exists(tmp / "owned"));

    EXPECT_FALSE(app.open_url("ftp://example.com"));
    AppSettings missing{false, w.data_dir().string(), (tmp / "no-such-handler").string()};
    Application& broken = w->add_system<Application>(w.world(), missing);
    // A handler that cannot be started makes open_url itself answer false, rather than failing
    // later unnoticed.
    EXPECT_FALSE(broken.open_url("https://example.com"));
    EXPECT_TRUE(w.log().contains("did not start"));
    w.step();  // reaps the handler
}

class AppProbe : public Behaviour {
public:
    std::vector<std::string> got;
    void on_app_pause(bool paused) override { got.push_back(paused ? "pause" : "resume"); }
    void on_app_focus(bool focused) override { got.push_back(focused ? "focus" : "blur"); }
};

TEST(ApplicationTest, PauseAndFocusReachBehavioursOncePerChange) {
    TestWorld w;
    AppProbe& p = w.create_with<AppProbe>("probe");
    AppProbe& off = w.create_with<AppProbe>("disabled");
    off.set_enabled(false);
    w.pause(true);
    w.pause(true);  // the platform repeats itself: one report
    w.focus(false);
    w.focus(true);
    w.pause(false);
    // Five calls give four entries, in the order they happened, because the second pause changes
    // nothing.
    EXPECT_EQ(p.got, (std::vector<std::string>{"pause", "blur", "focus", "resume"}));
    EXPECT_TRUE(off.got.empty());
    EXPECT_FALSE(w.app().paused());
}

TEST(ApplicationTest, QuitAsksTheRunnerToStop) {
    TestWorld w;
    EXPECT_FALSE(w->quit_requested());
    // Quitting only raises a request, which can be read at once without running a frame.
    w.app().quit();
    EXPECT_TRUE(w->quit_requested());
}

TEST(ApplicationTest, DataFolderIsMadeOnFirstUse) {
    testing::TempFolder tmp;
    TestWorld w;
    Application& app = w->add_system<Application>(w.world(), AppSettings{true, (tmp / "data").string()});
    // Building the Application must not touch the disk; the first call of data_dir makes the
    // folder.
    EXPECT_FALSE(std::filesystem::exists(tmp / "data"));
    EXPECT_EQ(app.data_dir(), tmp / "data");
    struct stat st {};
    ASSERT_EQ(::stat((tmp / "data").c_str(), &st), 0);
    // The mask drops the file type and leaves the permission bits: access for the user only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A plain file stands where a parent folder is needed, so the folder cannot be made. The
    // answer is an empty path each time, but the log tells it once.
    tmp.write("file", "x");
    Application& blocked = w->add_system<Application>(w.world(), AppSettings{true, (tmp / "file/data").string()});
    EXPECT_TRUE(blocked.data_dir().empty());
    EXPECT_TRUE(blocked.data_dir().empty());
    EXPECT_EQ(w.log().count("nothing will be saved"), 1);
}

}  // namespace
}  // namespace engine
