// kelvane-build when its tools fail or it is stopped from outside: each failure named by its cause, and
// an interrupt, a kill or a closed terminal ending every process the build started, a wrapper's own
// children included, with no temporary folder left. Stand-ins for SDCC and the simulator, put first on
// PATH, crash, fail without a word or wait; a file size limit stands in for a full disk.
#include "BuildProgram.h"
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

using testing::Builder;
using testing::Short;

// A program on PATH under the name of a tool: a shell script, unless the text is something else.
void writeTool(const std::string& folder, const std::string& name, const std::string& text) {
    const std::string path = folder + "/" + name;
    writeFile(path, text);
    chmod(path.c_str(), 0755);
}

const std::string Shell = "#!/bin/sh\n";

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
        writeTool(scratch.file("tools"), "s51",
                  Shell + "sleep 600 &\necho $! > \"" + grandchildFile_ + "\"\nwait\n");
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

struct ToolFault {
    const char* what;
    std::string sdcc;      // the stand-in (a shell script, or not a program at all); the real SDCC when empty
    std::string sizeLimit; // bash's ulimit -f, in KiB, for the build and its tools
    std::string temporary; // TMPDIR, or the scratch folder
    std::vector<std::string> says;
};

void PrintTo(const ToolFault& fault, std::ostream* out) { *out << fault.what; }

class BuildFailure : public ::testing::TestWithParam<ToolFault> {};

TEST_P(BuildFailure, NamesItsCause) {
    const ToolFault& fault = GetParam();
    const ScratchFolder scratch;
    std::filesystem::create_directory(scratch.file("tools"));
    if (!fault.sdcc.empty())
        writeTool(scratch.file("tools"), "sdcc", fault.sdcc);
    writeFile(scratch.file("tune.txt"), Short);
    const testing::ProgramRun run = testing::runProgram(
        // bash counts the limit in KiB, as its ulimit -f does
        "/bin/bash", {"-c", "ulimit -S -f \"$0\" && exec \"$@\"", fault.sizeLimit, "/usr/bin/env",
                      "PATH=" + scratch.file("tools") + ":" + std::getenv("PATH"),
                      "TMPDIR=" + (fault.temporary.empty() ? scratch.path() : fault.temporary), Builder,
                      "--board", "89c52-12m-p15", "-o", scratch.file("out.hex"), scratch.file("tune.txt")});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    for (const std::string& says : fault.says)
        EXPECT_NE(run.err.find(says), std::string::npos) << says << "\n" << run.err;
    EXPECT_FALSE(std::filesystem::exists(scratch.file("out.hex")));
    std::size_t left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
        left += entry.path().filename().string().starts_with("kelvane-build-");
    EXPECT_EQ(left, 0u) << "temporary folders left";
}

// A size limit in KiB above the player's header, which kelvane-build writes itself, and below the files
// the real SDCC writes for a program.
const std::uintmax_t LimitKiB =
    std::filesystem::file_size(std::string(KELVANE_FIRMWARE_SOURCE_DIR) + "/Tonbrek.h") / 1024 + 4;
const std::string Limit = std::to_string(LimitKiB);
const std::string LimitReached = "files in the temporary folder reached the file size limit (ulimit -f) of ";

// The real SDCC, and then the image cut to its first three lines.
const std::string CutImage = std::string("\"") + KELVANE_SDCC +
                             "\" \"$@\" || exit\nhead -n 3 main.ihx > main.cut && mv main.cut main.ihx\n";

INSTANTIATE_TEST_SUITE_P(
    Table, BuildFailure,
    ::testing::Values(
        ToolFault{"SDCC crashing",
                  Shell + "kill -SEGV $$\n",
                  "unlimited",
                  "",
                  {"SDCC was ended by signal 11 (Segmentation fault) and said nothing\n"}},
        ToolFault{"SDCC that is no program",
                  "not a program\n",
                  "unlimited",
                  "",
                  {"SDCC could not be started: Exec format error\n"}},
        ToolFault{"SDCC failing without a word",
                  Shell + "exit 1\n",
                  "unlimited",
                  "",
                  {"SDCC failed with exit status 1 and said nothing\n"}},
        ToolFault{"SDCC leaving an image cut short",
                  Shell + CutImage,
                  "unlimited",
                  "",
                  {"SDCC's image cannot be read: ", "no end-of-file record"}},
        ToolFault{"SDCC's files cut by the file size limit", "", Limit, "", {LimitReached}},
        // As SDCC does when its writes fail: an assembler listing stops at the limit, the image is cut
        // short, and it exits 0.
        ToolFault{"SDCC exiting 0 with files cut by the file size limit",
                  Shell + "ulimit -S -f unlimited\n" + CutImage + "head -c " +
                      std::to_string(LimitKiB * 1024) + " main.asm > main.cut && mv main.cut main.asm\n",
                  Limit,
                  "",
                  {LimitReached + std::to_string(LimitKiB * 1024) + " bytes\nSDCC's image cannot be read: "}},
        ToolFault{"no folder for temporary files",
                  "",
                  "unlimited",
                  "/nonexistent/tmp",
                  {"cannot make a temporary folder in '/nonexistent/tmp': No such file or directory\n"}}),
    [](const auto& info) {
        std::string name;
        for (char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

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
