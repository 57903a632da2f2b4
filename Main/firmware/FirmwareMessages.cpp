/*
 * Words the outcome of a firmware build for the user in Chinese. A failed build is told by its
 * kind first and, where the kind does not settle the message, by its cause, with the compiler's
 * own output beneath for the causes that show it. A simulator proof can be told in two ways from
 * the same values: as its measured errors, or as a list of what exceeded a limit or did not match
 * the tune. The functions keep no results between calls, so they can be called in any order.
 */
#include "FirmwareMessages.h"

#include "SystemError.h"
#include "kelvane/board/Toolchain.h"

#include <QStringList>

#include <cmath>

using namespace kelvane::board;

namespace {

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The compiler's or the simulator's own words, shown as theirs.
QString saying(const QString& who, const std::string& output) {
    // Empty output adds nothing, not even the heading. One arg call fills both places, so a "%1"
    // inside the tool's output stays as it is.
    return output.empty() ? QString() : QStringLiteral("\n%1 的输出：\n%2").arg(who, text(output).trimmed());
}

// Zero counts as no system error: the empty string lets the sentence run straight on to its stop.
QString reason(int systemError) {
    return systemError ? QStringLiteral("（%1）").arg(toolkit::systemErrorText(systemError)) : QString();
}

} // namespace

