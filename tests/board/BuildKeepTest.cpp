// kelvane-build --keep DIR in folders as users have them: it replaces only the sources it kept there
// itself, unchanged since, and otherwise writes nothing at all; no tune, image, file of the user's,
// link or pipe in the folder is written to.
#include "BuildProgram.h"
#include "NamedPipe.h"
#include "RunProgram.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

namespace kelvane {
namespace {

using testing::ProgramRun;
using testing::readFile;
using testing::runProgram;
using testing::ScratchFolder;
using testing::writeFile;

using testing::Builder;
using testing::Short;
// Differs from Short, so a second build with it must change the kept tunes.h.
const std::string Other = " 3_, 2_, 1,";
const char* const Sources[] = {"main.c", "Makefile", "Tonbrek.h", "board.h", "tunes.h", "board.mk"};

// Every entry of a folder as it stands: a file's size and a hash of its content, a link's target, or
// what else it is.
std::map<std::string, std::string> entriesOf(const std::string& folder) {
    // Keyed by file name, so comparing two snapshots also shows entries added or removed. Only the
    // folder's own level is read; a subfolder is just "other".
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        std::string& shown = entries[entry.path().filename().string()];
        // The link test has to come first: the other tests follow links, so a link to a regular
        // file would be recorded by its target's content and a replaced link could go unnoticed.
        if (entry.is_symlink())
            shown = "link to " + std::filesystem::read_symlink(path).string();
        else if (entry.is_fifo())
            shown = "named pipe";
        else if (entry.is_regular_file())
            shown = std::to_string(entry.file_size()) + " bytes, hash " +
                    std::to_string(std::hash<std::string>{}(readFile(path)));
        else
            shown = "other";
    }
    return entries;
}

// Runs the build to its end with the sources kept in one folder and the image written wherever the
// caller says, which may be that same folder. The tunes go last, as plain arguments after the
// options.
ProgramRun build(const std::string& keep, const std::vector<std::string>& tunes, const std::string& image) {
    std::vector<std::string> args{"--board", "89c52-12m-p15", "--keep", keep, "-o", image};
    args.insert(args.end(), tunes.begin(), tunes.end());
    return runProgram(Builder, args);
}

// One way a folder can stand in the way of keeping sources, with the words the refusal must
// contain.
struct Refusal {
    const char* what;
    // Readies the folder (and a folder beside it); gives the tunes and the image to build with.
    std::function<std::pair<std::vector<std::string>, std::string>(const ScratchFolder& kept,
                                                                   const ScratchFolder& beside)>
        ready;
    // Starts at the file name and its closing quote, since the path before it is a scratch
    // folder's and differs from run to run.
    const char* says;
};

// Each case gets a folder to keep in and one beside it for whatever lies outside. Both are
// recorded after the case is set up and compared after the build, so a write through a link shows
// up as well.
TEST(BuildKeep, RefusesAFolderWhereASourceWouldReplaceWhatItDidNotKeepThereAndWritesNothing) {
    const Refusal cases[] = {
        {"the tune itself, named like a generated file",
         [](const ScratchFolder& kept, const ScratchFolder& beside) {
             // Keeping the sources here would overwrite the very tune being built.
             writeFile(kept.file("tunes.h"), Short);
             return std::pair{std::vector{kept.file("tunes.h")}, beside.file("out.hex")};
         },
         "tunes.h' is the tune"},
        {"the tune through a link of another name",
         [](const ScratchFolder& kept, const ScratchFolder& beside) {
             writeFile(kept.file("board.h"), Short);
             // The tune's path names neither the kept folder nor board.h, so comparing the paths
             // as written would miss that both are one file.
             std::filesystem::create_symlink(kept.file("board.h"), beside.file("song.txt"));
             return std::pair{std::vector{beside.file("song.txt")}, beside.file("out.hex")};
         },
         "board.h' is the tune"},
        {"the image, named like a kept file",
         [](const ScratchFolder& kept, const ScratchFolder& beside) {
             writeFile(beside.file("song.txt"), Short);
             // The image does not exist yet when the build starts, so the clash has to be found
             // from its path, not from a file already there.
             return std::pair{std::vector{beside.file("song.txt")}, kept.file("board.mk")};
         },
         "board.mk' is the image"},
        {"a firmware project's own main.c",
         [](const ScratchFolder& kept, const ScratchFolder& beside) {
             // The folder holds no .kelvane-kept, so nothing vouches for this file as one that
             // kelvane-build wrote.
             writeFile(kept.file("main.c"), "void main(void) { for (;;); }\n");
             writeFile(beside.file("song.txt"), Short);
             return std::pair{std::vector{beside.file("song.txt")}, beside.file("out.hex")};
         },
         "main.c' was not kept there by kelvane-build, or has changed since"},
        {"a firmware project's own Makefile",
         [](const ScratchFolder& kept, const ScratchFolder& beside) {
             writeFile(kept.file("Makefile"), "all:\n\tsdcc main.c\n");
             writeFile(beside.file("song.txt"), Short);
             return std::pair{std::vector{beside.file("song.txt")}, beside.file("out.hex")};
         },
         "Makefile' was not kept there by kelvane-build, or has changed since"},
        {"a link planted to a file outside",
         [](const ScratchFolder& kept, const ScratchFolder& beside) {
             writeFile(beside.file("precious"), "the user's own");
             // The link's target lies in the folder beside, where writing through the link would
             // change the content hash of "precious".
             std::filesystem::create_symlink(beside.file("precious"), kept.file("Tonbrek.h"));
             writeFile(beside.file("song.txt"), Short);
             return std::pair{std::vector{beside.file("song.txt")}, beside.file("out.hex")};
         },
         "Tonbrek.h' is a symbolic link, which is not followed"},
        {"a link planted as the record of kept files",
         [](const ScratchFolder& kept, const ScratchFolder& beside) {
             writeFile(beside.file("precious"), "the user's own");
             // The record is held to the same rule as the sources: neither may be a link.
             std::filesystem::create_symlink(beside.file("precious"), kept.file(".kelvane-kept"));
             writeFile(beside.file("song.txt"), Short);
             return std::pair{std::vector{beside.file("song.txt")}, beside.file("out.hex")};
         },
         ".kelvane-kept' is a symbolic link, which is not followed"},
        {"a record that is not kelvane-build's",
         [](const ScratchFolder& kept, const ScratchFolder& beside) {
             // A regular file under the record's name, but with content the build cannot take for
             // its own.
             writeFile(kept.file(".kelvane-kept"), "notes of my own\n");
             writeFile(beside.file("song.txt"), Short);
             return std::pair{std::vector{beside.file("song.txt")}, beside.file("out.hex")};
         },
         ".kelvane-kept' is not kelvane-build's record of the files it kept"},
    };
    for (const Refusal& c : cases) {
        // Fresh folders for each case, so no file or record left by one can decide the next.
        const ScratchFolder kept, beside;
        const auto [tunes, image] = c.ready(kept, beside);
        // Taken after ready has run, so the case's own files count as already there.
        const auto keptBefore = entriesOf(kept.path()), besideBefore = entriesOf(beside.path());
        const ProgramRun run = build(kept.path(), tunes, image);
        EXPECT_EQ(run.exitCode, 3) << c.what << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << "\n" << run.err;
        EXPECT_TRUE(run.err.starts_with("kelvane-build: cannot keep the sources in '" + kept.path() + "': "))
            << run.err;
        EXPECT_TRUE(run.err.ends_with("; nothing is written\n")) << run.err;
        // Equal maps also rule out new entries, such as some of the sources, a record or, in the
        // folder beside, out.hex.
        EXPECT_EQ(entriesOf(kept.path()), keptBefore) << c.what;
        EXPECT_EQ(entriesOf(beside.path()), besideBefore) << c.what;
    }
}

// Opening a named pipe to write waits for a reader: one named like a source is refused, never opened.
TEST(BuildKeep, RefusesANamedPipeNamedLikeASourceWithoutWaiting) {
    const ScratchFolder beside;
    writeFile(beside.file("song.txt"), Short);
    // The pipe has no reader, so a build that opened it to write would hang here instead of
    // exiting.
    const testing::NamedPipe pipe(std::nullopt, "Makefile");
    const ProgramRun run = build(pipe.folder(), {beside.file("song.txt")}, beside.file("out.hex"));
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find("Makefile' is not a regular file"), std::string::npos) << run.err;
    // The pipe is still the only entry: neither the other sources nor a record were written before
    // the refusal.
    EXPECT_EQ(entriesOf(pipe.folder()), (std::map<std::string, std::string>{{"Makefile", "named pipe"}}));
}

