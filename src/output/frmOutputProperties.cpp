/*
 * Edits the output settings of every output kind, one tab per kind, and keeps them in m_settings,
 * from which OutputLayer builds each kind's stylesheet on request. At construction the widgets are
 * found by name, with a per-tab control carrying its tab number as a suffix. Every settings
 * control is then wired to write each change straight into m_settings, and last.vop is loaded.
 * showSettings pushes m_settings back into the widgets with m_showing set, so the signals those
 * writes raise change nothing. OK saves to last.vop, Cancel, Escape and the close box reload it,
 * and Load and Save use any file the user picks.
 */
#include "output/frmOutputProperties.h"

#include "output/ColorBox.h"
#include "output/OutputColor.h"
#include "output/OutputLayer.h"
#include "output/OutputPropertiesFile.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/FormPlacement.h"
#include "platform/ui/UserState.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

using OutputControls::Kind;

namespace {

// Key under which UserState keeps the folder last used for property files, shared by Load and
// Save.
const QString PropertiesFolderKey = QStringLiteral("output properties");
// Description and pattern alternate, separated by bars.
const QString PropertiesFilter =
    QStringLiteral("Vellumor output properties (*.vop)|*.vop|All files (*.*)|*.*");
const QString ImageFilter = QStringLiteral(
    "All images (*.jpg;*.gif;*.png;*.bmp;*.tif)|*.jpg;*.gif;*.png;*.bmp;*.tif|JPEG (*.jpg)|*.jpg|GIF (*.gif)|*.gif|"
    "PNG (*.png)|*.png|BMP (*.bmp)|*.bmp|TIFF (*.tif)|*.tif|All files (*.*)|*.*");

void notice(const QString &text)
{
    dialogs().msgBox(text, Dialogs::OKOnly | Dialogs::Exclamation);
}

// The tabs a control lies on.
QList<int> tabsOf(const OutputControls::Info &info)
{
    // A control that is not indexed lies on the single tab tabOf names. An indexed one lies on
    // each tab where has() confirms it, so a kind whose tab lacks the control is left out.
    if (!info.indexed)
        return {OutputControls::tabOf(info.id)};
    QList<int> tabs;
    for (int tab = 0; tab < OutputKind::Count; ++tab) {
        if (OutputControls::has(info.id, tab))
            tabs << tab;
    }
    return tabs;
}

// Indexed controls keep one value per tab; the others share the slot OutputSettings::Single
// whichever tab shows them.
int indexOf(const OutputControls::Info &info, int tab)
{
    return info.indexed ? tab : OutputSettings::Single;
}

// Check box values are 0 clear, 1 checked, 2 greyed.
Qt::CheckState checkState(int value)
{
    // Any stored value other than 1 or 2 shows as a cleared box.
    return value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

// The inverse of checkState, so a value read, shown and written back keeps its 0, 1 or 2.
int checkValue(int state)
{
    return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
}

// An option button shows cleared also while its group would keep one selected.
void showOption(QRadioButton *button, bool selected)
{
    // Qt refuses setChecked(false) on the checked button of an auto-exclusive group, so
    // exclusivity is lifted briefly to let a settings state with no option selected show as such.
    if (selected || !button->isChecked()) {
        button->setChecked(selected);
        return;
    }
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

} // namespace

// Order matters: bindControls fills the tables that connectControls reads, connectControls fills
// the combo lists before any settings are shown, and Form_Load comes last so the loaded values
// find every widget present and wired.
frmOutputProperties::frmOutputProperties(const ProgramProfile &profile, const QWidget *mainWindow, QWidget *parent)
    : QDialog(parent)
    , m_profile(profile)
{
    setupUi(this);
    bindControls();
    connectControls();
    connectIndexedHandlers();
    connect(cmdOK, &QPushButton::clicked, this, &frmOutputProperties::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOutputProperties::cmdCancel_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &frmOutputProperties::cmdLoad_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmOutputProperties::cmdSave_Click);
    connect(picToCColor, &ColorBox::clicked, this, &frmOutputProperties::picToCColor_Click);
    connect(picToCBGColor, &ColorBox::clicked, this, &frmOutputProperties::picToCBGColor_Click);
    Form_Load(mainWindow);
}

// Finds the settings controls by name and tab, and the buttons of each tab.
void frmOutputProperties::bindControls()
{
    // Each bind fills an Indexed array tab by tab, with null on a tab where OutputControls::has
    // says the control does not exist.
    bind(cmbBodyFont, Control::cmbBodyFont);
    bind(cmbBodySize, Control::cmbBodySize);
    bind(picBodyColor, Control::picBodyColor);
    bind(picBodyBGColor, Control::picBodyBGColor);
    bind(chkBodyBold, Control::chkBodyBold);
    bind(chkBodyItalic, Control::chkBodyItalic);
    bind(chkBodyUline, Control::chkBodyUline);
    bind(cmbNoteTitleFont, Control::cmbNoteTitleFont);
    bind(cmbNoteTitleSize, Control::cmbNoteTitleSize);
    bind(cmbNoteBodyFont, Control::cmbNoteBodyFont);
    bind(cmbNoteBodySize, Control::cmbNoteBodySize);
    bind(picNoteTitleColor, Control::picNoteTitleColor);
    bind(picNoteBodyColor, Control::picNoteBodyColor);
    bind(picNoteBGColor, Control::picNoteBGColor);
    bind(chkNoteTitleBold, Control::chkNoteTitleBold);
    bind(chkNoteTitleItalic, Control::chkNoteTitleItalic);
    bind(chkNoteTitleUline, Control::chkNoteTitleUline);
    bind(chkNoteBodyBold, Control::chkNoteBodyBold);
    bind(chkNoteBodyItalic, Control::chkNoteBodyItalic);
    bind(chkNoteBodyUline, Control::chkNoteBodyUline);
    bind(cmbBookTitleFont, Control::cmbBookTitleFont);
    bind(cmbBookTitleSize, Control::cmbBookTitleSize);
    bind(picBookTitleColor, Control::picBookTitleColor);
    bind(picBookTitleBGColor, Control::picBookTitleBGColor);
    bind(chkBookTitleBold, Control::chkBookTitleBold);
    bind(chkBookTitleItalic, Control::chkBookTitleItalic);
    bind(chkBookTitleUline, Control::chkBookTitleUline);
    bind(cmbChapterTitleFont, Control::cmbChapterTitleFont);
    bind(cmbChapterTitleSize, Control::cmbChapterTitleSize);
    bind(picChapterTitleColor, Control::picChapterTitleColor);
    bind(picChapterTitleBGColor, Control::picChapterTitleBGColor);
    bind(chkSameSize, Control::chkSameSize);
    bind(chkChapterTitleBold, Control::chkChapterTitleBold);
    bind(chkChapterTitleItalic, Control::chkChapterTitleItalic);
    bind(chkChapterTitleUline, Control::chkChapterTitleUline);
    bind(cmbAuthorFont, Control::cmbAuthorFont);
    bind(cmbAuthorSize, Control::cmbAuthorSize);
    bind(picAuthorColor, Control::picAuthorColor);
    bind(picAuthorBGColor, Control::picAuthorBGColor);
    bind(chkAuthorBold, Control::chkAuthorBold);
    bind(chkAuthorItalic, Control::chkAuthorItalic);
    bind(chkAuthorUline, Control::chkAuthorUline);
    bind(cmbHeaderFont, Control::cmbHeaderFont);
    bind(cmbHeaderSize, Control::cmbHeaderSize);
    bind(picHeaderColor, Control::picHeaderColor);
    bind(picHeaderBGColor, Control::picHeaderBGColor);
    bind(chkHeaderBold, Control::chkHeaderBold);
    bind(chkHeaderItalic, Control::chkHeaderItalic);
    bind(chkHeaderUline, Control::chkHeaderUline);
    bind(cmbDescrpFont, Control::cmbDescrpFont);
    bind(cmbDescrpSize, Control::cmbDescrpSize);
    bind(picDescrpColor, Control::picDescrpColor);
    bind(picDescrpBGColor, Control::picDescrpBGColor);
    bind(chkDescrpBold, Control::chkDescrpBold);
    bind(chkDescrpItalic, Control::chkDescrpItalic);
    bind(chkDescrpUline, Control::chkDescrpUline);
    bind(optDescrpBefore, Control::optDescrpBefore);
    bind(optDescrpAfter, Control::optDescrpAfter);
    bind(chkToC, Control::chkToC);
    bind(chkAutoNumber, Control::chkAutoNumber);
    bind(txtToCDepth, Control::txtToCDepth);
    bind(chkListFigures, Control::chkListFigures);
    bind(chkListTables, Control::chkListTables);
    bind(chkToCChapter, Control::chkToCChapter);
    bind(txtCoverImage, Control::txtCoverImage);
    bind(optOnline, Control::optOnline);
    bind(optPrinted, Control::optPrinted);
    // The Browse and reset buttons are found on every tab by the suffixes _0, _1 and so on.
    for (int tab = 0; tab < OutputKind::Count; ++tab) {
        cmdImageBrowse[tab] = findChild<QToolButton *>(QStringLiteral("cmdImageBrowse_%1").arg(tab));
        cmdHTMLReset[tab] = findChild<QPushButton *>(QStringLiteral("cmdHTMLReset_%1").arg(tab));
    }
    // Fills m_controls for every control OutputControls::all lists; in debug builds the assert
    // stops at a name the form lacks.
    for (const OutputControls::Info &info : OutputControls::all()) {
        for (int tab : tabsOf(info)) {
            const QString name = QString::fromUtf16(info.name);
            // An indexed control on tab 2 is found as, for example, "chkToC_2"; any other control
            // by its plain name.
            m_controls[int(info.id)][tab] = findChild<QWidget *>(info.indexed ? name + u'_' + QString::number(tab) : name);
            Q_ASSERT(m_controls[int(info.id)][tab]);
        }
    }
}

template <class Widget>
void frmOutputProperties::bind(Indexed<Widget> &controls, Control control)
{
    for (int tab = 0; tab < OutputKind::Count; ++tab) {
        // The same naming rule as bindControls uses, so both tables point at the same widgets.
        controls[tab] = OutputControls::has(control, tab)
                            ? findChild<Widget *>(OutputControls::name(control) + u'_' + QString::number(tab))
                            : nullptr;
    }
}

QWidget *frmOutputProperties::control(Control control, int tab) const
{
    // Returns null for a tab the control is not on; callers reach it only through tabsOf, which
    // lists the tabs where it is.
    return m_controls[int(control)][tab];
}

template <class Change>
void frmOutputProperties::take(Change change)
{
    // While showSettings writes into the widgets, their change signals would copy values back into
    // m_settings; m_showing drops those echoes.
    if (!m_showing)
        change();
}

// Every change in a settings control reaches the settings at once.
void frmOutputProperties::connectControls()
{
    // One connection per control and tab; index chooses which settings slot the change goes to.
    for (const OutputControls::Info &info : OutputControls::all()) {
        for (int tab : tabsOf(info)) {
            const Control id = info.id;
            const int index = indexOf(info, tab);
            QWidget *widget = control(id, tab);
            switch (info.kind) {
            case Kind::Check: {
                auto *box = static_cast<QCheckBox *>(widget);
                connect(box, &QCheckBox::stateChanged, this, [this, box, id, index](int state) {
                    // A greyed box read from a file turns into a two-state box once changed.
                    if (state != Qt::PartiallyChecked)
                        box->setTristate(false);
                    // The lambda runs inside take at once, so capturing state by reference is
                    // enough.
                    take([&] { m_settings.setCheck(id, index, checkValue(state)); });
                });
                break;
            }
            case Kind::Option:
                connect(static_cast<QRadioButton *>(widget), &QRadioButton::toggled, this,
                        [this, id, index](bool selected) { take([&] { m_settings.setOption(id, index, selected); }); });
                break;
            case Kind::Text:
                connect(static_cast<QLineEdit *>(widget), &QLineEdit::textChanged, this,
                        [this, id, index](const QString &text) { take([&] { m_settings.setText(id, index, text); }); });
                break;
            case Kind::Combo: {
                auto *combo = static_cast<QComboBox *>(widget);
                // The lists are filled before the connection is made, so selecting their start
                // entry does not reach m_settings. On the PDF tab the font list is asked for
                // without Comic.
                if (info.list == OutputControls::List::Font)
                    FillFontList(combo, tab == OutputKind::PDF);
                else if (info.list == OutputControls::List::Size)
                    FillSizeList(combo);
                else
                    FillPaperTypes(combo);
                connect(combo, &QComboBox::currentTextChanged, this, [this, id, index](const QString &text) {
                    take([&] { m_settings.setComboText(id, index, text); });
                });
                break;
            }
            case Kind::Colour:
                connect(static_cast<ColorBox *>(widget), &ColorBox::valueChanged, this,
                        [this, id, index](qint32 value) { take([&] { m_settings.setColour(id, index, value); }); });
                break;
            }
        }
    }
}

// Colour boxes and per-tab buttons get the tab number bound into each lambda, so one handler
// serves every tab.
void frmOutputProperties::connectIndexedHandlers()
{
    using Handler = void (frmOutputProperties::*)(int);
    // Each pair joins a member array of per-tab colour boxes with the handler that picks its
    // colour.
    const std::array<std::pair<Indexed<ColorBox> frmOutputProperties::*, Handler>, 15> colourBoxes{{
        {&frmOutputProperties::picBodyColor, &frmOutputProperties::picBodyColor_Click},
        {&frmOutputProperties::picBodyBGColor, &frmOutputProperties::picBodyBGColor_Click},
        {&frmOutputProperties::picNoteTitleColor, &frmOutputProperties::picNoteTitleColor_Click},
        {&frmOutputProperties::picNoteBodyColor, &frmOutputProperties::picNoteBodyColor_Click},
        {&frmOutputProperties::picNoteBGColor, &frmOutputProperties::picNoteBGColor_Click},
        {&frmOutputProperties::picBookTitleColor, &frmOutputProperties::picBookTitleColor_Click},
        {&frmOutputProperties::picBookTitleBGColor, &frmOutputProperties::picBookTitleBGColor_Click},
        {&frmOutputProperties::picChapterTitleColor, &frmOutputProperties::picChapterTitleColor_Click},
        {&frmOutputProperties::picChapterTitleBGColor, &frmOutputProperties::picChapterTitleBGColor_Click},
        {&frmOutputProperties::picAuthorColor, &frmOutputProperties::picAuthorColor_Click},
        {&frmOutputProperties::picAuthorBGColor, &frmOutputProperties::picAuthorBGColor_Click},
        {&frmOutputProperties::picHeaderColor, &frmOutputProperties::picHeaderColor_Click},
        {&frmOutputProperties::picHeaderBGColor, &frmOutputProperties::picHeaderBGColor_Click},
        {&frmOutputProperties::picDescrpColor, &frmOutputProperties::picDescrpColor_Click},
        {&frmOutputProperties::picDescrpBGColor, &frmOutputProperties::picDescrpBGColor_Click},
    }};
    for (int tab = 0; tab < OutputKind::Count; ++tab) {
        for (const auto &[boxes, handler] : colourBoxes) {
            // A tab whose kind lacks this box has null there and gets no connection.
            if (ColorBox *box = (this->*boxes)[tab])
                connect(box, &ColorBox::clicked, this, [this, handler, tab] { (this->*handler)(tab); });
        }
        connect(chkSameSize[tab], &QCheckBox::stateChanged, this, [this, tab] { chkSameSize_Click(tab); });
        connect(cmdImageBrowse[tab], &QToolButton::clicked, this, [this, tab] { cmdImageBrowse_Click(tab); });
        connect(cmdHTMLReset[tab], &QPushButton::clicked, this, [this, tab] { cmdHTMLReset_Click(tab); });
    }
}

// ---- load, close

void frmOutputProperties::Form_Load(const QWidget *mainWindow)
{
    // The defaults are set first and last.vop is read over them.
    adjustSize();
    FormPlacement::placeOver(*this, mainWindow, 0.5, 0.5);
    m_settings.SetAllDefaults();
    reloadLastProperties();
}

QString frmOutputProperties::lastPropertiesPath()
{
    // Shared by OK, which writes it, and by Cancel, Escape and the close box, which read it back.
    return ProgramFolder::userFile(QStringLiteral("last.vop"));
}

void frmOutputProperties::reloadLastProperties()
{
    LoadProperties(lastPropertiesPath());
}

// Closing acts as Cancel: the settings go back to "last.vop" and the form
// is only hidden (its owner deletes it).
void frmOutputProperties::Form_QueryUnload(QCloseEvent *event)
{
    reloadLastProperties();
    // Accepting the event lets the close go ahead after the reload.
    event->accept();
}

void frmOutputProperties::closeEvent(QCloseEvent *event)
{
    Form_QueryUnload(event);
}

void frmOutputProperties::reject()
{
    // Escape goes the way of Cancel, reloading last.vop before the dialog ends.
    cmdCancel_Click();
}

// ---- public members

void frmOutputProperties::ImageFolder(const QString &folder)
{
    m_imageFolder = folder;
}

void frmOutputProperties::SwitchTab(const QString &kind)
{
    // A key that names no kind answers a negative tab and leaves the current tab as it is.
    const int tab = OutputKind::fromPropertiesKey(kind);
    if (tab >= 0)
        tabOptions->setCurrentIndex(tab);
}

QString frmOutputProperties::GetHHStylesheet() const
{
    // Each getter builds a fresh OutputLayer from the current settings and m_fontMetrics, which
    // only GetCoverImage refreshes, so the font-metrics state they use is the one found by the
    // last GetCoverImage call.
    return OutputLayer(m_settings, ProgramFolder::path(), m_fontMetrics).GetHHStylesheet();
}

QString frmOutputProperties::GetPDFStylesheet() const
{
    return OutputLayer(m_settings, ProgramFolder::path(), m_fontMetrics).GetPDFStylesheet();
}

QString frmOutputProperties::GetHTMLStylesheet() const
{
    return OutputLayer(m_settings, ProgramFolder::path(), m_fontMetrics).GetHTMLStylesheet();
}

QString frmOutputProperties::GetHTMLFramesStylesheet() const
{
    return OutputLayer(m_settings, ProgramFolder::path(), m_fontMetrics).GetHTMLFramesStylesheet();
}

double frmOutputProperties::GetPDFPictureHeight() const
{
    return OutputLayer(m_settings, ProgramFolder::path(), m_fontMetrics).GetPDFPictureHeight();
}

QString frmOutputProperties::output(int kind) const
{
    // A cleared optOnline for the kind answers "print".
    return m_settings.option(Control::optOnline, kind) ? QStringLiteral("online") : QStringLiteral("print");
}

QString frmOutputProperties::GetHHOutput() const
{
    return output(OutputKind::HTMLHelp);
}

QString frmOutputProperties::GetPDFOutput() const
{
    return output(OutputKind::PDF);
}

QString frmOutputProperties::GetHTMLOutput() const
{
    return output(OutputKind::HTML);
}

QString frmOutputProperties::GetHTMLFramesOutput() const
{
    return output(OutputKind::HTMLFrames);
}

QString frmOutputProperties::GetCoverImage(const QString &key)
{
    // Also records whether fop/fonts/conf.xml exists in the user's files; the stylesheet getters
    // read this flag afterwards.
    m_fontMetrics = QFileInfo::exists(ProgramFolder::userFile(QStringLiteral("fop/fonts/conf.xml")));
    const int kind = OutputKind::fromPropertiesKey(key);
    // A key that names no kind gives an empty cover.
    return kind < 0 ? QString() : m_settings.text(Control::txtCoverImage, kind);
}

// ---- settings and controls

void frmOutputProperties::showSettings()
{
    // Every widget write below raises its change signal; take discards each one while this flag is
    // set.
    m_showing = true;
    for (const OutputControls::Info &info : OutputControls::all()) {
        for (int tab : tabsOf(info)) {
            const int index = indexOf(info, tab);
            QWidget *widget = control(info.id, tab);
            switch (info.kind) {
            case Kind::Check:
                static_cast<QCheckBox *>(widget)->setCheckState(checkState(m_settings.check(info.id, index)));
                break;
            case Kind::Option:
                showOption(static_cast<QRadioButton *>(widget), m_settings.option(info.id, index));
                break;
            case Kind::Text:
                static_cast<QLineEdit *>(widget)->setText(m_settings.text(info.id, index));
                break;
            case Kind::Combo: {
                auto *combo = static_cast<QComboBox *>(widget);
                // The position comes first; an editable combo then gets its stored text, which
                // need not be one of the list's entries.
                combo->setCurrentIndex(m_settings.comboPosition(info.id, index));
                if (combo->isEditable())
                    combo->setEditText(m_settings.comboText(info.id, index));
                break;
            }
            case Kind::Colour:
                static_cast<ColorBox *>(widget)->setValue(m_settings.colour(info.id, index));
                break;
            }
        }
    }
    // Cleared before the loop below, which only enables or disables combos and writes no settings.
    m_showing = false;
    // stateChanged calls chkSameSize_Click only when a box changes, so each tab is set here as
    // well to match the size combo to a box that did not change.
    for (int tab = 0; tab < OutputKind::Count; ++tab)
        chkSameSize_Click(tab);
}

void frmOutputProperties::LoadProperties(const QString &path)
{
    // Loads into m_settings, then shows the whole result in the widgets.
    OutputPropertiesFile::LoadProperties(m_settings, path, m_profile.product);
    showSettings();
}

// The file is replaced in one step; when that fails the old file stays and
// the user is told, so no settings are lost unnoticed.
void frmOutputProperties::SaveProperties(const QString &path)
{
    QString error;
    // error is only read when the save answers false.
    if (!OutputPropertiesFile::SaveProperties(m_settings, path, &error))
        notice(QStringLiteral("The output properties could not be saved!\r\n\r\n") + error);
}

// The lists are filled once; each then shows its start entry.
void frmOutputProperties::FillFontList(QComboBox *combo, bool noComic)
{
    if (combo->count() == 0)
        combo->addItems(OutputControls::fontList(noComic));
    // findText answers -1 when the entry is not in the list, which leaves the combo with no
    // selection.
    combo->setCurrentIndex(combo->findText(QStringLiteral("Times New Roman")));
}

void frmOutputProperties::FillSizeList(QComboBox *combo)
{
    if (combo->count() == 0)
        combo->addItems(OutputControls::sizeList());
    combo->setCurrentIndex(combo->findText(QStringLiteral("12")));
}

void frmOutputProperties::FillPaperTypes(QComboBox *combo)
{
    if (combo->count() == 0)
        combo->addItems(OutputControls::paperList());
    combo->setCurrentIndex(combo->findText(QStringLiteral("A4")));
}

void frmOutputProperties::PickColor(ColorBox *box)
{
    // A cancelled colour dialog answers no value and leaves the box as it was.
    const std::optional<QColor> color = dialogs().pickColor(OutputColor::toQColor(box->value()));
    if (color)
        box->setValue(OutputColor::fromQColor(*color));
}

// ---- handlers

void frmOutputProperties::chkSameSize_Click(int Index)
{
    // A checked or greyed box enables the chapter title size; only a cleared box disables it.
    cmbChapterTitleSize[Index]->setEnabled(chkSameSize[Index]->checkState() != Qt::Unchecked);
}

void frmOutputProperties::cmdHTMLReset_Click(int Index)
{
    // Only this tab's kind gets its defaults back; showSettings then redraws every tab.
    m_settings.setDefaults(Index);
    showSettings();
}

// A cancelled file dialog answers a null text and ends the handler silently;
// an empty name chosen is told.
void frmOutputProperties::cmdImageBrowse_Click(int Index)
{
    const QString cover = txtCoverImage[Index]->text();
    Dialogs::FileRequest request;
    request.filter = ImageFilter;
    // Starts in the current cover's folder, else the image folder: a cover of "D:/pics/a.png"
    // opens the dialog in "D:/pics/".
    request.folder = cover.isEmpty() ? m_imageFolder : QFileInfo(cover).path() + u'/';
    const QString path = dialogs().openFile(request);
    if (path.isNull())
        return;
    if (path.isEmpty())
        notice(QStringLiteral("File does not exist!"));
    else
        txtCoverImage[Index]->setText(path);
}

Dialogs::FileRequest frmOutputProperties::PropertiesRequest() const
{
    Dialogs::FileRequest request;
    request.filter = PropertiesFilter;
    // The image folder lies two steps below the project's folder.
    request.folder = UserState::startFolder(PropertiesFolderKey, QDir::cleanPath(m_imageFolder + QStringLiteral("/../..")));
    return request;
}

void frmOutputProperties::cmdLoad_Click()
{
    const QString path = dialogs().openFile(PropertiesRequest());
    UserState::rememberFolder(PropertiesFolderKey, path);
    if (path.isNull())
        return;
    if (path.isEmpty())
        notice(QStringLiteral("File does not exist!"));
    else
        LoadProperties(path);
}

void frmOutputProperties::cmdSave_Click()
{
    // Save uses the same filter and remembered folder as Load.
    const QString path = dialogs().saveFile(PropertiesRequest());
    UserState::rememberFolder(PropertiesFolderKey, path);
    if (path.isNull())
        return;
    if (path.isEmpty())
        notice(QStringLiteral("File has not been specified!"));
    else
        SaveProperties(path);
}

void frmOutputProperties::cmdOK_Click()
{
    const QString path = lastPropertiesPath();
    // Creates the user folder when it is missing; a failed save is reported, and the dialog still
    // closes as Accepted.
    QDir().mkpath(QFileInfo(path).path());
    SaveProperties(path);
    done(Accepted);
}

void frmOutputProperties::cmdCancel_Click()
{
    // Each edit went straight into m_settings, so Cancel undoes them by reading last.vop back in.
    reloadLastProperties();
    done(Rejected);
}

// Each handler receives the tab number from connectIndexedHandlers and picks the colour for that
// tab's box.
void frmOutputProperties::picBodyColor_Click(int Index) { PickColor(picBodyColor[Index]); }
void frmOutputProperties::picBodyBGColor_Click(int Index) { PickColor(picBodyBGColor[Index]); }
void frmOutputProperties::picNoteTitleColor_Click(int Index) { PickColor(picNoteTitleColor[Index]); }
void frmOutputProperties::picNoteBodyColor_Click(int Index) { PickColor(picNoteBodyColor[Index]); }
void frmOutputProperties::picNoteBGColor_Click(int Index) { PickColor(picNoteBGColor[Index]); }
void frmOutputProperties::picBookTitleColor_Click(int Index) { PickColor(picBookTitleColor[Index]); }
void frmOutputProperties::picBookTitleBGColor_Click(int Index) { PickColor(picBookTitleBGColor[Index]); }
void frmOutputProperties::picChapterTitleColor_Click(int Index) { PickColor(picChapterTitleColor[Index]); }
void frmOutputProperties::picChapterTitleBGColor_Click(int Index) { PickColor(picChapterTitleBGColor[Index]); }
void frmOutputProperties::picAuthorColor_Click(int Index) { PickColor(picAuthorColor[Index]); }
void frmOutputProperties::picAuthorBGColor_Click(int Index) { PickColor(picAuthorBGColor[Index]); }
void frmOutputProperties::picHeaderColor_Click(int Index) { PickColor(picHeaderColor[Index]); }
void frmOutputProperties::picHeaderBGColor_Click(int Index) { PickColor(picHeaderBGColor[Index]); }
void frmOutputProperties::picDescrpColor_Click(int Index) { PickColor(picDescrpColor[Index]); }
void frmOutputProperties::picDescrpBGColor_Click(int Index) { PickColor(picDescrpBGColor[Index]); }
// The table-of-contents colour boxes are single widgets, connected directly in the constructor.
void frmOutputProperties::picToCColor_Click() { PickColor(picToCColor); }
void frmOutputProperties::picToCBGColor_Click() { PickColor(picToCBGColor); }
