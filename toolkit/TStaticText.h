#pragma once

#include "TLabelControl.h"

namespace toolkit {

// Static text that sizes itself to its text, again whenever its font changes.
class TStaticText : public TLabelControl {
    Q_OBJECT

public:
    explicit TStaticText(const QString& text, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
};

} // namespace toolkit
