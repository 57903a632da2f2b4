// A panel: a frame with a client area inside it. Children are placed in the client area, so
// their positions do not depend on the frame's width. Emits mouseMoved over its own surface only.
// Its minimum size is what the client's layout needs, frame included.
#pragma once

#include <QFrame>

namespace toolkit {

class TPanel : public QFrame {
    Q_OBJECT

public:
    enum class Border { None, FlatLine, LoweredBevel };

    explicit TPanel(Border border, QWidget* parent = nullptr);

    QWidget* client() const { return client_; }

    QSize minimumSizeHint() const override;

signals:
    void mouseMoved();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect clientRect() const;

    QWidget* client_;
};

} // namespace toolkit
