/*
 * Asks for a path, settles the format by its name and writes one PDF or a file per page. In
 * writeScoreFile() the score's drawing pushes its bytes through a sink into a QSaveFile, which
 * replaces the target only on commit. The first failure is shown and ends the run; files finished
 * before it stay on disk and are returned.
 */
#include "ScoreExport.h"

#include "Desktop.h"
#include "SystemError.h"

#include "kelvane/score/ScoreFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <optional>

namespace {

const QString ScoreFilter = QStringLiteral("PDF 文档 (*.pdf);;SVG 图像 (*.svg);;PNG 图像 (*.png)");

// The reason a write failed, in Chinese: the system's when it gave one.
QString reasonOf(int failure, const QSaveFile& file) {
    return failure ? toolkit::systemErrorText(failure) : file.errorString();
}

// One file, drawn straight into a temporary file beside it that replaces it once complete.
std::optional<QString> writeScoreFile(const QString& path, kelvane::score::ImageFormat format,
                                      const kelvane::score::ScoreLayout& layout, const QString& title,
                                      std::size_t page) {
    QSaveFile file(path);
    // A call that fails without setting errno leaves the old value there, so it is cleared first,
    // lest an earlier error be reported.
    errno = 0;
    // Unbuffered passes each write on at once, so that a full disk shows up in the sink, where
    // errno is still fresh.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return reasonOf(errno, file);
    int failure = 0;
    // The result tells the drawing whether its bytes were taken; a short write counts as a
    // failure.
    const kelvane::score::ByteSink sink = [&](const unsigned char* bytes, std::size_t size) {
        errno = 0;
        const auto written = file.write(reinterpret_cast<const char*>(bytes), static_cast<qint64>(size));
        failure = written == static_cast<qint64>(size) ? 0 : errno;
        return written == static_cast<qint64>(size);
    };
    std::optional<std::string> drawn;
    switch (format) {
    case kelvane::score::ImageFormat::Pdf:
        drawn = kelvane::score::writePdf(layout, title.toStdString(), sink);
        break;
    case kelvane::score::ImageFormat::Svg:
        drawn = kelvane::score::writeSvg(layout, page, sink);
        break;
    case kelvane::score::ImageFormat::Png:
        drawn = kelvane::score::writePng(layout, page, {}, sink);
        break;
    }
    // A value here means that the drawing failed. Cancelling keeps an existing target as it was,
    // and a system error noted by the sink is preferred as the more exact reason.
    if (drawn) {
        file.cancelWriting();
        return failure ? toolkit::systemErrorText(failure) : QStringLiteral("无法绘制乐谱");
    }
    errno = 0;
    if (!file.commit())
        return reasonOf(errno, file);
    return std::nullopt;
}

} // namespace

QStringList exportScore(QWidget* owner, const kelvane::score::ScoreLayout& layout, const QString& title,
                        const QString& offeredPath) {
    QString path = toolkit::SaveFileName(owner, QStringLiteral("导出乐谱"), offeredPath, ScoreFilter);
    if (path.isEmpty())
        return {};
    std::optional<kelvane::score::ImageFormat> format = kelvane::score::imageFormatOfName(path.toStdString());
    // A name that tells no format becomes a PDF: "tune" is written as "tune.pdf".
    if (!format) {
        path += QStringLiteral(".pdf");
        format = kelvane::score::ImageFormat::Pdf;
    }
    const std::size_t pages = layout.pages.size();
    // A score of 3 pages makes 1 PDF, or 3 SVG or PNG files.
    const std::size_t files = *format == kelvane::score::ImageFormat::Pdf ? 1 : pages;
    QStringList written;
    for (std::size_t page = 0; page < files; ++page) {
        const QString pagePath =
            QString::fromStdString(kelvane::score::pageFileName(path.toStdString(), *format, page, pages));
        if (const std::optional<QString> failure = writeScoreFile(pagePath, *format, layout, title, page)) {
            toolkit::ShowMessage(
                QStringLiteral("无法写入“%1”：%2").arg(QDir::toNativeSeparators(pagePath), *failure));
            return written;
        }
        written << pagePath;
    }
    return written;
}
