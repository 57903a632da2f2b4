// The score's pages one under another, as the score's drawing makes them, with the note at the editor's
// caret and the note sounding in 试听 lit behind their digits. A click on a note or a mark tells its
// token; Ctrl with the wheel asks for another zoom.
#pragma once

#include "kelvane/score/ScoreLayout.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

class ScorePages : public QWidget {
    Q_OBJECT

public:
    // The zoom at which a page is shown as large as printed on a screen of 96 dots an inch.
    static constexpr double ActualSize = 1.0;
    static constexpr int PageGap = 16; // pixels around and between the pages

    explicit ScorePages(QWidget* parent = nullptr);

    void showScore(std::shared_ptr<const kelvane::score::ScoreLayout> layout);
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    void setCaretNote(int note);
    void setSoundingNote(int note);
    int caretNote() const { return caretNote_; }
    int soundingNote() const { return soundingNote_; }

    // Where a note's digit with its sharp and dots stands in the widget; empty when it is not shown.
    QRect noteRect(int note) const;
    // The width of a page at the zoom, in pixels.
    double pageWidthAt(double zoom) const;
    // Where a point of a page, in points, stands in the widget.
    QPointF widgetPoint(std::size_t page, double x, double y) const;

    QSize sizeHint() const override;

signals:
    void tokenClicked(const kelvane::score::SourceSpan& token);
    // Steps of the wheel turned with Ctrl held: up is positive.
    void zoomRequested(int steps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double pixelsPerPoint() const;
    QRectF pageRect(std::size_t page) const;
    void lightNote(QPainter& painter, int note, const QColor& colour) const;
    void pagesChanged();

    std::shared_ptr<const kelvane::score::ScoreLayout> layout_;
    // Drawn when first shown at the zoom, for the screen's pixel ratio.
    std::vector<QImage> images_;
    double zoom_ = ActualSize;
    int caretNote_ = -1;
    int soundingNote_ = -1;
};
