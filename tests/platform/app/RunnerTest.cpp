// The headless runner end to end, on an assets folder of the test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/app/Application.h"
#include "platform/app/GameSession.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/core/SceneManager.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// One list shared by all probes. The world lives and dies inside run_headless, so what happened in
// it has to be kept outside; SetUp empties the list so that tests don't see each other's notes.
std::vector<std::string>& notes() {
    static std::vector<std::string> n;
    return n;
}

/// Notes what the runner makes it live through; can ask for a scene in its first update.
class RunProbe : public Behaviour {
public:
    // Filled from the scene file through reflect; left empty, the probe stays in its scene.
    std::string next_scene;
    int updates = 0;
    void on_create() override { notes().push_back("create " + name()); }
    void on_update() override {
        ++updates;
        // The count is raised first, so this holds in the first update alone and the scene is
        // asked for once.
        if (updates == 1 && !next_scene.empty()) world().system<SceneManager>()->load_scene(next_scene);
    }
    void on_app_pause(bool paused) override {
        notes().push_back(std::string(paused ? "pause" : "resume") + " at " + std::to_string(frame()));
    }
    void on_app_focus(bool focused) override {
        notes().push_back(std::string(focused ? "focus" : "blur") + " at " + std::to_string(frame()));
    }
    // The update count in this note tells the tests how many frames the object lived through.
    void on_destroy() override { notes().push_back("destroy " + name() + " after " + std::to_string(updates)); }
    int64_t frame() const { return world().time().frame_count(); }
    // Registering the field as a string is what makes the number 3 in the Broken scene a load
    // error.
    static void reflect(Registry<RunProbe>& r) { r.field("next_scene", &RunProbe::next_scene); }
};

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes the type known before a scene file names it as "RunProbe".
        component_type<RunProbe>();
        notes().clear();
        // The order matters: Start comes first and is what runs when no scene is named, and the
        // listing numbers scenes by their place here.
        assets.write("build.json", R"({"scenes": ["Start", "Next", "Broken"]})");
        assets.write("scenes/Start.json", R"({"objects": [{"id": "p", "name": "start",
            "components": [{"type": "RunProbe"}]}]})");
        assets.write("scenes/Next.json",
                     R"({"objects": [{"id": "p", "name": "next", "components": [{"type": "RunProbe"}]}]})");
        assets.write("scenes/Broken.json", R"({"objects": [{"id": "p", "components": [{"type": "RunProbe",
            "fields": {"next_scene": 3}}]}]})");
        assets.write("catalog.json", R"({"Material": {"Stone": {}}})");
        cl.headless = true;
        cl.assets_dir = assets.path().string();
        // A folder that doesn't exist yet inside the temporary one, so the runner has to create
        // it.
        cl.data_dir = (data / "golden-slate").string();
        cl.frames = 10;
    }
    testing::TempFolder assets;
    testing::TempFolder data;
    CommandLine cl;
    LogCapture log;
};

TEST_F(RunnerTest, RunsTheFirstSceneOfTheBuild) {
    EXPECT_EQ(run_headless(cl), exit_ok);
    // Ten updates for the ten frames asked for, and the object is still destroyed properly when
    // the run ends. At the default frame time of about 1/60 s, ten frames make the 0.17 s in the
    // log line.
    EXPECT_EQ(notes(), (std::vector<std::string>{"create start", "destroy start after 10"}));
    EXPECT_TRUE(log.contains("headless run finished after 10 frames (0.17 s of game time) in scene \"Start\""));
    struct stat st {};
    ASSERT_EQ(::stat(cl.data_dir.c_str(), &st), 0);  // the data folder was made for the store
    // The mask keeps the permission bits and drops the file type; 0700 gives access to the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(cl.data_dir) / "prefs.sqlite3"));
}

TEST_F(RunnerTest, SceneByNameAndSecondsAtTheFrameTime) {
    cl.scene = "Next";
    // SetUp asked for 10 frames; clearing that lets the seconds decide the length: 1.0 s at 0.05 s
    // a frame is 20 frames.
    cl.frames.reset();
    cl.seconds = 1.0f;
    cl.frame_time = 0.05f;
    EXPECT_EQ(run_headless(cl), exit_ok);
    EXPECT_EQ(notes(), (std::vector<std::string>{"create next", "destroy next after 20"}));
}

