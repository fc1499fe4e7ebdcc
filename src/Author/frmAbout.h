#pragma once

#include "ui_frmAbout.h"

#include <QDialog>

class ProgramProfile;

// The about box of both programs: picture, name, version and the product's
// web address.
class frmAbout : public QDialog, private Ui::frmAbout
{
    Q_OBJECT
public:
    explicit frmAbout(const ProgramProfile &profile, QWidget *owner = nullptr);

    // "major.minor.revision", each in plain decimal.
    static QString VersionText(int major, int minor, int revision);
    // The running program's version in that form.
    static QString ProgramVersion();

private slots:
    void cmdInsert_Click();
    void labURL_Click();

private:
    void Form_Load();
};
