/*
 * Words a fault in layers: notationFaultText puts line and column before the sentence from
 * whatIsWrong, which looks at the fault's kind first and turns to flawText for the shape of a
 * token. Tokens are quoted through shownToken, in the warning of trailingTokenText as well.
 */
#include "NotationFaultText.h"

using kelvane::NotationError;
using kelvane::TokenFlaw;

namespace {

// What is wrong with an illegal token that is not empty; %1 stands for the token.
QString flawText(TokenFlaw flaw) {
    // Without a default label, a compiler can warn when a new flaw has no case here.
    switch (flaw) {
    case TokenFlaw::ForeignCharacter:
        return QStringLiteral("“%1” 含有简谱不用的字符");
    case TokenFlaw::MarkNotAlone:
        return QStringLiteral("“%1”：记号 - ~ 0 # (.) 要单独写在音符之后，用逗号隔开，如“4, #,”");
    case TokenFlaw::MissingComma:
        return QStringLiteral("“%1” 中间缺少逗号（每个音符、每个记号后面都要有逗号）");
    case TokenFlaw::NotADegree:
        return QStringLiteral("“%1” 不是音符（音符是 1–7）");
    case TokenFlaw::DottedRest:
        return QStringLiteral("“%1”：休止符不分高低音，不能加点");
    case TokenFlaw::BothRegisterDots:
        return QStringLiteral("“%1” 不能同时有高音点和低音点");
    case TokenFlaw::TooManyUnderscores:
        return QStringLiteral("“%1” 的下划线太多（最多两条：_ 八分音符，__ 十六分音符）");
    // whatIsWrong answers Empty before calling this, so the general sentence below serves
    // Misshapen.
    case TokenFlaw::Empty:
    case TokenFlaw::Misshapen:
        break;
    }
    return QStringLiteral("“%1” 不是音符或记号（音符如 1、1.、.1、1_、.1__）");
}

QString whatIsWrong(const NotationError& fault) {
    if (fault.kind == NotationError::Kind::MarkAfterRest)
        return QStringLiteral("“%1” 不能用在休止符之后（休止符只能加 - 和 (.)）")
            .arg(shownToken(fault.token, fault.tokenCut));
    if (fault.kind == NotationError::Kind::TooManyNotes)
        return QStringLiteral("第 %1 个音符超出了播放器的上限（%2 个音符）")
            .arg(fault.noteNumber)
            .arg(kelvane::NoteCodeBuffer::MaxNotes);
    // An empty token would leave nothing between the quotation marks, so this sentence has no
    // placeholder.
    if (fault.flaw == TokenFlaw::Empty)
        return QStringLiteral("这个逗号前没有音符或记号（多了一个逗号？）");
    return flawText(fault.flaw).arg(shownToken(fault.token, fault.tokenCut));
}

} // namespace

QString shownToken(const std::string& shown, bool cut) {
    // The size is given, so a NUL byte inside the token does not end it and is drawn as U+2400
    // below.
    QString token = QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
    for (QChar& c : token) {
        // The symbols stand in the order of the codes: a tab, 0x09, becomes U+2409. 0x7F lies
        // outside that run and has its own.
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7F)
            c = QChar(0x2421);
    }
    return cut ? token + QStringLiteral("…") : token;
}

QString notationFaultText(const NotationError& fault) {
    // The sentence quoting the token goes in last. Put in earlier, a token such as "%2" would be
    // taken for a placeholder and replaced by the column.
    return QStringLiteral("第 %1 行第 %2 列：%3")
        .arg(fault.position.line)
        .arg(fault.position.column)
        .arg(whatIsWrong(fault));
}

QString trailingTokenText(const kelvane::TrailingToken& trailing) {
    return QStringLiteral(
               "第 %1 行第 %2 列：“%3” 后面没有逗号，不会被转换（每个音符、每个记号后面都要有逗号）")
        .arg(trailing.position.line)
        .arg(trailing.position.column)
        .arg(shownToken(trailing.token, trailing.tokenCut));
}
