// How every tool ends when memory runs out.
#pragma once

namespace kelvane::cli {

// Runs the tool's own main; when memory runs out, says "PROGRAM: out of memory" and ends with the misuse
// status, as for an input that cannot be read, instead of aborting.
int runOrSayOutOfMemory(const char* program, int (*run)(int argc, char** argv), int argc, char** argv);

} // namespace kelvane::cli
