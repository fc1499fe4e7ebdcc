/*
 * The about box: the constructor fills the window title, caption, icon and version from the
 * program profile and shows a link that opens the product's web page in the desktop's browser. Its
 * one button accepts and closes it.
 */
#include "shareddialogs/frmAbout.h"

#include "ui_frmAbout.h"

#include "platform/sys/ProgramFolder.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/FormPlacement.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

const QString ProductAddress = QStringLiteral("https://www.example.org/vellumor/");

} // namespace

frmAbout::frmAbout(const ProgramProfile &profile, QWidget *owner)
    : QDialog(owner)
    , ui(std::make_unique<Ui::frmAbout>())
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("About Vellumor ") + profile.title);
    ui->Label1->setText(profile.title);
    ui->Image1->setPixmap(QPixmap(ProgramFolder::file(profile.iconFile)));
    // A click on the link only emits linkActivated, which labURL_Click answers by opening the same
    // address.
    ui->labURL->setText(QStringLiteral("<a style=\"color: white\" href=\"%1\">%1</a>").arg(ProductAddress));
    connect(ui->cmdInsert, &QPushButton::clicked, this, &frmAbout::cmdInsert_Click);
    connect(ui->labURL, &QLabel::linkActivated, this, &frmAbout::labURL_Click);
    Form_Load();
}

frmAbout::~frmAbout() = default;

void frmAbout::Form_Load()
{
    // Sized to its contents first, so the placement uses the final size.
    adjustSize();
    FormPlacement::placeOver(*this, parentWidget(), 0.5, 0.5);
    ui->labVersion->setText(ProgramVersion());
}

QString frmAbout::VersionText(int major, int minor, int revision)
{
    // For example, 2, 10 and 3 give "2.10.3".
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

QString frmAbout::ProgramVersion()
{
    return VersionText(VELLUMOR_VERSION_MAJOR, VELLUMOR_VERSION_MINOR, VELLUMOR_VERSION_PATCH);
}

void frmAbout::cmdInsert_Click()
{
    accept();
}

void frmAbout::labURL_Click()
{
    QDesktopServices::openUrl(QUrl(ProductAddress));
}
