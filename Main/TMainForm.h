// The main window.
//
//   palette clicks ──► Memo (notation) ──► OKButtonClick: EncodeNotation ──► NoteCodeBuffer
//                                                         FormatCodeArray ──► MemoEncode (array text)
//
// The editor keeps the end of its text in view after every change (MemoChange); the palette appends
// tokens to it; the convert button turns its text into the array, in decimal when CheckBox is ticked.
// Unticking 光标跟随末尾 in the editor's menu makes it an ordinary editor: the caret stays where the
// user puts it and the palette types at the caret. While the user types, the editor's faults are
// underlined and the convert button's tooltip tells the tune's size.
// Tunes come from and go to text files, or are imported from songs of other formats, through the
// editor's right-click menu, the window's shortcuts or a drop on the window (FileCommands); the title
// names the tune's file. 乐谱 (F7) shows the tune typeset in a window of its own (ScoreWindow).
#pragma once

#include "FileCommands.h"
#include "FirmwareDialog.h"
#include "NotationMarker.h"
#include "PreviewSettingsMenu.h"
#include "ScoreWindow.h"
#include "SongImporter.h"
#include "TMemo.h"
#include "TPanel.h"
#include "TSpeedButton.h"
#include "TSplitter.h"
#include "TunePreview.h"
#include "TuneSizeTip.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QWidget>

#include <optional>

// The palette's buttons by number; the number 69 is not used.
// clang-format off
#define KELVANE_PALETTE_BUTTONS(X)                                                                               \
    X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19)     \
    X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) X(33) X(34) X(35) X(36)       \
    X(37) X(38) X(39) X(40) X(41) X(42) X(43) X(44) X(45) X(46) X(47) X(48) X(49) X(50) X(51) X(52) X(53)       \
    X(54) X(55) X(56) X(57) X(58) X(59) X(60) X(61) X(62) X(63) X(64) X(65) X(66) X(67) X(68) X(70) X(71)
// clang-format on

class TMainForm : public QWidget {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* owner = nullptr);
    ~TMainForm() override;

    toolkit::TPanel* Panel1;
    toolkit::TPanel* Panel2;
    toolkit::TMemo* Memo;
    toolkit::TMemo* MemoEncode;
    toolkit::TSplitter* Splitter1;
#define KELVANE_DECLARE_BUTTON(n) toolkit::TSpeedButton* SpeedButton##n;
    KELVANE_PALETTE_BUTTONS(KELVANE_DECLARE_BUTTON)
#undef KELVANE_DECLARE_BUTTON
    QFrame* Bevel1;
    QFrame* Bevel2;
    QFrame* Bevel3;
    QPushButton* OKButton;
    QCheckBox* CheckBox;
    QPushButton* AboutButton;
    // Plays the tune as the beeper will, before it is flashed.
    QPushButton* PreviewButton;
    TunePreview* Preview;
    // The preview's key, octave shift and speed, on the 试听 button's right-click menu.
    PreviewSettingsMenu* PreviewSettings;
    FileCommands* Files;
    // The window's commands, on the editor's right-click menu with their shortcuts.
    QAction* NewAction;
    QAction* OpenAction;
    QAction* SaveAction;
    QAction* SaveAsAction;
    QAction* ImportAction;
    QAction* ConvertAction;
    QAction* PreviewAction;
    QAction* AboutAction;
    QAction* QuitAction;
    // On the 试听 button's right-click menu; ticked at start, as the window is designed.
    QAction* StayOnTopAction;
    // 乐谱: the editor's tune typeset, in a window of its own, on the editor's menu and F7.
    QAction* ScoreAction;
    ScoreWindow* Score = nullptr;
    // The editor's tune as a flashable image for a board, on its right-click menu.
    QAction* FirmwareAction;
    FirmwareDialog* Firmware;
    // Ticked, every change sends the caret to the end of the text; unticked, it stays where it is.
    QAction* FollowEndAction;
    NotationMarker* Marker;
    TuneSizeTip* SizeTip;

    // Import is offered once an importer is set.
    void setSongImporter(SongImporter importer);

    void OKButtonClick();
    void PreviewButtonClick();
    void AboutButtonClick();
    void MemoChange();
    void FirmwareActionTriggered();
    void ScoreActionTriggered();
    void PreviewSettingsChanged(const kelvane::preview::PlayOptions& options);
    void StayOnTopActionToggled(bool onTop);
    // A file dropped on the window or handed over at start: imported when it is a song, else
    // opened as a tune's text.
    void openFile(const QString& path);
#define KELVANE_DECLARE_CLICK(n) void SpeedButton##n##Click();
    KELVANE_PALETTE_BUTTONS(KELVANE_DECLARE_CLICK)
#undef KELVANE_DECLARE_CLICK

protected:
    // Changes to a tune from a file are not lost without a question.
    void closeEvent(QCloseEvent* event) override;
    // The Menu key or Shift+F10 on a control without a menu of its own opens the editor's, which holds
    // the window's commands.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createTextPanes();
    void createFileActions();
    void createCommandActions();
    QAction* addCommand(const QString& text, const QKeySequence& shortcut);
    void createPreviewSettings();
    void createFirmwareAction();
    void createEditingAids();
    void createToolPanel();
    void createPalette(QWidget* panel);
    void setTabOrder();
    std::optional<kelvane::NoteCodeBuffer> encodeEditorText();
    // What every palette button does with its own text.
    void typeIntoEditor(int buttonNumber);
    void openWhenDragEnds(const QStringList& files);
    void showTitle();

    QString PaletteText;
};

extern TMainForm* MainForm;
