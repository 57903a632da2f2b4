// The windows' file dialog: Qt's own, never the desktop's, which would speak the locale's language. It
// speaks the language Qt was set to, shows sizes and dates in that language's formats whatever the
// locale, and opens wide enough for its columns. Saving adds the suffix of the chosen file type to a
// name typed without one.
#pragma once

#include <QFileDialog>

namespace toolkit {

class FileDialog : public QFileDialog {
    Q_OBJECT

public:
    // start: a folder, or a file to offer in its folder. filter as QFileDialog takes it
    // ("Name (*.a *.b);;...").
    FileDialog(QWidget* owner, const QString& caption, const QString& start, const QString& filter,
               AcceptMode mode);

    // The file the user picks, or an empty string when the user cancels.
    QString ask();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void followFileType(const QString& filter);
    void fitColumns();
};

} // namespace toolkit
