#include "WholeFile.h"

#include "SystemError.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace toolkit {
namespace {

// A write may take only part of the bytes; the next one then says why it stopped.
bool writeAll(QSaveFile& file, const QByteArray& bytes) {
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

std::optional<QString> WholeFile::write(const QString& path, const QByteArray& bytes,
                                        std::optional<QFileDevice::Permissions> permissions) {
    if (QFileInfo(path).isDir())
        return systemErrorText(EISDIR);
    QSaveFile file(path);
    // Never falls back to writing over the file in place.
    file.setDirectWriteFallback(false);
    const bool isNew = !QFileInfo::exists(path);
    int failure = 0;
    // Unbuffered, so that every write reports what reached the file: commit() does not notice a
    // buffer flushed only in part, as on a full disk.
    if (attempt([&] { return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered); }, failure) &&
        attempt([&] { return !permissions || !isNew || file.setPermissions(*permissions); }, failure) &&
        attempt([&] { return writeAll(file, bytes); }, failure) &&
        attempt([&] { return file.commit(); }, failure))
        return std::nullopt;
    // Without a commit the temporary file is removed and the old file stays untouched.
    return failureText(failure, file);
}

} // namespace toolkit
