#pragma once

#include "output/OutputKind.h"
#include "output/OutputSettings.h"
#include "platform/dialogs/Dialogs.h"
#include "ui_frmOutputProperties.h"

#include <QDialog>
#include <array>

class ColorBox;
class ProgramProfile;

// The output properties of the four output kinds, a tab each. Its settings
// are the store every output run reads: the runs ask it for their
// customisation layers, output content and cover image. It keeps them in the
// user file "last.vop" and saves and loads other properties files.
class frmOutputProperties : public QDialog, private Ui::frmOutputProperties
{
    Q_OBJECT

public:
    // Placed over mainWindow; the defaults of all tabs, then "last.vop".
    frmOutputProperties(const ProgramProfile &profile, const QWidget *mainWindow, QWidget *parent = nullptr);

    // The folder the cover-image dialog starts in while the cover is empty.
    void ImageFolder(const QString &folder);
    // Shows the tab of "HH", "PDF", "HTML" or "HTMLFrames"; any other text
    // leaves the current tab.
    void SwitchTab(const QString &kind);

    // The customisation layers; a size or depth outside the 16-bit range
    // raises VellumorError (overflow).
    QString GetHHStylesheet() const;
    QString GetPDFStylesheet() const;
    QString GetHTMLStylesheet() const;
    QString GetHTMLFramesStylesheet() const;
    // The height a picture may take on a page of the PDF, in points.
    double GetPDFPictureHeight() const;
    // "online" or "print".
    QString GetHHOutput() const;
    QString GetPDFOutput() const;
    QString GetHTMLOutput() const;
    QString GetHTMLFramesOutput() const;
    // The cover image of the tab of a properties key, "" for another key.
    // Notes first whether FOP's font configuration exists, which decides the
    // PDF layer's font families.
    QString GetCoverImage(const QString &key);

    // The user file "last.vop": the settings last confirmed with OK.
    static QString lastPropertiesPath();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdLoad_Click();
    void cmdSave_Click();
    void cmdImageBrowse_Click(int Index);
    void chkSameSize_Click(int Index);
    void cmdHTMLReset_Click(int Index);
    void picBodyColor_Click(int Index);
    void picBodyBGColor_Click(int Index);
    void picNoteTitleColor_Click(int Index);
    void picNoteBodyColor_Click(int Index);
    void picNoteBGColor_Click(int Index);
    void picBookTitleColor_Click(int Index);
    void picBookTitleBGColor_Click(int Index);
    void picChapterTitleColor_Click(int Index);
    void picChapterTitleBGColor_Click(int Index);
    void picAuthorColor_Click(int Index);
    void picAuthorBGColor_Click(int Index);
    void picHeaderColor_Click(int Index);
    void picHeaderBGColor_Click(int Index);
    void picDescrpColor_Click(int Index);
    void picDescrpBGColor_Click(int Index);
    void picToCColor_Click();
    void picToCBGColor_Click();

private:
    using Control = OutputControls::Control;
    template <class Widget>
    using Indexed = std::array<Widget *, OutputKind::Count>;

    void Form_Load(const QWidget *mainWindow);
    void Form_QueryUnload(QCloseEvent *event);
    void SaveProperties(const QString &path);
    void LoadProperties(const QString &path);
    // A properties file's dialog: starts where the last one was chosen, else in the project's folder.
    Dialogs::FileRequest PropertiesRequest() const;
    void FillFontList(QComboBox *combo, bool noComic);
    void FillSizeList(QComboBox *combo);
    void FillPaperTypes(QComboBox *combo);
    void PickColor(ColorBox *box);

    void bindControls();
    template <class Widget>
    void bind(Indexed<Widget> &controls, Control control);
    void connectControls();
    void connectIndexedHandlers();
    QWidget *control(Control control, int tab) const;
    // Shows every setting in its control.
    void showSettings();
    // Takes a change the user made in a control into the settings.
    template <class Change>
    void take(Change change);
    QString output(int kind) const;
    void reloadLastProperties();

    const ProgramProfile &m_profile;
    OutputSettings m_settings;
    std::array<Indexed<QWidget>, OutputControls::ControlCount> m_controls{};
    QString m_imageFolder;
    bool m_fontMetrics = false;
    bool m_showing = false;

