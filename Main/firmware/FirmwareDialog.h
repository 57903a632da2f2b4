// "生成固件": the editor's tune as a flashable image for a board. The dialog stays beside the main
// window, which the user goes on working in while it builds. The user picks a board from the
// installed presets (the last one picked is offered again), the tune plays with the 试听 settings, and
// the image is built with SDCC, proven in the simulator when asked, and written; the size against the
// chip's flash and the proof's figures are shown.
//
//   board list + tune + Play settings ──► FirmwareProgram ──► FirmwareBuildRunner ──► .hex + figures
#pragma once

#include "FirmwareBuildRunner.h"

#include "kelvane/board/BoardCatalog.h"
#include "kelvane/encoding/NoteCodeBuffer.h"
#include "kelvane/preview/PlayOptions.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <optional>

class FirmwareDialog : public QDialog {
    Q_OBJECT

public:
    // The boards come from the data folder's boards file (the installed one by default).
    explicit FirmwareDialog(QWidget* owner = nullptr, const QString& dataFolder = {});

    // Shows the dialog for the tune, played with the settings, and returns. tuneFile is the file the
    // tune came from (empty for none); the image is offered under its name. While a build runs the
    // dialog keeps the tune it builds and is only raised.
    void ShowFor(const kelvane::NoteCodeBuffer& tune, const kelvane::preview::PlayOptions& play,
                 const QString& tuneFile);

    QListWidget* BoardList;
    QLabel* PinNote; // shown when the board's beeper pin cannot drive it or belongs to the serial port
    QLabel* PlayLabel;
    QCheckBox* VerifyBox;
    QPushButton* BuildButton;
    QPushButton* CancelButton;
    QPushButton* CloseButton;
    QPlainTextEdit* Result;
    QProgressBar* Progress; // the notes proven so far

    void BuildButtonClick();
    void CancelButtonClick();

    // The id of the board picked last, offered first when the dialog next opens.
    const QString& lastBoard() const { return lastBoard_; }
    void setLastBoard(const QString& id);

signals:
    void lastBoardChanged(const QString& id);
    // A build has ended and its outcome is shown.
    void buildEnded();

protected:
    void reject() override;

private:
    void createControls();
    void loadBoards();
    void showPinNote();
    void showBusy(bool busy);
    void buildFinished();
    void showProgress(int followed, int all);
    bool toolsReady(bool verify);
    QString writeImage(const kelvane::board::BuildResult& built);

    QString dataFolder_;
    std::optional<kelvane::board::BoardCatalog> catalog_;
    FirmwareBuildRunner* runner_;
    QString lastBoard_;
    std::optional<kelvane::board::Board> building_;
    kelvane::NoteCodeBuffer tune_;
    kelvane::preview::PlayOptions play_;
    QString tuneFile_;
    QString imagePath_;
    QString lastFolder_;
};
