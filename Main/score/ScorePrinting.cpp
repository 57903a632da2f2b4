/*
 * Lets the user choose a printer and a range of pages, then sends each page as an image made by
 * pageImage(). Pages count from 1 for the printer and from 0 in the layout.
 */
#include "ScorePrinting.h"

#include "Desktop.h"
#include "PageImage.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace {

// Pages go to the printer as images at its resolution, up to this: finer than the eye resolves on
// paper, and an A4 page at it still fits in memory.
constexpr double MostDotsPerInch = 300;
constexpr double PointsPerInch = 72;

} // namespace

void printScore(QWidget* owner, const kelvane::score::ScoreLayout& layout, const QString& title) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    printer.setPageSize(QPageSize(QSizeF(layout.page.width, layout.page.height), QPageSize::Point));
    // Puts the origin at the paper's corner instead of the printable area's, so an image drawn at
    // 0, 0 can cover the sheet.
    printer.setFullPage(true);
    printer.setFromTo(1, static_cast<int>(layout.pages.size()));
    QPrintDialog dialog(&printer, owner);
    dialog.setMinMax(1, static_cast<int>(layout.pages.size()));
    toolkit::putInFront(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The printer's bounds count only when a range was chosen; otherwise all pages are printed.
    const int first = printer.printRange() == QPrinter::PageRange ? printer.fromPage() : 1;
    const int last = printer.printRange() == QPrinter::PageRange ? printer.toPage()
                                                                 : static_cast<int>(layout.pages.size());
    // A printer of 1200 dots an inch gets images at 300, one of 203 gets them at 203.
    const double dotsPerInch = std::min<double>(printer.resolution(), MostDotsPerInch);
    QPainter painter;
    if (!painter.begin(&printer)) {
        toolkit::ShowMessage(QStringLiteral("无法开始打印。"));
        return;
    }
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    for (int page = first; page <= last; ++page) {
        // Beginning to paint has already opened the first page.
        if (page > first)
            printer.newPage();
        const QImage image = pageImage(layout.pages[static_cast<std::size_t>(page - 1)], layout.page,
                                       dotsPerInch / PointsPerInch);
        // Stretched to the paper in printer pixels, so an image of lower resolution still fills
        // the sheet.
        painter.drawImage(QRectF(QPointF(0, 0), paper.size()), image);
    }
    painter.end();
}
