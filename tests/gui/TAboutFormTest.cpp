/*
 * Checks the About box through the global AboutForm, which Qt Test's init() builds anew before
 * each test and cleanup() deletes after it, so no height, focus or emphasis leaks from one test to
 * the next. Tests of layout, fonts and links work on the hidden form, reading its widgets or
 * sending them events directly. Those about keys, focus and closing need the box open: they queue
 * their steps before ShowModal() blocks, store what they see in locals and compare afterwards.
 * Link tests put a RecordingDesktop on the stack first, so that clicks end up as requests to read
 * back.
 */
#include "TAboutForm.h"
#include "GuiTestMain.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

namespace {

// Sends the move straight to this widget and returns once it is handled. The real pointer stays
// where it is, so no enter or leave events come along. A widget that ignores the move lets it
// travel on to its parent.
void moveOver(QWidget* widget, QPoint at = QPoint(2, 2)) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(widget, &move);
}

// Not the opposite of atRest(): a link with just one of bold and underline satisfies neither, so a
// half-applied style fails both checks. Italic belongs to both states.
bool emphasised(const toolkit::TStaticText* link) {
    const QFont font = link->font();
    return font.bold() && font.underline() && font.italic();
}

bool atRest(const toolkit::TStaticText* link) {
    const QFont font = link->font();
    return !font.bold() && !font.underline() && font.italic();
}

// Opens the box modally, runs the steps inside it, then closes it with its button.
void whileOpen(const std::function<void()>& steps) {
    // The zero timer fires once ShowModal() runs its event loop; called directly, the steps would
    // run before the box is open. A failed QVERIFY inside the steps would leave just their lambda,
    // so callers record values there and check them after this returns.
    QTimer::singleShot(0, [steps] {
        steps();
        AboutForm->CloseButton->click();
    });
    AboutForm->ShowModal();
}

} // namespace

class TAboutFormTest : public QObject {
    Q_OBJECT

private slots:
    void init() { AboutForm = new TAboutForm; }
    void cleanup() { delete AboutForm; }

