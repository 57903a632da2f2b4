#include "ImportMessages.h"

#include "PreviewSettingsMenu.h"

#include "kelvane/encoding/NoteCodeBuffer.h"

#include <array>
#include <cstdlib>

namespace ImportMessages {
namespace {

// The major keys by their tonic's semitones above C, as Chinese musicians name them.
constexpr std::array<const char*, 12> KeyNames{"C",   "降D", "D",   "降E", "E",   "F",
                                               "升F", "G",   "降A", "A",   "降B", "B"};
// Long lists of bars are cut, so that a long song's report stays a line.
constexpr std::size_t ListedBars = 8;
constexpr std::size_t ListedRuns = 12;

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// "track 2 (Melody)" as "音轨 2 (Melody)": the library names where the melody came from by a kind of
// part, its number and the name the file gives it.
QString source(const std::string& english) {
    static const std::pair<const char*, const char*> kinds[] = {
        {"track ", "音轨 "}, {"channel ", "通道 "}, {"part ", "声部 "}, {"ringtone ", "铃声 "}};
    const QString source = text(english);
    for (const auto& [kind, chinese] : kinds)
        if (source.startsWith(QLatin1String(kind)))
            return QString::fromUtf8(chinese) + source.mid(qstrlen(kind));
    return source;
}

// The library gives its reasons for the default part as phrases joined by commas.
QString defaultReason(const std::string& english) {
    static const std::pair<const char*, const char*> phrases[] = {
        {"named like a melody", "名称像旋律"},
        {"sung to words", "配有歌词"},
        {"one note at a time", "一次只有一个音"},
        {"moving mostly by step", "大多级进"},
        {"the highest", "音区最高"},
        {"the most like a melody", "最像旋律"},
        {"the only track with pitched notes", "唯一有音高音符的音轨"},
        {"the only channel with pitched notes", "唯一有音高音符的通道"},
        {"the only part with pitched notes", "唯一有音高音符的声部"},
    };
    QStringList reasons;
    for (const QString& phrase : text(english).split(QStringLiteral(", "))) {
        QString worded = phrase;
        for (const auto& [words, chinese] : phrases)
            if (phrase == QLatin1String(words))
                worded = QString::fromUtf8(chinese);
        reasons.append(worded);
    }
    return reasons.join(u'、');
}

QString keyLine(const kelvane::ImportReport& report) {
    QString line = QStringLiteral("调：%1 大调，")
                       .arg(QString::fromUtf8(KeyNames[static_cast<std::size_t>(report.key)]));
    switch (report.keyOrigin) {
    case kelvane::KeyOrigin::Estimated:
        line += QStringLiteral("由音符推测");
        break;
    case kelvane::KeyOrigin::Signature:
        line += QStringLiteral("来自调号");
        break;
    case kelvane::KeyOrigin::TrackSignature:
        line += QStringLiteral("来自本音轨的调号");
        break;
    case kelvane::KeyOrigin::OtherTrack:
        line += QStringLiteral("来自音轨 %1 的调号").arg(report.keyTrack);
        break;
    }
    if (report.transposition != 0)
        line += QStringLiteral("，按实际音高（记谱比实际%1 %2 个半音）")
                    .arg(report.transposition < 0 ? QStringLiteral("高") : QStringLiteral("低"))
                    .arg(std::abs(report.transposition));
    return line;
}

QString noteLine(const kelvane::ImportReport& report) {
    const int limit = kelvane::NoteCodeBuffer::MaxNotes;
    const QString written =
        report.rests == 0 ? QStringLiteral("%1 个音符").arg(report.notes)
                          : QStringLiteral("%1 个音符和 %2 个休止符").arg(report.notes).arg(report.rests);
    if (report.overNoteLimit())
        return QStringLiteral("注意：%1，超过了一首乐曲最多的 %2 个，转换时会被拒绝").arg(written).arg(limit);
    if (report.rests == 0)
        return QStringLiteral("音符：%1 个（最多 %2 个）").arg(report.notes).arg(limit);
    return QStringLiteral("音符 %1 个，休止符 %2 个，共 %3 个（最多 %4 个）")
        .arg(report.notes)
        .arg(report.rests)
        .arg(report.notes + report.rests)
        .arg(limit);
}

// The first of the items joined by "、", with "…" for those left out.
QString listed(const QStringList& items, std::size_t most) {
    QString list = items.mid(0, static_cast<qsizetype>(most)).join(u'、');
    return static_cast<std::size_t>(items.size()) > most ? list + QStringLiteral("…") : list;
}

QString tooShortLine(const kelvane::ImportReport& report) {
    QString line = QStringLiteral("短于十六分音符的音符：%1").arg(report.tooShortNotes);
    QStringList bars;
    for (const std::string& bar : report.mergedBars)
        bars.append(text(bar));
    if (!bars.isEmpty())
        line += QStringLiteral("，已并入第 %1 小节").arg(listed(bars, ListedBars));
    return line;
}

QString restLine(const kelvane::ImportReport& report) {
    QString line = QStringLiteral("未能准确保留的休止：%1").arg(report.inexactRests);
    if (report.inexactRests > 0) {
        const double ms = report.worstRestErrorSeconds * 1000;
        line += QStringLiteral("，发声时间误差最大 %1 毫秒（第 %2 小节）")
                    .arg(ms, 0, 'f', ms < 10 ? 1 : 0)
                    .arg(text(report.worstRestErrorBar));
    }
    return line;
}

QString repeatsLine(const kelvane::PlayedRepeats& repeats) {
    if (!repeats.followed)
        return QStringLiteral("未按反复记号演奏：小节按记谱顺序读取");
    QStringList runs;
    for (const auto& [first, last] : repeats.runs)
        runs.append(first == last ? text(first) : text(first) + QStringLiteral("–") + text(last));
    return QStringLiteral("已按反复记号演奏：第 %1 小节").arg(listed(runs, ListedRuns));
}

} // namespace

QStringList reportLines(const kelvane::ImportReport& report) {
    QStringList lines{QStringLiteral("旋律取自：%1").arg(source(report.source))};
    if (!report.defaultReason.empty())
        lines.append(QStringLiteral("默认选择它，因为：%1").arg(defaultReason(report.defaultReason)));
    lines.append(keyLine(report));
    lines.append(noteLine(report));
    lines.append(QStringLiteral("和弦中舍去的音符：%1").arg(report.chordNotesDropped));
    lines.append(QStringLiteral("因较高的音仍在发声而舍去的音符：%1").arg(report.overlappingNotesDropped));
    lines.append(tooShortLine(report));
    lines.append(QStringLiteral("移动了一个八度的音符：%1").arg(report.movedNotes));
    lines.append(restLine(report));
    lines.append(QStringLiteral("未跟随的速度变化：%1").arg(report.tempoChangesIgnored));
    if (report.speed != report.sourceTempo)
        lines.append(QStringLiteral("注意：原曲速度 %1 超出了播放器的速度范围，改用速度 %2")
                         .arg(report.sourceTempo)
                         .arg(report.speed));
    if (report.repeats.marked)
        lines.append(repeatsLine(report.repeats));
    return lines;
}

QString imported(const QString& songName, const ImportedTune& tune) {
    return QStringLiteral("已导入“%1”。\n固件中请这样播放：%2\n（试听已按此设置。）\n\n%3")
        .arg(songName, PreviewSettingsMenu::playCall(tune.play), reportLines(tune.report).join(u'\n'));
}

QString refused(const QString& songName, const ImportFailure& failure) {
    if (failure.kind == ImportFailure::Kind::NotASong)
        return QStringLiteral(
                   "“%1”不是可以导入的乐曲：只能导入 MIDI 文件、MusicXML 乐谱（.musicxml、.xml、.mxl）"
                   "和 RTTTL 铃声。乐谱文本请用“打开…”打开。")
            .arg(songName);
    return QStringLiteral("无法导入“%1”：%2").arg(songName, failure.message);
}

} // namespace ImportMessages
