#pragma once

#include "store/cConfigFile.h"

#include <QColor>
#include <QDialog>
#include <memory>

class ProgramProfile;
class QPushButton;
namespace Ui {
class frmOptions;
}

// The settings dialog of both programs: the HTML Help compiler and, where the
// program's settings carry them, the editor's three marking colours. Nothing
// is stored until OK.
class frmOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmOptions(const ProgramProfile &profile, QWidget *owner = nullptr);
    ~frmOptions() override;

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

    // As frmAbout's, the form's header stays in the source.
    const std::unique_ptr<Ui::frmOptions> ui;
    const ProgramProfile &m_profile;
    cConfigFile m_settings;
};
