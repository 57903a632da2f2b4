#include "Simulator.h"

#include "RunProgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <stdexcept>

namespace kelvane::testing {
namespace {

// As ucsim writes addresses: a bit with two digits, a byte of external memory with four.
std::string hex(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*x", digits, value);
    return text;
}

} // namespace

SimulatorRun simulate(const SimulatorSetup& setup) {
    // A folder of its own: several test processes may simulate at once.
    std::string pattern =
        (std::filesystem::path(::testing::TempDir()) / "kelvane-simulation-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    const std::filesystem::path folder = pattern;
    const std::string commands = (folder / "commands").string(), dump = (folder / "pins.vcd").string();

    std::string script = "load \"" + setup.firmware + "\"\n" + "set hw simif xram 0xffff\n" +
                         "set hw vcd[0] output \"" + dump + "\"\n";
    for (int bit : setup.pinBits)
        script += "set hw vcd[0] add bits[" + hex(bit, 2) + "]\n";
    script += "set hw vcd[0] start\nrun\nset hw vcd[0] stop\n";
    if (setup.xramByteToRead >= 0)
        script += "dump xram " + hex(setup.xramByteToRead, 4) + " " + hex(setup.xramByteToRead, 4) + "\n";
    script += "quit\n";
    writeFile(commands, script);

    const ProgramRun simulator =
        runProgram("/usr/bin/timeout", {"300", KELVANE_S51, "-t", setup.cpu, "-X",
                                        std::to_string(static_cast<long>(setup.crystalHz)), "-C", commands});
    SimulatorRun run;
    run.output = simulator.out + simulator.err;
    run.stoppedItself = run.output.find("Program stopped itself") != std::string::npos;
    const std::string vcd = readFile(dump);
    for (int bit : setup.pinBits)
        run.pins.push_back(PinTrace::fromVcd(vcd, "bits_" + hex(bit, 2) + ".0"));
    std::smatch match;
    if (setup.xramByteToRead >= 0 &&
        std::regex_search(run.output, match,
                          std::regex(hex(setup.xramByteToRead, 4) + "\\s+([0-9a-fA-F]{2})")))
        run.xramByte = std::stoi(match[1], nullptr, 16);
    std::filesystem::remove_all(folder);
    return run;
}

} // namespace kelvane::testing
