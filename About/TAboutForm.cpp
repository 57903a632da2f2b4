#include "TAboutForm.h"

#include "DialogFolders.h"

#include "Desktop.h"
#include "Fonts.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

TAboutForm* AboutForm = nullptr;

namespace {

// The project has no address of its own to send the user to; the links open what is installed with the
// program instead, which works on the user's machine without a network.
const QString ExamplesLink = QStringLiteral("示例乐曲");
const QString ManualLink = QStringLiteral("使用说明");

// The README installed with the program, else the source tree's in a development build; empty when
// neither exists.
QString manualPath() {
    const QString candidates[] = {
        // Among the desktop's data folders ($XDG_DATA_DIRS), as the examples are found.
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("doc/kelvane/README.md")),
        QStringLiteral(KELVANE_README_INSTALL_PATH),
#ifdef KELVANE_README_SOURCE_PATH
        QStringLiteral(KELVANE_README_SOURCE_PATH),
#endif
    };
    for (const QString& path : candidates)
        if (!path.isEmpty() && QFileInfo(path).isFile())
            return path;
    return {};
}

// Opens the file or folder with the desktop's program for it, or says what is missing.
void openInstalled(QWidget* owner, const QString& verb, const QString& path, const QString& missing) {
    if (path.isEmpty())
        return toolkit::ShowMessage(missing);
    toolkit::ShellOpen(owner, verb, QUrl::fromLocalFile(path).toString());
}

constexpr QPoint WindowPosition{235, 134};
constexpr int ClientWidth = 315;

// A link at rest is italic; under the pointer it is bold, italic and underlined.
void setLinkEmphasis(toolkit::TStaticText* link, bool emphasised) {
    QFont font = link->font();
    font.setBold(emphasised);
    font.setUnderline(emphasised);
    font.setItalic(true);
    link->setFont(font);
}

toolkit::TStaticText* createLink(const QString& text, int top, QWidget* parent) {
    auto* link = new toolkit::TStaticText(text, parent);
    QFont font = toolkit::pixelFont(QStringLiteral("Times New Roman"), 13);
    font.setItalic(true);
    link->setFont(font);
    QPalette blue = link->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    link->setPalette(blue);
    link->setCursor(Qt::PointingHandCursor);
    link->move(104, top);
    return link;
}

QString playerSource() {
    QFile source(QStringLiteral(":/firmware/Tonbrek.h"));
    source.open(QIODevice::ReadOnly);
    return QString::fromUtf8(source.readAll());
}

} // namespace

