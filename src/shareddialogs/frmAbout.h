#pragma once

#include <QDialog>
#include <memory>

class ProgramProfile;
namespace Ui {
class frmAbout;
}

// The about box of both programs: picture, name, version and the product's
// web address.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(const ProgramProfile &profile, QWidget *owner = nullptr);
    ~frmAbout() override;

    // "major.minor.revision", each in plain decimal.
    static QString VersionText(int major, int minor, int revision);
    // The running program's version in that form.
    static QString ProgramVersion();

private slots:
    void cmdInsert_Click();
    void labURL_Click();

private:
    void Form_Load();

    // The form's header is included by the dialog's source alone: a change
    // of the form recompiles no user of the dialog.
    const std::unique_ptr<Ui::frmAbout> ui;
};
