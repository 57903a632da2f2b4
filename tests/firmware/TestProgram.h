// Builds a test program with SDCC while the test runs, for the settings, memory models and files the
// test chooses: each source compiled on its own, then linked.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kelvane::testing {

struct TestProgram {
    std::vector<std::string> sources;     // paths of C files, the one with main first
    std::vector<std::string> definitions; // NAME or NAME=VALUE, as -D gives them
    bool largeModel = false;
    std::map<std::string, std::vector<std::string>> fileDefinitions{}; // more for one source, by its path
};

struct BuiltProgram {
    bool linked = false;  // every step succeeded
    std::string messages; // what SDCC printed, compiler and linker
    std::string ihx;      // the image's path; SDCC may write one even when linking fails
};

// Builds into folder, which must exist; the header and the test programs' folders are on the
// include path, with the folder of the tunes the converter wrote.
BuiltProgram buildTestProgram(const TestProgram& program, const std::string& folder);

} // namespace kelvane::testing
