// Whole-or-nothing files against what a path may name: a file, nothing, a link, a pipe, a device; each
// taken or refused as the writer asked, and nothing left half written or beside it.
#include "AtomicFile.h"
#include "NamedPipe.h"
#include "RunProgram.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace kelvane::cli {
namespace {

using Accepts = AtomicFile::Accepts;
using testing::readFile;
using testing::ScratchFolder;
using testing::writeFile;

std::optional<std::string> writeWhole(const std::string& path, Accepts accepts, const std::string& text) {
    AtomicFile file(path, accepts);
    file.sputn(text.data(), static_cast<std::streamsize>(text.size()));
    return file.commit();
}

std::size_t entriesIn(const std::string& folder) {
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++entries;
    return entries;
}

TEST(AtomicFile, TakesOrRefusesWhatThePathNamesAsAsked) {
    const struct {
        const char* what;
        Accepts accepts;
        bool link;               // the path is a link to the file outside the folder
        const char* refusal;     // nothing when it is written
        const char* leftOutside; // the file outside the folder afterwards
    } cases[] = {
        {"a link, followed", Accepts::Links, true, nullptr, "new"},
        {"a link, followed by default", Accepts::LinksAndSpecialFiles, true, nullptr, "new"},
        {"a link, never followed", Accepts::RegularFilesOnly, true, AtomicFile::NotRegular, "old"},
        {"a file", Accepts::RegularFilesOnly, false, nullptr, "old"},
    };
    for (const auto& c : cases) {
        const ScratchFolder folder, outside;
        writeFile(outside.file("target"), "old");
        const std::string path = folder.file("file");
        if (c.link)
            std::filesystem::create_symlink(outside.file("target"), path);
        else
            writeFile(path, "old");
        const std::optional<std::string> failure = writeWhole(path, c.accepts, "new");
        EXPECT_EQ(failure.value_or(""), c.refusal ? c.refusal : "") << c.what;
        EXPECT_EQ(readFile(outside.file("target")), c.leftOutside) << c.what;
        EXPECT_EQ(std::filesystem::is_symlink(path), c.link) << c.what;
        EXPECT_EQ(entriesIn(folder.path()), 1u) << c.what << ": a temporary file left";
        if (!c.link) {
            EXPECT_EQ(readFile(path), "new") << c.what;
        }
    }
}

TEST(AtomicFile, WritesIntoADeviceOnlyWhenAskedAndNeverOpensAPipe) {
    EXPECT_EQ(writeWhole("/dev/null", Accepts::LinksAndSpecialFiles, "new"), std::nullopt);
    for (Accepts refusing : {Accepts::Links, Accepts::RegularFilesOnly}) {
        EXPECT_EQ(writeWhole("/dev/null", refusing, "new"), AtomicFile::NotRegular);
        // Opening the pipe to write would wait for a reader.
        const testing::NamedPipe pipe;
        EXPECT_EQ(writeWhole(pipe.path(), refusing, "new"), AtomicFile::NotRegular);
        EXPECT_EQ(entriesIn(pipe.folder()), 1u);
    }
}

TEST(AtomicFile, ACompletedFileThatIsNotCommittedLeavesTheOldOneAndNothingBeside) {
    const ScratchFolder folder;
    writeFile(folder.file("file"), "old");
    {
        AtomicFile file(folder.file("file"), Accepts::Links);
        file.sputn("new", 3);
        EXPECT_EQ(file.complete(), std::nullopt);
        EXPECT_EQ(readFile(folder.file("file")), "old") << "not in place before the commit";
    }
    EXPECT_EQ(readFile(folder.file("file")), "old");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

} // namespace
} // namespace kelvane::cli
