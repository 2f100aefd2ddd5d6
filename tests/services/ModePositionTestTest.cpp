/*
 * Checks how a remote number picks the mode entry that moves to the top of a panel. The number is
 * read from the remote values holder, cut to an integer and used as an index into Modes; the
 * chosen transform becomes the panel's first child at the end of the sorter's first frame. An
 * index outside the list, a null entry or a missing holder leaves the children as they were.
 */
#include "services/ModePositionTest.h"

#include <gtest/gtest.h>

#include "ServicesWorld.h"

using namespace services_test;

namespace {

// A mode panel: a title, then the three mode entries.
struct ModePanel {
    explicit ModePanel(ServicesWorld& s) {
        panel = &s.w.create("ModePanel");
        // The title takes child 0, so moving even the first mode up gives an order different from
        // the built one.
        s.w.create("Title", &panel->transform());
        for (const char* name : {"Story", "OpenWorld", "Survival"})
            modes.push_back(&s.w.create(name, &panel->transform()).transform());
    }
    ModePositionTest& sorter(ServicesWorld& s) {
        auto& c = s.w.create("Sorter").add<ModePositionTest>();
        // Modes follows the creation order, so index 0 is Story, 1 is OpenWorld and 2 is Survival;
        // the title is not in the list.
        for (engine::Transform* m : modes) c.Modes.emplace_back(m);
        return c;
    }
    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (engine::Transform* t : panel->transform().children()) out.push_back(t->game_object().name());
        return out;
    }
    engine::GameObject* panel = nullptr;
    std::vector<engine::Transform*> modes;
};

const std::vector<std::string> as_built = {"Title", "Story", "OpenWorld", "Survival"};

struct ModeCase {
    const char* remote;  // the service's "OpenWorldModeTest", or nullptr for none
    std::vector<std::string> order;
};

// Worked example: 2.9 becomes index 2, so Survival moves ahead of Title and the others keep their
// relative order. Likewise -0.5 becomes 0 and picks Story, while -1 stays out of range.
const ModeCase mode_cases[] = {
    {nullptr, {"OpenWorld", "Title", "Story", "Survival"}},  // the default, 1
    {"0", {"Story", "Title", "OpenWorld", "Survival"}},
    {"1", {"OpenWorld", "Title", "Story", "Survival"}},
    {"2.9", {"Survival", "Title", "Story", "OpenWorld"}},  // truncated towards zero
    {"-0.5", {"Story", "Title", "OpenWorld", "Survival"}},
    {"3", as_built},  // past the last entry
    {"-1", as_built},
    {"\"many\"", {"Story", "Title", "OpenWorld", "Survival"}},  // not a number: read as 0
};

}  // namespace

TEST(ModePositionTest, TheRemoteValueChoosesTheModeListedFirst) {
    for (const ModeCase& c : mode_cases) {
        SCOPED_TRACE(c.remote ? c.remote : "(default)");
        ServicesWorld s;
        // The text is pasted in as raw JSON, which is why the non-numeric case carries its own
        // quotes.
        if (c.remote) s.write_remote(std::string(R"({"OpenWorldModeTest": )") + c.remote + "}");
        RemoteValues& remote = s.w.create_with<RemoteValues>("RemoteValues");
        remote.iniliaze();
        // The fetched value must be active before the sorter's first frame, or the default 1 could
        // be used instead.
        s.sdk->remote_config().wait_idle();
        ModePanel panel(s);
        panel.sorter(s);
        EXPECT_EQ(panel.order(), as_built);
        s.w.step();  // the reorder waits for the end of the first frame
        EXPECT_EQ(panel.order(), c.order);
    }
}

TEST(ModePositionTest, BeforeTheHolderIsInitialisedTheFirstEntryMovesUp) {
    ServicesWorld s;
    s.w.create_with<RemoteValues>("RemoteValues");
    ModePanel panel(s);
    panel.sorter(s);
    s.w.step();
    // An uninitialised holder answers 0, not the registered default 1, so Story moves up rather
    // than OpenWorld.
    EXPECT_EQ(panel.order(), (std::vector<std::string>{"Story", "Title", "OpenWorld", "Survival"}));
}

TEST(ModePositionTest, WithoutAHolderOrWithAMissingEntryTheOrderStays) {
    ServicesWorld s;
    ModePanel panel(s);
    panel.sorter(s);
    s.w.step();
    EXPECT_EQ(panel.order(), as_built);

    s.w.create_with<RemoteValues>("RemoteValues");  // index 0 from here on
    ModePositionTest& sorter = panel.sorter(s);
    // Index 0 is the one the uninitialised holder selects, so the null entry is exactly the one
    // the sorter reaches for. It must be cleared before the step that does the reorder.
    sorter.Modes[0] = nullptr;  // scene data that lost its entry
    s.w.step();
    EXPECT_EQ(panel.order(), as_built);
}
