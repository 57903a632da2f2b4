/*
 * Takes a program from its sources to a compiled image and, if asked, a simulated proof of it. The
 * stages run in a fixed order, each relying on the one before: gather the sources, write them to a
 * temporary folder, compile there, measure the fit, then simulate. Failures come back inside the
 * BuildResult. Those up to the compilation carry nothing else, while later ones keep the image and
 * its fit beside the failure.
 */
#include "kelvane/board/FirmwareBuild.h"

#include "kelvane/board/Simulator.h"
#include "kelvane/board/TemporaryFolder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <stdexcept>

namespace kelvane::board {
namespace {

constexpr const char* ImageName = "image.hex";

BuildFailure failure(BuildFailure::Kind kind, std::string message, BuildFailure::Cause cause = {},
                     std::string subject = {}, int systemError = 0) {
    return {kind, std::move(message), cause, std::move(subject), systemError};
}

// The simulator's failure as the build tells it.
BuildFailure simulationFailed(const SimulationError& error) {
    using Cause = BuildFailure::Cause;
    // The search below is dereferenced without a test for the end, so a cause that SimulationError
    // can carry needs a row here.
    static constexpr std::pair<SimulationError::Cause, Cause> causes[] = {
        {SimulationError::Cause::NotRun, Cause::SimulatorNotRun},
        {SimulationError::Cause::TimedOut, Cause::SimulatorTimedOut},
        {SimulationError::Cause::Hung, Cause::SimulatorHung},
        {SimulationError::Cause::RecordingTooLong, Cause::RecordingTooLong}};
    BuildFailure failure{BuildFailure::Kind::SimulationFailed, error.what()};
    failure.cause =
        std::ranges::find(causes, error.cause, &std::pair<SimulationError::Cause, Cause>::first)->second;
    failure.systemError = error.systemError;
    failure.number = error.number;
    return failure;
}

BuildResult refused(BuildFailure why) {
    BuildResult result;
    result.failure = std::move(why);
    return result;
}

} // namespace

BuildResult buildFirmware(const FirmwareProgram& program, const Toolchain& tools,
                          const BuildSettings& settings) {
    BuildResult result;
    if (!tools.sdcc)
        return refused(Toolchain::compilerMissing());
    // The simulator is required only when a proof is wanted; a plain build works with the compiler
    // alone.
    if (settings.verify && !tools.s51)
        return refused(Toolchain::simulatorMissing());
    auto sources = program.sources(settings.dataFolder);
    if (const std::string* problem = std::get_if<std::string>(&sources))
        return refused(failure(BuildFailure::Kind::Unprepared, *problem, BuildFailure::Cause::DataUnreadable,
                               settings.dataFolder));
    const std::vector<SourceFile>& files = std::get<std::vector<SourceFile>>(sources);

    // Must live until the function returns: the compiler works in this folder and the simulator
    // later reads the image from it.
    const TemporaryFolder folder;
    if (folder.path().empty())
        return refused(failure(BuildFailure::Kind::Unprepared, folder.problem(),
                               BuildFailure::Cause::NoTemporaryFolder, {}, folder.systemError()));
    for (const SourceFile& file : files)
        if (const auto problem = folder.write(file.name, file.text))
            return refused(failure(BuildFailure::Kind::Unprepared,
                                   "cannot write " + file.name + ": " + *problem,
                                   BuildFailure::Cause::TemporaryFile, file.name, errno));

    auto compiled = compileFirmware(*tools.sdcc, folder, program.board(), settings.cancel);
    if (BuildFailure* why = std::get_if<BuildFailure>(&compiled))
        return refused(std::move(*why));
    // Moved out of the variant, so from here on the image is read through the result.
    result.image = std::move(std::get<FirmwareImage>(compiled));
    result.fit.emplace(*result.image, program.board(), program.noteCount());
    if (!result.fit->fits()) {
        result.failure =
            failure(BuildFailure::Kind::DoesNotFit, result.fit->problem(program.board().chip.id));
        return result;
    }
    if (!settings.verify)
        return result;

    // The simulator gets the text of the parsed image, the same one that was measured for fit, and
    // not the file SDCC wrote.
    if (const auto problem = folder.write(ImageName, result.image->hex.text())) {
        result.failure = failure(BuildFailure::Kind::Unprepared, "cannot write the image: " + *problem,
                                 BuildFailure::Cause::TemporaryFile, ImageName, errno);
        return result;
    }
    // The settings come from the very header text that was compiled, so the proof expects what the
    // player was built with. The search finds it because sources() fails unless it could read this
    // file.
    const auto header = std::ranges::find(files, std::string("Tonbrek.h"), &SourceFile::name);
    const PlayerSettings player = PlayerSettings::fromHeader(header->text);
    // Checked before the simulator starts. The message and the numbers are in rounded minutes: 150
    // seconds are told as 3.
    if (const double seconds = musicSeconds(program, player); seconds > Verification::MaxMusicSeconds) {
        result.failure =
            failure(BuildFailure::Kind::ProofTooLong,
                    "the tunes play for " + std::to_string(std::lround(seconds / 60)) +
                        " minutes; the proof follows at most " +
                        std::to_string(std::lround(Verification::MaxMusicSeconds / 60)) + " minutes of music",
                    BuildFailure::Cause::MusicTooLong);
        result.failure->number = std::lround(seconds / 60);
        result.failure->limit = std::lround(Verification::MaxMusicSeconds / 60);
        return result;
    }
    try {
        result.verification = verifyFirmware(*tools.s51, folder.path() + "/" + ImageName, *result.image,
                                             program, player, settings.cancel, settings.progress);
    } catch (const SimulationError& error) {
        result.failure = simulationFailed(error);
    }
    // Cancelling overrules whatever the simulation gave: a verification is dropped and a
    // simulation failure is replaced, but the image and its fit stay.
    if (settings.cancel && settings.cancel->load()) {
        result.verification.reset();
        result.failure = failure(BuildFailure::Kind::Cancelled, "cancelled");
    }
    return result;
}

} // namespace kelvane::board
