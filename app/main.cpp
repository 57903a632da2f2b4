// Kelvane: start the toolkit, create the main window and the About box, run until the main window closes.
#include "TAboutForm.h"
#include "TApplication.h"
#include "TMainForm.h"

int main(int argc, char** argv) {
    toolkit::TApplication Application(argc, argv);
    toolkit::TApplication::setDesktopFileName(QStringLiteral(KELVANE_APP_ID));
    return Application.runGuarded([&] {
        Application.CreateForm(MainForm);
        Application.CreateForm(AboutForm);
        Application.Run();
    });
}
