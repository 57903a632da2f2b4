#pragma once

#include <QLocale>

namespace toolkit {

// Makes Qt speak the locale's language where it speaks for itself: its own texts (the file dialogs,
// the standard buttons, the editors' menus) from the translations installed with Qt, and the sizes,
// dates and file types the file dialogs show. False when the translations are not installed; Qt's
// texts then stay English.
bool useLanguageOf(const QLocale& locale);

} // namespace toolkit
