#include "TestTunes.h"

#include "RunProgram.h"

#include "kelvane/encoding/NotationEncoder.h"

#include <regex>
#include <stdexcept>

namespace kelvane::testing {

std::vector<std::uint8_t> testTuneBytes(const std::string& name) {
    const std::string testsDir = KELVANE_PLAYER_TESTS_DIR;
    if (name == "Rests" || name == "Values") {
        std::vector<std::uint8_t> bytes;
        const std::string codes = readFile(testsDir + "/" + name + ".codes");
        const std::regex hex("0x([0-9A-Fa-f]{2})");
        for (auto it = std::sregex_iterator(codes.begin(), codes.end(), hex); it != std::sregex_iterator();
             ++it)
            bytes.push_back(static_cast<std::uint8_t>(std::stoi((*it)[1], nullptr, 16)));
        bytes.insert(bytes.end(), {0, 0});
        return bytes;
    }
    const std::optional<NoteCodeBuffer> tune = EncodeNotation(readFile(testsDir + "/tunes/" + name + ".txt"));
    if (!tune)
        throw std::runtime_error("test tune " + name + " does not encode");
    return {tune->used().begin(), tune->used().end()};
}

} // namespace kelvane::testing
