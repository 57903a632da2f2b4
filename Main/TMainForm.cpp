#include "TMainForm.h"

#include "PaletteGlyph.h"
#include "PaletteKeys.h"
#include "TAboutForm.h"

#include "Desktop.h"
#include "Fonts.h"
#include "LocalFiles.h"
#include "MenuKey.h"
#include "kelvane/encoding/CodeArrayWriter.h"
#include "kelvane/encoding/NotationEncoder.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDropEvent>

TMainForm* MainForm = nullptr;

namespace {

constexpr QSize ClientSize{766, 446};
constexpr QPoint WindowPosition{16, 30};
constexpr int ToolPanelWidth = 184;
constexpr int EditorHeight = 225;
constexpr int SplitterHeight = 25;
// Below the lowest button of the tool panel when the window is made as low as it goes.
constexpr int ToolPanelBottomMargin = 8;
const QString ProgramTitle = QStringLiteral("Kelvane ！");
// Shown grey in the empty editor, so that a newcomer finds what to type and where the commands are.
const QString EditorHint = QStringLiteral("在这里输入简谱，每个音符和记号后面加逗号，如：1, 2, 3, 1,\n"
                                          "也可以点击右边的按钮输入。\n\n"
                                          "右键单击这里（或按 Shift+F10）打开菜单：新建、打开、保存、\n"
                                          "导入乐曲（MIDI 等）、生成固件、试听设置……");

// Why the editor's text cannot be converted: a tune past the player's notes is told apart from a
// typo, so the user does not hunt for one that is not there, and learns how much to cut.
QString refusalMessage(kelvane::NotationText notation) {
    const kelvane::NotationCheck check = kelvane::CheckNotation(notation);
    if (!check.faults.empty() && check.faults.front().kind == kelvane::NotationError::Kind::TooManyNotes)
        return QStringLiteral("乐曲有 %1 个音符，超过了 %2 个的上限，转换失败！")
            .arg(check.notes)
            .arg(kelvane::NoteCodeBuffer::MaxNotes);
    return QStringLiteral("有非法字符，转换失败！");
}

} // namespace

TMainForm::TMainForm(QWidget* owner) : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName("MainForm");
    setWindowTitle(ProgramTitle);
    setWindowIcon(QIcon(QStringLiteral(":/kelvane/kelvane.xpm")));
    setFont(toolkit::captionFont(12));
    resize(ClientSize);
    move(WindowPosition);

    createTextPanes();
    createToolPanel();
    createFileActions();
    createFirmwareAction();
    createCommandActions();
    createPreviewSettings();
    createEditingAids();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel2, 1);
    layout->addWidget(Panel1);
    setTabOrder();
}

TMainForm::~TMainForm() = default;

void TMainForm::createTextPanes() {
    Panel2 = new toolkit::TPanel(toolkit::TPanel::Border::None, this);
    Panel2->setObjectName("Panel2");

    Memo = new toolkit::TMemo(Panel2->client());
    Memo->setObjectName("Memo");
    Memo->setFont(toolkit::pixelFont(QStringLiteral("Courier New"), 12));
    Memo->setFrameStyle(QFrame::Box | QFrame::Plain);
    Memo->setTabChangesFocus(true);
    Memo->setFixedHeight(EditorHeight);
    Memo->SetHint(EditorHint);
    connect(Memo, &toolkit::TMemo::Change, this, &TMainForm::MemoChange);

    Splitter1 = new toolkit::TSplitter(Memo, Panel2->client());
    Splitter1->setObjectName("Splitter1");
    Splitter1->setFixedHeight(SplitterHeight);

    MemoEncode = new toolkit::TMemo(Panel2->client());
    MemoEncode->setObjectName("MemoEncode");
    MemoEncode->setFont(toolkit::pixelFont(QStringLiteral("Courier New"), 14));
    MemoEncode->setFrameStyle(QFrame::Box | QFrame::Plain);
    MemoEncode->setReadOnly(true);
    MemoEncode->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    MemoEncode->setTabChangesFocus(true);
    MemoEncode->setMinimumHeight(toolkit::TSplitter::MinSize);

    auto* panes = new QVBoxLayout(Panel2->client());
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    panes->addWidget(Memo);
    panes->addWidget(Splitter1);
    panes->addWidget(MemoEncode, 1);
}

