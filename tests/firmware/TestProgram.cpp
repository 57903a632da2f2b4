#include "TestProgram.h"

#include "RunProgram.h"

#include <filesystem>

namespace kelvane::testing {

BuiltProgram buildTestProgram(const TestProgram& program, const std::string& folder) {
    std::vector<std::string> common = {"-mmcs51"};
    if (program.largeModel)
        common.push_back("--model-large");
    for (const std::string& definition : program.definitions)
        common.push_back("-D" + definition);
    for (const char* include : {KELVANE_TONBREK_DIR, KELVANE_PLAYER_TESTS_DIR, KELVANE_FIRMWARE_DIR})
        common.push_back(std::string("-I") + include);

    BuiltProgram built;
    std::vector<std::string> objects;
    for (const std::string& source : program.sources) {
        const std::string object = folder + "/" + std::filesystem::path(source).stem().string() + ".rel";
        std::vector<std::string> args = common;
        if (const auto own = program.fileDefinitions.find(source); own != program.fileDefinitions.end())
            for (const std::string& definition : own->second)
                args.push_back("-D" + definition);
        args.insert(args.end(), {"-c", "-o", object, source});
        const ProgramRun compiled = runProgram(KELVANE_SDCC, args);
        built.messages += compiled.out + compiled.err;
        if (compiled.exitCode != 0)
            return built;
        objects.push_back(object);
    }
    std::vector<std::string> args = common;
    built.ihx = folder + "/firmware.ihx";
    args.insert(args.end(), {"-o", built.ihx});
    args.insert(args.end(), objects.begin(), objects.end());
    const ProgramRun linked = runProgram(KELVANE_SDCC, args);
    built.messages += linked.out + linked.err;
    built.linked = linked.exitCode == 0;
    return built;
}

} // namespace kelvane::testing
