/*
 * Exercises a typed key-value preference store through its calls, first on memory-backed and
 * file-backed stores alike, then on the file alone. Values set on a store stay pending until a
 * commit or the closing of the store writes them, so the file tests close a store or open a second
 * one on the same path to see what really reached the disk. Damage, locks, a full disk and removed
 * files are staged on a fresh temporary folder, and the outcome is judged by three things: what a
 * reopened store reads, which files lie beside the database, and what was logged.
 */
#include "platform/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include <sqlite3.h>

#include "platform/core/Log.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;
namespace fs = std::filesystem;

// Equality on floats takes -0 and 0 as the same, so the tests that must tell them apart compare
// bit patterns.
uint32_t bits(float value) { return std::bit_cast<uint32_t>(value); }

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// Matches siblings whose names start with, for prefs.db, "prefs.db.corrupt-". The directory is
// listed in no particular order, so a caller with more than one result has to sort.
std::vector<fs::path> moved_aside(const fs::path& file) {
    std::vector<fs::path> found;
    const std::string prefix = file.filename().string() + ".corrupt-";
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    return found;
}

// ---- Values, on both kinds of store -----------------------------------------------------------

enum class Backing { memory, file };

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in its
// messages; it must stay in the same namespace as the enum.
void PrintTo(Backing backing, std::ostream* out) { *out << (backing == Backing::memory ? "memory" : "file"); }

class PrefStoreValues : public ::testing::TestWithParam<Backing> {
protected:
    // Declared before the store, so it is built first and destroyed last: the store still has its
    // folder when it closes.
    TempFolder folder;
    std::unique_ptr<PrefStore> store =
        GetParam() == Backing::memory ? PrefStore::in_memory() : PrefStore::open_file(folder / "prefs.db");
};

// The lambda's text becomes the end of each test's name, where GoogleTest accepts just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backings, PrefStoreValues, ::testing::Values(Backing::memory, Backing::file),
                         [](const auto& info) { return info.param == Backing::memory ? "Memory" : "File"; });

TEST_P(PrefStoreValues, AbsentKeyReadsTheDefaultOfItsType) {
    EXPECT_FALSE(store->has_key("levelNo"));
    EXPECT_EQ(store->get_int("levelNo"), 0);
    EXPECT_EQ(store->get_int("levelNo", 1), 1);
    // Compared as bits because a default of -0 would pass a plain comparison with 0.
    EXPECT_EQ(bits(store->get_float("volume")), bits(0.0f));
    EXPECT_EQ(store->get_float("volume", -2.5f), -2.5f);
    EXPECT_EQ(store->get_string("Gun_No0"), "");
    EXPECT_EQ(store->get_string("Gun_No0", "locked"), "locked");
    EXPECT_FALSE(store->has_pending_writes());
}