void TMainForm::createToolPanel() {
    Panel1 = new toolkit::TPanel(toolkit::TPanel::Border::FlatLine, this);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedWidth(ToolPanelWidth);
    QWidget* client = Panel1->client();

    createPalette(client);

    CheckBox = new QCheckBox(QStringLiteral("十进制输出   "), client);
    CheckBox->setObjectName("CheckBox");
    CheckBox->setGeometry(16, 368, 97, 17);

    OKButton = new QPushButton(QStringLiteral("开始转换"), client);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(16, 400, 73, 25);
    connect(OKButton, &QPushButton::clicked, this, &TMainForm::OKButtonClick);

    AboutButton = new QPushButton(QStringLiteral("关于"), client);
    AboutButton->setObjectName("AboutButton");
    AboutButton->setGeometry(96, 400, 73, 25);
    connect(AboutButton, &QPushButton::clicked, this, &TMainForm::AboutButtonClick);

    PreviewButton = new QPushButton(QStringLiteral("试听"), client);
    PreviewButton->setObjectName("PreviewButton");
    PreviewButton->setGeometry(118, 364, 57, 25);
    connect(PreviewButton, &QPushButton::clicked, this, &TMainForm::PreviewButtonClick);
    Preview = new TunePreview(this);
    connect(Preview, &TunePreview::stopped, this, [this] {
        PreviewButton->setText(QStringLiteral("试听"));
        PreviewAction->setText(QStringLiteral("试听"));
    });
    connect(Preview, &TunePreview::noOutput, this,
            [] { toolkit::ShowMessage(QStringLiteral("没有可用的音频输出设备，无法试听。")); });
    connect(qApp, &QCoreApplication::aboutToQuit, Preview, &TunePreview::stop);

    // However low the window is made, every button of the panel stays in view.
    Panel1->setMinimumHeight(client->childrenRect().bottom() + 1 + ToolPanelBottomMargin +
                             2 * Panel1->frameWidth());
}

