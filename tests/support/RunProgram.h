#pragma once

#include <string>
#include <vector>

namespace kelvane::testing {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program to its end with the given standard input, capturing both output streams.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input = {});

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

} // namespace kelvane::testing
