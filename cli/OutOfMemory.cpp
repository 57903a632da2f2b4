#include "OutOfMemory.h"

#include "ExitStatus.h"

#include <cstdio>
#include <new>

namespace kelvane::cli {

int runOrSayOutOfMemory(const char* program, int (*run)(int argc, char** argv), int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", program);
        return ExitMisuse;
    }
}

} // namespace kelvane::cli