void TMainForm::createFileActions() {
    Files = new FileCommands(Memo, this);
    connect(Files->document(), &TuneDocument::titleChanged, this, &TMainForm::showTitle);
    connect(Files, &FileCommands::songImported, this,
            [this](const kelvane::preview::PlayOptions& play) { PreviewSettings->setOptions(play); });
    NewAction = addCommand(QStringLiteral("新建"), QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(NewAction, &QAction::triggered, Files, &FileCommands::startNew);
    OpenAction = addCommand(QStringLiteral("打开…"), QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(OpenAction, &QAction::triggered, Files, &FileCommands::open);
    SaveAction = addCommand(QStringLiteral("保存"), QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(SaveAction, &QAction::triggered, Files, &FileCommands::save);
    SaveAsAction = addCommand(QStringLiteral("另存为…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(SaveAsAction, &QAction::triggered, Files, &FileCommands::saveAs);
    ImportAction = addCommand(QStringLiteral("导入乐曲…"), QKeySequence(Qt::CTRL | Qt::Key_I));
    ImportAction->setEnabled(false);
    connect(ImportAction, &QAction::triggered, Files, &FileCommands::importSong);

    Memo->addContextActions({NewAction, OpenAction, Files->recentFiles()->menu()->menuAction(), SaveAction,
                             SaveAsAction, ImportAction});
    setAcceptDrops(true);
    connect(Memo, &toolkit::TMemo::filesDropped, this, &TMainForm::openWhenDragEnds);
    connect(MemoEncode, &toolkit::TMemo::filesDropped, this, &TMainForm::openWhenDragEnds);
}

void TMainForm::createCommandActions() {
    ConvertAction = addCommand(QStringLiteral("开始转换"), QKeySequence(Qt::Key_F5));
    connect(ConvertAction, &QAction::triggered, this, &TMainForm::OKButtonClick);
    PreviewAction = addCommand(QStringLiteral("试听"), QKeySequence(Qt::Key_F6));
    connect(PreviewAction, &QAction::triggered, this, &TMainForm::PreviewButtonClick);
    ScoreAction = addCommand(QStringLiteral("乐谱"), QKeySequence(Qt::Key_F7));
    connect(ScoreAction, &QAction::triggered, this, &TMainForm::ScoreActionTriggered);
    AboutAction = addCommand(QStringLiteral("关于"), QKeySequence(Qt::Key_F1));
    connect(AboutAction, &QAction::triggered, this, &TMainForm::AboutButtonClick);
    QuitAction = addCommand(QStringLiteral("退出"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(QuitAction, &QAction::triggered, this, &QWidget::close);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    Memo->addContextActions({separator, ConvertAction, PreviewAction, ScoreAction, AboutAction, QuitAction});

    StayOnTopAction = new QAction(QStringLiteral("窗口置顶"), this);
    StayOnTopAction->setCheckable(true);
    StayOnTopAction->setChecked(true);
    connect(StayOnTopAction, &QAction::toggled, this, &TMainForm::StayOnTopActionToggled);
}

// An action of the window: its shortcut works wherever the focus is in the window.
QAction* TMainForm::addCommand(const QString& text, const QKeySequence& shortcut) {
    auto* action = new QAction(text, this);
    action->setShortcut(shortcut);
    addAction(action);
    return action;
}

void TMainForm::createPreviewSettings() {
    PreviewSettings = new PreviewSettingsMenu(this);
    PreviewSettings->setTitle(QStringLiteral("试听设置"));
    PreviewSettings->setFont(font());
    // The menu's keys reach its settings through their first box; Tab goes on to the others.
    QWidget* settings = PreviewSettings->KeyBox->parentWidget();
    settings->setFocusPolicy(Qt::TabFocus);
    settings->setFocusProxy(PreviewSettings->KeyBox);
    PreviewButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PreviewButton, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { PreviewSettings->popup(PreviewButton->mapToGlobal(at)); });
    connect(PreviewSettings, &PreviewSettingsMenu::optionsChanged, this, &TMainForm::PreviewSettingsChanged);
    PreviewSettingsChanged(PreviewSettings->options());
    PreviewSettings->addSeparator();
    PreviewSettings->addAction(StayOnTopAction);
}

void TMainForm::createFirmwareAction() {
    FirmwareAction = addCommand(QStringLiteral("生成固件…"), QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(FirmwareAction, &QAction::triggered, this, &TMainForm::FirmwareActionTriggered);
    Memo->addContextActions({FirmwareAction});
    Firmware = new FirmwareDialog(this);
}

void TMainForm::createEditingAids() {
    FollowEndAction = new QAction(QStringLiteral("光标跟随末尾"), this);
    FollowEndAction->setCheckable(true);
    FollowEndAction->setChecked(true);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    // The 试听 button's menu too, so that the editor's menu holds every setting.
    Memo->addContextActions({separator, FollowEndAction, PreviewSettings->menuAction()});
    // Following the end, the last line may scroll up to the top of the view; an ordinary editor keeps
    // its caret in view by scrolling no further than needed, where Qt would centre it.
    connect(FollowEndAction, &QAction::toggled, Memo, &QPlainTextEdit::setCenterOnScroll);

    Marker = new NotationMarker(Memo);
    SizeTip = new TuneSizeTip(OKButton);
    SizeTip->setOptions(PreviewSettings->options());
    connect(Marker, &NotationMarker::checked, SizeTip, &TuneSizeTip::setCheck);
    connect(PreviewSettings, &PreviewSettingsMenu::optionsChanged, SizeTip, &TuneSizeTip::setOptions);
    Marker->checkNow();
}

void TMainForm::setSongImporter(SongImporter importer) {
    Files->setSongImporter(std::move(importer));
    ImportAction->setEnabled(Files->canImport());
}

void TMainForm::createPalette(QWidget* panel) {
    using kelvane::palette::paletteKey;
    struct Binding {
        int number;
        toolkit::TSpeedButton* TMainForm::*button;
        void (TMainForm::*click)();
    };
#define KELVANE_BIND_BUTTON(n) Binding{n, &TMainForm::SpeedButton##n, &TMainForm::SpeedButton##n##Click},
    const Binding bindings[] = {KELVANE_PALETTE_BUTTONS(KELVANE_BIND_BUTTON)};
#undef KELVANE_BIND_BUTTON

    const qreal pixelRatio = qGuiApp->devicePixelRatio();
    for (const Binding& binding : bindings) {
        const kelvane::palette::PaletteKey& key = paletteKey(binding.number);
        auto* button = new toolkit::TSpeedButton(panel);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(binding.number));
        button->setGeometry(key.left, key.top, kelvane::palette::ButtonWidth, kelvane::palette::ButtonHeight);
        button->setGlyph(kelvane::palette::paletteGlyph(key.glyph, pixelRatio));
        button->setToolTip(QString::fromStdString(key.hint));
        connect(button, &toolkit::TSpeedButton::clicked, this, binding.click);
        this->*binding.button = button;
    }

    QFrame** bevels[] = {&Bevel1, &Bevel2, &Bevel3};
    for (std::size_t i = 0; i < std::size(bevels); ++i) {
        auto* bevel = new QFrame(panel);
        bevel->setObjectName(QStringLiteral("Bevel%1").arg(i + 1));
        bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        bevel->setGeometry(8, kelvane::palette::DividerTops[i], 165, 2);
        *bevels[i] = bevel;
    }
}

void TMainForm::setTabOrder() {
    QWidget::setTabOrder(OKButton, CheckBox);
    QWidget::setTabOrder(CheckBox, AboutButton);
    QWidget::setTabOrder(AboutButton, Memo);
    QWidget::setTabOrder(Memo, MemoEncode);
    QWidget::setTabOrder(MemoEncode, PreviewButton);
}

// The editor's tune, or nothing after telling the user why it cannot be converted.
std::optional<kelvane::NoteCodeBuffer> TMainForm::encodeEditorText() {
    const QByteArray bytes = Memo->Text().toUtf8();
    const kelvane::NotationText notation(bytes.constData(), bytes.size());
    std::optional<kelvane::NoteCodeBuffer> tune = kelvane::EncodeNotation(notation);
    if (!tune)
        toolkit::ShowMessage(refusalMessage(notation));
    return tune;
}

void TMainForm::OKButtonClick() {
    const std::optional<kelvane::NoteCodeBuffer> tune = encodeEditorText();
    if (!tune)
        return;
    MemoEncode->clear();
    MemoEncode->SetText(QString::fromStdString(kelvane::FormatCodeArray(*tune, CheckBox->isChecked())));
}

void TMainForm::AboutButtonClick() { AboutForm->ShowModal(); }

void TMainForm::PreviewButtonClick() {
    if (Preview->isPlaying()) {
        Preview->stop();
        return;
    }
    const std::optional<kelvane::NoteCodeBuffer> tune = encodeEditorText();
    if (!tune)
        return;
    Preview->play(*tune);
    PreviewButton->setText(QStringLiteral("停止"));
    PreviewAction->setText(QStringLiteral("停止试听"));
}

void TMainForm::PreviewSettingsChanged(const kelvane::preview::PlayOptions& options) {
    Preview->setOptions(options);
    PreviewButton->setToolTip(
        QStringLiteral("试听：调 K = %1，八度 O = %2，速度 S = %3\n固件中：%4\n右键单击可更改")
            .arg(options.key)
            .arg(options.octave)
            .arg(options.speed)
            .arg(PreviewSettingsMenu::playCall(options)));
}

void TMainForm::StayOnTopActionToggled(bool onTop) {
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // A new flag hides a window that is shown.
    if (shown)
        show();
}

void TMainForm::openFile(const QString& path) { Files->openFile(path); }

void TMainForm::showTitle() { setWindowTitle(Files->document()->windowTitle(ProgramTitle)); }

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!Files->mayClose())
        event->ignore();
}

void TMainForm::FirmwareActionTriggered() {
    if (const std::optional<kelvane::NoteCodeBuffer> tune = encodeEditorText())
        Firmware->ShowFor(*tune, PreviewSettings->options(), Files->document()->offeredPath());
}

void TMainForm::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard)
        toolkit::openMenuFromKeyboard(*Memo);
}

// Made when first asked for; it follows the editor while it is shown.
void TMainForm::ScoreActionTriggered() {
    if (!Score) {
        Score = new ScoreWindow(Memo, Preview, &Files->folders(), this);
        Score->setTuneFile(Files->document()->offeredPath());
        Score->setPlayOptions(PreviewSettings->options());
        connect(Files->document(), &TuneDocument::titleChanged, Score,
                [this] { Score->setTuneFile(Files->document()->offeredPath()); });
        connect(PreviewSettings, &PreviewSettingsMenu::optionsChanged, Score, &ScoreWindow::setPlayOptions);
        Score->placeBeside(this);
    }
    Score->show();
    Score->raise();
    Score->activateWindow();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!toolkit::localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    const QStringList files = toolkit::localFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    openWhenDragEnds(files);
}

void TMainForm::openWhenDragEnds(const QStringList& files) {
    // Boxes it may show wait until the drag has ended.
    QMetaObject::invokeMethod(
        this, [this, path = files.first()] { Files->openFile(path); }, Qt::QueuedConnection);
}

void TMainForm::MemoChange() {
    if (!FollowEndAction->isChecked()) {
        Memo->SetFocus();
        return;
    }
    Memo->SetSelStart(static_cast<int>(Memo->Text().size()));
    Memo->SetFocus();
    const int lineCount = Memo->LineCount();
    const int textEnd = Memo->SelStart();
    const int lastLineStart = Memo->LineIndex(-1);
    Memo->LineScroll(textEnd - lastLineStart, lineCount);
}

void TMainForm::typeIntoEditor(int buttonNumber) {
    const QString text = QString::fromStdString(kelvane::palette::paletteKey(buttonNumber).appendedText);
    if (!FollowEndAction->isChecked()) {
        Memo->InsertText(text);
        return;
    }
    PaletteText = Memo->Text();
    PaletteText += text;
    Memo->SetText(PaletteText);
}

#define KELVANE_DEFINE_CLICK(n)                                                                              \
    void TMainForm::SpeedButton##n##Click() { typeIntoEditor(n); }
KELVANE_PALETTE_BUTTONS(KELVANE_DEFINE_CLICK)
#undef KELVANE_DEFINE_CLICK
