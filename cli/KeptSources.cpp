#include "KeptSources.h"

#include "AtomicFile.h"
#include "FileIdentity.h"
#include "kelvane/encoding/TerminalQuoting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>
#include <variant>

namespace kelvane::cli {
namespace {

constexpr const char* RecordHeading =
    "# The files kelvane-build kept here: name, inode, size and time of change. It replaces a file only\n"
    "# while it is as recorded; one changed since is the user's.\n";
constexpr std::size_t MaxRecordBytes = 64 * 1024; // far more than a record of a few files
constexpr const char* NotARecord = "is not kelvane-build's record of the files it kept";

// A file as kelvane-build left it: a file replaced or changed since has another inode, size or time.
struct Stamp {
    unsigned long long inode = 0;
    long long size = 0;
    long long seconds = 0;
    long long nanoseconds = 0;

    static Stamp of(const struct stat& info) {
        return {info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    }
    bool operator==(const Stamp&) const = default;
};

using Record = std::map<std::string, Stamp>;

// The record's text, or why the file of its name is not one. It is opened once it is known to be a
// regular file, and then neither through a link nor waiting on a pipe put in its place.
std::variant<std::string, const char*> recordText(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    std::string text(MaxRecordBytes + 1, '\0');
    std::size_t got = 0;
    for (ssize_t n; got < text.size() && (n = read(fd, text.data() + got, text.size() - got)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            close(fd);
            return std::strerror(error);
        }
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    text.resize(got);
    if (got > MaxRecordBytes || !text.starts_with(RecordHeading))
        return NotARecord;
    return text;
}

Record parsedRecord(const std::string& text) {
    Record record;
    std::istringstream lines(text.substr(std::strlen(RecordHeading)));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name;
        Stamp stamp;
        if (fields >> name >> stamp.inode >> stamp.size >> stamp.seconds >> stamp.nanoseconds)
            record[name] = stamp;
    }
    return record;
}

std::string recordOf(const Record& record) {
    std::string text = RecordHeading;
    for (const auto& [name, stamp] : record)
        text += name + " " + std::to_string(stamp.inode) + " " + std::to_string(stamp.size) + " " +
                std::to_string(stamp.seconds) + " " + std::to_string(stamp.nanoseconds) + "\n";
    return text;
}

std::optional<std::string> writeWhole(const std::string& path, const std::string& text) {
    AtomicFile file(path, AtomicFile::Accepts::RegularFilesOnly);
    file.sputn(text.data(), static_cast<std::streamsize>(text.size()));
    if (const auto failure = file.commit())
        return "cannot write " + terminalQuoted(path) + ": " + *failure;
    return std::nullopt;
}

// What a kept source may never replace: the inputs, and the image, which may not exist yet.
class Untouchable {
public:
    Untouchable(const std::vector<std::string>& inputs, const std::string& image)
        : inputs_(inputs), imageFile_(identityOfPath(image)),
          imageFolder_(identityOfPath(
              image.rfind('/') == std::string::npos ? "." : image.substr(0, image.rfind('/') + 1))),
          imageName_(image.substr(image.rfind('/') + 1)) {}

    // Why the entry of this name in the folder must stay as it is, if it must; info is what stands
    // there, or nothing.
    std::optional<std::string> problem(const FileIdentity& folder, const std::string& name,
                                       const struct stat* info) const {
        if (!info)
            return imageFolder_ == folder && imageName_ == name ? std::optional<std::string>("is the image")
                                                                : std::nullopt;
        if (S_ISLNK(info->st_mode))
            return "is a symbolic link, which is not followed";
        if (!S_ISREG(info->st_mode))
            return "is not a regular file";
        const FileIdentity identity{info->st_dev, info->st_ino};
        for (const std::string& input : inputs_)
            if (identityOfPath(input) == identity)
                return "is the tune " + terminalQuoted(input);
        if (imageFile_ == identity)
            return "is the image";
        return std::nullopt;
    }

private:
    const std::vector<std::string>& inputs_;
    std::optional<FileIdentity> imageFile_, imageFolder_;
    std::string imageName_;
};

} // namespace

KeptSources::KeptSources(std::string folder) : folder_(std::move(folder)) {}

std::optional<std::string> KeptSources::keep(const std::vector<board::SourceFile>& sources,
                                             const std::vector<std::string>& inputs,
                                             const std::string& image) const {
    const std::string cannotKeep = "cannot keep the sources in " + terminalQuoted(folder_) + ": ";
    if (mkdir(folder_.c_str(), 0777) != 0 && errno != EEXIST)
        return "cannot make " + terminalQuoted(folder_) + ": " + std::strerror(errno);
    struct stat folderInfo {};
    if (stat(folder_.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode))
        return cannotKeep + "not a folder";
    const FileIdentity folder{folderInfo.st_dev, folderInfo.st_ino};
    const std::string recordPath = folder_ + "/" + RecordName;

    // Every name is looked at before anything is written: the record first, which tells what the
    // sources may replace.
    std::vector<std::string> names{RecordName};
    for (const board::SourceFile& source : sources)
        names.push_back(source.name);
    const Untouchable untouchable(inputs, image);
    Record record;
    for (const std::string& name : names) {
        const std::string path = folder_ + "/" + name;
        struct stat info {};
        const bool exists = lstat(path.c_str(), &info) == 0;
        std::optional<std::string> problem;
        if (!exists && errno != ENOENT)
            problem = std::string("cannot be looked at: ") + std::strerror(errno);
        else
            problem = untouchable.problem(folder, name, exists ? &info : nullptr);
        if (!problem && exists && name == RecordName) {
            const auto text = recordText(path);
            if (const char* const* notRecord = std::get_if<const char*>(&text))
                problem = *notRecord;
            else
                record = parsedRecord(std::get<std::string>(text));
        } else if (!problem && exists && (!record.contains(name) || record.at(name) != Stamp::of(info))) {
            problem = "was not kept there by kelvane-build, or has changed since";
        }
        if (problem)
            return cannotKeep + terminalQuoted(path) + " " + *problem + "; nothing is written";
    }

    std::optional<std::string> failure;
    for (const board::SourceFile& source : sources) {
        const std::string path = folder_ + "/" + source.name;
        failure = writeWhole(path, source.text);
        struct stat info {};
        if (failure || lstat(path.c_str(), &info) != 0)
            break;
        record[source.name] = Stamp::of(info);
    }
    // The files written so far are recorded even when one fails, so that a later build may replace them.
    if (const auto recordFailure = writeWhole(recordPath, recordOf(record)); !failure)
        failure = recordFailure;
    if (failure)
        return cannotKeep + *failure;
    return std::nullopt;
}

} // namespace kelvane::cli