TEST_F(RunnerTest, BadSceneDataExitsWithItsMessage) {
    cl.scene = "Broken";
    EXPECT_EQ(run_headless(cl), exit_bad_data);
    // No create note: the bad field stops the load before on_create is called on the probe.
    EXPECT_TRUE(notes().empty());
    auto errors = log.lines(LogLevel::error);
    ASSERT_EQ(errors.size(), 1u);
    // The message leads from the scene to the file, the object and the field, so the data can be
    // corrected from the log alone.
    EXPECT_EQ(errors[0], "scene \"Broken\" was not loaded: " + (assets / "scenes/Broken.json").string() +
                             ", object \"p\", RunProbe.next_scene: expected a string, got number 3");
}

TEST_F(RunnerTest, ASceneThatFailsMidRunEndsTheRunWithAnError) {
    // Replaces the Start scene from SetUp with one whose probe asks for Broken in its first
    // update. The start itself succeeds, and the failure comes from inside the running game.
    assets.write("scenes/Start.json", R"({"objects": [{"id": "p", "name": "start",
        "components": [{"type": "RunProbe", "fields": {"next_scene": "Broken"}}]}]})");
    EXPECT_EQ(run_headless(cl), exit_bad_data);
    // One update and no more: the run ends after the failed load instead of carrying on in the old
    // scene, whose object is still destroyed.
    EXPECT_EQ(notes(), (std::vector<std::string>{"create start", "destroy start after 1"}));
    EXPECT_TRUE(log.contains("scene \"Broken\" was not loaded"));
}

TEST_F(RunnerTest, OtherBadStartsExitWithAMessage) {
    struct Case {
        const char* what;
        std::string scene;
        std::string file;  // rewritten before the run ("" keeps the good files)
        std::string text;
        // A part of the expected log line; the folder in front of it differs from case to case.
        std::string logged;
    };
    const Case cases[] = {
        {"unknown scene", "Menu", "", "", "scene \"Menu\" is not in the build list"},
        {"bad build list", "", "build.json", "{\"scenes\": [1]}", ", scenes[0]: expected a scene name"},
        {"bad catalogue", "", "catalog.json", "{\"Sound\": {}}", "catalog.json, Sound: unknown asset kind"},
        {"bad subsystem catalogue", "", "catalog/melee.json", "{\"Sword\": {}}",
         "melee.json, Sword: unknown asset kind"},
        {"empty build", "", "build.json", "{\"scenes\": []}", "the build list has no scenes"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so a file spoiled by one doesn't reach the next. The
        // melee.json case adds a file to the copied ones, which shows that the catalog folder is
        // read besides catalog.json.
        testing::TempFolder own;
        for (auto name : {"build.json", "catalog.json", "scenes/Start.json"})
            own.write(name, testing::read_file(assets / name));
        if (!c.file.empty()) own.write(c.file, c.text);
        CommandLine run = cl;
        run.assets_dir = own.path().string();
        run.scene = c.scene;
        // Captures this case's lines separately, so a match can't come from an earlier case.
        LogCapture lines;
        EXPECT_EQ(run_headless(run), exit_bad_data) << c.what;
        EXPECT_TRUE(lines.contains(c.logged)) << c.what;
    }
}

TEST_F(RunnerTest, ScriptedPauseFocusAndQuit) {
    const auto script = assets.write("phone.txt", "0.1 pause\n0.2 resume\n0.25 lose-focus\n0.3 gain-focus\n0.5 quit\n");
    cl.script = script.string();
    // Only an upper bound: the scripted quit has to end the run long before it.
    cl.frames = 600;
    cl.frame_time = 0.05f;
    // At 0.05 s a frame, 0.1 s falls on frame 2, 0.25 s on frame 5 and 0.5 s on frame 10. Frames
    // count from 0, so quitting before frame 10 leaves ten updates, which also shows that updates
    // go on between pause and resume.
    EXPECT_EQ(run_headless(cl), exit_ok);
    // Each event comes just before the first frame that starts at or after its time.
    EXPECT_EQ(notes(), (std::vector<std::string>{"create start", "pause at 2", "resume at 4", "blur at 5", "focus at 6",
                                                 "destroy start after 10"}));
}

TEST_F(RunnerTest, BadScriptIsABadArgument) {
    cl.script = assets.write("bad.txt", "1 nap\n").string();
    // A script that can't be used counts as a wrong argument, not as bad game data, so it has its
    // own exit code.
    EXPECT_EQ(run_headless(cl), exit_bad_arguments);
    EXPECT_TRUE(log.contains("bad.txt, line 1: unknown event \"nap\""));
    cl.script = (assets / "missing.txt").string();
    EXPECT_EQ(run_headless(cl), exit_bad_arguments);
    EXPECT_TRUE(log.contains("missing.txt: cannot read"));
    // Neither attempt created an object, so a bad script is refused before the scene starts.
    EXPECT_TRUE(notes().empty());
}

TEST_F(RunnerTest, ListsTheBuild) {
    cl.list_scenes = true;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run_headless(cl), exit_ok);
    // Broken is listed like the others, because listing takes the names from the build list and
    // doesn't load the scenes.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "0 Start\n1 Next\n2 Broken\n");
    EXPECT_TRUE(notes().empty());
}

