#include "TuneFile.h"

#include "LineEnds.h"
#include "SystemError.h"
#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

QString displayName(const QString& path) { return QFileInfo(path).fileName(); }

} // namespace

// Opened without waiting and kept only when it is a regular file: a named pipe without a writer, or a
// terminal, would hold the window before it could even paint.
std::variant<QString, TuneFile::Error> TuneFile::read(const QString& path) {
    const QString cannotOpen = QStringLiteral("无法打开文件“%1”：%2");
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return Error{cannotOpen.arg(displayName(path), toolkit::systemErrorText(errno))};
    QFile file;
    int failure = 0;
    if (!toolkit::attempt([&] { return file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle); },
                          failure)) {
        ::close(fd);
        return Error{cannotOpen.arg(displayName(path), toolkit::failureText(failure, file))};
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return Error{QStringLiteral("“%1”不是普通文件（而是文件夹、命名管道或设备），无法打开。")
                         .arg(displayName(path))};
    // Reads of a regular file may wait for the disk.
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        return Error{
            QStringLiteral("无法读取文件“%1”：%2").arg(displayName(path), toolkit::systemErrorText(errno))};
    // Read one byte past the limit, so that a file growing meanwhile is caught as well.
    QByteArray bytes;
    if (!toolkit::attempt(
            [&] {
                bytes = file.read(MaxBytes + 1);
                return file.error() == QFileDevice::NoError;
            },
            failure))
        return Error{QStringLiteral("无法读取文件“%1”：%2")
                         .arg(displayName(path), toolkit::failureText(failure, file))};
    if (bytes.size() > MaxBytes)
        return Error{QStringLiteral("文件“%1”太大（超过 %2 MB），不是乐谱文本。")
                         .arg(displayName(path))
                         .arg(MaxBytes >> 20)};

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (bytes.contains('\0') || utf8.hasError())
        return Error{
            QStringLiteral("文件“%1”不是文本文件（乐谱须为 UTF-8 文本），无法打开。").arg(displayName(path))};
    return text;
}

std::variant<std::monostate, TuneFile::Error> TuneFile::write(const QString& path, const QString& text) {
    if (const std::optional<QString> failure =
            toolkit::WholeFile::write(path, toolkit::withCrLf(text).toUtf8()))
        return Error{QStringLiteral("无法保存文件“%1”：%2").arg(displayName(path), *failure)};
    return std::monostate{};
}
