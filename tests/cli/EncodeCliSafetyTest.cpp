// kelvane-encode under hostile conditions: outputs that fail, a WAV name that is the input, files that
// change while they are read, endless input. Each case runs the real program.
#include "EncodeProgram.h"
#include "RepeatedText.h"
#include "RunProgram.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

namespace kelvane {
namespace {

using testing::readFile;
using testing::runProgram;
using testing::ScratchFolder;
using testing::writeFile;

using testing::Encoder;
using testing::Example;

std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The program run by the shell after a `ulimit` or `umask` command.
testing::ProgramRun runAfter(const std::string& shellCommand, std::vector<std::string> args,
                             const std::string& input = {}, const testing::Redirection& redirection = {}) {
    args.insert(args.begin(), {"-c", shellCommand + " && exec \"$0\" \"$@\"", Encoder});
    return runProgram("/bin/sh", args, input, redirection);
}

TEST(EncodeCliSafety, RefusesAWavFileThatIsTheInput) {
    const ScratchFolder fresh;
    const std::string& folder = fresh.path();
    const std::string tune = folder + "/tune.txt", link = folder + "/link.txt";
    const std::string notation = " 1, 2, 3,";
    writeFile(tune, notation);
    ASSERT_EQ(symlink("tune.txt", link.c_str()), 0);
    struct Call {
        std::vector<std::string> args;
        testing::Redirection redirection;
    };
    const Call calls[] = {
        {{"--wav", tune, tune}, {}},          {{"--wav", folder + "/./tune.txt", tune}, {}},
        {{"--wav", link, tune}, {}},          {{"--wav", tune, link}, {}},
        {{"--wav", tune}, {tune, {}, false}}, {{"--wav", tune, "-"}, {tune, {}, false}},
    };
    for (const Call& call : calls) {
        const testing::ProgramRun run = runProgram(Encoder, call.args, {}, call.redirection);
        EXPECT_EQ(run.exitCode, 2) << call.args[1];
        EXPECT_NE(run.err.find("is the input"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(readFile(tune), notation);
        EXPECT_EQ(filesIn(folder), (std::set<std::string>{"tune.txt", "link.txt"}));
    }
}

TEST(EncodeCliSafety, AFailedWriteToStandardOutputIsAnError) {
    const ScratchFolder fresh;
    const std::string& folder = fresh.path();
    const std::string wav = folder + "/tune.wav";
    struct Case {
        std::string shellCommand;
        std::vector<std::string> args;
        testing::Redirection redirection;
        std::string message;
    };
    const Case cases[] = {
        {"true", {Example}, {{}, "/dev/full", false}, "write error: No space left on device"},
        {"true", {"--help"}, {{}, "/dev/full", false}, "write error: No space left on device"},
        {"true", {Example}, {{}, {}, true}, "write error: Bad file descriptor"},
        // A closed output is found before anything else is written.
        {"true", {"--wav", wav, Example}, {{}, {}, true}, "write error: Bad file descriptor"},
        // A full disk, as the file size limit makes it: 2000 notes print about 20 KB.
        {"ulimit -f 2", {}, {}, "write error: File too large"},
    };
    for (const Case& c : cases) {
        const testing::ProgramRun run =
            runAfter(c.shellCommand, c.args, testing::repeated(" 5_,", 2000), c.redirection);
        EXPECT_EQ(run.exitCode, 3) << c.message;
        EXPECT_EQ(run.err, "kelvane-encode: " + c.message + "\n");
    }
    EXPECT_EQ(filesIn(folder), std::set<std::string>{});
}

TEST(EncodeCliSafety, AFailedWavFileLeavesTheOldFileAndNoOther) {
    const ScratchFolder fresh;
    const std::string& folder = fresh.path();
    const std::string wav = folder + "/old.wav";
    // 2047 whole notes at one quarter a minute: about 136 hours
    const std::string wholeNotes = testing::repeated(" 1, -, -,", 2047);
    struct Case {
        std::string shellCommand;
        std::vector<std::string> args;
        std::string input;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        // Two tigers at 120 a minute is 16 s, 1.4 MB of sound, far over a limit of 4 KiB.
        {"ulimit -f 8", {"--wav", wav, Example}, "", 3, "cannot write '" + wav + "': File too large"},
        {"true", {"--wav", wav, "--speed=1"}, wholeNotes, 2, "longer than a WAV file can hold"},
    };
    for (const Case& c : cases) {
        writeFile(wav, "the old file");
        const testing::ProgramRun run = runAfter(c.shellCommand, c.args, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(readFile(wav), "the old file");
        EXPECT_EQ(filesIn(folder), std::set<std::string>{"old.wav"});
    }
}

mode_t permissionsOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(EncodeCliSafety, AWavFileGetsTheUsualPermissionsAndKeepsLinks) {
    const ScratchFolder fresh;
    const std::string& folder = fresh.path();
    const std::string created = folder + "/new.wav", kept = folder + "/kept.wav", link = folder + "/link.wav";

    // A new file gets what the umask leaves of rw-rw-rw-.
    ASSERT_EQ(runAfter("umask 027", {"--wav", created, Example}).exitCode, 0);
    EXPECT_EQ(permissionsOf(created), 0640u);
    EXPECT_TRUE(readFile(created).starts_with("RIFF"));

    // A replaced file keeps its permissions, and a link to it stays a link.
    writeFile(kept, "the old file");
    chmod(kept.c_str(), 0604);
    ASSERT_EQ(symlink("kept.wav", link.c_str()), 0);
    ASSERT_EQ(runProgram(Encoder, {"--wav", link, Example}).exitCode, 0);
    EXPECT_EQ(permissionsOf(kept), 0604u);
    EXPECT_TRUE(readFile(kept).starts_with("RIFF"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(filesIn(folder), (std::set<std::string>{"new.wav", "kept.wav", "link.wav"}));
}

TEST(EncodeCliSafety, APipeGetsTheWavFileWrittenIntoIt) {
    const ScratchFolder fresh;
    const std::string& folder = fresh.path();
    const std::string pipe = folder + "/pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = readFile(pipe); });
    const testing::ProgramRun run = runProgram(Encoder, {"--wav", pipe, Example});
    reader.join();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(received.starts_with("RIFF"));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe)) << "a pipe cannot be replaced by a file";
}

TEST(EncodeCliSafety, AFileRewrittenWhileItIsReadNeverCrashesTheReader) {
    const ScratchFolder fresh;
    const std::string& folder = fresh.path();
    const std::string tune = folder + "/tune.txt";
    // 16 MiB: a few notes, then mostly layout, as an editor would save it again and again.
    const std::string content =
        testing::repeated(" 5_,", 100) + std::string(16 << 20, ' ') + testing::repeated(" 5_,", 100);
    writeFile(tune, content);
    std::atomic<bool> stop = false;
    std::thread editor([&] {
        while (!stop) {
            const int fd = open(tune.c_str(), O_WRONLY | O_TRUNC);
            for (std::size_t at = 0; fd >= 0 && at < content.size() && !stop; at += 1 << 20)
                if (write(fd, content.data() + at, std::min<std::size_t>(1 << 20, content.size() - at)) < 0)
                    break;
            close(fd);
        }
    });
    for (int round = 0; round < 20; ++round) {
        const testing::ProgramRun run = runProgram(Encoder, {tune});
        EXPECT_EQ(run.exitCode, 0) << "round " << round << ": " << run.err;
    }
    stop = true;
    editor.join();
}

// The address space the program may take: far less than the inputs below. AddressSanitizer reserves
// terabytes of it for itself, so there the limit cannot be set.
#ifdef KELVANE_SANITIZED_PROGRAMS
const std::string MemoryLimit = "true";
#else
const std::string MemoryLimit = "ulimit -v 65536";
#endif

TEST(EncodeCliSafety, MemoryStaysBoundedWhateverTheInput) {
    const ScratchFolder fresh;
    const std::string& folder = fresh.path();
    const std::string sparse = folder + "/sparse.txt", large = folder + "/large.txt";
    // Sparse files: their zero bytes cost no disk space and form one token after the last comma.
    for (const auto& [path, size] :
         {std::pair{sparse, std::uint64_t{1} << 30}, {large, std::uint64_t{96} << 20}}) {
        writeFile(path, " 1,");
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);
    }
    const std::string tooLarge = ": larger than the limit of 256 MiB\n";
    struct Case {
        std::vector<std::string> args;
        testing::Redirection redirection;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {{"/dev/zero"}, {}, 2, "kelvane-encode: cannot read '/dev/zero'" + tooLarge},
        {{}, {"/dev/zero", {}, false}, 2, "kelvane-encode: cannot read standard input" + tooLarge},
        {{sparse}, {}, 2, "kelvane-encode: cannot read '" + sparse + "'" + tooLarge},
        // Read through to the end, in constant memory; the zero bytes are shown cut short.
        {{large},
         {},
         0,
         large + ":1:4: warning: $'" + testing::repeated("\\000", 64) +
             "'... after the last comma is not converted (a comma ends every note)\n"},
    };
    for (const Case& c : cases) {
        const testing::ProgramRun run = runAfter(MemoryLimit, c.args, {}, c.redirection);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.err, c.message);
    }
}

} // namespace
} // namespace kelvane