    void startsHiddenWithItsDesign() {
        QVERIFY(!AboutForm->isVisible());
        QCOMPARE(AboutForm->windowTitle(), QStringLiteral("关于"));
        QCOMPARE(AboutForm->size(), QSize(315, 188));
        QCOMPARE(AboutForm->pos(), QPoint(235, 134));
        // Equal limits mean the user cannot resize the box; its height changes by code alone.
        QCOMPARE(AboutForm->minimumSize(), AboutForm->maximumSize());
        QVERIFY(!(AboutForm->windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(AboutForm->CloseButton->text(), QStringLiteral("关 闭"));
        QCOMPARE(AboutForm->MoreButton->text(), QStringLiteral("源程序"));
        QCOMPARE(AboutForm->StaticText4->text(), QStringLiteral("KelvaneV1.0"));
        // The pane starts at y 192, below the 188 pixels of the closed box, and ends at 353,
        // within the 360 of the expanded one. It is thus out of sight until the box grows.
        QCOMPARE(AboutForm->Memo->geometry(), QRect(8, 192, 297, 161));
        QVERIFY(AboutForm->Memo->isReadOnly());
        QCOMPARE(AboutForm->cursor().shape(), Qt::PointingHandCursor);
        // A child without a cursor of its own inherits the form's hand, so the button has to set
        // the arrow itself.
        QCOMPARE(AboutForm->CloseButton->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(AboutForm->StaticTextUrl->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(AboutForm->Image->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(AboutForm->Image->pixmap().size(), QSize(32, 32));
    }

    void fontsResolveToInstalledFacesOfTheSameStyle() {
        QFont title = AboutForm->StaticText4->font();
        // With several families Qt takes the first that matches, which would hide a last choice
        // that is not installed. Keeping just the last one makes QFontInfo report what that name
        // resolves to.
        title.setFamilies({title.families().last()});
        QVERIFY(QFontInfo(title).family().contains(QStringLiteral("Kai")));
        QVERIFY(QFontInfo(AboutForm->StaticText4->font()).bold());
        QVERIFY(QFontInfo(AboutForm->Memo->font()).fixedPitch());
        QVERIFY(QFontInfo(AboutForm->StaticTextUrl->font()).italic());
        const QFontMetrics captions(AboutForm->font());
        // One character at a time, so that a failure prints the one the face lacks.
        for (QChar c : QStringLiteral("关闭源程序开发组"))
            QVERIFY2(captions.inFont(c), qPrintable(QString(c)));
    }

    void showsThePlayerSourceWithCrLfLines() {
        QFile header(QStringLiteral(KELVANE_TONBREK_HEADER));
        QVERIFY(header.open(QIODevice::ReadOnly));
        QString expected = QString::fromUtf8(header.readAll());
        // Turns each LF into CR LF, which matches the pane as long as the header itself is stored
        // with bare LFs.
        expected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        QCOMPARE(AboutForm->Memo->Text(), expected);
        // Without this, an empty header and an empty pane would compare equal.
        QVERIFY(AboutForm->Memo->LineCount() > 250);
    }

    void sourceButtonTogglesTheHeight() {
        // Two full rounds, so that collapsing is shown to lead back to a state from which the box
        // expands again.
        const int heights[] = {360, 188, 360, 188};
        for (int height : heights) {
            AboutForm->MoreButton->click();
            QCOMPARE(AboutForm->height(), height);
            QCOMPARE(AboutForm->width(), 315);
            QCOMPARE(AboutForm->Memo->geometry(), QRect(8, 192, 297, 161));
        }
        // From any other height the first press expands.
        AboutForm->setFixedHeight(200);
        AboutForm->MoreButton->click();
        QCOMPARE(AboutForm->height(), 360);
    }

    void linksAreEmphasisedUnderThePointerUntilThePanelResetsThem() {
        toolkit::TStaticText* email = AboutForm->StaticTextEmail;
        toolkit::TStaticText* url = AboutForm->StaticTextUrl;
        QVERIFY(atRest(email) && atRest(url));
        const int restWidth = email->width();

        moveOver(email);
        QVERIFY(emphasised(email));
        QVERIFY(atRest(url));
        // Bold letters are wider, so the label must grow with its text or the end would be cut
        // off.
        QVERIFY(email->width() > restWidth);
        moveOver(url);
        // Leaving a link without crossing the panel keeps its emphasis.
        QVERIFY(emphasised(email) && emphasised(url));

        // The picture, the title and the credit line take their own pointer moves.
        moveOver(AboutForm->Image);
        // If one of these let the move through to the panel, both links would fall back to rest.
        moveOver(AboutForm->StaticText4);
        moveOver(AboutForm->StaticText5);
        QVERIFY(emphasised(email) && emphasised(url));

        // Clicking changes no style.
        RecordingDesktop desktop;
        QTest::mouseClick(url, Qt::LeftButton);
        QVERIFY(emphasised(url));

        // The event goes to the panel's client widget whatever lies at that point, because
        // sendEvent does no hit testing.
        moveOver(AboutForm->Panel->client(), QPoint(280, 10));
        QVERIFY(atRest(email) && atRest(url));
        QCOMPARE(email->width(), restWidth);
    }

    // The links lead to what is on the user's machine: the example tunes and the manual.
    void linksAndPictureOpenTheirTargets() {
        RecordingDesktop desktop;
        QTest::mouseClick(AboutForm->StaticTextEmail, Qt::LeftButton);
        QTest::mouseClick(AboutForm->StaticTextUrl, Qt::LeftButton);
        QTest::mouseClick(AboutForm->Image, Qt::LeftButton);
        // Requests are kept in click order: 0 for the examples, 1 for the manual, 2 for the
        // picture, which must match 1.
        QCOMPARE(desktop.requests.size(), 3);
        QCOMPARE(AboutForm->StaticTextEmail->text(), QStringLiteral("示例乐曲"));
        QCOMPARE(desktop.requests[0].kind, QStringLiteral("open"));
        QCOMPARE(desktop.requests[0].owner, static_cast<QWidget*>(AboutForm));
        const QString examples = QUrl(desktop.requests[0].text).toLocalFile();
        QVERIFY2(QDir(examples).entryList({"*.txt"}).contains("two-tigers.txt"), qPrintable(examples));

        QCOMPARE(AboutForm->StaticTextUrl->text(), QStringLiteral("使用说明"));
        QCOMPARE(desktop.requests[1].kind, QStringLiteral("open"));
        QCOMPARE(desktop.requests[1].verb, QString());
        QFile manual(QUrl(desktop.requests[1].text).toLocalFile());
        QVERIFY2(manual.open(QIODevice::ReadOnly), qPrintable(desktop.requests[1].text));
        QVERIFY(manual.readLine().startsWith("# Kelvane"));
        QCOMPARE(desktop.requests[2].text, desktop.requests[1].text);
        QCOMPARE(desktop.requests[2].verb, desktop.requests[1].verb);
    }

    // The installed Song and Kai faces draw Latin letters in cells of one width, which splits a word
    // at its narrow letters; the program's name is drawn in a proportional face.
    void theProgramsNameReadsAsOneWord() {
        for (const toolkit::TStaticText* text : {AboutForm->StaticText4, AboutForm->StaticText5}) {
            QVERIFY(text->text().contains(QStringLiteral("Kelvane")));
            const QFontMetrics metrics(text->font());
            // In cells of one width the test fails: with 8 pixels for both letters, 16 is not
            // below 8. A proportional face with, say, 3 for the l and 11 for the m passes, as 6 is
            // below 11.
            QVERIFY2(2 * metrics.horizontalAdvance(u'l') < metrics.horizontalAdvance(u'm'),
                     qPrintable(text->objectName()));
        }
        // Its Chinese still comes from the face the design names.
        QVERIFY(AboutForm->StaticText4->font().families().contains(QStringLiteral("楷体_GB2312")));
        QVERIFY(AboutForm->StaticText5->font().families().contains(QStringLiteral("宋体")));
    }

    void escapeDoesNotCloseAndEnterPressesTheFocusedButton() {
        bool stillOpenAfterEscape = false;
        int heightAfterEnter = 0;
        QWidget* firstFocus = nullptr;
        whileOpen([&] {
            firstFocus = AboutForm->focusWidget();
            QTest::keyClick(AboutForm, Qt::Key_Escape);
            stillOpenAfterEscape = AboutForm->isVisible();
            AboutForm->MoreButton->setFocus();
            QTest::keyClick(AboutForm->MoreButton, Qt::Key_Return);
            // 360 shows that Return pressed the focused button; had it gone to the close button,
            // the height would still be 188.
            heightAfterEnter = AboutForm->height();
        });
        QCOMPARE(firstFocus, static_cast<QWidget*>(AboutForm->CloseButton));
        QVERIFY(stillOpenAfterEscape);
        QCOMPARE(heightAfterEnter, 360);
        QVERIFY(!AboutForm->isVisible());
    }

    void enterInTheSourcePanePressesNoButton() {
        int heightAfterEnter = 0;
        bool stillOpen = false;
        whileOpen([&] {
            AboutForm->MoreButton->setFocus();
            // Expands the box first, so that the pane lies inside the visible area when it takes
            // the focus.
            AboutForm->MoreButton->click();
            AboutForm->Memo->setFocus();
            QTest::keyClick(AboutForm->Memo, Qt::Key_Return);
            QTest::keyClick(AboutForm->Memo, Qt::Key_Enter);
            heightAfterEnter = AboutForm->height();
            stillOpen = AboutForm->isVisible();
        });
        QCOMPARE(heightAfterEnter, 360);
        QVERIFY(stillOpen);
        // A dialog hands an Enter key that its focused widget leaves unhandled to the default
        // button, so neither button may have that role.
        QVERIFY(!AboutForm->CloseButton->isDefault() && !AboutForm->MoreButton->isDefault());
    }

    void enterOnTheCloseButtonCloses() {
        bool closedByEnter = false;
        // whileOpen() is no use here: its own click on the close button would hide whether Enter
        // did the work.
        QTimer::singleShot(0, [&] {
            AboutForm->CloseButton->setFocus();
            QTest::keyClick(AboutForm->CloseButton, Qt::Key_Return);
            closedByEnter = !AboutForm->isVisible();
            // Ends the modal loop when Enter had no effect, so the test fails instead of hanging.
            if (!closedByEnter)
                AboutForm->close();
        });
        AboutForm->ShowModal();
        QVERIFY(closedByEnter);
    }

    void stateSurvivesClosingAndReopening() {
        // Leaves three traces for the second opening to find: the expanded height, the emphasised
        // link and the focus in the pane.
        whileOpen([] {
            AboutForm->MoreButton->click();
            moveOver(AboutForm->StaticTextUrl);
            AboutForm->Memo->setFocus();
        });
        QWidget* focus = nullptr;
        int height = 0;
        bool urlEmphasised = false;
        whileOpen([&] {
            focus = AboutForm->focusWidget();
            height = AboutForm->height();
            urlEmphasised = emphasised(AboutForm->StaticTextUrl);
        });
        QCOMPARE(focus, static_cast<QWidget*>(AboutForm->Memo));
        QCOMPARE(height, 360);
        QVERIFY(urlEmphasised);
    }

    void closingHidesWithTheCancelResult() {
        int result = -1;
        // Closes the window itself rather than through its button; QDialog treats that as a
        // rejection.
        QTimer::singleShot(0, [] { AboutForm->close(); });
        result = AboutForm->ShowModal();
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!AboutForm->isVisible());
    }
};

KELVANE_GUI_TEST_MAIN(TAboutFormTest)
#include "TAboutFormTest.moc"
