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
// to it, so that opening it to read waits for ever; should the test still be waiting after a while, the
// pipe is opened for writing and closed again and again, so that a test that blocks on it ends with a
// failure instead of hanging.
class NamedPipe {
public:
    explicit NamedPipe(std::optional<std::string> content = std::nullopt);
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    const std::string& path() const { return path_; }

private:
    void write(const std::string& content);
    void releaseReaders();

    ScratchFolder folder_;
    std::string path_;
    std::atomic<bool> done_{false};
    std::thread other_;
};

} // namespace kelvane::testing
