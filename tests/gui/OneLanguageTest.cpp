// The window speaks Chinese throughout, Qt's own dialogs, buttons and menus included, in the face of
// its captions, with its boxes centred on it.
#include "ContextMenus.h"
#include "GuiTestMain.h"
#include "LatinWords.h"
#include "QtLanguage.h"
#include "TMainForm.h"

#include "FileDialog.h"
#include "Fonts.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QToolTip>

namespace {

// Words in Latin letters among the texts a user reads in the widget: labels, buttons, menu entries
// and their tooltips. Keys (Ctrl+O) and accelerators ((&O)) are not words.
QStringList latinWords(QWidget* widget) {
    // findChildren searches the whole tree below the widget, so texts nested in inner panels are
    // gathered as well.
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        texts << label->text();
    // Buttons that are hidden are passed over, since nobody reads them. Labels are taken whether
    // shown or not.
    for (const QAbstractButton* button : widget->findChildren<QAbstractButton*>())
        if (button->isVisible())
            texts << button->text() << button->toolTip();
    // A menu entry's key follows its name after a tab.
    for (const QAction* action : widget->actions())
        texts << action->text().section(u'\t', 0, 0);
    // The bracketed form stands first in the alternation, so "打开(&O)" becomes "打开". Dropping just
    // the ampersand would leave "(O)", and the O would count as a word. A lone ampersand goes too:
    // "&Open" is searched as "Open".
    const QRegularExpression accelerator(QStringLiteral("\\(&[A-Za-z]\\)|&"));
    QStringList words;
    for (QString text : texts)
        words << latinWordsIn(text.remove(accelerator));
    return words;
}

} // namespace

class OneLanguageTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the tests, and skips them if it fails, so the windows that
    // init() builds come after the language is set.
    void initTestCase() { QVERIFY(toolkit::useLanguageOf(QLocale(QLocale::Chinese, QLocale::China))); }

    void init() {
        MainForm = new TMainForm;
        showActive(MainForm);
    }
    void cleanup() { delete MainForm; }

    void theEditorsMenuIsChinese() {
        // A failed check in the lambda returns from the lambda alone. The failure is still
        // recorded against the test.
        withContextMenu(MainForm->Memo->viewport(), [](QMenu* menu) {
            QVERIFY(entry(menu, QStringLiteral("撤消")));
            QVERIFY(entry(menu, QStringLiteral("全选")));
            QCOMPARE(latinWords(menu), QStringList{});
        });
    }

    void theFileDialogsAreChinese_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("open") << int(QFileDialog::AcceptOpen);
        QTest::newRow("save") << int(QFileDialog::AcceptSave);
    }
    void theFileDialogsAreChinese() {
        QFETCH(int, mode);
        // The dialog lives on the stack and has MainForm as its parent, so it is destroyed before
        // cleanup() deletes the form.
        toolkit::FileDialog dialog(MainForm, QStringLiteral("打开乐谱"), QDir::tempPath(),
                                   QStringLiteral("乐谱文本 (*.txt)"), QFileDialog::AcceptMode(mode));
        dialog.show();
        QStringList buttons;
        for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            buttons << button->text();
        QVERIFY2(buttons.contains(QStringLiteral("取消")), qPrintable(buttons.join(u',')));
        QCOMPARE(latinWords(&dialog), QStringList{});
        QCOMPARE(dialog.font(), toolkit::captionFont(12));
    }

    void messageBoxesAreChineseInTheCaptionsFaceAndCentredOnTheWindow() {
        MainForm->move(200, 150);
        QString buttons;
        QFont font;
        QPoint offCentre;
        // The timer is set before the click, because the click is expected to stay in the box's
        // own event loop until the box closes. The callback runs in that loop, reads the box and
        // accepts it. If no message box is up, buttons stays empty and the comparison with 确定
        // fails.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton* button : box->buttons())
                buttons += button->text();
            font = box->font();
            offCentre = box->frameGeometry().center() - MainForm->frameGeometry().center();
            box->accept();
        });
        MainForm->Memo->SetText(QStringLiteral(" 9,"));
        MainForm->OKButton->click();
        QCOMPARE(buttons, QStringLiteral("确定"));
        QCOMPARE(font, toolkit::captionFont(12));
        // The offsets in x and y are added without their signs: (1, -1) gives 2 and passes, (2, 1)
        // gives 3 and fails.
        QVERIFY2(offCentre.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
    }

    void tooltipsAreInTheCaptionsFace() { QCOMPARE(QToolTip::font(), toolkit::captionFont(12)); }
};

KELVANE_GUI_TEST_MAIN(OneLanguageTest)
#include "OneLanguageTest.moc"
