// Recording a run and playing it back: the replay gives the same run, refuses a recording it
// cannot play the same way, and names the frame where a tampered one leaves the recorded run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/app/Application.h"
#include "platform/app/GameSession.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/RunRecorder.h"
#include "platform/app/RunRecording.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsSystem.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

/// Moves with the "Horizontal" axis and the W key, jumps on "Jump", stores its jumps and draws
/// a random number every frame: a run whose end state depends on every input and on the seed.
class ReplayProbe : public Behaviour {
public:
    // Adds up one random draw per frame, so another seed or a missed frame leaves a different sum.
    float luck = 0.0f;
    int32_t jumps = 0;
    void on_update() override {
        Input* input = world().system<Input>();
        if (!input) return;
        Transform& t = transform();
        // Movement is scaled by the frame's time, so the end position depends on the recorded
        // frame times as well as on the inputs.
        const float dt = world().time().delta_time();
        t.set_local_position(t.local_position() +
                             Vector3{input->get_axis("Horizontal") * dt, 0, input->get_key(KeyCode::W) ? dt : 0.0f});
        if (input->get_button_down("Jump")) {
            ++jumps;
            if (PrefStore* store = prefs(world())) store->set_int("jumps", jumps);
        }
        luck += world().random().value();
    }
    static void reflect(Registry<ReplayProbe>& r) {
        r.field("luck", &ReplayProbe::luck).field("jumps", &ReplayProbe::jumps);
    }
};

/// A bot in miniature: holds "Horizontal" at 1 from frame 20 to 60 and presses "Jump" at 30.
class ProbeDriver : public RunDriver {
public:
    void before_frame(World& world) override {
        Input* input = world.system<Input>();
        // This runs before the frame is counted, so one is added to get the number of the frame
        // about to run. The recording uses the same numbers, hence its lines "20 axis Horizontal
        // 1" and "30 press Jump".
        const int64_t next = world.time().frame_count() + 1;
        if (next == 20) input->set_virtual_axis("Horizontal", 1.0f);
        if (next == 60) input->set_virtual_axis("Horizontal", 0.0f);
        // Set before every frame and true only for frame 30, so the button goes down once and is
        // released at 31.
        input->set_virtual_button("Jump", next == 30);
        // Set ahead of frame 90, which is still played: the digest speaks of 90 frames.
        done_ = next >= 90;
    }
    bool finished() const override { return done_; }
    int exit_status() const override { return 0; }

private:
    bool done_ = false;
};

// Writes a small game into one temporary folder and keeps run data and recordings in another. The
// command line cl is filled for a recording run; a test adds frames, a script or a record file
// before it calls run_headless. The log is shared by all runs of a test, so it is cleared between
// recording and replay.
class RecordReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes the type known before a scene names "ReplayProbe" in its data.
        component_type<ReplayProbe>();
        assets.write("build.json", R"({"scenes": ["Yard", "Other"]})");
        assets.write("scenes/Yard.json", R"({"objects": [{"id": "p", "name": "Probe",
            "components": [{"type": "ReplayProbe"}, {"type": "Button"}]}]})");
        assets.write("scenes/Other.json", R"({"objects": []})");
        cl.headless = true;
        cl.assets_dir = assets.path().string();
        // Recording and replay use different folders, so the jumps stored by the first run cannot
        // leak into the second.
        cl.data_dir = (data / "run").string();
        // Given only to the recording run; the replay has to take the seed from the file.
        cl.seed = 7;
        recording = (data / "run.rec").string();
    }
    // Also sets cl.script, so it must be called before the run. Script times are in seconds, while
    // the recording counts frames.
    void write_script(const std::string& text) {
        const std::string path = (data / "run.script").string();
        std::ofstream(path) << text;
        cl.script = path;
    }
    std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    /// The digest line the run printed last.
    std::string last_digest() const {
        // Later matches replace earlier ones. The text is cut at "state digest", so whatever
        // stands before it in the log line plays no part when two runs are compared. Without a
        // match the result is empty.
        std::string found;
        for (const std::string& line : log.lines())
            if (line.find("state digest") != std::string::npos) found = line.substr(line.find("state digest"));
        return found;
    }
    // Starts from a fresh command line without seed, frame count or script, so everything that
    // shapes the run must come from the recording.
    int replay(const std::string& file) {
        CommandLine r;
        r.headless = true;
        r.assets_dir = cl.assets_dir;
        r.data_dir = (data / "replay").string();
        r.replay = file;
        return run_headless(r);
    }
    testing::TempFolder assets;
    testing::TempFolder data;
    CommandLine cl;
    std::string recording;
    LogCapture log;
};

