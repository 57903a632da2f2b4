/*
 * Builds the score window and passes signals between the follower of the editor, the tune preview
 * and the page view. Title, key, speed and meter all reach Follower through applySettings(), and
 * its laidOut signal brings the finished layout back to showLayout(). The caret's note and the
 * sounding note take a shorter path: their numbers go straight to Pages and are then scrolled into
 * view. Export and print ask for an up-to-date layout first and stop if it has faults.
 */
#include "ScoreWindow.h"

#include "Desktop.h"
#include "Fonts.h"
#include "ScoreExport.h"
#include "ScorePrinting.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

constexpr QSize StartSize{860, 720};
// The narrowest the window is made to stand beside the main window rather than over it.
constexpr int MinimumBesideWidth = 640;
// How often the sounding note is looked up while 试听 plays: finer than a sixteenth at the top speed.
constexpr int PlaybackMilliseconds = 20;
const QString WindowTitle = QStringLiteral("乐谱");
const QString AutomaticMeter = QStringLiteral("自动");
const char* const Meters[] = {"2/4", "3/4", "4/4", "3/8", "6/8", "9/8", "12/8", "2/2"};

} // namespace

// The order of the steps counts. Follower exists before the tool bar, whose meter box leads to it,
// and createToolBar() makes the window's layout and the zoom label that createView() goes on to
// use.
ScoreWindow::ScoreWindow(toolkit::TMemo* editor, TunePreview* preview, DialogFolders* folders,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), preview_(preview), folders_(folders) {
    setObjectName("ScoreWindow");
    setWindowTitle(WindowTitle);
    setFont(toolkit::captionFont(12));
    resize(StartSize);
    Follower = new ScoreFollower(editor, this);
    createToolBar();
    createView();
    createShortcuts();
    followPreview(preview);
    connect(Follower, &ScoreFollower::laidOut, this, &ScoreWindow::showLayout);
    connect(Follower, &ScoreFollower::caretNoteChanged, this, [this](int note) {
        Pages->setCaretNote(note);
        keepInView(note);
    });
    connect(Pages, &ScorePages::tokenClicked, Follower, &ScoreFollower::putCaretOn);
    connect(Pages, &ScorePages::zoomRequested, this, &ScoreWindow::zoomBy);
    // Comes last, when MeterBox can be read and laidOut already has its receiver.
    applySettings();
}

void ScoreWindow::createToolBar() {
    auto* meterLabel = new QLabel(QStringLiteral("拍号"), this);
    MeterBox = new QComboBox(this);
    MeterBox->setObjectName("MeterBox");
    // Must stay the first item: applySettings() takes index 0 as no meter chosen.
    MeterBox->addItem(AutomaticMeter);
    for (const char* meter : Meters)
        MeterBox->addItem(QString::fromLatin1(meter));
    MeterBox->setToolTip(QStringLiteral("自动：按乐谱中的小节线定拍号，没有小节线时为 4/4"));
    meterLabel->setBuddy(MeterBox);
    // Connected after the items are in, for the first addItem() moves the index from -1 to 0 and
    // would already call applySettings().
    connect(MeterBox, &QComboBox::currentIndexChanged, this, &ScoreWindow::applySettings);

    ZoomOutButton = new QPushButton(QStringLiteral("缩小"), this);
    ZoomOutButton->setToolTip(QStringLiteral("缩小（Ctrl+−，或按住 Ctrl 转动滚轮）"));
    connect(ZoomOutButton, &QPushButton::clicked, this, [this] { zoomBy(-1); });
    ZoomLabel = new QLabel(this);
    // Room for the widest text, that of MaxZoom, so that the buttons beside it keep their places
    // as the digits change.
    ZoomLabel->setMinimumWidth(ZoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("300%")) + 12);
    ZoomLabel->setAlignment(Qt::AlignCenter);
    ZoomInButton = new QPushButton(QStringLiteral("放大"), this);
    ZoomInButton->setToolTip(QStringLiteral("放大（Ctrl++，或按住 Ctrl 转动滚轮）"));
    connect(ZoomInButton, &QPushButton::clicked, this, [this] { zoomBy(1); });

    ExportButton = new QPushButton(QStringLiteral("导出…"), this);
    ExportButton->setToolTip(QStringLiteral("把乐谱存为 PDF 文档，或存为 SVG、PNG 图像（每页一个文件）"));
    connect(ExportButton, &QPushButton::clicked, this, &ScoreWindow::ExportButtonClick);
    PrintButton = new QPushButton(QStringLiteral("打印…"), this);
    connect(PrintButton, &QPushButton::clicked, this, &ScoreWindow::PrintButtonClick);
    StatusLabel = new QLabel(this);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 6, 8, 6);
    bar->addWidget(meterLabel);
    bar->addWidget(MeterBox);
    bar->addSpacing(16);
    bar->addWidget(ZoomOutButton);
    bar->addWidget(ZoomLabel);
    bar->addWidget(ZoomInButton);
    bar->addSpacing(16);
    bar->addWidget(ExportButton);
    bar->addWidget(PrintButton);
    bar->addSpacing(16);
    bar->addWidget(StatusLabel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
}