TEST_P(PrefStoreValues, ReadOfAnotherTypeAnswersTheDefault) {
    store->set_int("i", 7);
    store->set_float("f", 1.5f);
    store->set_string("s", "unlocked");

    struct Case {
        const char* key;
        int32_t as_int;
        float as_float;
        const char* as_string;
    };
    // Each key is read as all three types, with a default that differs from the stored value: "i"
    // gives 7 as an int, but -1.0 as a float and "default" as a string. A store that converted
    // between types would give 7.0 instead.
    for (const Case& c :
         {Case{"i", 7, -1.0f, "default"}, Case{"f", -1, 1.5f, "default"}, Case{"s", -1, -1.0f, "unlocked"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store->has_key(c.key));
        EXPECT_EQ(store->get_int(c.key, -1), c.as_int);
        EXPECT_EQ(store->get_float(c.key, -1.0f), c.as_float);
        EXPECT_EQ(store->get_string(c.key, "default"), c.as_string);
    }

    // A write of another type replaces the value and its type.
    store->set_string("i", "now text");
    EXPECT_EQ(store->get_int("i", -1), -1);
    EXPECT_EQ(store->get_string("i"), "now text");
}

TEST_P(PrefStoreValues, DeletedKeysReadTheDefaultAgain) {
    store->set_int("levelNo", 3);
    store->set_string("Gun_No1", "unlocked");
    store->set_float("volume", 0.5f);

    store->delete_key("levelNo");
    // Deleting a key that was never stored must be harmless and leave the other keys alone.
    store->delete_key("never stored");
    EXPECT_FALSE(store->has_key("levelNo"));
    EXPECT_EQ(store->get_int("levelNo", 1), 1);
    EXPECT_EQ(store->get_string("Gun_No1"), "unlocked");

    store->delete_all();
    EXPECT_FALSE(store->has_key("Gun_No1"));
    EXPECT_FALSE(store->has_key("volume"));

    // The write follows delete_all with no commit between them, so the wipe must not swallow later
    // writes.
    store->set_int("Gun", 1);
    EXPECT_EQ(store->get_int("Gun"), 1);
}

TEST_P(PrefStoreValues, CommitWritesOnlyWhenSomethingChanged) {
    // A commit's result tells whether it wrote something, so false on a fresh store means nothing
    // to do, not an error.
    EXPECT_FALSE(store->commit());

    store->set_int("levelNo", 2);
    store->set_float("volume", 0.0f);
    store->set_string("Gun_No0", "unlocked");
    EXPECT_TRUE(store->has_pending_writes());
    EXPECT_TRUE(store->commit());
    EXPECT_FALSE(store->has_pending_writes());
    EXPECT_FALSE(store->commit());

    // Reads, writes of the value already held and deletes of absent keys change nothing.
    store->get_int("levelNo");
    store->set_int("levelNo", 2);
    store->set_float("volume", 0.0f);
    store->set_string("Gun_No0", "unlocked");
    store->delete_key("absent");
    EXPECT_FALSE(store->has_pending_writes());
    EXPECT_FALSE(store->commit());

    // Floats compare bit for bit: -0 over 0 is a change.
    store->set_float("volume", -0.0f);
    EXPECT_TRUE(store->has_pending_writes());
    EXPECT_TRUE(store->commit());
}

// ---- The file -----------------------------------------------------------------------------------

class PrefStoreFile : public ::testing::Test {
protected:
    // Gives a new store on the same path at each call; tests use this to hold several at once, or
    // to reopen after closing.
    std::unique_ptr<PrefStore> open() const { return PrefStore::open_file(file); }

    // Has to come before the path, whose initializer uses it: members are initialized in order of
    // declaration.
    TempFolder folder;
    fs::path file = folder / "prefs.db";
};

TEST_F(PrefStoreFile, ReopenedStoreHoldsEveryValueAndTypeExactly) {
    // The key with a NUL needs its length spelled out, 3 + 1 + 6 = 10 bytes; built from the bare
    // literal, it would end at "nul".
    const std::vector<std::pair<std::string, int32_t>> ints = {
        {"zero", 0},
        {"minus one", -1},
        {"min", std::numeric_limits<int32_t>::min()},
        {"max", std::numeric_limits<int32_t>::max()},
        // Keys are data: none of these may change what the store's SQL does.
        {"a'); DROP TABLE prefs; --", 1},
        {"\"quoted\" key", 2},
        {"semi;colon; key", 3},
        {"ключ 🔑", 4},
        {"", 5},
        {std::string("nul\0inside", 10), 6},
    };
    // "f two" is a whole number on purpose: it must come back as a float, not as the integer 2.
    const std::vector<std::pair<std::string, float>> floats = {
        {"f zero", 0.0f},
        {"f negative zero", -0.0f},
        {"f two", 2.0f},
        {"f tenth", 0.1f},
        {"f max", std::numeric_limits<float>::max()},
        {"f lowest", std::numeric_limits<float>::lowest()},
        {"f smallest normal", std::numeric_limits<float>::min()},
        {"f denormal", std::numeric_limits<float>::denorm_min()},
        {"f infinity", std::numeric_limits<float>::infinity()},
        {"f minus infinity", -std::numeric_limits<float>::infinity()},
    };
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"s empty", ""},
        {"s unicode", "Привет, 世界 🎮"},
        {"s nul", std::string("a\0b", 3)},
        {"s sql", "x'); DELETE FROM prefs; --"},
        {"s long", std::string(100'000, 'x')},
    };
    {
        auto store = open();
        for (const auto& [key, value] : ints) store->set_int(key, value);
        for (const auto& [key, value] : floats) store->set_float(key, value);
        for (const auto& [key, value] : strings) store->set_string(key, value);
        // Kept out of the table because a NaN is checked just for being one, not for its exact
        // bits.
        store->set_float("f nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store->commit());
    }

    auto store = open();
    for (const auto& [key, value] : ints) {
        SCOPED_TRACE(key);
        // 42 is not among the stored values, so a lost key cannot pass for a kept one. The float
        // read on the next line must miss, which shows that the type survived too.
        EXPECT_EQ(store->get_int(key, 42), value);
        EXPECT_EQ(store->get_float(key, 42.0f), 42.0f);
    }
    for (const auto& [key, value] : floats) {
        SCOPED_TRACE(key);
        EXPECT_EQ(bits(store->get_float(key, 42.0f)), bits(value));
        EXPECT_EQ(store->get_int(key, 42), 42);
    }
    for (const auto& [key, value] : strings) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store->get_string(key, "default"), value);
    }
    EXPECT_TRUE(std::isnan(store->get_float("f nan")));
}

