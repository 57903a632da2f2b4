/*
 * Lets the user pick a board, builds the tune for it in the background and writes the image to a
 * file chosen beforehand. ShowFor takes the tune and the play settings, BuildButtonClick turns
 * them into a program and starts the runner, and buildFinished decides between an error text and
 * writeImage. The board and path chosen at the click are kept in building_ and imagePath_ until
 * the build ends. Without a loaded catalog_ the window opens but offers no build.
 */
#include "FirmwareDialog.h"

#include "Desktop.h"
#include "FirmwareMessages.h"
#include "kelvane/board/DataFolder.h"

#include <QBoxLayout>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

using namespace kelvane::board;

namespace {

const QString ImageFilter = QStringLiteral("Intel HEX 固件 (*.hex);;所有文件 (*)");
const QString DefaultImageName = QStringLiteral("乐谱.hex");

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The percentage is cut, not rounded: 1500 of 2048 bytes is 150000 / 2048, shown as 73%.
// Multiplying first keeps the integer division from giving 0.
QString sizeText(const ChipFit& fit, const Board& board) {
    return QStringLiteral("代码 %1 / %2 字节（%3%），内部 RAM %4 / %5 字节；%6 芯片，开发板 %7")
        .arg(fit.codeBytes)
        .arg(fit.flashBytes)
        .arg(100 * fit.codeBytes / fit.flashBytes)
        .arg(fit.ramBytes)
        .arg(fit.ramCapacity)
        .arg(text(board.chip.id), text(board.id));
}

// Code and stack are judged separately, so a program that breaks both limits gets both
// explanations.
QString tooLargeText(const ChipFit& fit, const Board& board) {
    QString says = QStringLiteral("未写入：程序放不下 %1 芯片。").arg(text(board.chip.id));
    if (!fit.codeFits()) {
        says += QStringLiteral("\n代码 %1 字节，芯片闪存只有 %2 字节，多出 %3 字节；")
                    .arg(fit.codeBytes)
                    .arg(fit.flashBytes)
                    .arg(fit.codeBytes - fit.flashBytes);
        // If 300 notes would have to go from a tune of 200, removing notes cannot help, and the
        // text says that the player alone is too big.
        says += fit.notesToRemove() <= fit.notes
                    ? QStringLiteral("需删去 %1 个音符（共 %2 个）。").arg(fit.notesToRemove()).arg(fit.notes)
                    : QStringLiteral("即使删去全部 %1 个音符，播放程序本身也放不下。").arg(fit.notes);
    }
    if (!fit.stackFits())
        says +=
            QStringLiteral("\n内部 RAM 已用 %1 / %2 字节，只剩 %3 字节给堆栈，播放程序的中断需要 %4 字节。")
                .arg(fit.ramBytes)
                .arg(fit.ramCapacity)
                .arg(fit.stackBytes)
                .arg(ChipFit::StackNeeded);
    return says;
}

// What the user should know of the beeper's pin before flashing; empty when nothing.
QString pinNote(const Board& board) {
    const QString pin = text(board.beeper.name());
    switch (beeperPinConcern(board)) {
    case BeeperPinConcern::OpenDrain:
        return QStringLiteral("注意：蜂鸣器所接的 %1 是开漏引脚，只能拉低、不能输出高电平；"
                              "需在该引脚接上拉电阻（4.7–10 kΩ 接 VCC），或改接其他引脚。")
            .arg(pin);
    case BeeperPinConcern::SerialPort:
        return QStringLiteral("注意：蜂鸣器所接的 %1 是串口引脚（RXD、TXD）：经串口下载程序时蜂鸣器会响，"
                              "还可能妨碍下载，程序也不能再用串口；最好改接其他引脚。")
            .arg(pin);
    case BeeperPinConcern::None:
        break;
    }
    return {};
}

} // namespace

