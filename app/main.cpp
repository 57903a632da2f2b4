// Kelvane: start the toolkit, create the main window and the About box, run until the main window closes.
#include "TAboutForm.h"
#include "TApplication.h"
#include "TMainForm.h"

#include <QTimer>
#ifdef KELVANE_SONG_IMPORT
#include "LibrarySongImporter.h"
#endif

int main(int argc, char** argv) {
    toolkit::TApplication Application(argc, argv);
    toolkit::TApplication::setDesktopFileName(QStringLiteral(KELVANE_APP_ID));
    return Application.runGuarded([&] {
        Application.CreateForm(MainForm);
#ifdef KELVANE_SONG_IMPORT
        MainForm->setSongImporter(librarySongImporter());
#endif
        Application.CreateForm(AboutForm);
        // The desktop hands over the file the user opened with Kelvane (Exec=kelvane %f).
        if (const QStringList files = Application.arguments().mid(1); !files.isEmpty())
            QTimer::singleShot(0, MainForm, [file = files.first()] { MainForm->openFile(file); });
        Application.Run();
    });
}