// The deleted key is committed first, so its delete has to remove something already in the file
// rather than cancel a pending write.
TEST_F(PrefStoreFile, DeletesReachTheFile) {
    {
        auto store = open();
        store->set_int("a", 1);
        store->set_int("b", 2);
        store->set_int("c", 3);
        store->commit();
        store->delete_key("b");
        store->commit();
    }
    {
        auto store = open();
        EXPECT_EQ(store->get_int("a"), 1);
        EXPECT_FALSE(store->has_key("b"));
        EXPECT_EQ(store->get_int("c"), 3);
        // The wipe and the new writes share one commit and must keep their order: "a" ends as 10,
        // "c" is gone and "d" is present. Wiping last would lose 10 and 4.
        store->delete_all();
        store->set_int("a", 10);
        store->set_int("d", 4);
        store->commit();
    }
    auto store = open();
    EXPECT_EQ(store->get_int("a"), 10);
    EXPECT_FALSE(store->has_key("c"));
    EXPECT_EQ(store->get_int("d"), 4);
}

TEST_F(PrefStoreFile, StoreClosedBeforeItsLastCommitStillSavesIt) {
    // The temporary store dies at the end of this statement, so its destructor has to do the
    // saving; the next line reads through a new store.
    open()->set_int("levelNo", 4);
    EXPECT_EQ(open()->get_int("levelNo"), 4);
}

TEST_F(PrefStoreFile, ManyWritesLandTogetherInOneCommit) {
    auto writer = open();
    writer->set_int("levelNo", 1);
    // This first commit puts the database and its log on disk before the log's size is measured
    // below; file_size throws on a missing file.
    ASSERT_TRUE(writer->commit());
    constexpr int kKeys = 200;
    for (int i = 0; i < kKeys; ++i) writer->set_int("enemy" + std::to_string(i), 2);

    // Opened while the 200 writes are still pending in the writer, so it must see none of them.
    auto before = open();
    EXPECT_FALSE(before->has_key("enemy0"));

    const fs::path wal = file.string() + "-wal";
    const auto wal_before = fs::file_size(wal);
    // The bound below is 200 * (512 + 24) = 107,200 bytes; one shared transaction must add less
    // than that to the log.
    EXPECT_TRUE(writer->commit());
    // A transaction per write would append at least one log frame per key: a page (512 bytes at
    // the least) and its 24-byte frame header.
    EXPECT_LT(fs::file_size(wal) - wal_before, kKeys * (512u + 24u));

    auto after = open();
    for (int i = 0; i < kKeys; ++i) EXPECT_EQ(after->get_int("enemy" + std::to_string(i)), 2) << i;
    // Reads never go back to the file: the store opened earlier still answers from what it loaded.
    EXPECT_FALSE(before->has_key("enemy0"));
}

// ---- Unreadable files ---------------------------------------------------------------------------

struct DamagedFile {
    // Doubles as the end of the test's name, so it is limited to letters, digits and underscores.
    const char* name;
    // Returns the bytes of the damaged file and leaves the writing to the test; the path is there
    // for a maker that needs to build a real store first.
    std::string (*make)(const fs::path& file);
};

void PrintTo(const DamagedFile& damaged, std::ostream* out) { *out << damaged.name; }

std::string words(const fs::path&) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "these are the player's notes, not a database\n";
    return text;
}

// The first 16 bytes are SQLite's own file signature, its closing NUL included, so a check of the
// signature alone would accept this file.
std::string header_then_noise(const fs::path&) {
    return std::string("SQLite format 3\0", 16) + std::string(8192, '\xff');
}