// The script touches each kind of input once: a stored value, an axis, a key, a button, a click
// and a pause. The replay gets none of it except through the recording.
TEST_F(RecordReplayTest, AScriptedRunReplaysToTheSameState) {
    write_script(
        "0 set-int levelNo 3\n"
        "0.2 axis Horizontal 0.5\n"
        "0.5 key W\n"
        "0.6 press Jump\n"
        "0.7 release Jump\n"
        "0.8 click Probe\n"
        "0.9 pause\n"
        "1.0 resume\n"
        "1.2 axis Horizontal 0\n");
    cl.frames = 600;  // two checks of the state on the way
    cl.record = recording;
    ASSERT_EQ(run_headless(cl), exit_ok);
    const std::string recorded = last_digest();
    // Two empty digests would compare equal, so a missing one has to stop the test here.
    ASSERT_FALSE(recorded.empty());
    const std::string text = read(recording);
    // Time 0 in the script becomes frame 1 in the recording.
    EXPECT_NE(text.find("1 set-int levelNo 3"), std::string::npos) << text;
    EXPECT_NE(text.find(" key W down"), std::string::npos) << text;
    EXPECT_NE(text.find(" check "), std::string::npos);
    EXPECT_NE(text.find("end 600 "), std::string::npos);

    // Without this, last_digest could find the line of the recording run and the comparison would
    // prove nothing.
    log.clear();
    EXPECT_EQ(replay(recording), exit_ok);
    EXPECT_EQ(last_digest(), recorded);
    EXPECT_TRUE(log.contains("replay: 600 frames played; the final state is the recorded one"));
}

TEST_F(RecordReplayTest, ADriversRunReplaysWithoutTheDriver) {
    cl.record = recording;
    RunOptions options;
    // No frame count is set in this test: the driver ends the run. The replay is started without
    // it, so the axis and button changes it made must all be in the file.
    options.make_driver = [](World&) { return std::make_unique<ProbeDriver>(); };
    ASSERT_EQ(run_headless(cl, {}, options), exit_ok);
    const std::string recorded = last_digest();
    EXPECT_NE(recorded.find("after 90 frames"), std::string::npos) << recorded;
    const std::string text = read(recording);
    EXPECT_NE(text.find("20 axis Horizontal 1"), std::string::npos) << text;
    EXPECT_NE(text.find("30 press Jump"), std::string::npos) << text;

    log.clear();
    EXPECT_EQ(replay(recording), exit_ok);
    EXPECT_EQ(last_digest(), recorded);
}

TEST_F(RecordReplayTest, RefusesWhatItCannotPlayTheSameWay) {
    cl.frames = 30;
    cl.record = recording;
    ASSERT_EQ(run_headless(cl), exit_ok);
    const std::string good = read(recording);
    // "\nend 30 " is 8 characters, counting the line break, and the digest after it is 16
    // hexadecimal digits.
    const std::string end_line = good.substr(good.find("\nend 30 "), 8 + 16);

    struct Case {
        const char* what;
        std::string from, to;  // replaced in the recording
        const char* says;
        // 2 where the recording is refused, 3 where it is played but ends in another state.
        int status;
    };
    const Case cases[] = {
        {"another build", "build " + this_build_id(), "build 0123456789abcdef", "recorded by another build", 2},
        {"not a recording", "golden-slate recording 1", "something else", "not a recording of this game", 2},
        {"a changed state", end_line, "\nend 30 0000000000000000", "the final state", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes a fresh copy of the good recording, so it holds one fault only.
        std::string text = good;
        const size_t at = text.find(c.from);
        // If the text to replace were not there, the file would stay good and the case would test
        // nothing.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        const std::string file = (data / "bad.rec").string();
        std::ofstream(file) << text;
        log.clear();
        EXPECT_EQ(replay(file), c.status);
        EXPECT_TRUE(log.contains(c.says));
    }

    // The scene's data changed since the recording.
    assets.write("scenes/Yard.json", R"({"objects": [{"id": "p", "name": "Probe 2",
        "components": [{"type": "ReplayProbe"}]}]})");
    log.clear();
    // The recording itself is untouched here; it no longer fits because the scene's data differs
    // from what was recorded.
    EXPECT_EQ(replay(recording), exit_bad_arguments);
    EXPECT_TRUE(log.contains("the scene \"Yard\" has changed"));
}

