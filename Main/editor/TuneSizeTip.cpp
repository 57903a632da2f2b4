/*
 * Keeps what the last check found and the play options, and writes the target's tooltip anew
 * whenever either changes. The text depends on the kept state alone, so the two setters may be
 * called in any order. Play time comes from modelling the tune at the current options.
 */
#include "TuneSizeTip.h"

#include "NotationFaultText.h"

#include "kelvane/preview/TonbrekModel.h"

#include <cmath>
#include <numeric>

namespace {

// A length in seconds as a clock shows it: "0:24", "12:05", "1:02:09".
QString clockText(double seconds) {
    // Rounded before it is split, so 59.6 seconds reads "1:00" and not "0:60"; 3729 gives 1, 2 and
    // 9, shown as "1:02:09".
    const auto whole = static_cast<long long>(std::llround(seconds));
    const long long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
    const auto twoDigits = [](long long value) {
        return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
    };
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(twoDigits(minutes), twoDigits(rest));
    return QStringLiteral("%1:%2").arg(minutes).arg(twoDigits(rest));
}

} // namespace

TuneSizeTip::TuneSizeTip(QWidget* target) : QObject(target), target_(target) {}

void TuneSizeTip::setCheck(const kelvane::NotationCheck& check) {
    notes_ = check.notes;
    // Every note past the limit is one of the faults; the others are illegal tokens.
    const std::size_t notesPastLimit =
        notes_ > kelvane::NoteCodeBuffer::MaxNotes ? notes_ - kelvane::NoteCodeBuffer::MaxNotes : 0;
    // With three notes past the limit and a faultCount of 5, two illegal tokens are left.
    illegalTokens_ = check.faultCount - notesPastLimit;
    tune_ = check.tune;
    trailing_ = check.trailing;
    showOnTarget();
}

void TuneSizeTip::setOptions(const kelvane::preview::PlayOptions& options) {
    options_ = options;
    showOnTarget();
}

void TuneSizeTip::showOnTarget() {
    QString tip = sizeText();
    if (trailing_)
        tip += QStringLiteral("\n注意：最后一个逗号之后的“%1”不会被转换（第 %2 行第 %3 列，后面缺少逗号）")
                   .arg(shownToken(trailing_->token, trailing_->tokenCut))
                   .arg(trailing_->position.line)
                   .arg(trailing_->position.column);
    target_->setToolTip(tip);
}

QString TuneSizeTip::sizeText() const {
    // Illegal tokens are reported first; only without them is a missing tune put down to too many
    // notes.
    if (illegalTokens_ > 0)
        return QStringLiteral("有 %1 处非法字符，无法转换（编辑器中以红色波浪线标出）").arg(illegalTokens_);
    if (!tune_)
        return QStringLiteral("%1 个音符，超过播放器的上限（%2 个音符），无法转换")
            .arg(notes_)
            .arg(kelvane::NoteCodeBuffer::MaxNotes);
    const std::vector<kelvane::preview::ModelNote> played = kelvane::preview::modelTune(*tune_, options_);
    const double seconds =
        std::accumulate(played.begin(), played.end(), 0.0, [](double sum, const auto& note) {
            // Rests and the gaps between notes count too, since each note brings its silence along
            // with its sound.
            return sum + note.soundingSeconds + note.silenceSeconds;
        });
    return QStringLiteral("%1 个音符，%2 字节，%3").arg(notes_).arg(tune_->count).arg(clockText(seconds));
}
