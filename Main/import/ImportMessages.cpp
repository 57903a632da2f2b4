/*
 * Turns the values of a song import into Chinese text for the window. After a successful import,
 * the message joins the Play call with the report, which is built line by line from small helpers
 * that each word one part of it. A refusal is worded in two steps: the library's error becomes a
 * full sentence with its place and format, and that sentence, carried as the failure's message, is
 * later set behind the song's name. Words that have no translation here pass through unchanged,
 * and nothing is kept between calls.
 */
#include "ImportMessages.h"

#include "PreviewSettingsMenu.h"
#include "SystemError.h"

#include "kelvane/encoding/NoteCodeBuffer.h"

#include <array>
#include <cstdlib>

namespace ImportMessages {
namespace {

// The major keys by their tonic's semitones above C, as Chinese musicians name them.
constexpr std::array<const char*, 12> KeyNames{"C",   "降D", "D",   "降E", "E",   "F",
                                               "升F", "G",   "降A", "A",   "降B", "B"};
// The report type sets how many bars and runs a line may name; listed cuts the list there.
constexpr std::size_t ListedBars = kelvane::ImportReport::ListedBars;
constexpr std::size_t ListedRuns = kelvane::ImportReport::ListedRuns;

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// "track 2 (Melody)" as "音轨 2 (Melody)": the library names where the melody came from by a kind of
// part, its number and the name the file gives it.
QString source(const std::string& english) {
    // The space belongs to the prefix, so only a whole word matches. The prefixes are ASCII, so
    // the byte count from qstrlen is also the number of QString characters to cut off.
    static const std::pair<const char*, const char*> kinds[] = {
        {"track ", "音轨 "}, {"channel ", "通道 "}, {"part ", "声部 "}, {"ringtone ", "铃声 "}};
    const QString source = text(english);
    for (const auto& [kind, chinese] : kinds)
        if (source.startsWith(QLatin1String(kind)))
            return QString::fromUtf8(chinese) + source.mid(qstrlen(kind));
    // A source that begins with none of these words is shown as the library gave it.
    return source;
}

} // namespace

// The library gives its reasons for the default part as phrases joined by commas.
QString defaultReason(const std::string& english) {
    // A phrase must match one of these entries exactly, including case, to be translated.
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
        // An unknown phrase keeps its English wording, so a reason is never lost: "the highest,
        // xyz" becomes "音区最高、xyz".
        QString worded = phrase;
        for (const auto& [words, chinese] : phrases)
            if (phrase == QLatin1String(words))
                worded = QString::fromUtf8(chinese);
        reasons.append(worded);
    }
    return reasons.join(u'、');
}

namespace {

// report.key has to be from 0 to 11, since operator[] does not check the index; 3 gives "降E". The
// opening ends with a comma because the key's origin follows it.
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
    // The sign tells how the sound lies against the writing: -2 means that it sounds two semitones
    // below the written notes, so the line says "记谱比实际高 2 个半音". At 0 the two agree and nothing is
    // added.
    if (report.transposition != 0)
        line += QStringLiteral("，按实际音高（记谱比实际%1 %2 个半音）")
                    .arg(report.transposition < 0 ? QStringLiteral("高") : QStringLiteral("低"))
                    .arg(std::abs(report.transposition));
    return line;
}

// Chooses one of three wordings. The warning comes first, so a tune over the limit gets it with or
// without rests; otherwise rests are mentioned only when there are some.
QString noteLine(const kelvane::ImportReport& report) {
    const int limit = kelvane::NoteCodeBuffer::MaxNotes;
    const QString written =
        report.rests == 0 ? QStringLiteral("%1 个音符").arg(report.notes)
                          : QStringLiteral("%1 个音符和 %2 个休止符").arg(report.notes).arg(report.rests);
    if (report.overNoteLimit())
        return QStringLiteral("注意：%1，超过了一首乐曲最多的 %2 个，转换时会被拒绝").arg(written).arg(limit);
    if (report.rests == 0)
        return QStringLiteral("音符：%1 个（最多 %2 个）").arg(report.notes).arg(limit);
    // Rests take up room beside the notes, so the sum is what stands next to the limit: 40 notes
    // and 5 rests read "共 45 个".
    return QStringLiteral("音符 %1 个，休止符 %2 个，共 %3 个（最多 %4 个）")
        .arg(report.notes)
        .arg(report.rests)
        .arg(report.notes + report.rests)
        .arg(limit);
}

