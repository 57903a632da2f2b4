#include "LineEnds.h"

namespace toolkit {

QString withCrLf(const QString& text) {
    QString normalised;
    normalised.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            normalised += u"\r\n";
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            normalised += u"\r\n";
        } else {
            normalised += c;
        }
    }
    return normalised;
}

} // namespace toolkit
