#include "NamedPipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace kelvane::testing {
namespace {

// Far longer than anything that does not block takes.
constexpr auto Patience = std::chrono::seconds(10);

} // namespace

NamedPipe::NamedPipe(std::optional<std::string> content, const std::string& name) {
    path_ = folder_.file(name);
    if (mkfifo(path_.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make a named pipe");
    if (content)
        other_ = std::thread([this, text = *content] { write(text); });
    else
        other_ = std::thread([this] { releaseWaiters(); });
}

NamedPipe::~NamedPipe() {
    done_ = true;
    // A writer still waiting for a reader is let go by one that reads nothing.
    const int reader = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    other_.join();
    if (reader >= 0)
        close(reader);
}

void NamedPipe::write(const std::string& content) {
    const int fd = open(path_.c_str(), O_WRONLY);
    if (fd < 0)
        return;
    for (std::size_t done = 0; done < content.size() && !done_;) {
        const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        if (written <= 0)
            break;
        done += static_cast<std::size_t>(written);
    }
    close(fd);
}

void NamedPipe::releaseWaiters() {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (!done_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (std::chrono::steady_clock::now() < deadline)
            continue;
        // Succeeds only while a reader waits in its open, which then returns and reads the end at once.
        const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            close(fd);
        // Lets a writer waiting in its open go; its first write then finds no reader.
        const int reader = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        if (reader >= 0)
            close(reader);
    }
}

} // namespace kelvane::testing
