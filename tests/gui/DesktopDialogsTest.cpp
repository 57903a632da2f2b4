// The boxes and dialogs the windows ask the desktop for, as the user meets them: captioned with the
// program's title, file dialogs in Chinese formats under a locale that is not Chinese, wide enough for
// their columns, adding the suffix of the chosen file type, and a number box that refuses a number out
// of range instead of cutting it to fit.
#include "GuiTestMain.h"
#include "LatinWords.h"
#include "PreviewSettingsMenu.h"
#include "QtLanguage.h"

#include "Desktop.h"
#include "FileDialog.h"
#include "TestFiles.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

const QString TuneFilter = QStringLiteral("乐谱文本 (*.txt);;所有文件 (*)");
const QString ImageFilter = QStringLiteral("Intel HEX 固件 (*.hex);;所有文件 (*)");

// Runs the steps inside the next modal dialog or box, once it is open.
void whenModal(const std::function<void(QWidget*)>& steps) {
    QTimer::singleShot(0, [steps] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        steps(modal);
    });
}

} // namespace

class DesktopDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The test means something only where the system speaks another language than the windows.
        QVERIFY(QLocale::system().language() != QLocale::Chinese);
        QVERIFY(toolkit::useLanguageOf(QLocale(QLocale::Chinese, QLocale::China)));
    }

    void messageBoxesAreCaptionedWithTheProgramsTitle() {
        auto* application = static_cast<toolkit::TApplication*>(qApp);
        application->Title = QStringLiteral("Kelvane");
        QString caption;
        whenModal([&](QWidget* box) {
            caption = box->windowTitle();
            static_cast<QMessageBox*>(box)->accept();
        });
        toolkit::ShowMessage(QStringLiteral("已保存。"));
        QCOMPARE(caption, QStringLiteral("Kelvane"));
    }

    void fileDialogsShowSizesAndDatesInChinese() {
        QTemporaryDir folder;
        writeBytes(folder.filePath("tune.txt"), QByteArray(36, ' '));
        writeBytes(folder.filePath("long.txt"), QByteArray(3 << 20, ' '));
        QVERIFY(QDir(folder.path()).mkdir("songs"));
        toolkit::FileDialog dialog(nullptr, QStringLiteral("打开乐谱"), folder.path(), TuneFilter,
                                   QFileDialog::AcceptOpen);
        dialog.show();
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(view);
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 3);

        QStringList shown;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                shown << view->model()->index(row, column, view->rootIndex()).data().toString();
        for (int column = 0; column < 4; ++column)
            shown << view->model()->headerData(column, Qt::Horizontal).toString();
        // The file names are the user's; "MB" is a unit, not a word.
        QVERIFY2(latinWordsIn(shown.join(u' '), {"tune.txt", "long.txt", "songs", "MB"}).isEmpty(),
                 qPrintable(shown.join(u',')));
        QVERIFY2(shown.contains(QStringLiteral("36 字节")), qPrintable(shown.join(u',')));
        QVERIFY2(shown.contains(QStringLiteral("3.0 MB")), qPrintable(shown.join(u',')));
    }

    void fileDialogsOpenWideEnoughForTheirColumns() {
        QTemporaryDir folder;
        writeBytes(folder.filePath("两只老虎.txt"), " 1, 2, 3, 1,");
        toolkit::FileDialog dialog(nullptr, QStringLiteral("打开乐谱"), folder.path(), TuneFilter,
                                   QFileDialog::AcceptOpen);
        dialog.show();
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);
        const QModelIndex file = view->model()->index(0, 0, view->rootIndex());
        const QFontMetrics metrics(view->font());
        // A cell keeps a margin either side of its text.
        const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        QHeaderView* header = view->header();
        for (int column = 1; column < 4; ++column) {
            const QString text = file.siblingAtColumn(column).data().toString();
            QVERIFY2(metrics.horizontalAdvance(text) + margins <= header->sectionSize(column),
                     qPrintable(text));
        }
        // Every column is in view without scrolling.
        QVERIFY2(header->length() <= view->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(header->length()).arg(view->viewport()->width())));
    }

    void savingAddsTheSuffixOfTheChosenType_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("chosenType"); // the entry of the filter picked in the dialog
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("a tune without a suffix") << TuneFilter << 0 << "两只老虎"
                                                 << "两只老虎.txt";
        QTest::newRow("a tune with its suffix") << TuneFilter << 0 << "两只老虎.txt"
                                                << "两只老虎.txt";
        QTest::newRow("a suffix of the user's own") << TuneFilter << 0 << "tune.v2"
                                                    << "tune.v2";
        QTest::newRow("all files chosen") << TuneFilter << 1 << "README"
                                          << "README";
        QTest::newRow("an image without a suffix") << ImageFilter << 0 << "固件"
                                                   << "固件.hex";
    }
    void savingAddsTheSuffixOfTheChosenType() {
        QFETCH(QString, filter);
        QFETCH(int, chosenType);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QTemporaryDir folder;
        whenModal([&](QWidget* dialog) {
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types);
            // As the combo box tells a choice the user makes.
            types->setCurrentIndex(chosenType);
            emit types->activated(chosenType);
            emit types->textActivated(types->itemText(chosenType));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(typed);
            static_cast<QDialog*>(dialog)->accept();
        });
        const QString path =
            toolkit::SaveFileName(nullptr, QStringLiteral("保存"), folder.filePath("乐谱.txt"), filter);
        QCOMPARE(path, folder.filePath(saved));
    }

    void aNumberOutOfRangeIsRefusedAndTheBoxStays() {
        QStringList told;
        bool stayedOpen = false;
        whenModal([&](QWidget* dialog) {
            auto* number = dialog->findChild<QSpinBox*>();
            QVERIFY(number);
            auto* typing = number->findChild<QLineEdit*>();
            typing->selectAll();
            QTest::keyClicks(typing, QStringLiteral("1300"));
            whenModal([&](QWidget* box) {
                told << static_cast<QMessageBox*>(box)->text();
                static_cast<QMessageBox*>(box)->accept();
            });
            QTest::keyClick(typing, Qt::Key_Return);
            stayedOpen = dialog->isVisible();
            typing->selectAll();
            QTest::keyClicks(typing, QStringLiteral("300"));
            QTest::keyClick(typing, Qt::Key_Return);
        });
        const std::optional<int> speed =
            toolkit::AskNumber(QStringLiteral("试听速度"), QStringLiteral("速度："), 120, 1, 1200);
        QCOMPARE(told, QStringList{QStringLiteral("1300 超出了范围：请输入 1 到 1200 之间的整数。")});
        QVERIFY(stayedOpen);
        QCOMPARE(speed, std::optional<int>(300));
    }

    void anOtherSpeedOutOfRangeLeavesTheSpeedAsItWas_data() {
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("speed");
        QTest::addColumn<QString>("told");
        QTest::newRow("in range") << 1200 << 1200 << "";
        QTest::newRow("too fast") << 1300 << 120 << "1300 超出了范围：请输入 1 到 1200 之间的整数。";
        QTest::newRow("no speed") << 0 << 120 << "0 超出了范围：请输入 1 到 1200 之间的整数。";
    }
    void anOtherSpeedOutOfRangeLeavesTheSpeedAsItWas() {
        QFETCH(int, typed);
        QFETCH(int, speed);
        QFETCH(QString, told);
        RecordingDesktop desktop;
        desktop.number = typed;
        PreviewSettingsMenu settings;
        settings.SpeedChoices->actions().last()->trigger();
        QCOMPARE(settings.options().speed, speed);
        const QList<RecordingDesktop::Request> messages = desktop.requestsOf("message");
        QCOMPARE(messages.isEmpty() ? QString() : messages.first().text, told);
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A system that speaks English, as under LANG=C.UTF-8.
    qputenv("LC_ALL", "C.UTF-8");
    // Qt's file dialog keeps its columns' widths in the user's configuration: each run starts afresh, as
    // the user's first dialog does, and leaves the user's own as it was.
    QTemporaryDir configFolder;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder.path()));
    toolkit::TApplication application(argc, argv);
    DesktopDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DesktopDialogsTest.moc"
