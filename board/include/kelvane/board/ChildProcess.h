// Runs the tools the build needs (SDCC, the simulator) as child processes: no shell between, a time
// limit, and a way to call them off from another thread. Each runs in a process group of its own,
// which ends with it: nothing it started outlives it, whether it ended, timed out or was called off.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvane::board {

struct ChildRun {
    enum class End { Exited, Signalled, TimedOut, Cancelled, NotStarted };

    End end = End::NotStarted;
    int exitCode = -1;  // when it Exited
    int signal = 0;     // the one that ended it, when Signalled
    int startError = 0; // the errno of the failure, when NotStarted
    std::string output; // standard output and standard error, as they came
};

struct ChildOptions {
    std::string workingFolder;                 // where it runs and its output is kept
    std::chrono::milliseconds limit{60'000};   // killed after this long
    const std::atomic<bool>* cancel = nullptr; // killed when this becomes true
    // Called at each look at the running child, with its process id: returning false ends it as a
    // cancel does.
    std::function<bool(int processId)> whileRunning{};
};

// Runs the program (a path) with the arguments to its end, with standard input empty.
ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const ChildOptions& options);

// The program's path in PATH, as a shell would find it; nothing when it is not there.
std::optional<std::string> findOnPath(const std::string& name);

} // namespace kelvane::board