// A real store whose pages after the first were overwritten, as a failing disk would.
std::string store_with_damaged_pages(const fs::path& file) {
    {
        // No commit is called: the store saves its 500 values when it goes out of scope, before
        // the bytes are read back.
        auto store = PrefStore::open_file(file);
        for (int i = 0; i < 500; ++i) store->set_string("enemy" + std::to_string(i), "slot of a guard");
    }
    std::string bytes = read_file(file);
    // The first 4096 bytes, database header included, stay intact, so the damage shows only
    // further in. The cast keeps the low byte of i * 37: 4096 gives 0, 4097 gives 37.
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37);
    fs::remove(file);
    return bytes;
}

class PrefStoreDamaged : public ::testing::TestWithParam<DamagedFile> {
protected:
    TempFolder folder;
    fs::path file = folder / "prefs.db";
};

INSTANTIATE_TEST_SUITE_P(Files, PrefStoreDamaged,
                         ::testing::Values(DamagedFile{"Words", words},
                                           DamagedFile{"HeaderThenNoise", header_then_noise},
                                           DamagedFile{"DamagedPages", store_with_damaged_pages}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrefStoreDamaged, IsMovedAsideAndTheStoreStartsEmpty) {
    const std::string damaged = GetParam().make(file);
    write_file(file, damaged);

    LogCapture log;
    auto store = PrefStore::open_file(file);

    const auto aside = moved_aside(file);
    // Fatal on failure, because the lines below index the first entry.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_file(aside[0]), damaged);
    const auto errors = log.lines(LogLevel::error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(quoted(file)), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(quoted(aside[0])), std::string::npos) << errors[0];

    EXPECT_FALSE(store->has_key("enemy0"));
    store->set_int("levelNo", 4);
    EXPECT_TRUE(store->commit());
    // Closes the replacement store and clears the earlier error, so the last two checks speak only
    // for the reopening: the new file must hold the value and open without complaint.
    store.reset();
    log.clear();
    EXPECT_EQ(PrefStore::open_file(file)->get_int("levelNo"), 4);
    EXPECT_TRUE(log.lines(LogLevel::error).empty());
}

TEST_F(PrefStoreFile, EveryDamagedFileIsKept) {
    write_file(file, "first damaged file");
    open().reset();
    // Clears away what the first opening left at this path. The second damaged file must then get
    // a name of its own instead of overwriting the first one kept.
    fs::remove(file);
    write_file(file, "second damaged file");
    open().reset();

    std::vector<std::string> kept;
    for (const auto& path : moved_aside(file)) kept.push_back(read_file(path));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damaged file", "second damaged file"}));
}

TEST_F(PrefStoreFile, FileHeldByAnotherCopyOfTheGameIsNeverMovedAside) {
    {
        auto store = open();
        store->set_int("levelNo", 4);
        store->commit();
    }
    // A second running copy holds the database locked, as a writer in the middle of a long commit would.
    sqlite3* other = nullptr;
    // A raw SQLite connection stands in for the other copy: SQLite's locks hold between
    // connections, even inside one process.
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "INSERT INTO prefs (key, value) VALUES ('other', 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    LogCapture log;
    auto blocked = open();
    EXPECT_TRUE(log.contains("is in use by another process"));
    EXPECT_TRUE(moved_aside(file).empty());
    // Drops the uncommitted row and the lock before the blocked store closes; the final read then
    // shows that the saved value came through untouched.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    blocked.reset();

    EXPECT_EQ(open()->get_int("levelNo"), 4);
}

TEST(PrefStoreOpen, MissingFolderGivesAStoreThatKeepsValuesInMemory) {
    TempFolder root;
    const fs::path folder = root / "not made yet";
    LogCapture log;
    // The parent folder does not exist. The store must log one error naming it, go on working from
    // memory, and not create the folder, even on commit.
    auto store = PrefStore::open_file(folder / "prefs.db");

    ASSERT_EQ(log.lines(LogLevel::error).size(), 1u);
    EXPECT_TRUE(log.contains(quoted(folder)));
    store->set_int("levelNo", 3);
    EXPECT_EQ(store->get_int("levelNo"), 3);
    store->commit();
    EXPECT_FALSE(fs::exists(folder));
}

// ---- Failing commits ----------------------------------------------------------------------------

/// Makes every write to a file fail with EFBIG while it lives, as a full disk would.
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &old_limit_);
        // Must come before the limit is lowered: the default action of SIGXFSZ ends the process,
        // while an ignored signal lets the write fail with EFBIG.
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_limit_;
        // Lowers just the soft limit; with the hard one unchanged, the destructor may raise it
        // again without privileges. The limit covers the whole process, so other file output fails
        // too in the meantime.
        limit.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        // Undone in reverse order, so that no write meets the zero limit with the old signal
        // handling back in place.
        setrlimit(RLIMIT_FSIZE, &old_limit_);
        signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_limit_{};
    sighandler_t old_handler_{};
};

