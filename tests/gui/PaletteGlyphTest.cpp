/*
 * Draws the palette's key pictures into images and checks them pixel by pixel, after checking the
 * table of keys itself. A picture is mostly judged by its rows: inkedRows reduces it to the set of
 * rows holding dark pixels, rowsInked and rowsClear question ranges of that set, and describe
 * turns it into the failure message. Bars and underlines are also checked column by column. The
 * tests share no state, so each can run alone and in whatever order.
 */
#include "PaletteGlyph.h"
#include "GuiTestMain.h"
#include "PaletteKeys.h"

#include "kelvane/encoding/NotationEncoder.h"

#include <set>

using namespace kelvane::palette;

namespace {

// A pixel counts when it is more than half opaque and darker than middle grey, so faint smoothed
// edges are left out. The alpha test is needed because a fully transparent pixel can read as
// black, which would turn the border into ink.
bool inked(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return c.alpha() > 128 && qGray(c.rgb()) < 128;
}

// One dark pixel anywhere in a row is enough to enter it. The set is ordered, so describe lists
// the rows from top to bottom.
std::set<int> inkedRows(const QImage& image) {
    std::set<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inked(image, x, y))
                rows.insert(y);
    return rows;
}

// Both ends are included, so (2, 2) asks about a single row.
bool rowsInked(const std::set<int>& rows, int first, int last) {
    for (int row = first; row <= last; ++row)
        if (!rows.count(row))
            return false;
    return true;
}

// This is not the opposite of rowsInked: with row 5 alone inked, the range 5 to 6 is neither inked
// nor clear.
bool rowsClear(const std::set<int>& rows, int first, int last) {
    for (int row = first; row <= last; ++row)
        if (rows.count(row))
            return false;
    return true;
}

QString describe(const PaletteKey& key, const std::set<int>& rows) {
    QString text = QStringLiteral("SpeedButton%1 inked rows:").arg(key.buttonNumber);
    for (int row : rows)
        text += QStringLiteral(" %1").arg(row);
    return text;
}

} // namespace

class PaletteGlyphTest : public QObject {
    Q_OBJECT

private slots:
    void keysCoverTheNotationOnce() {
        std::set<int> numbers;
        std::set<std::string> texts;
        for (const PaletteKey& key : paletteKeys()) {
            numbers.insert(key.buttonNumber);
            texts.insert(key.appendedText);
            QVERIFY(!key.appendedText.empty() && key.appendedText.size() <= 6);
        }
        // Seventy different numbers from 1 to 71 with 69 absent leave no other gap, as 71 - 1 =
        // 70.
        QCOMPARE(numbers.size(), 70u);
        QCOMPARE(*numbers.begin(), 1);
        QCOMPARE(*numbers.rbegin(), 71);
        QVERIFY(!numbers.count(69));
        // Compared with the count of numbers above, a text shared by two of seventy keys would
        // leave 69 here.
        QCOMPARE(texts.size(), 70u);
        QCOMPARE(paletteKey(42).appendedText, std::string(" (.),"));
        QCOMPARE(paletteKey(36).appendedText, std::string("\r\n"));
        QCOMPARE(paletteKey(9).appendedText, std::string("|"));
        // Everything the palette types is notation the encoder accepts.
        std::string all;
        // The texts are joined in table order with nothing between them, so each one has to bring
        // its own separators.
        for (const PaletteKey& key : paletteKeys())
            all += key.appendedText;
        QVERIFY(kelvane::EncodeNotation(all).has_value());
    }

    void everyPictureIsACardOnATransparentBorder() {
        for (const PaletteKey& key : paletteKeys()) {
            // At scale 1 one image pixel is one picture unit: columns 0 to 16 and rows 0 to 24.
            const QImage image = paletteGlyph(key.glyph, 1).toImage();
            QCOMPARE(image.size(), QSize(17, 25));
            for (int x = 0; x < 17; ++x)
                QVERIFY(image.pixelColor(x, 0).alpha() == 0 && image.pixelColor(x, 24).alpha() == 0);
            for (int y = 0; y < 25; ++y)
                QVERIFY(image.pixelColor(0, y).alpha() == 0 && image.pixelColor(16, y).alpha() == 0);
            // These are the two opposite corners just inside the border, so the card reaches from
            // column 1 to 15 and from row 1 to 23.
            QCOMPARE(image.pixelColor(1, 1), CardColor);
            QCOMPARE(image.pixelColor(15, 23), CardColor);
        }
    }