TEST_F(RecordReplayTest, ATamperedInputIsFoundAtTheNextCheck) {
    write_script("0.5 axis Horizontal 1\n");
    cl.frames = 700;
    cl.record = recording;
    ASSERT_EQ(run_headless(cl), exit_ok);
    std::string text = read(recording);
    const size_t at = text.find("axis Horizontal 1");
    ASSERT_NE(at, std::string::npos);
    // 17 is the length of "axis Horizontal 1". The changed line is still well formed, so the
    // recording is accepted and only the state can give it away.
    text.replace(at, 17, "axis Horizontal 0.9");
    std::ofstream(recording) << text;
    log.clear();
    EXPECT_EQ(replay(recording), exit_run_failed);
    // The input changes within the first 300 frames, so the check at 300 must find it; waiting for
    // the end at 700 would hide where the runs parted.
    EXPECT_TRUE(log.contains("replay: the run left the recording by frame 300"));
}

// "Other" is a valid scene of this build, so the refusal comes from the mismatch with the
// recording and not from an unknown name.
TEST_F(RecordReplayTest, ASceneOtherThanTheRecordedOneIsRefused) {
    cl.frames = 5;
    cl.record = recording;
    ASSERT_EQ(run_headless(cl), exit_ok);
    CommandLine r;
    r.headless = true;
    r.assets_dir = cl.assets_dir;
    r.replay = recording;
    r.scene = "Other";
    log.clear();
    EXPECT_EQ(run_headless(r), exit_bad_arguments);
    EXPECT_TRUE(log.contains("is a run of the scene \"Yard\", not of \"Other\""));
}

// Writes a recording as text and parses it again. The values are picked to be awkward in a line
// split at spaces: names with a space or a percent sign, an empty string, and floats without a
// short exact decimal form.
TEST(RunRecordingText, InputsReadBackAsWritten) {
    std::vector<RunInput> inputs;
    auto add = [&](RunInput in) { inputs.push_back(std::move(in)); };
    RunInput a;
    a.frame = 3, a.kind = RunInput::Kind::axis, a.name = "Mouse X", a.number = 0.1f;
    add(a);
    RunInput d;
    d.frame = 3, d.kind = RunInput::Kind::dt, d.number = 1.0f / 60.0f;
    add(d);
    RunInput c;
    c.frame = 4, c.kind = RunInput::Kind::click, c.name = "Play 100%";
    add(c);
    RunInput t;
    t.frame = 5, t.kind = RunInput::Kind::touches, t.fingers = {{1, {10.25f, 3e-7f}}, {4, {-2, 700}}};
    add(t);
    RunRecording r;
    r.build = "b", r.scene = "Level Selection", r.scene_data = "d", r.seed = 9, r.screen_width = 800,
    r.screen_height = 600;
    // One value of each type the store holds here: strings, a float and an int. The comparison
    // below covers the type as well as the value.
    r.store = {{"name", std::string("two words")}, {"empty", std::string()}, {"f", 0.3f}, {"levelNo", 2}};
    std::string text = format_recording_header(r);
    for (const RunInput& in : inputs) text += format_run_input(in);
    text += format_recording_end(6, 0xabcdef);

    std::string error;
    auto back = parse_recording(text, "test", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->scene, "Level Selection");
    EXPECT_EQ(back->store, r.store);
    ASSERT_EQ(back->inputs.size(), inputs.size());
    EXPECT_EQ(back->inputs[0].name, "Mouse X");
    // Compared exactly, not nearly: a float that came back one bit off would make a replay drift
    // from its recording.
    EXPECT_EQ(back->inputs[0].number, 0.1f);
    EXPECT_EQ(back->inputs[1].number, 1.0f / 60.0f);  // the very bits
    EXPECT_EQ(back->inputs[2].name, "Play 100%");
    ASSERT_EQ(back->inputs[3].fingers.size(), 2u);
    EXPECT_EQ(back->inputs[3].fingers[0].position.y, 3e-7f);
    EXPECT_EQ(back->frames, 6);
    EXPECT_EQ(back->final_digest, 0xabcdefu);

    for (const char* broken : {"4 dt -1", "2 click", "1 axis Horizontal", "7 warp 1 2", "x press Jump"}) {
        SCOPED_TRACE(broken);
        EXPECT_FALSE(parse_recording(format_recording_header(r) + "5 press A\n" + broken + "\n", "test", error));
    }
}

}  // namespace
}  // namespace engine
