// A folder of the test's own under the test's temporary folder, removed with everything in it when the
// object goes: several test processes build and write at once, and a file left behind shows.
#pragma once

#include <string>

namespace kelvane::testing {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

} // namespace kelvane::testing