// The first of the items joined by "、", with "…" for those left out.
QString listed(const QStringList& items, std::size_t most) {
    // mid returns the whole list when it is shorter than most, so "…" appears only when something
    // was cut: with most at 2, the items 3, 5 and 9 give "3、5…".
    QString list = items.mid(0, static_cast<qsizetype>(most)).join(u'、');
    return static_cast<std::size_t>(items.size()) > most ? list + QStringLiteral("…") : list;
}

QString tooShortLine(const kelvane::ImportReport& report) {
    QString line = QStringLiteral("短于十六分音符的音符：%1").arg(report.tooShortNotes);
    QStringList bars;
    for (const std::string& bar : report.mergedBars)
        bars.append(text(bar));
    // The count stands alone when the report names no bars.
    if (!bars.isEmpty())
        line += QStringLiteral("，已并入第 %1 小节").arg(listed(bars, ListedBars));
    return line;
}

// The error and its bar are read only when at least one rest is inexact; otherwise the line ends
// with the count 0.
QString restLine(const kelvane::ImportReport& report) {
    QString line = QStringLiteral("未能准确保留的休止：%1").arg(report.inexactRests);
    if (report.inexactRests > 0) {
        // Below 10 ms one decimal is kept, above it none: 0.00346 s reads "3.5" and 0.0246 s reads
        // "25". The choice is made before rounding, so 9.96 ms reads "10.0".
        const double ms = report.worstRestErrorSeconds * 1000;
        line += QStringLiteral("，发声时间误差最大 %1 毫秒（第 %2 小节）")
                    .arg(ms, 0, 'f', ms < 10 ? 1 : 0)
                    .arg(text(report.worstRestErrorBar));
    }
    return line;
}

// Tells either that the repeats were not followed or which bars were played, in playing order as
// the runs give them. The caller asks for this line only when the song has repeats marked.
QString repeatsLine(const kelvane::PlayedRepeats& repeats) {
    if (!repeats.followed)
        return QStringLiteral("未按反复记号演奏：小节按记谱顺序读取");
    QStringList runs;
    // Bars are text, not numbers, and a run of a single bar is written once: the runs 1 to 8 and 5
    // to 5 give "1–8、5".
    for (const auto& [first, last] : repeats.runs)
        runs.append(first == last ? text(first) : text(first) + QStringLiteral("–") + text(last));
    return QStringLiteral("已按反复记号演奏：第 %1 小节").arg(listed(runs, ListedRuns));
}

// A number the error does not carry is shown as "?", so the reasons below can ask for any index
// without checking the size first.
QString number(const kelvane::ImportError& error, std::size_t index) {
    return index < error.numbers.size() ? QString::number(error.numbers[index]) : QStringLiteral("?");
}

// Only the low eight bits are shown, padded to two digits: 248 gives "0xF8" and 9 gives "0x09".
// The "0x" is added after toUpper so that its x stays small. An absent number counts as 0.
QString hexByte(const kelvane::ImportError& error, std::size_t index) {
    const auto byte = static_cast<unsigned>(index < error.numbers.size() ? error.numbers[index] : 0) & 0xFF;
    return QStringLiteral("0x") + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
}

// "track", "channel" and "part", as the library names the voices of a song.
QString voiceKind(const std::string& english) {
    // Any word other than the first two is worded as a part.
    return english == "track"     ? QStringLiteral("音轨")
           : english == "channel" ? QStringLiteral("通道")
                                  : QStringLiteral("声部");
}

QString formatName(kelvane::SongFormat format) {
    switch (format) {
    case kelvane::SongFormat::Midi:
        return QStringLiteral("MIDI 文件");
    case kelvane::SongFormat::MusicXml:
        return QStringLiteral("MusicXML 乐谱");
    case kelvane::SongFormat::CompressedMusicXml:
        return QStringLiteral("压缩的 MusicXML 乐谱");
    case kelvane::SongFormat::Ringtone:
        return QStringLiteral("RTTTL 铃声");
    }
    return QStringLiteral("文件");
}

