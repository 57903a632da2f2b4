// A temporary folder of the test's own, removed with everything in it when the object goes: several
// test processes build and simulate at once.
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
