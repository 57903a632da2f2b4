// A panel: a frame with a client area inside it. Children are placed in the client area, so
// their positions do not depend on the frame's width. Emits mouseMoved over its own surface only.
#pragma once

#include <QFrame>

namespace toolkit {

class TPanel : public QFrame {
    Q_OBJECT

public:
    enum class Border { None, FlatLine, LoweredBevel };

    explicit TPanel(Border border, QWidget* parent = nullptr);

    QWidget* client() const { return client_; }

signals:
    void mouseMoved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect clientRect() const;

    QWidget* client_;
};

} // namespace toolkit
