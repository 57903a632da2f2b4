#include "Fonts.h"

#include <QFont>
#include <QStringList>

namespace toolkit {

QFont pixelFont(const QString& family, int pixelSize) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

QFont captionFont(int pixelSize) {
    QFont font = pixelFont(QStringLiteral("宋体"), pixelSize);
    // Without antialiasing FreeType takes the face's embedded bitmaps where it has them, and hints
    // the outline fully to whole pixels where it has none.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont withLatinFace(const QFont& font, const QString& latinFamily) {
    QFont mixed = font;
    mixed.setFamilies({latinFamily, font.family()});
    return mixed;
}

void registerFontSubstitutes() {
    QFont::insertSubstitutions(
        QStringLiteral("宋体"),
        {QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC"), QStringLiteral("serif")});
    QFont::insertSubstitutions(
        QStringLiteral("楷体_GB2312"),
        {QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UMing CN"), QStringLiteral("serif")});
    QFont::insertSubstitutions(
        QStringLiteral("Courier New"),
        {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    QFont::insertSubstitutions(
        QStringLiteral("Times New Roman"),
        {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"), QStringLiteral("serif")});
}

} // namespace toolkit
