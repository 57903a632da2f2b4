/*
 * Takes the score's text out of a compressed MusicXML file, a zip archive held in memory. The
 * archive is opened, its number of entries is checked, and the score is looked up: first by the
 * path the container file names, then by file name. Container and score come out through the same
 * reader, which applies a size limit both before and during unpacking. The caller's bytes are used
 * in place, so they must stay valid until the call returns.
 */
#include "kelvane/import/MxlArchive.h"

#include "kelvane/import/XmlShape.h"

#include <pugixml.hpp>
#include <zip.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace kelvane {
namespace {

// A container above this size is not read, and the score is then looked for by name.
constexpr std::size_t MaxContainerBytes = 64 * 1024;
constexpr std::size_t ReadChunkBytes = 64 * 1024;
constexpr std::string_view ContainerPath = "META-INF/container.xml";

// zip_discard closes the archive without writing anything back, which suits one that is only read.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

ParseResult<std::string> readEntry(zip_t* archive, zip_uint64_t index, std::size_t limit) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size must be known, because both the check before unpacking and the one during it depend
    // on it.
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return ImportError(ImportReason::ZipDirectoryDamaged);
    const std::string_view name = stat.valid & ZIP_STAT_NAME ? stat.name : "";
    // Refused before any byte is unpacked. The size is unsigned and the reported number signed,
    // hence the cap at INT64_MAX.
    if (stat.size > limit)
        return ImportError(ImportReason::ZipEntryTooLarge,
                           {static_cast<std::int64_t>(std::min<zip_uint64_t>(stat.size, INT64_MAX)),
                            static_cast<std::int64_t>(limit)})
            .quoting(name);
    const Entry entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return ImportError(ImportReason::ZipEntryCannotUnpack)
            .quoting(name)
            .withDetail(zip_strerror(archive));
    std::string content;
    std::string chunk(ReadChunkBytes, '\0');
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), chunk.data(), chunk.size());
        if (got < 0)
            return ImportError(ImportReason::ZipEntryDamaged)
                .quoting(name)
                .withDetail(zip_file_strerror(entry.get()));
        if (got == 0)
            return content;
        // The directory can lie about the size; the bytes that come out cannot.
        if (content.size() + static_cast<std::size_t>(got) > std::min<zip_uint64_t>(stat.size, limit))
            return ImportError(ImportReason::ZipEntryLargerThanClaimed).quoting(name);
        // Reached only while the total is within the smaller of claimed size and limit. An entry
        // claiming 100 bytes whose first chunk holds 4096 is refused before this, with nothing
        // appended.
        content.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

// Every failure here gives nothing rather than an error, so a missing or damaged container leaves
// scoreEntry to search by name.
std::optional<std::string> rootFileOf(zip_t* archive) {
    // The path is a view of a string literal, so its data ends in the null that libzip expects.
    const zip_int64_t index = zip_name_locate(archive, ContainerPath.data(), 0);
    if (index < 0)
        return std::nullopt;
    ParseResult<std::string> container =
        readEntry(archive, static_cast<zip_uint64_t>(index), MaxContainerBytes);
    std::string* text = std::get_if<std::string>(&container);
    pugi::xml_document document;
    // checkXmlShape returns an error when it objects, so a value there means refusal. It comes
    // before the load, which changes the text in place.
    if (!text || checkXmlShape(*text) || !document.load_buffer_inplace(text->data(), text->size()))
        return std::nullopt;
    const char* path =
        document.child("container").child("rootfiles").child("rootfile").attribute("full-path").value();
    // Copied into a string, since the path points into a text and a document that end with this
    // function. Missing elements show up as an empty path.
    return *path ? std::optional<std::string>(path) : std::nullopt;
}

std::optional<zip_uint64_t> scoreEntry(zip_t* archive, zip_int64_t entries) {
    if (const std::optional<std::string> root = rootFileOf(archive)) {
        // A container may name a file that the archive does not hold; the search by name then
        // takes over.
        const zip_int64_t index = zip_name_locate(archive, root->c_str(), 0);
        if (index >= 0)
            return static_cast<zip_uint64_t>(index);
    }
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        const std::string_view path = name ? name : "";
        // META-INF is left out because container.xml itself ends in ".xml". The first match in
        // archive order wins, and the endings are matched in lower case only.
        if (!path.starts_with("META-INF/") && (path.ends_with(".musicxml") || path.ends_with(".xml")))
            return static_cast<zip_uint64_t>(i);
    }
    return std::nullopt;
}

} // namespace

bool looksLikeZip(std::span<const std::uint8_t> bytes) {
    // The signature of a zip local file header, so an archive with no entries is not recognised.
    return bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 3 && bytes[3] == 4;
}

ParseResult<std::string> unpackMxlScore(std::span<const std::uint8_t> bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which belongs to the caller.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    Archive archive(source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr);
    if (!archive) {
        // A successful open takes over the source; after a failed one it is still ours to free.
        if (source)
            zip_source_free(source);
        // Copied before zip_error_fini, which may free the text the message points to.
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        return ImportError(ImportReason::ZipUnreadable).withDetail(reason);
    }
    zip_error_fini(&error);
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    // Checked before the search, which may walk through all entries.
    if (entries < 0 || static_cast<zip_uint64_t>(entries) > MaxZipEntries)
        return ImportError(ImportReason::ZipTooManyEntries, {MaxZipEntries});
    const std::optional<zip_uint64_t> score = scoreEntry(archive.get(), entries);
    if (!score)
        return ImportError(ImportReason::ZipHasNoScore);
    return readEntry(archive.get(), *score, MaxUnpackedScoreBytes);
}

} // namespace kelvane