// What is wrong, without the final stop. Text from the file (quoted) and words of other libraries
// (detail) are shown as they are.
QString refusalClause(const kelvane::ImportError& e) {
    using Reason = kelvane::ImportReason;
    // Built before the reason is known, which is harmless when the error has no numbers, because
    // number then gives "?". Only the reasons about a single MIDI track use track, and for them
    // the first number is the track's.
    const QString quoted = text(e.quoted), detail = text(e.detail);
    const QString track = QStringLiteral("音轨 %1").arg(number(e, 0));
    // What the numbers, quoted and detail hold depends on the reason, so each case must read them
    // in the order in which the library fills them for that reason.
    switch (e.reason) {
    case Reason::CannotOpen:
        // The first number is the system's error code here, and 0 is used when there is none.
        return QStringLiteral("无法打开文件：%1")
            .arg(toolkit::systemErrorText(e.numbers.empty() ? 0 : int(e.numbers[0])));
    case Reason::CannotRead:
        return QStringLiteral("无法读取文件：%1")
            .arg(toolkit::systemErrorText(e.numbers.empty() ? 0 : int(e.numbers[0])));
    case Reason::IsAFolder:
        return QStringLiteral("这是文件夹，不是文件");
    case Reason::NotARegularFile:
        return QStringLiteral("这不是普通文件，而是命名管道、设备或套接字：只能导入文件");
    case Reason::TooLarge:
        // The limit comes in bytes; shifting by 20 bits divides by 1048576 and rounds down, so
        // 16777216 is shown as 16.
        return QStringLiteral("文件超过 %1 MB，比任何可导入的乐曲都大")
            .arg((e.numbers.empty() ? 0 : e.numbers[0]) >> 20);
    case Reason::NotASong:
        return QStringLiteral("文件既不是 MIDI 文件、MusicXML 乐谱，也不是 RTTTL 铃声");
    case Reason::SoundRecording:
        return QStringLiteral("文件是录音（%1），不是音符：只能导入 MIDI 文件、MusicXML 乐谱和 RTTTL 铃声")
            .arg(detail);
    case Reason::XmlButNotMusicXml:
        return QStringLiteral("文件是 XML，但不是 MusicXML 乐谱：它的根元素是 %1").arg(quoted);

    case Reason::NoSuchVoice:
        // The kind of voice stands twice in the sentence and arg fills both: "channel" with the
        // numbers 9 and 4 reads "没有通道 9：共有 4 个通道".
        return QStringLiteral("没有%1 %2：共有 %3 个%1").arg(voiceKind(e.detail), number(e, 0), number(e, 1));
    case Reason::RingtoneHasOneMelody:
        return QStringLiteral("铃声只有一条旋律，没有音轨 %1").arg(number(e, 0));
    case Reason::VoiceHasNoNotes:
        // The name brings its own leading space, so a voice without a name leaves no gap. All
        // three places are filled in one call, so a "%1" in a name from the file is not taken for
        // a place.
        return QStringLiteral("%1 %2%3 没有音符")
            .arg(voiceKind(e.detail), number(e, 0), quoted.isEmpty() ? QString() : u' ' + quoted);
    case Reason::NoNotesOutsidePercussion:
        return QStringLiteral("除打击乐通道外，文件中没有音符");
    case Reason::ScoreHasNoParts:
        return QStringLiteral("乐谱没有声部");
    case Reason::RingtoneHasNoNotes:
        return QStringLiteral("铃声没有音符");
    case Reason::SongTooLong:
        return QStringLiteral("乐曲太长，超过了可导入的最长时间");

    case Reason::MidiHeaderMissing:
        return QStringLiteral("文件开头不是 MIDI 文件头");
    case Reason::MidiHeaderCutShort:
        return QStringLiteral("MIDI 文件头不完整");
    case Reason::MidiFormatTwo:
        return QStringLiteral("不能导入格式 2（各自独立的乐段）的 MIDI 文件");
    case Reason::MidiFormatUnknown:
        return QStringLiteral("未知的 MIDI 格式 %1").arg(number(e, 0));
    case Reason::MidiNoTicks:
        return QStringLiteral("MIDI 文件头没有给出每拍或每帧的 tick 数");
    case Reason::MidiChunkHeaderCutShort:
        return QStringLiteral("文件在块头中间结束");
    case Reason::MidiChunkTooLong:
        return QStringLiteral("一个块声称有 %1 字节，但文件只剩 %2 字节").arg(number(e, 0), number(e, 1));
    case Reason::MidiTooManyTracks:
        return QStringLiteral("文件的音轨超过 %1 条").arg(number(e, 0));
    case Reason::MidiNoTracks:
        return QStringLiteral("MIDI 文件没有音轨");
    case Reason::MidiTooManyNoteEvents:
        return QStringLiteral("文件的音符事件超过 %1 个").arg(number(e, 0));
    case Reason::MidiTooManyMetaEvents:
        return QStringLiteral("文件的速度、拍号和调号事件超过 %1 个").arg(number(e, 0));
    case Reason::MidiTrackEndsInDeltaTime:
        return QStringLiteral("%1 在时间间隔中间结束").arg(track);
    case Reason::MidiTrackEndsBeforeEvent:
        return QStringLiteral("%1 在事件之前结束").arg(track);
    case Reason::MidiTrackDataWithoutStatus:
        return QStringLiteral("%1 在应开始事件的地方是数据字节").arg(track);
    case Reason::MidiTrackUnknownEvent:
        // Here the second number is the offending byte, after the track's number.
        return QStringLiteral("%1 有文件中不应出现的事件 %2").arg(track, hexByte(e, 1));
    case Reason::MidiTrackEndsInChannelMessage:
        return QStringLiteral("%1 在通道消息中间结束").arg(track);
    case Reason::MidiTrackDataByteAbove127:
        return QStringLiteral("%1 有大于 127 的数据字节 %2").arg(track, hexByte(e, 1));
    case Reason::MidiTrackEndsInSystemExclusive:
        return QStringLiteral("%1 在系统专用消息中间结束（其长度超出了音轨）").arg(track);
    case Reason::MidiTrackEndsInMetaEvent:
        return QStringLiteral("%1 在元事件中间结束（其长度超出了音轨）").arg(track);

    case Reason::XmlTooDeep:
        return QStringLiteral("XML 元素嵌套超过 %1 层").arg(number(e, 0));
    case Reason::XmlTooManyNodes:
        return QStringLiteral("XML 的元素超过 %1 个，或元素与属性合计超过 %2 个")
            .arg(number(e, 0), number(e, 1));
    case Reason::XmlNotWellFormed:
        return QStringLiteral("XML 格式不正确：%1").arg(detail);
    case Reason::ScoreTimewise:
        return QStringLiteral("不能导入按时间排列（timewise）的 MusicXML 乐谱，请按声部（partwise）导出");
    case Reason::ScoreRootMissing:
        // The root element is mentioned only when the error quotes one.
        return quoted.isEmpty() ? QStringLiteral("这个 XML 不是 MusicXML 乐谱")
                                : QStringLiteral("这个 XML 不是 MusicXML 乐谱：它的根元素是 %1").arg(quoted);
    case Reason::ScoreDivisionsNotANumber:
        return QStringLiteral("乐谱的 <attributes> 给出的 divisions %1 不是数字").arg(quoted);
    case Reason::ScoreDivisionsOutOfRange:
        return QStringLiteral("乐谱的 <attributes> 给出的 divisions %1 太小或超过 %2")
            .arg(quoted, number(e, 0));
    case Reason::ScoreDurationNotANumber:
        return QStringLiteral("乐谱的 <%1> 的时值 %2 不是数字").arg(detail, quoted);
    case Reason::ScoreDurationOutOfRange:
        return QStringLiteral("乐谱的 <%1> 的时值 %2 小于 0 或超过 %3").arg(detail, quoted, number(e, 0));
    case Reason::ScoreBadPitch:
        return QStringLiteral("乐谱的一个 <note> 的音高不是钢琴音域内的音级、变音和八度");
    case Reason::ScoreTooLong:
        return QStringLiteral("乐谱的 <%1> 使乐曲超过了可导入的最长时间").arg(detail);
    case Reason::ScoreBadTransposition:
        return QStringLiteral("乐谱的 <%1> 给出的移调不是整数个半音和八度").arg(detail);
    case Reason::ScoreRepeatsTooLong:
        return QStringLiteral("乐谱按反复记号演奏超过 %1 个小节").arg(number(e, 0));
    case Reason::ScoreRepeatsTooMuch:
        return QStringLiteral("乐谱按反复记号演奏超过 %1 个元素（音符、休止符及其内容）").arg(number(e, 0));

    case Reason::ZipUnreadable:
        return QStringLiteral("压缩的乐谱不是可读的 zip 压缩包：%1").arg(detail);
    case Reason::ZipTooManyEntries:
        return QStringLiteral("压缩包的条目超过 %1 个").arg(number(e, 0));
    case Reason::ZipHasNoScore:
        return QStringLiteral("zip 压缩包中没有 MusicXML 乐谱");
    case Reason::ZipDirectoryDamaged:
        return QStringLiteral("压缩包的目录已损坏");
    case Reason::ZipEntryTooLarge:
        // The first number is the unpacked size and the second the limit; changing them round
        // would still compile but tell the reverse.
        return QStringLiteral("压缩包中的 %1 解压后有 %2 字节，超过了乐谱最多的 %3 字节")
            .arg(quoted, number(e, 0), number(e, 1));
    case Reason::ZipEntryCannotUnpack:
        return QStringLiteral("无法解压压缩包中的 %1：%2").arg(quoted, detail);
    case Reason::ZipEntryDamaged:
        return QStringLiteral("压缩包中的 %1 已损坏：%2").arg(quoted, detail);
    case Reason::ZipEntryLargerThanClaimed:
        return QStringLiteral("压缩包中的 %1 解压后比目录所说的大").arg(quoted);

    case Reason::RingtoneHasNoLine:
        return QStringLiteral("铃声没有“名称:设置:音符”这样的一行");
    case Reason::RingtoneSettingMalformed:
        return QStringLiteral("铃声设置 %1 不是 d=4 这样的形式").arg(quoted);
    case Reason::RingtoneSettingNotANumber:
        return QStringLiteral("铃声设置 %1 给出的不是整数").arg(quoted);
    case Reason::RingtoneSettingOutOfRange:
        return QStringLiteral("铃声设置 %1 超出了范围").arg(quoted);
    case Reason::RingtoneBadNote:
        return QStringLiteral("%1 不是铃声的音符").arg(quoted);
    case Reason::RingtoneTooManyNotes:
        return QStringLiteral("铃声的音符超过 %1 个").arg(number(e, 0));
    case Reason::RingtoneTooLong:
        return QStringLiteral("铃声太长，超过了可导入的最长时间");
    }
    // Reached only by a reason without a case above, so the user still gets a sentence.
    return QStringLiteral("无法导入这个文件");
}

} // namespace