void ScoreWindow::createView() {
    Pages = new ScorePages;
    Scroll = new QScrollArea(this);
    Scroll->setWidget(Pages);
    Scroll->setAlignment(Qt::AlignHCenter);
    Scroll->setBackgroundRole(QPalette::Dark);
    // The cast holds because createToolBar() gave the window a QVBoxLayout. The stretch of 1
    // leaves the tool bar at its own height.
    static_cast<QVBoxLayout*>(layout())->addWidget(Scroll, 1);
    // The viewport is watched rather than the window, since a scroll bar coming or going changes
    // the room for the page too.
    Scroll->viewport()->installEventFilter(this);
    ZoomLabel->setText(QStringLiteral("%1%").arg(std::lround(Pages->zoom() * 100)));
}

void ScoreWindow::createShortcuts() {
    const auto addShortcut = [this](const QList<QKeySequence>& keys, int steps) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, [this, steps] { zoomBy(steps); });
        addAction(action);
    };
    // Where plus shares a key with the equals sign, Ctrl+= zooms in without Shift.
    addShortcut({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}, 1);
    addShortcut({QKeySequence::ZoomOut}, -1);
}

// The lookup timer runs only between the preview's started and stopped signals. The first lookup
// is made at once instead of one interval late, and the mark is cleared on stopping because no
// further tick would do it.
void ScoreWindow::followPreview(TunePreview* preview) {
    playback_.setInterval(PlaybackMilliseconds);
    connect(&playback_, &QTimer::timeout, this, &ScoreWindow::showSoundingNote);
    connect(preview, &TunePreview::started, this, [this] {
        playback_.start();
        showSoundingNote();
    });
    connect(preview, &TunePreview::stopped, this, [this] {
        playback_.stop();
        Pages->setSoundingNote(-1);
    });
}

// Example on a screen 1920 wide with a frame 2 wide: a window whose right edge is 1199 leaves 1919
// - 1199 - 2 = 718, so the score becomes 718 wide at x = 1200. With the edge at 1399 only 518
// remain, less than MinimumBesideWidth, so it keeps 860 and moves back to x = 1058, over the
// window.
void ScoreWindow::placeBeside(const QWidget* window) {
    const QRect screen = window->screen()->availableGeometry();
    const QRect beside = window->frameGeometry();
    const QSize frame = frameGeometry().size() - size(); // the window manager's border and title bar
    // Leaving out the frame here also keeps the upper bounds of both clamps below from falling
    // under their lower bounds, which std::clamp requires.
    QSize size = StartSize.boundedTo(screen.size() - frame);
    // Right of the window where the screen leaves room enough, for the window may stay on top.
    const int roomBeside = screen.right() - beside.right() - frame.width();
    if (roomBeside >= MinimumBesideWidth)
        size.setWidth(std::min(size.width(), roomBeside));
    resize(size);
    const int x =
        std::clamp(beside.right() + 1, screen.left(), screen.right() + 1 - size.width() - frame.width());
    const int y =
        std::clamp(beside.top(), screen.top(), screen.bottom() + 1 - size.height() - frame.height());
    move(x, y);
}

void ScoreWindow::setTuneFile(const QString& path) {
    tuneFile_ = path;
    // Only the last extension goes: "song.v2.txt" gives the title "song.v2".
    title_ = path.isEmpty() ? QString() : QFileInfo(path).completeBaseName();
    setWindowTitle(title_.isEmpty() ? WindowTitle : QStringLiteral("%1 — %2").arg(WindowTitle, title_));
    applySettings();
}

void ScoreWindow::setPlayOptions(const kelvane::preview::PlayOptions& options) {
    play_ = options;
    applySettings();
}

void ScoreWindow::applySettings() {
    kelvane::score::ScoreSettings settings;
    settings.title = title_.toStdString();
    settings.key = play_.key;
    settings.speed = play_.speed;
    // At index 0 settings.meter keeps its default, which leaves the meter to the text's bars.
    if (MeterBox->currentIndex() > 0)
        settings.meter = kelvane::score::parseMeter(MeterBox->currentText().toStdString());
    Follower->setSettings(settings);
}

