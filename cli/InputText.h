#pragma once

#include <string>
#include <string_view>

namespace kelvane::cli {

// The whole input as bytes: a regular file is mapped into memory rather than copied, since a
// tune file may be large and is read only once; anything else (a pipe, a terminal) is read.
class InputText {
public:
    InputText() = default;
    InputText(const InputText&) = delete;
    InputText& operator=(const InputText&) = delete;
    ~InputText();

    // Reads standard input when path is empty; on failure returns false with errno set.
    bool load(const std::string& path);

    std::string_view text() const { return mapped_ ? std::string_view(mapped_, mappedSize_) : read_; }

private:
    bool readStream(int fd);

    const char* mapped_ = nullptr;
    std::size_t mappedSize_ = 0;
    std::string read_;
};

} // namespace kelvane::cli
