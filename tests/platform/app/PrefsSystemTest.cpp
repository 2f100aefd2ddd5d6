// The store's place in the frame: one commit at the end of each frame that wrote, and at
// once on pause and quit. (The store itself is tested in tests/platform/prefs.)
#include <gtest/gtest.h>

#include "platform/prefs/PrefsSystem.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

/// Adds to "TotalEarning" in its updates, as the game's scripts do; notes when the write
/// is still waiting for its commit.
class Earner : public Behaviour {
public:
    int per_frame = 10;
    bool pending_after_update = false;
    PrefStore* store = nullptr;
    void on_create() override { store = prefs(world()); }
    void on_update() override {
        if (!store) return;
        store->set_int("TotalEarning", store->get_int("TotalEarning") + per_frame);
        pending_after_update = store->has_pending_writes();
    }
};

TEST(PrefsSystemTest, TheFramesWritesAreCommittedAtItsEnd) {
    TestWorld w;
    PrefStore& store = w.prefs();
    Earner& e = w.create_with<Earner>("earner");
    w.step();
    EXPECT_TRUE(e.pending_after_update);
    EXPECT_FALSE(store.has_pending_writes());
    EXPECT_EQ(store.get_int("TotalEarning"), 10);
    e.per_frame = 0;  // writing the value a key holds changes nothing
    w.step();
    EXPECT_FALSE(e.pending_after_update);
}

TEST(PrefsSystemTest, PauseCommitsAtOnceAndResumeDoesNot) {
    TestWorld w;
    PrefStore& store = w.prefs();
    store.set_int("levelNo", 3);
    w.pause(false);  // not paused yet: no change, nothing reported
    EXPECT_TRUE(store.has_pending_writes());
    w.pause(true);
    EXPECT_FALSE(store.has_pending_writes());
    store.set_int("levelNo", 4);
    w.pause(false);
    EXPECT_TRUE(store.has_pending_writes());
    w->shutdown();  // quitting commits
    EXPECT_FALSE(store.has_pending_writes());
}

TEST(PrefsSystemTest, WritesReachTheFileFrameByFrame) {
    testing::TempFolder tmp;
    const auto file = tmp / "prefs.sqlite3";
    {
        TestWorld w;
        w->add_system<PrefsSystem>(PrefStore::open_file(file));
        w.create_with<Earner>("earner");
        w.step(3);
        // Killed here: no shutdown, no last save. The frames' commits are on disk.
        auto reader = PrefStore::open_file(file);
        EXPECT_EQ(reader->get_int("TotalEarning"), 30);
    }
}

TEST(PrefsSystemTest, ComponentsWorkWithoutAStore) {
    TestWorld w;
    Earner& e = w.create_with<Earner>("earner");
    w.step();
    EXPECT_EQ(e.store, nullptr);
    EXPECT_EQ(prefs(w.world()), nullptr);
}

}  // namespace
}  // namespace engine
