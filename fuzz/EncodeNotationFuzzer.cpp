// libFuzzer target: any bytes through the encoder, its diagnosis and the writer, each result held
// against the plain reading of the notation rules that the tests keep.
#include "OracleComparison.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto disagreement = kelvane::oracle::disagreementWithOracle(text)) {
        std::fprintf(stderr, "the encoder disagrees with the plain reading: %s\n", disagreement->c_str());
        std::abort();
    }
    return 0;
}