TAboutForm::TAboutForm(QWidget* owner) : TModalForm(owner) {
    setObjectName("AboutForm");
    setWindowTitle(QStringLiteral("关于"));
    setFont(toolkit::pixelFont(QStringLiteral("宋体"), 13));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(ClientWidth, CollapsedHeight);
    move(WindowPosition);

    CloseButton = new QPushButton(QStringLiteral("关 闭"), this);
    CloseButton->setObjectName("CloseButton");
    CloseButton->setGeometry(192, 160, 89, 25);
    connect(CloseButton, &QPushButton::clicked, this, &TAboutForm::CloseButtonClick);

    MoreButton = new QPushButton(QStringLiteral("源程序"), this);
    MoreButton->setObjectName("MoreButton");
    MoreButton->setGeometry(32, 160, 89, 25);
    connect(MoreButton, &QPushButton::clicked, this, &TAboutForm::MoreButtonClick);

    for (QPushButton* button : {CloseButton, MoreButton}) {
        button->setCursor(Qt::ArrowCursor);
        // Neither is the default: Enter presses only the focused one, never the last one focused.
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    createSourcePane();
    createPanel();
    setTabOrder(CloseButton, MoreButton);
    setTabOrder(MoreButton, Memo);
}

void TAboutForm::createSourcePane() {
    Memo = new toolkit::TMemo(this);
    Memo->setObjectName("Memo");
    Memo->setGeometry(8, 192, 297, 161);
    Memo->setFont(toolkit::pixelFont(QStringLiteral("Courier New"), 9));
    Memo->setReadOnly(true);
    Memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo->setCursor(Qt::ArrowCursor);
    Memo->setTabStopDistance(8 * QFontMetricsF(Memo->font()).horizontalAdvance(u' '));
    Memo->SetText(playerSource());
    Memo->SetSelStart(0);
}

void TAboutForm::createPanel() {
    Panel = new toolkit::TPanel(toolkit::TPanel::Border::LoweredBevel, this);
    Panel->setObjectName("Panel");
    Panel->setGeometry(8, 8, 297, 137);
    Panel->setCursor(Qt::ArrowCursor);
    connect(Panel, &toolkit::TPanel::mouseMoved, this, &TAboutForm::PanelMouseMove);
    QWidget* surface = Panel->client();

    StaticText4 = new toolkit::TStaticText(QStringLiteral("KelvaneV1.0"), surface);
    StaticText4->setObjectName("StaticText4");
    QFont title = toolkit::pixelFont(QStringLiteral("楷体_GB2312"), 19);
    title.setBold(true);
    StaticText4->setFont(toolkit::withLatinFace(title, QStringLiteral("Times New Roman")));
    QPalette maroon = StaticText4->palette();
    maroon.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    StaticText4->setPalette(maroon);
    StaticText4->move(16, 16);

    StaticText5 = new toolkit::TStaticText(QStringLiteral("Kelvane 开源项目  开发组"), surface);
    StaticText5->setObjectName("StaticText5");
    StaticText5->setFont(toolkit::withLatinFace(font(), QStringLiteral("Times New Roman")));
    StaticText5->move(104, 64);

    StaticTextEmail = createLink(ExamplesLink, 88, surface);
    StaticTextEmail->setObjectName("StaticTextEmail");
    connect(StaticTextEmail, &toolkit::TStaticText::clicked, this, &TAboutForm::StaticTextEmailClick);
    connect(StaticTextEmail, &toolkit::TStaticText::mouseMoved, this, &TAboutForm::StaticTextEmailMouseMove);

    StaticTextUrl = createLink(ManualLink, 112, surface);
    StaticTextUrl->setObjectName("StaticTextUrl");
    connect(StaticTextUrl, &toolkit::TStaticText::clicked, this, &TAboutForm::StaticTextUrlClick);
    connect(StaticTextUrl, &toolkit::TStaticText::mouseMoved, this, &TAboutForm::StaticTextUrlMouseMove);

    Image = new toolkit::TImage(QPixmap(QStringLiteral(":/kelvane/kelvane.xpm")), surface);
    Image->setObjectName("Image");
    Image->setGeometry(32, 80, 32, 32);
    Image->setCursor(Qt::PointingHandCursor);
    connect(Image, &toolkit::TImage::clicked, this, &TAboutForm::ImageClick);

    for (QWidget* text : {static_cast<QWidget*>(StaticText4), static_cast<QWidget*>(StaticText5)})
        text->setCursor(Qt::ArrowCursor);
}

void TAboutForm::CloseButtonClick() { close(); }

void TAboutForm::MoreButtonClick() {
    setFixedHeight(height() == ExpandedHeight ? CollapsedHeight : ExpandedHeight);
}

void TAboutForm::StaticTextEmailMouseMove() { setLinkEmphasis(StaticTextEmail, true); }

void TAboutForm::StaticTextUrlMouseMove() { setLinkEmphasis(StaticTextUrl, true); }

void TAboutForm::PanelMouseMove() {
    setLinkEmphasis(StaticTextEmail, false);
    setLinkEmphasis(StaticTextUrl, false);
}

void TAboutForm::StaticTextEmailClick() {
    openInstalled(this, QStringLiteral("Open"), DialogFolders::examplesFolder(),
                  QStringLiteral("找不到示例乐曲的文件夹：Kelvane 的数据文件没有安装。"));
}

void TAboutForm::StaticTextUrlClick() {
    openInstalled(this, QString(), manualPath(),
                  QStringLiteral("找不到使用说明。在终端中运行“man kelvane”可以阅读手册。"));
}

void TAboutForm::ImageClick() { StaticTextUrlClick(); }
