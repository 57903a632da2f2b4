// Kelvane: start the toolkit, create the main window and the About box, run until the main window closes.
#include "TAboutForm.h"
#include "TApplication.h"
#include "TMainForm.h"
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
        Application.Run();
    });
}
