// 乐谱: the editor's tune typeset as printed jianpu, in a window of its own beside the main window.
//
//   editor ──► ScoreFollower (pause in typing) ──► ScoreLayout ──► ScorePages (the score's drawing)
//   caret ──► lit note                    click on a note ──► caret on its token
//   试听 ──► TunePreview::soundingNote ──► lit note, kept in view
//   导出… ──► PDF, SVG, PNG          打印… ──► Qt's print dialog
//
// The title comes from the tune's file name, the key and speed from the 试听 settings, the meter from
// the text's bars or the choice in the window.
#pragma once

#include "DialogFolders.h"
#include "ScoreFollower.h"
#include "ScorePages.h"
#include "TMemo.h"
#include "TunePreview.h"

#include "kelvane/preview/PlayOptions.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

class ScoreWindow : public QWidget {
    Q_OBJECT

public:
    // The zooms one step apart, from 50% to 300%.
    static constexpr double ZoomStep = 1.25;
    static constexpr double MinZoom = 0.5;
    static constexpr double MaxZoom = 3.0;

    // folders: where the export dialog starts, shared with the main window's dialogs.
    ScoreWindow(toolkit::TMemo* editor, TunePreview* preview, DialogFolders* folders,
                QWidget* parent = nullptr);

    // The tune's file, whose name without its extension is the title and names the exported score;
    // empty for a tune typed anew.
    void setTuneFile(const QString& path);
    void setPlayOptions(const kelvane::preview::PlayOptions& options);
    // Beside the window, as far as the screen allows, and no larger than the screen.
    void placeBeside(const QWidget* window);

    QComboBox* MeterBox;
    QPushButton* ZoomOutButton;
    QPushButton* ZoomInButton;
    QLabel* ZoomLabel;
    QPushButton* ExportButton;
    QPushButton* PrintButton;
    QLabel* StatusLabel;
    QScrollArea* Scroll;
    ScorePages* Pages;
    ScoreFollower* Follower;

    void ExportButtonClick();
    void PrintButtonClick();
    void zoomBy(int steps);
    void setZoom(double zoom);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createToolBar();
    void createView();
    void createShortcuts();
    // The zoom at which a page fills the view's width, at most as printed.
    double fittingZoom() const;
    void followPreview(TunePreview* preview);
    void applySettings();
    void showLayout();
    void showStatus();
    void showSoundingNote();
    void keepInView(int note);
    bool refuseFaultyScore();

    TunePreview* preview_;
    DialogFolders* folders_;
    QTimer playback_;
    QString tuneFile_;
    QString title_;
    bool zoomChosen_ = false; // the page fits the view's width until the user zooms
    kelvane::preview::PlayOptions play_;
};
