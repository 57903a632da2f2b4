// Kelvane: start the toolkit, create the main window and the About box, run until the main window closes.
#include "LibrarySongImporter.h"
#include "TAboutForm.h"
#include "TApplication.h"
#include "TMainForm.h"
#include "WindowSettings.h"

#include "QtLanguage.h"

#include <QTimer>

int main(int argc, char** argv) {
    toolkit::TApplication Application(argc, argv);
    toolkit::TApplication::setDesktopFileName(QStringLiteral(KELVANE_APP_ID));
    toolkit::useLanguageOf(QLocale(QLocale::Chinese, QLocale::China));
    return Application.runGuarded([&] {
        Application.CreateForm(MainForm);
        MainForm->setSongImporter(librarySongImporter());
        new WindowSettings(MainForm);
        Application.CreateForm(AboutForm);
        // The desktop hands over the file the user opened with Kelvane (Exec=kelvane %f).
        if (const QStringList files = Application.arguments().mid(1); !files.isEmpty())
            QTimer::singleShot(0, MainForm, [file = files.first()] { MainForm->openFile(file); });
        Application.Run();
    });
}
