#include "kelvane/board/Simulator.h"

#include "kelvane/board/ChildProcess.h"
#include "kelvane/board/TemporaryFolder.h"

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace kelvane::board {
namespace {

// As ucsim writes addresses: a bit with two digits, a byte of external memory with four.
std::string hex(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*x", digits, value);
    return text;
}

// Names in the simulation's own folder, so that no outside text reaches the commands.
constexpr const char* ImageName = "image.ihx";
constexpr const char* DumpName = "pins.vcd";
constexpr const char* CommandsName = "commands";

std::string script(const SimulatorSetup& setup) {
    std::string script = std::string("load \"") + ImageName + "\"\n";
    if (!setup.stopAt)
        script += "set hw simif xram 0xffff\n";
    script += std::string("set hw vcd[0] output \"") + DumpName + "\"\n";
    for (int bit : setup.pinBits)
        script += "set hw vcd[0] add bits[" + hex(bit, 2) + "]\n";
    script += "set hw vcd[0] start\n";
    if (setup.stopAt)
        script += "break " + hex(setup.stopAt->address, 4) + " " + std::to_string(setup.stopAt->hits) + "\n" +
                  "step " + std::to_string(setup.stopAt->instructionLimit) + "\n";
    else
        script += "run\n";
    script += "set hw vcd[0] stop\n";
    if (setup.xramByteToRead >= 0)
        script += "dump xram " + hex(setup.xramByteToRead, 4) + " " + hex(setup.xramByteToRead, 4) + "\n";
    return script + "quit\n";
}

} // namespace

SimulatorRun simulate(const SimulatorSetup& setup) {
    // A folder of its own: several simulations may run at once.
    const TemporaryFolder folder;
    if (folder.path().empty())
        throw std::runtime_error(folder.problem());
    std::ifstream image(setup.firmware, std::ios::binary);
    std::ostringstream imageText;
    imageText << image.rdbuf();
    if (!image)
        throw std::runtime_error("cannot read " + setup.firmware);
    for (const auto& [name, content] :
         {std::pair{ImageName, imageText.str()}, std::pair{CommandsName, script(setup)}})
        if (const auto failure = folder.write(name, content))
            throw std::runtime_error("cannot write the simulator's " + std::string(name) + ": " + *failure);

    const ChildRun simulator = runChild(
        setup.simulator,
        {"-t", setup.cpu, "-X", std::to_string(static_cast<long>(setup.crystalHz)), "-C", CommandsName},
        {folder.path(), setup.timeLimit, setup.cancel});
    SimulatorRun run;
    run.output = simulator.output;
    run.cancelled = simulator.end == ChildRun::End::Cancelled;
    run.stoppedItself =
        setup.stopAt ? std::regex_search(run.output, std::regex(R"(Stop at 0x[0-9a-f]+: \(\d+\) Breakpoint)"))
                     : run.output.find("Program stopped itself") != std::string::npos;
    std::ifstream in(folder.path() + "/" + DumpName, std::ios::binary);
    std::ostringstream vcd;
    vcd << in.rdbuf();
    if (!in)
        throw std::runtime_error("the simulator left no recording of the pins");
    for (int bit : setup.pinBits)
        run.pins.push_back(PinTrace::fromVcd(vcd.str(), "bits_" + hex(bit, 2) + ".0"));
    std::smatch match;
    if (setup.xramByteToRead >= 0 &&
        std::regex_search(run.output, match,
                          std::regex(hex(setup.xramByteToRead, 4) + "\\s+([0-9a-fA-F]{2})")))
        run.xramByte = std::stoi(match[1], nullptr, 16);
    return run;
}

} // namespace kelvane::board