// Three builds into one folder, each relying on what the one before left there: the first keeps
// the sources, the second replaces them, and the third is refused after an edit.
TEST(BuildKeep, ReplacesTheSourcesItKeptUnlessTheyChangedAndLeavesOtherFilesAlone) {
    const ScratchFolder kept, beside;
    // The tune and a file of the user's in the folder itself, as with --keep .
    writeFile(kept.file("song.txt"), Short);
    writeFile(kept.file("notes.md"), "my notes");
    // Asserted, not just expected, because the later steps need the sources and the record this
    // build leaves.
    ASSERT_EQ(build(kept.path(), {kept.file("song.txt")}, beside.file("out.hex")).exitCode, 0);
    // Remembered to show that the second build really rewrites tunes.h and does not merely
    // succeed.
    const std::string firstTunes = readFile(kept.file("tunes.h"));
    for (const char* source : Sources)
        EXPECT_TRUE(std::filesystem::is_regular_file(kept.file(source))) << source;

    // Again with another tune: the kept sources follow it.
    writeFile(kept.file("song.txt"), Other);
    const ProgramRun again = build(kept.path(), {kept.file("song.txt")}, beside.file("out.hex"));
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(readFile(kept.file("tunes.h")), firstTunes);
    EXPECT_EQ(readFile(kept.file("notes.md")), "my notes");
    EXPECT_EQ(readFile(kept.file("song.txt")), Other);

    // Once the user has made main.c their own, it is theirs.
    writeFile(kept.file("main.c"), readFile(kept.file("main.c")) + "/* my change */\n");
    // Recorded after the edit, so the comparison below demands that the changed main.c survives
    // and that the other sources stay as the second build left them.
    const auto before = entriesOf(kept.path());
    // A new image name, because out.hex already exists from the earlier builds and could not show
    // whether this one wrote an image.
    const ProgramRun edited = build(kept.path(), {kept.file("song.txt")}, beside.file("again.hex"));
    EXPECT_EQ(edited.exitCode, 3);
    EXPECT_NE(edited.err.find("main.c' was not kept there by kelvane-build, or has changed since"),
              std::string::npos)
        << edited.err;
    EXPECT_EQ(entriesOf(kept.path()), before);
    EXPECT_FALSE(std::filesystem::exists(beside.file("again.hex")));
}

} // namespace
} // namespace kelvane