void ScoreWindow::showLayout() {
    Pages->showScore(Follower->layout());
    showStatus();
}

void ScoreWindow::showStatus() {
    const kelvane::score::ScoreLayout& layout = *Follower->layout();
    QString status = QStringLiteral("%1 页，%2 个音符").arg(layout.pages.size()).arg(layout.notes);
    if (layout.hasFaults)
        status += QStringLiteral("；红色的记号有误");
    if (layout.cut)
        status += QStringLiteral("；乐曲太长，只排到第 %1 个记号").arg(kelvane::score::TuneMusic::MostItems);
    StatusLabel->setText(status);
}

void ScoreWindow::showSoundingNote() {
    const int note = preview_->soundingNote();
    // Most ticks find the same note. Returning here leaves the view where the user scrolled it
    // until the next note sounds.
    if (note == Pages->soundingNote())
        return;
    Pages->setSoundingNote(note);
    keepInView(note);
}

// An empty rectangle leaves the view alone. Otherwise the margins are measured from the note's
// centre: a note 20 wide and 30 high is kept 20 from the sides and 60 from the top and bottom, as
// far as the view has room.
void ScoreWindow::keepInView(int note) {
    const QRect rect = Pages->noteRect(note);
    if (!rect.isEmpty())
        Scroll->ensureVisible(rect.center().x(), rect.center().y(), rect.width(), rect.height() * 2);
}

void ScoreWindow::zoomBy(int steps) {
    // Ends the fitting to the view's width for as long as the window exists; setZoom() alone does
    // not, so the resize handler can call it again and again.
    zoomChosen_ = true;
    setZoom(Pages->zoom() * std::pow(ZoomStep, steps));
}

// Example: a step in from 125% gives 156.25%, kept as 156%; a step out gives 124.8%, kept as 125%.
void ScoreWindow::setZoom(double zoom) {
    // Whole percents, so that stepping back returns to where it started.
    Pages->setZoom(std::round(std::clamp(zoom, MinZoom, MaxZoom) * 100) / 100);
    ZoomLabel->setText(QStringLiteral("%1%").arg(std::lround(Pages->zoom() * 100)));
    keepInView(Pages->caretNote());
}

double ScoreWindow::fittingZoom() const {
    // A pixel less and whole percents down, lest rounding up the page's width call for a scroll bar.
    const double room = Scroll->viewport()->width() - 2 * ScorePages::PageGap - 1;
    // With room for 700 and a page 793 wide, 0.8827 becomes 88%. A very narrow view can give less
    // than MinZoom, which setZoom() then raises, so the page may still need scrolling.
    const double zoom = std::floor(room / Pages->pageWidthAt(ScorePages::ActualSize) * 100) / 100;
    return std::min(ScorePages::ActualSize, zoom);
}

// Lays the text out at once, since the last layout may be older than the latest typing. True means
// that the user has been told and the caller must stop.
bool ScoreWindow::refuseFaultyScore() {
    Follower->layOutNow();
    if (!Follower->layout()->hasFaults)
        return false;
    toolkit::ShowMessage(QStringLiteral("乐谱中有非法记号（红色），请先改正。"));
    return true;
}

void ScoreWindow::ExportButtonClick() {
    if (refuseFaultyScore())
        return;
    const QString name = (title_.isEmpty() ? WindowTitle : title_) + QStringLiteral(".pdf");
    // A tune at /music/song.txt is offered as /music/song.pdf; without a file, the bare name goes
    // to savePath().
    const QString offered = tuneFile_.isEmpty() ? name : QFileInfo(tuneFile_).dir().filePath(name);
    const QStringList written = exportScore(this, *Follower->layout(), title_, folders_->savePath(offered));
    if (!written.isEmpty())
        folders_->remember(written.first());
}

void ScoreWindow::PrintButtonClick() {
    if (refuseFaultyScore())
        return;
    printScore(this, *Follower->layout(), title_.isEmpty() ? WindowTitle : title_);
}

void ScoreWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Follower->setActive(true);
}

// Until the user zooms, the page fills the view's width, at most as printed.
bool ScoreWindow::eventFilter(QObject* watched, QEvent* event) {
    // Later resizes fit the page again, as setZoom() leaves zoomChosen_ false.
    if (watched == Scroll->viewport() && event->type() == QEvent::Resize && !zoomChosen_)
        setZoom(fittingZoom());
    // False lets the viewport's events go on to the scroll area, which needs the resize for its
    // scroll bars.
    return false;
}

void ScoreWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    Follower->setActive(false);
}
