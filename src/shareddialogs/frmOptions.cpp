/*
 * A settings dialog for the help compiler's path and, where the profile allows, three colours. On
 * construction, Form_Load reads the settings file into m_settings and fills the path box and the
 * three colour buttons. Each button holds its colour in its palette's Button role, written from
 * six-digit hex text and read back as the same kind of text. OK accepts only a path to an existing
 * executable file, and then writes the path and the colours into m_settings. Cancel leaves
 * m_settings as Form_Load read it.
 */
#include "shareddialogs/frmOptions.h"

#include "ui_frmOptions.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/FormPlacement.h"
#include "platform/ui/UserState.h"
#include "store/mCommon.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStyle>
#include <QUrl>

namespace {

// Where the compiler comes from on Debian.
const QString DownloadAddress = QStringLiteral("https://packages.debian.org/bookworm/fp-utils");

} // namespace

frmOptions::frmOptions(const ProgramProfile &profile, QWidget *owner)
    : QDialog(owner)
    , ui(std::make_unique<Ui::frmOptions>())
    , m_profile(profile)
{
    ui->setupUi(this);
    ui->cmdOpen->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    ui->lblDownload->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(DownloadAddress));
    // The colour buttons are shown only for a profile with settingsColors, which is also the only
    // case in which cmdOK stores their colours.
    ui->Frame2->setVisible(profile.settingsColors);
    connect(ui->cmdAutoFind, &QPushButton::clicked, this, &frmOptions::cmdAutoFind_Click);
    connect(ui->cmdOpen, &QToolButton::clicked, this, &frmOptions::cmdOpen_Click);
    connect(ui->lblDownload, &QLabel::linkActivated, this, &frmOptions::lblDownload_Click);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmOptions::cmdCancel_Click);
    connect(ui->picOnline, &QPushButton::clicked, this, &frmOptions::picOnline_Click);
    connect(ui->picPrint, &QPushButton::clicked, this, &frmOptions::picPrint_Click);
    connect(ui->picAnchor, &QPushButton::clicked, this, &frmOptions::picAnchor_Click);
    Form_Load();
}

frmOptions::~frmOptions() = default;

void frmOptions::Form_Load()
{
    adjustSize();
    // The profile's one fraction places the dialog both across and down its owner.
    FormPlacement::placeOver(*this, parentWidget(), m_profile.settingsPlacement, m_profile.settingsPlacement);
    // Load's result is not checked: the fields show whatever the getters return.
    m_settings.Load(m_profile.settingsPath());
    ui->txtFile->setText(m_settings.getHHWFile());
    SetBoxColor(m_settings.getOnlineColor(), ui->picOnline);
    SetBoxColor(m_settings.getPrintColor(), ui->picPrint);
    SetBoxColor(m_settings.getAnchorColor(), ui->picAnchor);
}

QColor frmOptions::HexToColor(const QString &text)
{
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    // Any text that is not exactly six hex digits gives white, for example an empty string or one
    // with a leading "#".
    if (!sixDigits.match(text).hasMatch())
        return QColor(Qt::white);
    // For example, "1A2B3C" gives red 26, green 43 and blue 60.
    return QColor(text.mid(0, 2).toInt(nullptr, 16), text.mid(2, 2).toInt(nullptr, 16), text.mid(4, 2).toInt(nullptr, 16));
}

QString frmOptions::ColorToHex(const QColor &color)
{
    // name() gives "#1a2b3c"; dropping the "#" and upper-casing gives "1A2B3C", which HexToColor
    // reads back.
    return color.name(QColor::HexRgb).mid(1).toUpper();
}

void frmOptions::SetBoxColor(const QString &text, QPushButton *box)
{
    QPalette palette = box->palette();
    // The button's palette is the only place the chosen colour is kept until OK reads it back
    // through BoxColor.
    palette.setColor(QPalette::Button, HexToColor(text));
    box->setPalette(palette);
}

QColor frmOptions::BoxColor(const QPushButton *box)
{
    return box->palette().color(QPalette::Button);
}

void frmOptions::PickColor(QPushButton *box)
{
    const std::optional<QColor> chosen = dialogs().pickColor(BoxColor(box));
    // A cancelled pick leaves the button unchanged. A chosen colour passes through hex text, so
    // any alpha is dropped.
    if (chosen)
        SetBoxColor(ColorToHex(*chosen), box);
}

void frmOptions::picOnline_Click()
{
    PickColor(ui->picOnline);
}

void frmOptions::picPrint_Click()
{
    PickColor(ui->picPrint);
}

void frmOptions::picAnchor_Click()
{
    PickColor(ui->picAnchor);
}

void frmOptions::cmdAutoFind_Click()
{
    // An empty result means the compiler was not found, and the path box keeps its text.
    const QString compiler = mCommon::FindHelpCompiler();
    if (compiler.isEmpty()) {
        dialogs().msgBox(QStringLiteral("Unable to locate chmcmd! Most likely you will need to install it."),
                         Dialogs::Exclamation);
        return;
    }
    ui->txtFile->setText(compiler);
    dialogs().msgBox(QStringLiteral("chmcmd has been found successfully."), Dialogs::Information);
}

bool frmOptions::IsCompiler(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists()) {
        dialogs().msgBox(MessageText::fileDoesNotExist(path), Dialogs::Exclamation);
        return false;
    }
    // An executable is a regular file with an execute bit: judged on the bits, as root passes access().
    const QFile::Permissions execute = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // A folder with execute bits fails here through isFile().
    if (!file.isFile() || !(file.permissions() & execute)) {
        dialogs().msgBox(QStringLiteral("File is not exe file!"), Dialogs::Exclamation);
        return false;
    }
    return true;
}

void frmOptions::cmdOpen_Click()
{
    // The compiler set now lies in the folder to start in.
    Dialogs::FileRequest request;
    const QString current = ui->txtFile->text();
    request.folder = UserState::startFolder(QStringLiteral("compiler"), current.isEmpty() ? QString() : QFileInfo(current).absolutePath());
    const QString path = dialogs().openFile(request);
    if (path.isEmpty())
        return;
    // The folder is remembered even when the chosen file is then refused.
    UserState::rememberFolder(QStringLiteral("compiler"), path);
    if (!IsCompiler(path))
        return;
    ui->txtFile->setText(path);
}

void frmOptions::cmdOK_Click()
{
    const QString path = ui->txtFile->text();
    // An empty path is refused without a message. In every refusal the dialog stays open.
    if (path.isEmpty() || !IsCompiler(path))
        return;
    if (!m_profile.settingsColors) {
        // The compiler alone is stored: into the file as it is now.
        m_settings.Load(m_profile.settingsPath());
    }
    m_settings.setHHWFile(path);
    // The buttons are always read, so a stored colour that was not valid comes back as "FFFFFF"
    // even if the user never touched it.
    if (m_profile.settingsColors) {
        m_settings.setOnlineColor(ColorToHex(BoxColor(ui->picOnline)));
        m_settings.setPrintColor(ColorToHex(BoxColor(ui->picPrint)));
        m_settings.setAnchorColor(ColorToHex(BoxColor(ui->picAnchor)));
    }
    // Only this path changes m_settings after loading. cmdCancel_Click rejects with nothing set.
    accept();
}

void frmOptions::cmdCancel_Click()
{
    reject();
}

void frmOptions::lblDownload_Click()
{
    // The same address that the label shows.
    QDesktopServices::openUrl(QUrl(DownloadAddress));
}
