// A named pipe (FIFO) for tests of programs that must not wait on one.
#pragma once

#include "ScratchFolder.h"

#include <atomic>
#include <optional>
#include <string>
#include <thread>

namespace kelvane::testing {

// A named pipe in a fresh temporary folder, removed with it.
//
// Given content, a writer writes it once a reader has opened the pipe. Without content nothing writes
// to it or reads from it, so that opening it waits for ever; should the test still be waiting after a
// while, the pipe is opened for writing and for reading and closed again and again, so that a test that
// blocks on it ends with a failure instead of hanging.
class NamedPipe {
public:
    explicit NamedPipe(std::optional<std::string> content = std::nullopt, const std::string& name = "pipe");
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    const std::string& path() const { return path_; }
    // The pipe's folder, which holds nothing else.
    const std::string& folder() const { return folder_.path(); }

private:
    void write(const std::string& content);
    void releaseWaiters();

    ScratchFolder folder_;
    std::string path_;
    std::atomic<bool> done_{false};
    std::thread other_;
};

} // namespace kelvane::testing
