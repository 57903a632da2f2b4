// The convert button's tooltip: how big the tune in the editor is for the player, and how long it plays
// at the 试听 settings ("48 个音符，98 字节，0:24"), or why it cannot be converted; and a token after
// the last comma, which the conversion leaves out.
#pragma once

#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/preview/PlayOptions.h"

#include <QObject>
#include <QWidget>

#include <optional>

class TuneSizeTip : public QObject {
    Q_OBJECT

public:
    explicit TuneSizeTip(QWidget* target);

    void setCheck(const kelvane::NotationCheck& check);
    void setOptions(const kelvane::preview::PlayOptions& options);

private:
    void showOnTarget();
    QString sizeText() const;

    QWidget* target_;
    std::size_t notes_ = 0;
    std::size_t illegalTokens_ = 0;
    std::optional<kelvane::NoteCodeBuffer> tune_;
    std::optional<kelvane::TrailingToken> trailing_;
    kelvane::preview::PlayOptions options_;
};
