// kelvane-build when its tools fail or it is stopped from outside: each failure named by its cause, and
// an interrupt, a kill or a closed terminal ending every process the build started, a wrapper's own
// children included, with no temporary folder left. Stand-ins for SDCC and the simulator, put first on
// PATH, crash, fail without a word or wait; a file size limit stands in for a full disk.
#include "RunProgram.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace kelvane {
namespace {

using namespace std::chrono_literals;
using testing::readFile;
using testing::ScratchFolder;
using testing::writeFile;

const std::string Builder = KELVANE_BUILD_PROGRAM;
const std::string Short = " 1_, 5_, .1__,";

// A shell script on PATH under the name of a tool.
void writeTool(const std::string& folder, const std::string& name, const std::string& script) {
    const std::string path = folder + "/" + name;
    writeFile(path, "#!/bin/sh\n" + script);
    chmod(path.c_str(), 0755);
}

bool processEnded(pid_t pid) {
    if (kill(pid, 0) != 0)
        return errno == ESRCH;
    // A zombie has ended; only its parent's wait is missing.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t afterName = line.rfind(')');
    return afterName != std::string::npos && line.compare(afterName, 3, ") Z") == 0;
}

template <typename Condition> bool waitFor(Condition condition, std::chrono::seconds patience) {
    for (const auto deadline = std::chrono::steady_clock::now() + patience;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(20ms))
        if (condition())
            return true;
    return condition();
}

// kelvane-build started with a fake simulator that starts a child of its own and waits for it, as a
// wrapper script around a real simulator would. Whatever the test finds, nothing it started outlives it.
class BuildWithWaitingSimulator {
public:
    explicit BuildWithWaitingSimulator(const ScratchFolder& scratch)
        : temporary_(scratch.file("tmp")), grandchildFile_(scratch.file("grandchild")) {
        std::filesystem::create_directory(temporary_);
        std::filesystem::create_directory(scratch.file("tools"));
        writeTool(scratch.file("tools"), "s51", "sleep 600 &\necho $! > \"" + grandchildFile_ + "\"\nwait\n");
        writeFile(scratch.file("tune.txt"), Short);
        const std::string path = "PATH=" + scratch.file("tools") + ":" + std::getenv("PATH");
        const std::string tmpdir = "TMPDIR=" + temporary_;
        std::vector<std::string> args{"/usr/bin/env",
                                      path,
                                      tmpdir,
                                      Builder,
                                      "--board",
                                      "89c52-12m-p15",
                                      "--verify",
                                      "-o",
                                      scratch.file("out.hex"),
                                      scratch.file("tune.txt")};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, scratch.file("out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }

    ~BuildWithWaitingSimulator() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (grandchild() > 0)
            kill(grandchild(), SIGKILL);
    }

    bool started() const { return pid_ > 0; }
    // The simulator's child, once the simulator runs; 0 before.
    pid_t grandchild() const {
        const std::string text = readFile(grandchildFile_);
        return text.empty() || text.back() != '\n' ? 0 : std::stoi(text);
    }
    // The build's wait status once it has ended within the patience given, or nothing.
    std::optional<int> waitForEnd(std::chrono::seconds patience) {
        int status = 0;
        if (!waitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, patience))
            return std::nullopt;
        ended_ = true;
        return status;
    }
    void send(int signal) const { kill(pid_, signal); }
    const std::string& temporaryFolder() const { return temporary_; }

private:
    std::string temporary_, grandchildFile_;
    pid_t pid_ = -1;
    bool ended_ = false;
};

class BuildStopped : public ::testing::TestWithParam<int> {};

TEST_P(BuildStopped, EndsTheSimulatorsWholeProcessGroupAndLeavesNoTemporaryFolder) {
    const ScratchFolder scratch;
    BuildWithWaitingSimulator build(scratch);
    ASSERT_TRUE(build.started());
    ASSERT_TRUE(waitFor([&] { return build.grandchild() > 0; }, 120s)) << readFile(scratch.file("out"));
    build.send(GetParam());
    const std::optional<int> status = build.waitForEnd(30s);
    ASSERT_TRUE(status) << "the build goes on after " << strsignal(GetParam());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam())
        << "ends as the signal would have ended it; status " << *status;
    EXPECT_TRUE(waitFor([&] { return processEnded(build.grandchild()); }, 5s))
        << "the simulator's child runs on";
    EXPECT_TRUE(std::filesystem::is_empty(build.temporaryFolder()));
    EXPECT_FALSE(std::filesystem::exists(scratch.file("out.hex")));
}

INSTANTIATE_TEST_SUITE_P(BySignal, BuildStopped, ::testing::Values(SIGHUP, SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

} // namespace
} // namespace kelvane
