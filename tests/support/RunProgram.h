#pragma once

#include <string>
#include <vector>

namespace kelvane::testing {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Where standard input and output go instead of the captured files.
struct Redirection {
    std::string inputPath;    // standard input read from this file rather than from the given text
    std::string outputPath;   // standard output written to this file (such as /dev/full); run.out stays empty
    bool closeOutput = false; // standard output closed
};

// Runs a program to its end with the given standard input, capturing both output streams.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input = {}, const Redirection& redirection = {});

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

} // namespace kelvane::testing
