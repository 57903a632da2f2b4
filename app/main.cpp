// Kelvane: start the toolkit, create the main window and the About box, run until the main window closes.
#include "CommandLine.h"
#include "DraftKeeper.h"
#include "LibrarySongImporter.h"
#include "TAboutForm.h"
#include "TApplication.h"
#include "TMainForm.h"
#include "WindowSettings.h"

#include "QtLanguage.h"

#include <QTimer>

int main(int argc, char** argv) {
    const CommandLine commandLine(argc, argv);
    if (!commandLine.startsWindow())
        return commandLine.exitCode();
    toolkit::TApplication Application(argc, argv);
    Application.Title = QStringLiteral("Kelvane");
    toolkit::TApplication::setDesktopFileName(QStringLiteral(KELVANE_APP_ID));
    toolkit::useLanguageOf(QLocale(QLocale::Chinese, QLocale::China));
    return Application.runGuarded([&] {
        Application.CreateForm(MainForm);
        MainForm->setSongImporter(librarySongImporter());
        new WindowSettings(MainForm);
        auto* drafts = new DraftKeeper(MainForm->Files, MainForm);
        Application.CreateForm(AboutForm);
        // The desktop hands over the file the user opened with Kelvane (Exec=kelvane %f); a text left
        // unsaved waits for a start that opens none.
        if (const QString& file = commandLine.file(); !file.isEmpty())
            QTimer::singleShot(0, MainForm, [file] { MainForm->openFile(file); });
        else
            drafts->restoreLeftOver();
        Application.Run();
    });
}