TEST_F(PrefStoreFile, FullDiskKeepsTheWritesPendingUntilACommitSucceeds) {
    auto store = open();
    store->set_int("levelNo", 2);
    ASSERT_TRUE(store->commit());

    LogCapture log;
    {
        FullDisk full;
        store->set_int("levelNo", 3);
        store->set_string("Gun_No1", "unlocked");
        EXPECT_FALSE(store->commit());
        EXPECT_TRUE(store->has_pending_writes());
        // A write made between two failures joins those already waiting; the single successful
        // commit below has to save all three.
        store->set_int("TotalEarning", 150);
        EXPECT_FALSE(store->commit());
    }
    // One line for the whole run of failures, not one per frame.
    const auto errors = log.lines(LogLevel::error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(quoted(file)), std::string::npos) << errors[0];

    EXPECT_TRUE(store->commit());
    EXPECT_FALSE(store->has_pending_writes());
    EXPECT_TRUE(log.contains("saved to " + quoted(file) + " again"));

    auto reopened = open();
    EXPECT_EQ(reopened->get_int("levelNo"), 3);
    EXPECT_EQ(reopened->get_string("Gun_No1"), "unlocked");
    EXPECT_EQ(reopened->get_int("TotalEarning"), 150);
}

TEST_F(PrefStoreFile, RemovedFileIsWrittenAgainWholeAtTheNextCommit) {
    // The second pass needs an empty start: if levelNo 3 and Gun 1 were still in the file, setting
    // them again would change nothing and the asserted commit would return false.
    for (const bool with_log_files : {false, true}) {
        SCOPED_TRACE(with_log_files ? "database and its log files removed" : "database file removed");
        auto store = open();
        store->set_int("levelNo", 3);
        store->set_int("Gun", 1);
        ASSERT_TRUE(store->commit());

        // On Linux an open file can be unlinked and still be written to, so writes could succeed
        // into a file no one can open again. The store has to notice that the path is gone.
        fs::remove(file);
        if (with_log_files) {
            fs::remove(file.string() + "-wal");
            fs::remove(file.string() + "-shm");
        }
        LogCapture log;
        // One key changes, yet the reopened store must have all three: the new file is written
        // from everything held, not from the pending change alone.
        store->set_int("TotalEarning", 50);
        EXPECT_TRUE(store->commit());
        EXPECT_TRUE(log.contains(quoted(file) + " was removed"));

        auto reopened = open();
        EXPECT_EQ(reopened->get_int("levelNo"), 3);
        EXPECT_EQ(reopened->get_int("Gun"), 1);
        EXPECT_EQ(reopened->get_int("TotalEarning"), 50);
        reopened.reset();
        store.reset();
        fs::remove(file);
    }
}

TEST(PrefStoreFolder, RemovedFolderKeepsTheWritesPendingUntilItIsBack) {
    TempFolder root;
    const fs::path folder = root / "data";
    const fs::path file = folder / "prefs.db";
    fs::create_directory(folder);
    auto store = PrefStore::open_file(file);
    store->set_int("levelNo", 2);
    ASSERT_TRUE(store->commit());

    fs::remove_all(folder);
    LogCapture log;
    store->set_int("levelNo", 5);
    EXPECT_FALSE(store->commit());
    // The second failure checks that a failed commit does not use up the pending write.
    EXPECT_FALSE(store->commit());
    EXPECT_TRUE(store->has_pending_writes());
    EXPECT_TRUE(log.contains("cannot save to " + quoted(file)));

    fs::create_directory(folder);
    // Nothing is set after the folder returns, so this commit succeeds on the write kept from
    // before, and the same store recovers without being reopened.
    EXPECT_TRUE(store->commit());
    EXPECT_EQ(PrefStore::open_file(file)->get_int("levelNo"), 5);
}

}  // namespace
}  // namespace engine
