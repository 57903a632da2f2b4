#pragma once

#include "TLabelControl.h"

#include <QPixmap>

namespace toolkit {

// A picture that reports clicks.
class TImage : public TLabelControl {
    Q_OBJECT

public:
    explicit TImage(const QPixmap& picture, QWidget* parent = nullptr);
};

} // namespace toolkit