TEST(CommandLineTest, ScriptAndAssetsOptions) {
    std::string error;
    auto cl = parse_command_line({"--headless", "--script", "s.txt", "--assets", "/a"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->script, "s.txt");
    EXPECT_EQ(cl->assets_dir, "/a");
    // The option stands last, with nothing after it to take as its value.
    EXPECT_FALSE(parse_command_line({"--script"}, error));
    EXPECT_EQ(error, "--script needs a value");
}

// Numbers that read as numbers but mean no run: each is refused with the argument named, before a
// frame runs (a NaN frame time used to hang the physics loop; inf seconds ran no frame and exited 0).
TEST(CommandLineTest, RefusesNonFiniteAndAbsurdValues) {
    struct Case {
        std::vector<std::string> args;
        // Only the start is compared, as the rest of the message may quote the value or the
        // limits.
        std::string error_starts;
    };
    // Some values are refused by themselves: 1e-45 is above zero but no usable frame time, and
    // 1e39 is too large for a float. Others fail only together: 300000 s at 0.0001 s a frame is 3
    // billion frames, more than a 32-bit signed count holds.
    const Case cases[] = {
        {{"--frame-time", "nan"}, "--frame-time needs"},
        {{"--frame-time", "inf"}, "--frame-time needs"},
        {{"--frame-time", "1e-45"}, "--frame-time needs"},
        {{"--frame-time", "0"}, "--frame-time needs"},
        {{"--frame-time", "2"}, "--frame-time needs"},
        {{"--seconds", "nan"}, "--seconds needs"},
        {{"--seconds", "inf"}, "--seconds needs"},
        {{"--seconds", "-infinity"}, "--seconds needs"},
        {{"--seconds", "1e39"}, "--seconds needs"},
        {{"--seconds", "1e9"}, "--seconds 1000000000 at 0.016666668 s a frame is more frames than"},
        {{"--frame-time", "0.0001", "--seconds", "300000"}, "--seconds 300000 at 0.0001 s a frame"},
        {{"--frames", "99999999999"}, "--frames needs"},
        {{"--window", "100000x100000"}, "--window needs"},
        {{"--window", "1280x0"}, "--window needs"},
        {{"--data-dir", ""}, "--data-dir needs a value, got an empty one"},
        {{"--scene", ""}, "--scene needs a value, got an empty one"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse_command_line(c.args, error)) << c.args[0] << " " << c.args[1];
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // prefix.
        EXPECT_EQ(error.rfind(c.error_starts, 0), 0u) << error;
    }
    // The edges of what a run may ask for still pass.
    std::string error;
    // 200000 s at 0.0001 s a frame is 2 billion frames, just inside the limit that 300000 s breaks
    // above.
    auto cl = parse_command_line({"--frame-time", "0.0001", "--seconds", "200000", "--window", "16384x64"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->frame_time, 0.0001f);
    EXPECT_EQ(*cl->seconds, 200000.0f);
    // Zero seconds is a valid length, and a frame time of 1 s is accepted where 2 s is not.
    EXPECT_TRUE(parse_command_line({"--seconds", "0", "--frame-time", "1"}, error)) << error;
}

TEST(CommandLineTest, FpsCapsTheWindowOrLiftsTheCap) {
    std::string error;
    // Without the option fps stays empty, which differs from 0: zero is an explicit request for no
    // cap.
    EXPECT_FALSE(parse_command_line({}, error)->fps);
    EXPECT_EQ(parse_command_line({"--fps", "30"}, error)->fps, 30);
    EXPECT_EQ(parse_command_line({"--fps", "0"}, error)->fps, 0);
    // One value below the range, one above it, one that isn't whole and one that isn't a number.
    for (const char* bad : {"-1", "1001", "60.5", "fast"}) {
        EXPECT_FALSE(parse_command_line({"--fps", bad}, error)) << bad;
        EXPECT_EQ(error,
                  std::string("--fps needs frames per second from 1 to 1000, or 0 for no cap, got \"") + bad + "\"");
    }
}

}  // namespace
}  // namespace engine
