/*
 * Checks how the data folder is chosen and made. The choice is worked out from strings passed in,
 * so no environment variable has to be changed; the making is tried on real folders inside a
 * temporary one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/app/DataFolder.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

TEST(DataFolderTest, FollowsTheXdgRules) {
    struct Case {
        const char* override_dir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A null stands for a variable that is not set, and an empty one counts the same. With neither
    // variable there is no place to save, and the path is empty.
    const Case cases[] = {
        {"", "/data/xdg", "/home/ana", "/data/xdg/golden-slate"},
        {"", nullptr, "/home/ana", "/home/ana/.local/share/golden-slate"},
        {"", "", "/home/ana", "/home/ana/.local/share/golden-slate"},
        {"", "relative/xdg", "/home/ana", "/home/ana/.local/share/golden-slate"},  // not absolute: ignored
        {"/tmp/mine", "/data/xdg", "/home/ana", "/tmp/mine"},                      // --data-dir wins
        {"", nullptr, nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data_folder_path(c.override_dir, c.xdg, c.home), std::filesystem::path(c.expected))
            << (c.xdg ? c.xdg : "(no XDG_DATA_HOME)");
}

TEST(DataFolderTest, MadeUserOnlyWithItsMissingParents) {
    testing::TempFolder tmp;
    const std::filesystem::path dir = tmp / "share/deep/golden-slate";
    std::string error;
    ASSERT_TRUE(make_private_folder(dir, error)) << error;
    // Each parent that had to be made is checked, not just the last folder.
    for (auto p : {tmp / "share", tmp / "share/deep", dir}) {
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
    }
    // A folder that exists is used as it is.
    ASSERT_EQ(::chmod(dir.c_str(), 0750), 0);
    ASSERT_TRUE(make_private_folder(dir, error)) << error;
    struct stat st {};
    ::stat(dir.c_str(), &st);
    // The wider mode set above must survive the second call.
    EXPECT_EQ(st.st_mode & 0777, 0750u);
}

TEST(DataFolderTest, RefusesAFileInTheWay) {
    testing::TempFolder tmp;
    tmp.write("taken", "x");
    std::string error;
    EXPECT_FALSE(make_private_folder(tmp / "taken/golden-slate", error));
    // The message names the file that blocks the way, not the folder asked for.
    EXPECT_EQ(error, (tmp / "taken").string() + " is not a folder");
    EXPECT_FALSE(make_private_folder("", error));
}

}  // namespace
}  // namespace engine
