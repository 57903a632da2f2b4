#include "kelvane/board/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace kelvane::board {
namespace {

constexpr std::chrono::milliseconds PollInterval{20};
// Where a shell looks when PATH is not set.
constexpr const char* DefaultPath = "/usr/local/bin:/usr/bin:/bin";

} // namespace

ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const ChildOptions& options) {
    ChildRun run;
    // A file rather than a pipe: the child never blocks however much it writes.
    const std::string outputPath = options.workingFolder + "/.child-output";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // A process group of its own, which ends as a whole: a wrapper script's children with it. The
    // signals this program ignores or catches are the child's to handle as it would by default.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGXFSZ})
        sigaddset(&signals, signal);
    posix_spawnattr_setsigdefault(&attributes, &signals);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        run.startError = spawned;
        return run;
    }

    const auto deadline = std::chrono::steady_clock::now() + options.limit;
    for (;;) {
        // Seen without being reaped: while the child is not reaped, no other process can take its
        // number, so the group is still its own when it is ended.
        siginfo_t ended{};
        if (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 && errno != EINTR)
            break;
        if (ended.si_pid == pid && ended.si_code == CLD_EXITED) {
            run.end = ChildRun::End::Exited;
            run.exitCode = ended.si_status;
            break;
        }
        if (ended.si_pid == pid) {
            run.end = ChildRun::End::Signalled;
            run.signal = ended.si_status;
            break;
        }
        const bool cancelled = (options.cancel && options.cancel->load()) ||
                               (options.whileRunning && !options.whileRunning(pid));
        if (cancelled || std::chrono::steady_clock::now() >= deadline) {
            run.end = cancelled ? ChildRun::End::Cancelled : ChildRun::End::TimedOut;
            break;
        }
        std::this_thread::sleep_for(PollInterval);
    }
    // Whatever the child left running in its group ends with it.
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::ifstream output(outputPath, std::ios::binary);
    std::ostringstream text;
    text << output.rdbuf();
    run.output = text.str();
    unlink(outputPath.c_str());
    return run;
}

std::optional<std::string> findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : DefaultPath);
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

} // namespace kelvane::board
