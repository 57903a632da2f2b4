#pragma once

#include <QFont>

namespace toolkit {

// A font of the family at a character height in pixels, as the window designs give their fonts.
QFont pixelFont(const QString& family, int pixelSize);

// 宋体 at a caption's character height, drawn black and crisp as a Song face's bitmap strikes show
// it at that size, not with the grey, soft edges of an antialiased outline.
QFont captionFont(int pixelSize);

// The font with its Latin letters taken from a proportional face: the Song and Kai faces installed draw
// them in cells of one width, where a narrow letter stands apart from its word ("Kel vane").
QFont withLatinFace(const QFont& font, const QString& latinFamily);

// The windows name the classic Windows faces; each is drawn with an installed face of the same
// style: a Song (Ming) face for 宋体, a Kai face for 楷体_GB2312, metric twins for the Western faces.
void registerFontSubstitutes();

} // namespace toolkit
