// A writer process killed in the middle of its commits, again and again: the file must always open,
// hold one whole frame, and never go back to an older frame than the last kill left.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "support/TempFolder.h"

extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileVariable = "GS_PREFS_WRITER_FILE";
constexpr const char* kReadyVariable = "GS_PREFS_WRITER_READY_FD";
constexpr const char* kWriterTest = "PrefStoreKillWriter.DISABLED_WritesFramesUntilKilled";

// Frame n: the same number in three keys of the three types. The long string makes one frame span
// several pages of the database's log, so that kills also land between the pages of one commit.
std::string frame_text(int32_t n) { return std::to_string(n) + ":" + std::string(6000, char('a' + n % 26)); }

// Not a test of its own: the writer process that the kill test starts and kills. It carries on from
// the frame the file holds and reports its first commit on the pipe it was given.
TEST(PrefStoreKillWriter, DISABLED_WritesFramesUntilKilled) {
    const char* file = std::getenv(kFileVariable);
    const char* ready_text = std::getenv(kReadyVariable);
    if (!file || !ready_text) GTEST_SKIP() << "runs only as the writer of PrefStoreKill";
    int ready = std::atoi(ready_text);
    auto store = PrefStore::open_file(file);
    for (int32_t n = store->get_int("a") + 1;; ++n) {
        store->set_int("a", n);
        store->set_float("b", static_cast<float>(n));
        store->set_string("c", frame_text(n));
        if (!store->commit()) _exit(3);
        if (ready >= 0) {
            const char byte = 1;
            if (write(ready, &byte, 1) != 1) _exit(4);
            close(ready);
            ready = -1;
        }
    }
}

struct Writer {
    pid_t pid = -1;
    int ready = -1;  // read end of the pipe; one byte arrives after the writer's first commit
};

Writer start_writer(const fs::path& file) {
    Writer writer;
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return writer;
    fcntl(pipe_ends[0], F_SETFD, FD_CLOEXEC);

    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const bool ours = text.rfind(kFileVariable, 0) == 0 || text.rfind(kReadyVariable, 0) == 0;
        if (!ours) environment.push_back(text);
    }
    environment.push_back(std::string(kFileVariable) + "=" + file.string());
    environment.push_back(std::string(kReadyVariable) + "=" + std::to_string(pipe_ends[1]));
    std::vector<char*> envp;
    for (auto& text : environment) envp.push_back(text.data());
    envp.push_back(nullptr);

    const std::string program = fs::read_symlink("/proc/self/exe").string();
    std::string filter = std::string("--gtest_filter=") + kWriterTest;
    std::string disabled = "--gtest_also_run_disabled_tests";
    std::string program_arg = program;
    char* argv[] = {program_arg.data(), filter.data(), disabled.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&writer.pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) writer.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    writer.ready = pipe_ends[0];
    return writer;
}

TEST(PrefStoreKill, KilledWriterLeavesWholeFramesThatNeverGoBack) {
    testing::TempFolder folder;
    const fs::path file = folder / "prefs.db";
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delay_us(0, 15'000);

    int32_t last = 0;
    for (int kill_no = 0; kill_no < 40; ++kill_no) {
        SCOPED_TRACE("kill " + std::to_string(kill_no));
        Writer writer = start_writer(file);
        ASSERT_GT(writer.pid, 0) << "cannot start the writer";
        char byte = 0;
        ssize_t got;
        do got = read(writer.ready, &byte, 1);
        while (got < 0 && errno == EINTR);
        close(writer.ready);
        if (got == 1) usleep(delay_us(random));
        kill(writer.pid, SIGKILL);
        int status = 0;
        waitpid(writer.pid, &status, 0);
        ASSERT_EQ(got, 1) << "the writer ended before its first commit";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own, wait status " << status;

        LogCapture log;
        auto store = PrefStore::open_file(file);
        // An unreadable file would have been moved aside with an error line.
        ASSERT_THAT(log.lines(LogLevel::error), ::testing::IsEmpty());
        const int32_t frame = store->get_int("a");
        ASSERT_EQ(store->get_float("b"), static_cast<float>(frame));
        const std::string text = store->get_string("c");
        ASSERT_TRUE(text == frame_text(frame))
            << "a holds frame " << frame << ", c holds \"" << text.substr(0, text.find(':')) << "\"";
        // Every writer reported a commit before it was killed, and a commit survives a kill.
        ASSERT_GT(frame, last);
        last = frame;
    }
}

}  // namespace
}  // namespace engine