// Builds the sentence from the inside out: the clause, the byte it concerns, the format in front,
// and the stop last. An error in a MIDI file can read "MIDI 文件无法读取：音轨 2 在事件之前结束（位于第 120 字节）。"
QString refusalReason(const kelvane::ImportError& error) {
    QString sentence = refusalClause(error);
    // The test is for an offset being there, not for its value, so offset 0 is told too.
    if (error.offset)
        sentence += QStringLiteral("（位于第 %1 字节）").arg(*error.offset);
    if (error.format)
        sentence = QStringLiteral("%1无法读取：%2").arg(formatName(*error.format), sentence);
    return sentence + u'。';
}

// The order of the lines is fixed. Counts of dropped, moved or ignored things appear even at 0,
// which tells the user that nothing was lost there; the default reason, the speed warning and the
// repeats appear only when they apply.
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
    // The two differ when the song's tempo could not be taken over as it is, and the line gives
    // both figures.
    if (report.speed != report.sourceTempo)
        lines.append(QStringLiteral("注意：原曲速度 %1 超出了播放器的速度范围，改用速度 %2")
                         .arg(report.sourceTempo)
                         .arg(report.speed));
    // A song without marked repeats gets no line; one whose marks were not followed gets a line
    // that says so.
    if (report.repeats.marked)
        lines.append(repeatsLine(report.repeats));
    return lines;
}

// The Play call is worded from the tune's own options, the same values that came with its
// notation. The name, the call and the report go in with one arg call, so none of them is searched
// for places.
QString imported(const QString& songName, const ImportedTune& tune) {
    return QStringLiteral("已导入“%1”。\n固件中请这样播放：%2\n（试听已按此设置。）\n\n%3")
        .arg(songName, PreviewSettingsMenu::playCall(tune.play), reportLines(tune.report).join(u'\n'));
}

QString refused(const QString& songName, const ImportFailure& failure) {
    // This kind has a fixed sentence naming what can be imported, and failure.message is not used.
    if (failure.kind == ImportFailure::Kind::NotASong)
        return QStringLiteral(
                   "“%1”不是可以导入的乐曲：只能导入 MIDI 文件、MusicXML 乐谱（.musicxml、.xml、.mxl）"
                   "和 RTTTL 铃声。乐谱文本请用“打开…”打开。")
            .arg(songName);
    // No stop is added, because a message made by refusalReason already ends with one.
    return QStringLiteral("无法导入“%1”：%2").arg(songName, failure.message);
}

} // namespace ImportMessages
