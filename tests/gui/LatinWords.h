// Words in Latin letters in what the window tells the user, who should meet no English.
#pragma once

#include <QRegularExpression>
#include <QStringList>

// The words of two or more Latin letters in the text, once the names it may hold (files, tracks, the
// Play call) are taken out.
inline QStringList latinWordsIn(QString text, const QStringList& names = {}) {
    for (const QString& name : names)
        text.remove(name);
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList words;
    for (const auto& match : word.globalMatch(text))
        words << match.captured();
    return words;
}