    void notePicturesShowRegisterAndValueWhereTheyBelong() {
        for (const PaletteKey& key : paletteKeys()) {
            if (key.glyph.symbol != Symbol::Digit)
                continue;
            const std::set<int> rows = inkedRows(paletteGlyph(key.glyph, 1).toImage());
            const QString what = describe(key, rows);
            const bool low = key.glyph.registerDigit == kelvane::LowRegister;
            const bool high = key.glyph.registerDigit == kelvane::HighRegister;
            const int underlines = key.glyph.underlines;
            // The figure normally fills rows 5 to 17. Here it stands three rows higher, on 2 to
            // 14, which leaves 17 and 18 for the dot and 19 clear above the first underline on row
            // 20.
            if (low && underlines > 0) {
                // The figure moves up to make room for the dot below it.
                QVERIFY2(rowsInked(rows, 2, 2) && rowsInked(rows, 14, 14) && rowsClear(rows, 15, 16),
                         qPrintable(what));
                QVERIFY2(rowsInked(rows, 17, 18) && rowsClear(rows, 19, 19), qPrintable(what));
            } else {
                QVERIFY2(rowsInked(rows, 5, 5) && rowsInked(rows, 17, 17) && rowsClear(rows, 4, 4),
                         qPrintable(what));
                QVERIFY2(rowsClear(rows, 18, 18), qPrintable(what));
            }
            // Without underlines the dot has the space below the figure to itself and takes three
            // rows.
            if (low && underlines == 0)
                QVERIFY2(rowsInked(rows, 19, 21), qPrintable(what));
            // The conditional binds loosest, so the second branch is both calls joined: with
            // underlines the upper dot shrinks to rows 2 and 3 and row 1 must be clear.
            if (high)
                QVERIFY2(underlines == 0 ? rowsInked(rows, 1, 3)
                                         : rowsInked(rows, 2, 3) && rowsClear(rows, 1, 1),
                         qPrintable(what));
            else
                QVERIFY2(rowsClear(rows, 0, low && underlines > 0 ? 1 : 4), qPrintable(what));
            // count gives 0 or 1 and is compared with a truth value. Row 20 carries the first
            // underline, but it is also the middle of the dot on rows 19 to 21 under a low note
            // without underlines, so that case expects ink too.
            QVERIFY2(rows.count(20) == (underlines >= 1 || (low && underlines == 0)), qPrintable(what));
            QVERIFY2(rows.count(22) == (underlines == 2), qPrintable(what));
            QVERIFY2(rowsClear(rows, 23, 24), qPrintable(what));
        }
    }

    void underlinesSpanTheirThirteenColumns() {
        const QImage image = paletteGlyph({Symbol::Digit, 4, kelvane::MiddleRegister, 2}, 1).toImage();
        for (int row : {20, 22}) {
            // Columns 2 to 14 make thirteen, and the pixels on both sides must be free of ink.
            for (int x = 2; x <= 14; ++x)
                QVERIFY(inked(image, x, row));
            QVERIFY(!inked(image, 1, row) && !inked(image, 15, row));
        }
    }

    void markPicturesStandWhereTheyBelong() {
        const auto rowsOf = [](Symbol symbol) { return inkedRows(paletteGlyph({symbol}, 1).toImage()); };
        QCOMPARE(rowsOf(Symbol::Dash), (std::set<int>{11}));
        QVERIFY(rowsInked(rowsOf(Symbol::AugmentationDot), 10, 12));
        QVERIFY(rowsClear(rowsOf(Symbol::AugmentationDot), 0, 9));
        // Row 8 is left out of both ranges, so ink there passes either way.
        QVERIFY(rowsInked(rowsOf(Symbol::Tilde), 9, 13) && rowsClear(rowsOf(Symbol::Tilde), 0, 7));
        QVERIFY(rowsInked(rowsOf(Symbol::Zero), 4, 16) && rowsClear(rowsOf(Symbol::Zero), 17, 24));
        QVERIFY(rowsInked(rowsOf(Symbol::Sharp), 5, 17) && rowsClear(rowsOf(Symbol::Sharp), 0, 4));
        const QImage bar = paletteGlyph({Symbol::Bar}, 1).toImage();
        // The bar is one pixel wide, in the middle column of the seventeen.
        for (int y = 2; y <= 22; ++y)
            QVERIFY(inked(bar, 8, y) && !inked(bar, 7, y) && !inked(bar, 9, y));
        QVERIFY(rowsInked(rowsOf(Symbol::ReturnArrow), 6, 19));
    }

    void picturesStaySharpOnScaledScreens() {
        const QPixmap doubled = paletteGlyph({Symbol::Digit, 5, kelvane::HighRegister, 1}, 2);
        QCOMPARE(doubled.size(), QSize(34, 50));
        QCOMPARE(doubled.deviceIndependentSize(), QSizeF(17, 25));
        // The underline is drawn at the finer pixels, two device rows for one picture row.
        const QImage image = doubled.toImage();
        // Picture row 20 becomes device rows 40 and 41 at scale 2. Ink on 39 or 42 would mean a
        // smeared line. Column 10 is picture column 5, well within the underline.
        QVERIFY(inked(image, 10, 40) && inked(image, 10, 41) && !inked(image, 10, 39) &&
                !inked(image, 10, 42));
    }
};

KELVANE_GUI_TEST_MAIN(PaletteGlyphTest)
#include "PaletteGlyphTest.moc"