    // The settings controls by their names, an entry per tab; nullptr where
    // a tab lacks the control.
    Indexed<QComboBox> cmbBodyFont;
    Indexed<QComboBox> cmbBodySize;
    Indexed<ColorBox> picBodyColor;
    Indexed<ColorBox> picBodyBGColor;
    Indexed<QCheckBox> chkBodyBold;
    Indexed<QCheckBox> chkBodyItalic;
    Indexed<QCheckBox> chkBodyUline;
    Indexed<QComboBox> cmbNoteTitleFont;
    Indexed<QComboBox> cmbNoteTitleSize;
    Indexed<QComboBox> cmbNoteBodyFont;
    Indexed<QComboBox> cmbNoteBodySize;
    Indexed<ColorBox> picNoteTitleColor;
    Indexed<ColorBox> picNoteBodyColor;
    Indexed<ColorBox> picNoteBGColor;
    Indexed<QCheckBox> chkNoteTitleBold;
    Indexed<QCheckBox> chkNoteTitleItalic;
    Indexed<QCheckBox> chkNoteTitleUline;
    Indexed<QCheckBox> chkNoteBodyBold;
    Indexed<QCheckBox> chkNoteBodyItalic;
    Indexed<QCheckBox> chkNoteBodyUline;
    Indexed<QComboBox> cmbBookTitleFont;
    Indexed<QComboBox> cmbBookTitleSize;
    Indexed<ColorBox> picBookTitleColor;
    Indexed<ColorBox> picBookTitleBGColor;
    Indexed<QCheckBox> chkBookTitleBold;
    Indexed<QCheckBox> chkBookTitleItalic;
    Indexed<QCheckBox> chkBookTitleUline;
    Indexed<QComboBox> cmbChapterTitleFont;
    Indexed<QComboBox> cmbChapterTitleSize;
    Indexed<ColorBox> picChapterTitleColor;
    Indexed<ColorBox> picChapterTitleBGColor;
    Indexed<QCheckBox> chkSameSize;
    Indexed<QCheckBox> chkChapterTitleBold;
    Indexed<QCheckBox> chkChapterTitleItalic;
    Indexed<QCheckBox> chkChapterTitleUline;
    Indexed<QComboBox> cmbAuthorFont;
    Indexed<QComboBox> cmbAuthorSize;
    Indexed<ColorBox> picAuthorColor;
    Indexed<ColorBox> picAuthorBGColor;
    Indexed<QCheckBox> chkAuthorBold;
    Indexed<QCheckBox> chkAuthorItalic;
    Indexed<QCheckBox> chkAuthorUline;
    Indexed<QComboBox> cmbHeaderFont;
    Indexed<QComboBox> cmbHeaderSize;
    Indexed<ColorBox> picHeaderColor;
    Indexed<ColorBox> picHeaderBGColor;
    Indexed<QCheckBox> chkHeaderBold;
    Indexed<QCheckBox> chkHeaderItalic;
    Indexed<QCheckBox> chkHeaderUline;
    Indexed<QComboBox> cmbDescrpFont;
    Indexed<QComboBox> cmbDescrpSize;
    Indexed<ColorBox> picDescrpColor;
    Indexed<ColorBox> picDescrpBGColor;
    Indexed<QCheckBox> chkDescrpBold;
    Indexed<QCheckBox> chkDescrpItalic;
    Indexed<QCheckBox> chkDescrpUline;
    Indexed<QRadioButton> optDescrpBefore;
    Indexed<QRadioButton> optDescrpAfter;
    Indexed<QCheckBox> chkToC;
    Indexed<QCheckBox> chkAutoNumber;
    Indexed<QLineEdit> txtToCDepth;
    Indexed<QCheckBox> chkListFigures;
    Indexed<QCheckBox> chkListTables;
    Indexed<QCheckBox> chkToCChapter;
    Indexed<QLineEdit> txtCoverImage;
    Indexed<QRadioButton> optOnline;
    Indexed<QRadioButton> optPrinted;
    Indexed<QToolButton> cmdImageBrowse;
    Indexed<QPushButton> cmdHTMLReset;
};
