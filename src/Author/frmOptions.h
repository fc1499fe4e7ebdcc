#pragma once

#include "ui_frmOptions.h"
#include "store/cConfigFile.h"

#include <QColor>
#include <QDialog>

class ProgramProfile;

// The settings dialog of both programs: the HTML Help compiler and, where the
// program's settings carry them, the editor's three marking colours. Nothing
// is stored until OK.
class frmOptions : public QDialog, private Ui::frmOptions
{
    Q_OBJECT
public:
    explicit frmOptions(const ProgramProfile &profile, QWidget *owner = nullptr);

    // Six hexadecimal digits, red, green, blue, in upper case.
    static QString ColorToHex(const QColor &color);
    // The colour of six hexadecimal digits (either case); white for any other text.
    static QColor HexToColor(const QString &text);

private slots:
    void cmdAutoFind_Click();
    void cmdOpen_Click();
    void lblDownload_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void picOnline_Click();
    void picPrint_Click();
    void picAnchor_Click();

private:
    void Form_Load();
    void SetBoxColor(const QString &text, QPushButton *box);
    void PickColor(QPushButton *box);
    static QColor BoxColor(const QPushButton *box);
    // The compiler file the user named is usable; tells the user why not.
    static bool IsCompiler(const QString &path);

    const ProgramProfile &m_profile;
    cConfigFile m_settings;
};