namespace FirmwareMessages {

QString failure(const BuildFailure& failure) {
    using Cause = BuildFailure::Cause;
    const QString written = QStringLiteral("生成失败，未写入固件：");
    // These three kinds settle the message alone and do without the opening in written; any other
    // kind goes on to the cause.
    switch (failure.kind) {
    case BuildFailure::Kind::CompilerMissing:
        return QStringLiteral("未找到 8051 编译器 SDCC：请安装 Debian 软件包 %1。")
            .arg(Toolchain::CompilerPackage);
    case BuildFailure::Kind::SimulatorMissing:
        return QStringLiteral("未找到 8051 模拟器 s51：请安装 Debian 软件包 %1，或不勾选“在模拟器中验证”。")
            .arg(Toolchain::SimulatorPackage);
    case BuildFailure::Kind::Cancelled:
        return QStringLiteral("已取消，未写入固件。");
    default:
        break;
    }
    // The unit of number depends on the cause: seconds, an exit status, a signal, bytes, minutes
    // or MiB. Stated has no wording of its own and ends in the general sentence after the switch.
    switch (failure.cause) {
    case Cause::DataUnreadable:
        return written +
               QStringLiteral("无法读取数据文件夹“%1”中的播放程序文件。").arg(text(failure.subject));
    case Cause::NoTemporaryFolder:
        return written + QStringLiteral("无法建立临时文件夹%1。").arg(reason(failure.systemError));
    case Cause::TemporaryFile:
        return written + QStringLiteral("无法在临时文件夹中写入“%1”%2。")
                             .arg(text(failure.subject), reason(failure.systemError));
    case Cause::CompilerNotStarted:
        return written + QStringLiteral("无法启动编译器 SDCC%1。").arg(reason(failure.systemError));
    case Cause::CompilerTimedOut:
        return written + QStringLiteral("编译器 SDCC 在 %1 秒内没有完成。").arg(failure.number);
    case Cause::CompilerRefused:
        return written + QStringLiteral("编译器 SDCC 报错（退出状态 %1）。").arg(failure.number) +
               saying(QStringLiteral("SDCC"), failure.toolOutput);
    case Cause::CompilerCrashed:
        return written + QStringLiteral("编译器 SDCC 异常终止（信号 %1）。").arg(failure.number) +
               saying(QStringLiteral("SDCC"), failure.toolOutput);
    case Cause::FileSizeLimit:
        return written +
               QStringLiteral("编译器 SDCC 的文件达到了文件大小上限（ulimit -f，%1 字节），没有写完。")
                   .arg(failure.number) +
               saying(QStringLiteral("SDCC"), failure.toolOutput);
    case Cause::TemporaryFolderFull:
        return written +
               QStringLiteral("临时文件夹所在的磁盘几乎已满（只剩 %1 字节），编译器 SDCC 的文件没有写完；"
                              "可用环境变量 TMPDIR 指定有空间的文件夹。")
                   .arg(failure.number) +
               saying(QStringLiteral("SDCC"), failure.toolOutput);
    case Cause::RamShortage:
        return written + QStringLiteral("程序的变量放不进 %1 字节的内部 RAM。").arg(failure.number) +
               saying(QStringLiteral("SDCC"), failure.toolOutput);
    case Cause::CompilerOutput:
        return written + QStringLiteral("无法读懂编译器 SDCC 生成的“%1”。").arg(text(failure.subject));
    case Cause::MusicTooLong:
        return written + QStringLiteral(
                             "乐曲长约 %1 分钟，模拟器验证最多跟随 %2 分钟的音乐；请不勾选“在模拟器中验证”。")
                             .arg(failure.number)
                             .arg(failure.limit);
    case Cause::SimulatorNotRun:
        return written + QStringLiteral("模拟器 s51 未能运行%1。").arg(reason(failure.systemError));
    case Cause::SimulatorTimedOut:
        return written + QStringLiteral("模拟器 s51 在 %1 秒内没有奏完乐曲。").arg(failure.number);
    case Cause::SimulatorHung:
        return written + QStringLiteral("模拟器 s51 已停止响应：%1 秒内没有任何进展。").arg(failure.number);
    case Cause::RecordingTooLong:
        return written +
               QStringLiteral("模拟器记录的引脚变化超过 %1 MiB，远多于乐曲所需。").arg(failure.number);
    case Cause::Stated:
        break;
    }
    return written + QStringLiteral("程序无法生成。");
}

// The first arg call fills %1 to %3 and each later one takes the lowest place left, so the calls
// must keep this order. A drift of 0.0125 s over 60 s reads "60.0 秒内慢了 12.50 毫秒": the sign goes
// into the word, slow above zero and fast otherwise, and the figure is shown without it.
QString proofFigures(const Verification& proof) {
    return QStringLiteral("音高误差不超过 %1，时值误差不超过 %2，节拍误差不超过 %3（%4 秒内%5了 %6 毫秒）")
        .arg(text(percentBound(proof.worst.pitch)), text(percentBound(proof.worst.timing)),
             text(percentBound(std::abs(proof.drift.share))))
        .arg(proof.drift.over, 0, 'f', 1)
        .arg(proof.drift.seconds > 0 ? QStringLiteral("慢") : QStringLiteral("快"))
        .arg(std::abs(proof.drift.seconds) * 1000, 0, 'f', 2);
}

// Collects the lines in a fixed order: whether the tune was played through, the limits, then the
// follower's faults. The result is empty when none of them has anything to tell.
QString proofProblems(const Verification& proof) {
    QStringList lines;
    // A tune that did not finish gets only the first line, and silence is told here only when no
    // fault already speaks of it.
    if (!proof.finished)
        lines << QStringLiteral("程序没有在乐曲应有的时间内奏完。");
    else if (proof.notes.empty() && proof.faults.empty())
        lines << QStringLiteral("没有奏出任何音符。");
    // A value exactly at its limit passes. The drift can have either sign, so further down it is
    // compared by its size.
    if (proof.worst.pitch > Verification::PitchLimit)
        lines << QStringLiteral("有音符的音高误差达 %1，超过了 %2。")
                     .arg(text(percentBound(proof.worst.pitch)),
                          text(percentBound(Verification::PitchLimit)));
    if (proof.worst.timing > Verification::LengthLimit)
        lines << QStringLiteral("有音符的时值误差达 %1，超过了 %2。")
                     .arg(text(percentBound(proof.worst.timing)),
                          text(percentBound(Verification::LengthLimit)));
    if (std::abs(proof.drift.share) > Verification::TempoLimit)
        lines << QStringLiteral("节拍误差达 %1，超过了 %2。")
                     .arg(text(percentBound(std::abs(proof.drift.share))),
                          text(percentBound(Verification::TempoLimit)));
    // The follower's findings by kind: its lines begin with the kind's name.
    static const std::pair<const char*, QString> kinds[] = {
        {"pitch:", QStringLiteral("音高与播放程序的周期不符")},
        {"tempo:", QStringLiteral("节拍与播放程序不符：乐曲整体偏快或偏慢")},
        {"timing:", QStringLiteral("有音符的起奏时刻与播放程序不符")},
        {"silence missing:", QStringLiteral("音符之间缺少应有的静音")},
        {"lengths:", QStringLiteral("有音符的发声长度与播放程序不符")},
        {"the pin moved", QStringLiteral("蜂鸣器引脚在休止或曲终时没有静止")},
        {"the beeper pin", QStringLiteral("蜂鸣器引脚在休止或曲终时没有静止")},
    };
    int others = 0;
    for (const std::string& fault : proof.faults) {
        // The first matching prefix decides. Two of the prefixes share one sentence, and a kind
        // can occur many times, so a line already in the list is not added again; the comparison
        // includes the final stop because the stored lines have it.
        const auto kind =
            std::ranges::find_if(kinds, [&](const auto& k) { return fault.starts_with(k.first); });
        if (kind == std::end(kinds))
            ++others;
        else if (!lines.contains(kind->second + u'。'))
            lines << kind->second + u'。';
    }
    // Faults with no known prefix are counted rather than dropped: two "pitch:" faults and three
    // unknown ones give one pitch line and one line with the number 3.
    if (others)
        lines << QStringLiteral("有 %1 处演奏与乐谱不符：音符缺失，或没有在应有的时刻开始。").arg(others);
    return lines.join(u'\n');
}

} // namespace FirmwareMessages