FirmwareDialog::FirmwareDialog(QWidget* owner, const QString& dataFolder)
    : QDialog(owner), dataFolder_(dataFolder.isEmpty() ? text(installedDataFolder()) : dataFolder),
      runner_(new FirmwareBuildRunner(this)) {
    setObjectName("FirmwareDialog");
    setWindowTitle(QStringLiteral("生成固件"));
    if (owner)
        setFont(owner->font());
    // The order matters: loadBoards fills the list and may write to the result pane, so the
    // controls must exist, and showBusy enables the build controls only if loadBoards has set
    // catalog_.
    createControls();
    loadBoards();
    showBusy(false);
    connect(runner_, &FirmwareBuildRunner::finished, this, &FirmwareDialog::buildFinished);
    connect(runner_, &FirmwareBuildRunner::progressed, this, &FirmwareDialog::showProgress);
}

void FirmwareDialog::createControls() {
    BoardList = new QListWidget(this);
    BoardList->setObjectName("BoardList");
    PinNote = new QLabel(this);
    PinNote->setObjectName("PinNote");
    PinNote->setWordWrap(true);
    PinNote->hide();
    // Connected before the boards are loaded, so that selecting the first row there already shows
    // its pin note.
    connect(BoardList, &QListWidget::currentRowChanged, this, &FirmwareDialog::showPinNote);
    PlayLabel = new QLabel(this);
    PlayLabel->setObjectName("PlayLabel");
    VerifyBox = new QCheckBox(QStringLiteral("在模拟器中验证：音高误差不超过 0.5%，时值误差不超过 1%"), this);
    VerifyBox->setObjectName("VerifyBox");
    VerifyBox->setChecked(true);
    Result = new QPlainTextEdit(this);
    Result->setObjectName("Result");
    Result->setReadOnly(true);
    Result->setMaximumHeight(110);
    Progress = new QProgressBar(this);
    Progress->setObjectName("Progress");
    Progress->setFormat(QStringLiteral("已验证 %v / %m 个音符"));
    Progress->setVisible(false);

    BuildButton = new QPushButton(QStringLiteral("生成…"), this);
    BuildButton->setObjectName("BuildButton");
    CancelButton = new QPushButton(QStringLiteral("取消"), this);
    CancelButton->setObjectName("CancelButton");
    CloseButton = new QPushButton(QStringLiteral("关闭"), this);
    CloseButton->setObjectName("CloseButton");
    connect(BuildButton, &QPushButton::clicked, this, &FirmwareDialog::BuildButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &FirmwareDialog::CancelButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &FirmwareDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {BuildButton, CancelButton, CloseButton}) {
        // A QDialog's push buttons are auto-default, and Enter would then press one; switched off,
        // Enter cannot start a build by accident.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("开发板："), this));
    layout->addWidget(BoardList, 1);
    layout->addWidget(PinNote);
    layout->addWidget(PlayLabel);
    layout->addWidget(VerifyBox);
    layout->addWidget(Result);
    layout->addWidget(Progress);
    layout->addLayout(buttons);
    resize(560, 400);
}

// Only the boards the presets describe whole: the window asks for no crystal or pin of its own.
void FirmwareDialog::loadBoards() {
    const QString path = dataFolder_ + u'/' + text(BoardsFileName);
    auto loaded = BoardCatalog::load(path.toStdString());
    // On failure catalog_ stays empty, which keeps the build button disabled and makes ShowFor
    // leave this message in place.
    if (const auto* error = std::get_if<BoardsFileError>(&loaded)) {
        Result->setPlainText(QStringLiteral("无法读取开发板列表“%1”%2：%3")
                                 .arg(path,
                                      error->line ? QStringLiteral("第 %1 行").arg(error->line) : QString(),
                                      text(error->message)));
        return;
    }
    // Set before any row is selected, because showPinNote looks the preset up in it.
    catalog_ = std::get<BoardCatalog>(std::move(loaded));
    for (const BoardPreset& preset : catalog_->presets()) {
        if (!catalog_->isComplete(preset))
            continue;
        const std::string& description =
            preset.chineseDescription.empty() ? preset.description : preset.chineseDescription;
        auto* item = new QListWidgetItem(text(preset.id + "   " + description), BoardList);
        // The row's text also holds the description, so the bare id is stored with the item for
        // later lookups.
        item->setData(Qt::UserRole, text(preset.id));
    }
    BoardList->setCurrentRow(0);
}

void FirmwareDialog::ShowFor(const kelvane::NoteCodeBuffer& tune, const kelvane::preview::PlayOptions& play,
                             const QString& tuneFile) {
    // A running build keeps its tune, settings and messages; asking again only brings the window
    // forward.
    if (runner_->isRunning()) {
        raise();
        activateWindow();
        return;
    }
    tune_ = tune;
    play_ = play;
    tuneFile_ = tuneFile;
    PlayLabel->setText(QStringLiteral("按试听设置播放：调 K = %1，八度 O = %2，速度 S = %3")
                           .arg(play.key)
                           .arg(play.octave)
                           .arg(play.speed));
    // The space after the id stops one board's id from matching a longer id that begins with it.
    // An id no longer in the list leaves the selection as it was.
    const auto last = BoardList->findItems(lastBoard_ + u' ', Qt::MatchStartsWith);
    if (!lastBoard_.isEmpty() && !last.isEmpty())
        BoardList->setCurrentItem(last.first());
    // Clears the last build's report, but not the reason why the board list could not be read.
    if (catalog_)
        Result->clear();
    Progress->setVisible(false);
    show();
    raise();
    activateWindow();
}

// SDCC, and s51 for a proof, before the user is asked for a file name.
bool FirmwareDialog::toolsReady(bool verify) {
    const Toolchain tools = Toolchain::find();
    // The compiler is needed for every build, the simulator only for a proof. With both missing,
    // only the compiler is reported.
    if (!tools.sdcc)
        Result->setPlainText(FirmwareMessages::failure(Toolchain::compilerMissing()));
    else if (verify && !tools.s51)
        Result->setPlainText(FirmwareMessages::failure(Toolchain::simulatorMissing()));
    return tools.sdcc && (!verify || tools.s51);
}

void FirmwareDialog::BuildButtonClick() {
    const QListWidgetItem* item = BoardList->currentItem();
    if (!catalog_ || !item)
        return;
    if (!toolsReady(VerifyBox->isChecked()))
        return;
    const std::string id = item->data(Qt::UserRole).toString().toStdString();
    // resolve gets no overrides, so it must find everything in the preset. The list holds only
    // complete presets for this reason; std::get throws if the answer is not a Board.
    const Board board = std::get<Board>(catalog_->resolve(*catalog_->preset(id), {}));
    // Remembered before the file name is asked for, so the choice of board survives a cancelled
    // save window.
    setLastBoard(text(id));
    building_ = board;

    const QFileInfo tuneFile(tuneFile_);
    // The folder of the last image comes first, then the tune's own folder, then the home folder
    // for a tune without a file.
    const QString folder = !lastFolder_.isEmpty() ? lastFolder_
                           : tuneFile_.isEmpty()  ? QDir::homePath()
                                                  : tuneFile.absolutePath();
    // Only the last suffix is replaced: "song.v2.txt" offers "song.v2.hex".
    const QString offered =
        tuneFile_.isEmpty() ? DefaultImageName : tuneFile.completeBaseName() + QStringLiteral(".hex");
    const QString path =
        toolkit::SaveFileName(this, QStringLiteral("保存固件"), QDir(folder).filePath(offered), ImageFilter);
    // No name means no build; the result pane and the folder remembered from the last image stay
    // as they were.
    if (path.isEmpty())
        return;
    imagePath_ = path;
    lastFolder_ = QFileInfo(path).absolutePath();

    const std::string label = tuneFile_.isEmpty() ? "the editor's tune" : tuneFile.fileName().toStdString();
    FirmwareProgram program(FirmwareProgram::nameFrom(QFileInfo(path).fileName().toStdString()), board,
                            {ProgramTune{label, tune_, play_}}, false);
    Result->setPlainText(VerifyBox->isChecked() ? QStringLiteral("正在编译，并在模拟器中演奏验证……")
                                                : QStringLiteral("正在编译……"));
    // Comes before the start so that the board, the proof setting and the build button are locked
    // while the worker runs.
    showBusy(true);
    Progress->setVisible(VerifyBox->isChecked());
    Progress->setRange(0, 0); // busy until the proof has counted the notes
    // start() puts its own cancel flag and progress callback into a copy of these settings, so
    // neither is supplied here.
    runner_->start(std::move(program), {dataFolder_.toStdString(), VerifyBox->isChecked(), nullptr});
}

void FirmwareDialog::showPinNote() {
    const QListWidgetItem* item = BoardList->currentItem();
    QString note;
    // With an empty list there is no current item; the note then stays empty and its label hidden,
    // taking no room in the layout.
    if (catalog_ && item) {
        const BoardPreset& preset = *catalog_->preset(item->data(Qt::UserRole).toString().toStdString());
        note = pinNote(std::get<Board>(catalog_->resolve(preset, {})));
    }
    PinNote->setText(note);
    PinNote->setVisible(!note.isEmpty());
}

void FirmwareDialog::setLastBoard(const QString& id) {
    // Choosing the same board again sends no signal, so listeners hear of real changes only.
    if (id == lastBoard_)
        return;
    lastBoard_ = id;
    emit lastBoardChanged(id);
}

// Only raises a flag. The controls stay in their busy state until the build ends and buildFinished
// runs.
void FirmwareDialog::CancelButtonClick() { runner_->cancel(); }

void FirmwareDialog::reject() {
    // The window closes only after the build has ended. finished() arrives as a queued call, so a
    // local event loop must run to receive it; a plain wait here would never see it. buildFinished
    // was connected first and therefore runs before the loop quits, which means that a build too
    // far on to be cancelled still writes its image.
    if (runner_->isRunning()) {
        QEventLoop ended;
        connect(runner_, &FirmwareBuildRunner::finished, &ended, &QEventLoop::quit);
        runner_->cancel();
        ended.exec();
    }
    QDialog::reject();
}

void FirmwareDialog::showProgress(int followed, int all) {
    // The first report replaces the range 0 to 0, which Qt draws as a busy bar, with the real
    // number of notes.
    Progress->setRange(0, all);
    Progress->setValue(followed);
}

void FirmwareDialog::showBusy(bool busy) {
    // Being idle is not enough: without a board list these controls stay disabled as well.
    for (QWidget* idle : std::initializer_list<QWidget*>{BuildButton, BoardList, VerifyBox})
        idle->setEnabled(!busy && catalog_);
    CancelButton->setEnabled(busy);
}

void FirmwareDialog::buildFinished() {
    showBusy(false);
    // A proof that counted its notes leaves its count; a build that ended before one leaves nothing busy.
    if (Progress->maximum() == 0)
        Progress->setVisible(false);
    const BuildResult& built = runner_->result();
    const Board& board = *building_;
    QString shown;
    // Checked from the most specific to the most general. Too large a program gets its sizes
    // explained if they are known, other failures get the common text, and a proof that ran but
    // did not hold also blocks the file. A build without a proof has no verification and goes
    // straight to writing.
    if (built.failure && built.failure->kind == BuildFailure::Kind::DoesNotFit && built.fit)
        shown = tooLargeText(*built.fit, board);
    else if (built.failure)
        shown = FirmwareMessages::failure(*built.failure);
    else if (built.verification && !built.verification->proven()) {
        shown = QStringLiteral("未写入：模拟器验证未通过。\n%1\n%2")
                    .arg(FirmwareMessages::proofProblems(*built.verification), sizeText(*built.fit, board));
    } else {
        shown = writeImage(built);
    }
    Result->setPlainText(shown);
    // Sent last, when the result pane already shows the outcome and the controls are usable again.
    emit buildEnded();
}

// Written whole or not at all; what the result pane says of it.
QString FirmwareDialog::writeImage(const BuildResult& built) {
    // QSaveFile writes to a temporary file and puts it in place at commit(). A short write or
    // failed commit returns early, and an earlier image under that name stays untouched.
    QSaveFile file(imagePath_);
    const std::string hex = built.image->hex.text();
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(hex.data(), static_cast<qint64>(hex.size())) != qint64(hex.size()) || !file.commit())
        return QStringLiteral("无法写入“%1”：%2")
            .arg(QDir::toNativeSeparators(imagePath_), file.errorString());
    QString shown = QStringLiteral("已写入“%1”。\n%2")
                        .arg(QDir::toNativeSeparators(imagePath_), sizeText(*built.fit, *building_));
    // An unproven result never gets this far, since buildFinished turns it away, so the figures
    // added here belong to a proof that held.
    if (built.verification)
        shown +=
            QStringLiteral("\n模拟器验证通过：%1").arg(FirmwareMessages::proofFigures(*built.verification));
    return shown;
}
