#include "kelvane/board/Simulator.h"

#include "kelvane/board/ChildProcess.h"
#include "kelvane/board/TemporaryFolder.h"
#include "kelvane/board/VcdStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
constexpr const char* RecordingName = "pins.vcd";
constexpr const char* CommandsName = "commands";
// The pipe holds this much of the recording, so that the simulator seldom waits for the reader.
constexpr int PipeBytes = 1 << 20;

std::string script(const SimulatorSetup& setup) {
    std::string script = std::string("load \"") + ImageName + "\"\n";
    if (!setup.stopAt)
        script += "set hw simif xram 0xffff\n";
    script += std::string("set hw vcd[0] output \"") + RecordingName + "\"\n";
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

// A step of the set-up failed, for the reason errno gives.
SimulationError notRun(const std::string& what) {
    const int error = errno ? errno : EIO;
    return {what + ": " + std::strerror(error), SimulationError::Cause::NotRun, error};
}

// The processor time a process has used so far, in clock ticks; nothing where /proc does not tell.
std::optional<unsigned long long> processorTicks(int processId) {
    std::ifstream stat("/proc/" + std::to_string(processId) + "/stat");
    std::string text;
    std::getline(stat, text);
    // The name in parentheses may hold blanks: the fields are counted after its closing one.
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string field;
    unsigned long long user = 0, system = 0;
    // state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime
    for (int skipped = 0; skipped < 11; ++skipped)
        fields >> field;
    if (!(fields >> user >> system))
        return std::nullopt;
    return user + system;
}

// The pipe the simulator writes its recording into, read without waiting. The reader also holds the
// writing end until the simulator is done, so that an empty pipe reads as "nothing yet" rather than
// as the end.
class RecordingPipe {
public:
    explicit RecordingPipe(const std::string& path) {
        if (mkfifo(path.c_str(), 0600) != 0)
            throw notRun("cannot make the simulator's pipe");
        reader_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        keeper_ = reader_ < 0 ? -1 : open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (reader_ < 0 || keeper_ < 0)
            throw notRun("cannot open the simulator's pipe");
        fcntl(reader_, F_SETPIPE_SZ, PipeBytes); // a smaller pipe only slows the simulator down
    }
    ~RecordingPipe() {
        if (keeper_ >= 0)
            close(keeper_);
        close(reader_);
    }
    RecordingPipe(const RecordingPipe&) = delete;
    RecordingPipe& operator=(const RecordingPipe&) = delete;

    // The writer is done: what is left is read to its end.
    void writerDone() {
        if (keeper_ >= 0)
            close(keeper_);
        keeper_ = -1;
    }

    // Hands what has come to the stream; false once past the limit.
    bool drain(VcdStream& stream, std::uint64_t limit) {
        char buffer[1 << 16];
        for (;;) {
            const ssize_t got = read(reader_, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return true;
            bytes_ += static_cast<std::uint64_t>(got);
            if (bytes_ > limit)
                return false;
            stream.feed({buffer, static_cast<std::size_t>(got)});
        }
    }

private:
    int reader_ = -1;
    int keeper_ = -1;
    std::uint64_t bytes_ = 0;
};

// Whether a running process still works: its processor time grows at least once in HungAfter.
class HangWatch {
public:
    bool stuck(int processId) {
        const auto now = std::chrono::steady_clock::now();
        const std::optional<unsigned long long> ticks = processorTicks(processId);
        if (!ticks || ticks != ticks_) {
            ticks_ = ticks;
            since_ = now;
            return false;
        }
        return now - since_ >= SimulatorRun::HungAfter;
    }

private:
    std::optional<unsigned long long> ticks_;
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
};

} // namespace

SimulatorRun simulate(const SimulatorSetup& setup) {
    // A folder of its own: several simulations may run at once.
    const TemporaryFolder folder;
    if (folder.path().empty())
        throw SimulationError(folder.problem(), SimulationError::Cause::NotRun, folder.systemError());
    std::ifstream image(setup.firmware, std::ios::binary);
    std::ostringstream imageText;
    imageText << image.rdbuf();
    if (!image)
        throw notRun("cannot read " + setup.firmware);
    for (const auto& [name, content] :
         {std::pair{ImageName, imageText.str()}, std::pair{CommandsName, script(setup)}})
        if (const auto failure = folder.write(name, content))
            throw notRun("cannot write the simulator's " + std::string(name));

    SimulatorRun run;
    std::vector<std::string> signals;
    for (int bit : setup.pinBits) {
        signals.push_back("bits_" + hex(bit, 2) + ".0");
        run.pins.emplace_back();
    }
    bool wanted = true;
    VcdStream stream(signals, [&](std::size_t pin, double seconds, bool level) {
        if (!wanted)
            return;
        if (setup.onEdge)
            wanted = setup.onEdge(pin, {seconds, level});
        else
            run.pins[pin].edges.push_back({seconds, level});
    });
    RecordingPipe pipe(folder.path() + "/" + RecordingName);
    HangWatch hang;
    const auto follow = [&](int processId) {
        if (!pipe.drain(stream, setup.recordingLimit))
            run.end = SimulatorRun::End::RecordingTooLong;
        else if (!wanted)
            run.end = SimulatorRun::End::Stopped;
        else if (hang.stuck(processId))
            run.end = SimulatorRun::End::Hung;
        return run.end == SimulatorRun::End::Finished;
    };
    const ChildRun simulator = runChild(
        setup.simulator,
        {"-t", setup.cpu, "-X", std::to_string(static_cast<long>(setup.crystalHz)), "-C", CommandsName},
        {folder.path(), setup.timeLimit, setup.cancel, follow});
    if (simulator.end == ChildRun::End::NotStarted)
        throw SimulationError("the simulator " + setup.simulator + " could not be started",
                              SimulationError::Cause::NotRun);
    pipe.writerDone();
    if (run.end == SimulatorRun::End::Finished && !pipe.drain(stream, setup.recordingLimit))
        run.end = SimulatorRun::End::RecordingTooLong;
    if (simulator.end == ChildRun::End::TimedOut)
        run.end = SimulatorRun::End::TimedOut;
    else if (simulator.end == ChildRun::End::Cancelled && run.end == SimulatorRun::End::Finished)
        run.end = SimulatorRun::End::Cancelled;

    run.output = simulator.output;
    run.cancelled = run.end == SimulatorRun::End::Cancelled;
    run.stoppedItself =
        run.end == SimulatorRun::End::Finished &&
        (setup.stopAt
             ? std::regex_search(run.output, std::regex(R"(Stop at 0x[0-9a-f]+: \(\d+\) Breakpoint)"))
             : run.output.find("Program stopped itself") != std::string::npos);
    if (run.end == SimulatorRun::End::Finished) {
        try {
            stream.finish();
        } catch (const std::runtime_error&) {
            throw SimulationError("the simulator left no recording of the pins:\n" + run.output,
                                  SimulationError::Cause::NotRun);
        }
    }
    for (std::size_t pin = 0; pin < run.pins.size(); ++pin) {
        run.pins[pin].initialLevel = stream.initialLevel(pin).value_or(false);
        run.pins[pin].endSeconds = stream.seconds();
    }
    std::smatch match;
    if (setup.xramByteToRead >= 0 &&
        std::regex_search(run.output, match,
                          std::regex(hex(setup.xramByteToRead, 4) + "\\s+([0-9a-fA-F]{2})")))
        run.xramByte = std::stoi(match[1], nullptr, 16);
    return run;
}

} // namespace kelvane::board
