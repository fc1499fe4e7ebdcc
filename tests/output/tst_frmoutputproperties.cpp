/*
 * Drives the output properties dialog through its widgets and checks defaults, per-tab reset, the
 * last-properties file written on OK, saving and loading, cancelling, colours, cover images and
 * the stylesheets built from the controls. Helpers find a control by name, adding a _N suffix for
 * the tab when the control exists once per tab. shown turns each widget's state into the text form
 * of the defaults table, and allShown gathers every control into one snapshot so whole dialogs can
 * be compared. Each test gets fresh home and program folders through the environment, plus a
 * scripted-dialogs object whose queued answers must all be used.
 */
#include "common/TestSupport.h"
#include "output/ColorBox.h"
#include "output/OutputColor.h"
#include "output/frmOutputProperties.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/ProgramProfile.h"
#include "common/ScriptedDialogs.h"
#include "support/OutputTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A tab below 0, or a control known not to be per tab, gives the plain name. Otherwise the tab is
// appended. For example, ("cmbBodySize", 2) gives "cmbBodySize_2", while "chkToCUline" keeps its
// plain name for any tab. An unknown name with a tab of 0 or more still gets the suffix.
QString widgetName(const char *name, int tab)
{
    const QString plain = QString::fromLatin1(name);
    const std::optional<OutputControls::Control> control = OutputControls::find(plain);
    const bool single = tab < 0 || (control && !OutputControls::info(*control).indexed);
    return single ? plain : plain + u'_' + QString::number(tab);
}

template <class Widget>
Widget *control(const QDialog &form, const char *name, int tab)
{
    Widget *widget = form.findChild<Widget *>(widgetName(name, tab));
    // A missing control stops the whole test program with a message, instead of failing later on a
    // null pointer.
    if (!widget)
        qFatal("no control %s on tab %d", name, tab);
    return widget;
}

// A settings control's value as the defaults table writes it.
QString shown(const QDialog &form, const char *name, int tab)
{
    QWidget *widget = control<QWidget>(form, name, tab);
    if (auto *box = qobject_cast<QCheckBox *>(widget))
        return QString::number(box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0);
    if (auto *button = qobject_cast<QRadioButton *>(widget))
        return button->isChecked() ? u"true"_s : u"false"_s;
    if (auto *text = qobject_cast<QLineEdit *>(widget))
        return text->text();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentText();
    // Any other control is taken to be a ColorBox. For example, the value 0x563412 shows as
    // "123456", with the low byte first.
    return OutputColor::ColorToHex(qobject_cast<ColorBox *>(widget)->value());
}

// Every control of every tab as shown.
QStringList allShown(const QDialog &form)
{
    QStringList values;
    for (const OutputTestSupport::DefaultRow &row : OutputTestSupport::defaults()) {
        for (int tab = 0; tab < 4; ++tab) {
            // A null entry means the control does not exist on that tab, so it is skipped. Each
            // entry reads "name_N=value", so a failed comparison shows which control differs.
            if (row.values[tab])
                values << widgetName(row.name, tab) + u'=' + shown(form, row.name, tab);
        }
    }
    return values;
}

// A button; tab -1 for one below the tabs.
void click(const QDialog &form, const char *name, int tab = -1)
{
    // QAbstractButton covers check boxes, option buttons and push buttons alike.
    control<QAbstractButton>(form, name, tab)->click();
}

void typeInto(const QDialog &form, const char *name, int tab, const QString &text)
{
    QWidget *widget = control<QWidget>(form, name, tab);
    QLineEdit *line = qobject_cast<QLineEdit *>(widget);
    // An editable combo box is typed into through its line edit. selectAll makes the typed text
    // replace the old text rather than add to it.
    if (!line)
        line = qobject_cast<QComboBox *>(widget)->lineEdit();
    line->selectAll();
    QTest::keyClicks(line, text);
}

void clickColour(const QDialog &form, const char *name, int tab)
{
    // A colour box opens its chooser on a mouse click, so a real click is sent.
    QTest::mouseClick(control<ColorBox>(form, name, tab), Qt::LeftButton);
}

} // namespace

class tst_frmOutputProperties : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultsWithoutLastProperties();
    void resetOfOneTab();
    void sameSizeEnablesChapterSize();
    void switchTab_data();
    void switchTab();
    void okThenNewDialogShowsTheSame();
    void cancelAndCloseRestoreLastProperties();
    void cancelWithoutLastPropertiesKeepsEdits();
    void saveAndLoad();
    void emptyFileNames();
    void loadRefusesOtherFiles();
    void failedOkKeepsOldFile();
    void coverImage();
    void propertiesFilesStartFolder();
    void fontMetricsFlag();
    void colours();
    void outputContent();
    void greyedBoxFromFile();

private:
    // These are created fresh in init and deleted in cleanup, so each test function starts with
    // its own folders and script.
    QTemporaryDir *m_home = nullptr;
    QTemporaryDir *m_program = nullptr;
    ScopedScriptedDialogs *m_dialogs = nullptr;
};

void tst_frmOutputProperties::init()
{
    m_home = new QTemporaryDir;
    m_program = new QTemporaryDir;
    // HOME and the program folder are pointed at the temporary folders before the application is
    // set up, so the settings and last.vop are written there.
    qputenv("HOME", QFile::encodeName(m_home->path()));
    qputenv("VELLUMOR_PROGRAM_DIR", QFile::encodeName(m_program->path()));
    QStandardPaths::setTestModeEnabled(true);
    ProgramFolder::setUpApplication();
    m_dialogs = new ScopedScriptedDialogs;
}

void tst_frmOutputProperties::cleanup()
{
    // The check that every queued answer was used runs before anything is deleted. The script goes
    // first, then the program folder, then the home folder.
    QVERIFY2(m_dialogs->pending() == 0, "the script was not used up");
    delete m_dialogs;
    delete m_program;
    delete m_home;
}

void tst_frmOutputProperties::defaultsWithoutLastProperties()
{
    // Building the form alone must show the defaults from the table on every tab.
    const frmOutputProperties form(ProgramProfile::author(), nullptr);
    QCOMPARE(form.windowTitle(), u"Output Properties"_s);
    for (const OutputTestSupport::DefaultRow &row : OutputTestSupport::defaults()) {
        for (int tab = 0; tab < 4; ++tab) {
            if (row.values[tab])
                QCOMPARE(widgetName(row.name, tab) + u'=' + shown(form, row.name, tab),
                         widgetName(row.name, tab) + u'=' + QString::fromLatin1(row.values[tab]));
        }
    }
    for (int tab = 0; tab < 4; ++tab) {
        QVERIFY(!control<QComboBox>(form, "cmbChapterTitleSize", tab)->isEnabled());
        // The body font list holds 3 entries on the PDF tab and 4 on each of the others.
        QCOMPARE(control<QComboBox>(form, "cmbBodyFont", tab)->count(), tab == 1 ? 3 : 4);
        QCOMPARE(control<QComboBox>(form, "cmbHeaderSize", tab)->count(), 11);
        QVERIFY(control<QComboBox>(form, "cmbHeaderSize", tab)->isEditable());
        QVERIFY(!control<QComboBox>(form, "cmbHeaderFont", tab)->isEditable());
    }
    QCOMPARE(control<QComboBox>(form, "cmbPaperType", 1)->count(), 34);
    // Some controls exist only on some tabs. For example, there is no auto-number box on the HTML
    // Help tab and no body background colour on the PDF tab.
    QVERIFY(!form.findChild<QCheckBox *>(u"chkAutoNumber_0"_s));
    QVERIFY(!form.findChild<ColorBox *>(u"picBodyBGColor_1"_s));
    // Opening the dialog does not write the last-properties file.
    QVERIFY(!QFile::exists(frmOutputProperties::lastPropertiesPath()));
}

void tst_frmOutputProperties::resetOfOneTab()
{
    frmOutputProperties form(ProgramProfile::author(), nullptr);
    click(form, "chkSameSize", 2);
    typeInto(form, "cmbChapterTitleSize", 2, u"13"_s);
    typeInto(form, "cmbBodySize", 0, u"13"_s);
    typeInto(form, "txtCoverImage", 0, u"/art/front.png"_s);
    click(form, "chkToCUline");
    const QStringList before = allShown(form);

    // Resetting tab 2 clears only that tab: the edits on tab 0 and chkToCUline, which lives on tab
    // 3, stay as they were.
    click(form, "cmdHTMLReset", 2);
    QCOMPARE(shown(form, "chkSameSize", 2), u"0"_s);
    QVERIFY(!control<QComboBox>(form, "cmbChapterTitleSize", 2)->isEnabled());
    // The chapter title size goes back to 18 and is disabled again, because chkSameSize is cleared
    // by the same reset.
    QCOMPARE(shown(form, "cmbChapterTitleSize", 2), u"18"_s);
    QCOMPARE(shown(form, "cmbBodySize", 0), u"13"_s);
    QCOMPARE(shown(form, "txtCoverImage", 0), u"/art/front.png"_s);
    QCOMPARE(shown(form, "chkToCUline", 3), u"1"_s);
    QCOMPARE(control<QComboBox>(form, "cmbChapterTitleSize", 2)->count(), 11);

    click(form, "cmdHTMLReset", 0);
    QCOMPARE(shown(form, "cmbBodySize", 0), u"12"_s);
    QCOMPARE(shown(form, "txtCoverImage", 0), QString());
    QCOMPARE(control<QComboBox>(form, "cmbBodyFont", 0)->count(), 4);
    QCOMPARE(shown(form, "chkToCUline", 3), u"1"_s);

    click(form, "cmdHTMLReset", 3);
    QCOMPARE(shown(form, "chkToCUline", 3), u"0"_s);
    QVERIFY(before != allShown(form));
    const frmOutputProperties fresh(ProgramProfile::author(), nullptr);
    // Tab 1 was never edited, so after resetting tabs 2, 0 and 3 the form matches a fresh one
    // control for control.
    QCOMPARE(allShown(form), allShown(fresh));
}

void tst_frmOutputProperties::sameSizeEnablesChapterSize()
{
    const frmOutputProperties form(ProgramProfile::author(), nullptr);
    // The same-size box enables the chapter title size only on its own tab.
    click(form, "chkSameSize", 1);
    for (int tab = 0; tab < 4; ++tab)
        QCOMPARE(control<QComboBox>(form, "cmbChapterTitleSize", tab)->isEnabled(), tab == 1);
    click(form, "chkSameSize", 1);
    QVERIFY(!control<QComboBox>(form, "cmbChapterTitleSize", 1)->isEnabled());
}

void tst_frmOutputProperties::switchTab_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("tab");
    QTest::newRow("HH") << u"HH"_s << 0;
    QTest::newRow("PDF") << u"PDF"_s << 1;
    QTest::newRow("HTML") << u"HTML"_s << 2;
    QTest::newRow("HTMLFrames") << u"HTMLFrames"_s << 3;
    // Kind names are matched exactly and case-sensitively. "pdf", an empty string and the run kind
    // "htmlchunk" all leave the current tab unchanged.
    QTest::newRow("pdf") << u"pdf"_s << 2;
    QTest::newRow("empty") << QString() << 2;
    QTest::newRow("run kind") << u"htmlchunk"_s << 2;
}

void tst_frmOutputProperties::switchTab()
{
    QFETCH(QString, kind);
    QFETCH(int, tab);
    frmOutputProperties form(ProgramProfile::author(), nullptr);
    auto *tabs = form.findChild<QTabWidget *>(u"tabOptions"_s);
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->tabText(3), u"HTML (frames)"_s);
    // Tab 2 is selected first, so an unmatched kind shows up as an index that stays at 2.
    tabs->setCurrentIndex(2);
    form.SwitchTab(kind);
    QCOMPARE(tabs->currentIndex(), tab);
}

// OK keeps the settings in "last.vop", from which the next dialog starts;
// a size typed by hand comes back too.
void tst_frmOutputProperties::okThenNewDialogShowsTheSame()
{
    QStringList confirmed;
    {
        frmOutputProperties form(ProgramProfile::author(), nullptr);
        typeInto(form, "cmbBodySize", 2, u"13"_s);
        // A fractional size typed by hand, and a file name containing a comma and quotes, must
        // both come back from the file unchanged.
        typeInto(form, "cmbToCSize", 3, u"9.5"_s);
        typeInto(form, "txtCoverImage", 1, u"/art/front, \"new\".png"_s);
        typeInto(form, "txtColNumber", 1, u"2"_s);
        click(form, "optPrinted", 0);
        click(form, "optDescrpBefore", 3);
        click(form, "chkSameSize", 0);
        control<QComboBox>(form, "cmbPaperType", 1)->setCurrentIndex(0);
        control<QComboBox>(form, "cmbNoteTitleFont", 2)->setCurrentIndex(3);
        // The colour is queued before the click that opens the chooser.
        m_dialogs->chooseColor(QColor(0x12, 0x34, 0x56));
        clickColour(form, "picHeaderBGColor", 1);
        confirmed = allShown(form);
        click(form, "cmdOK");
        QVERIFY(!form.isVisible());
    }
    QVERIFY(QFile::exists(frmOutputProperties::lastPropertiesPath()));
    const frmOutputProperties form(ProgramProfile::author(), nullptr);
    QCOMPARE(allShown(form), confirmed);
    QCOMPARE(shown(form, "cmbBodySize", 2), u"13"_s);
    // chkSameSize was set on tab 0, so when it is restored that tab's chapter title size is
    // enabled again.
    QVERIFY(control<QComboBox>(form, "cmbChapterTitleSize", 0)->isEnabled());
    QVERIFY(form.GetHTMLStylesheet().contains(u"<xsl:attribute name=\"style\">font: 13pt"_s));
    // The colour chooser is the only dialog shown, so OK gave no message.
    QVERIFY(m_dialogs->shown().size() == 1);
}

void tst_frmOutputProperties::cancelAndCloseRestoreLastProperties()
{
    frmOutputProperties form(ProgramProfile::author(), nullptr);
    click(form, "chkBodyBold", 1);
    // This OK fixes the confirmed state that the cancels below must return to.
    click(form, "cmdOK");
    const QStringList confirmed = allShown(form);

    click(form, "chkBodyBold", 1);
    typeInto(form, "cmbAuthorSize", 3, u"30"_s);
    QVERIFY(allShown(form) != confirmed);
    click(form, "cmdCancel");
    QCOMPARE(allShown(form), confirmed);
    // Cancel returns to the confirmed state and rejects the dialog.
    QCOMPARE(form.result(), int(QDialog::Rejected));

    form.show();
    click(form, "chkBodyItalic", 2);
    form.close();
    QVERIFY(!form.isVisible());
    QCOMPARE(allShown(form), confirmed);

    form.show();
    click(form, "chkBodyItalic", 2);
    // Closing the window and pressing Escape both restore the confirmed state, just as Cancel
    // does.
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(allShown(form), confirmed);
}

void tst_frmOutputProperties::cancelWithoutLastPropertiesKeepsEdits()
{
    frmOutputProperties form(ProgramProfile::author(), nullptr);
    click(form, "chkRule");
    click(form, "cmdCancel");
    // With no last-properties file, Cancel leaves the unchecked rule box as it is, and the PDF
    // stylesheet follows it.
    QCOMPARE(shown(form, "chkRule", 1), u"0"_s);
    QVERIFY(form.GetPDFStylesheet().contains(u"<xsl:param name=\"header.rule\" select=\"0\"/>"_s));
}

void tst_frmOutputProperties::saveAndLoad()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"book"_s);
    frmOutputProperties form(ProgramProfile::author(), nullptr);
    click(form, "chkHHToCRoot");
    typeInto(form, "txtToCDepth", 3, u"4"_s);
    const QStringList saved = allShown(form);

    m_dialogs->chooseSaveFile(path);
    click(form, "cmdSave");
    // The file is written under exactly the chosen name, with no ".vop" added.
    QVERIFY(QFile::exists(path)); // no extension added
    // The filter is written as pairs of description and pattern, separated by "|".
    QCOMPARE(m_dialogs->shown().last().text,
             u"Vellumor output properties (*.vop)|*.vop|All files (*.*)|*.*"_s);

    click(form, "cmdHTMLReset", 0);
    click(form, "cmdHTMLReset", 3);
    QVERIFY(allShown(form) != saved);
    m_dialogs->chooseOpenFile(path);
    click(form, "cmdLoad");
    QCOMPARE(allShown(form), saved);

    // Cancelled dialogs change nothing and say nothing.
    const QByteArray bytes = TestSupport::readAll(path);
    click(form, "cmdHTMLReset", 3);
    const QStringList reset = allShown(form);
    click(form, "cmdSave");
    click(form, "cmdLoad");
    // Save and Load clicked here leave both the file and the form unchanged and show no message.
    QCOMPARE(TestSupport::readAll(path), bytes);
    QCOMPARE(allShown(form), reset);
    QVERIFY(m_dialogs->messages().isEmpty());

    // OK after Load keeps the loaded settings for the next dialog.
    m_dialogs->chooseOpenFile(path);
    click(form, "cmdLoad");
    click(form, "cmdOK");
    const frmOutputProperties next(ProgramProfile::author(), nullptr);
    QCOMPARE(allShown(next), saved);
}

void tst_frmOutputProperties::emptyFileNames()
{
    frmOutputProperties form(ProgramProfile::author(), nullptr);
    const QStringList before = allShown(form);
    // Each choose call returns the script, so the three empty answers are queued in one chain.
    // Save then reports "not specified", and both open dialogs report "does not exist".
    m_dialogs->chooseSaveFile(u""_s).chooseOpenFile(u""_s).chooseOpenFile(u""_s);
    click(form, "cmdSave");
    click(form, "cmdLoad");
    click(form, "cmdImageBrowse", 2);
    QCOMPARE(m_dialogs->messages(),
             QStringList({u"File has not been specified!"_s, u"File does not exist!"_s, u"File does not exist!"_s}));
    for (const ScriptedDialogs::Shown &shownBox : m_dialogs->shown()) {
        if (shownBox.kind == ScriptedDialogs::Kind::Message)
            QCOMPARE(shownBox.style, int(Dialogs::OKOnly | Dialogs::Exclamation));
    }
    QCOMPARE(allShown(form), before);
}

void tst_frmOutputProperties::loadRefusesOtherFiles()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"notes.vop"_s);
    // This file is a valid properties file, but it is refused in the translator profile.
    QVERIFY(TestSupport::writeAll(path, "\"Vellumor output properties file 1.1\"\r\nchkRule\r\n0\r\n#NULL#\r\n"));
    frmOutputProperties form(ProgramProfile::translator(), nullptr);
    m_dialogs->chooseOpenFile(path);
    click(form, "cmdLoad");
    QCOMPARE(m_dialogs->messages(), QStringList(u"File is not a Vellumor Translator 1.0 Data File"_s));
    QCOMPARE(m_dialogs->shown().last().caption, u"Error reading file"_s);
    // The refused load leaves the controls as they were: the rule box keeps its default of 1.
    QCOMPARE(shown(form, "chkRule", 1), u"1"_s);
}

// OK replaces "last.vop" in one step: when that fails the old file stays and
// the user hears of it.
void tst_frmOutputProperties::failedOkKeepsOldFile()
{
    frmOutputProperties form(ProgramProfile::author(), nullptr);
    click(form, "cmdOK");
    const QByteArray old = TestSupport::readAll(frmOutputProperties::lastPropertiesPath());
    QVERIFY(!old.isEmpty());
    click(form, "chkBodyBold", 0);
    {
        // While this limit object exists, writing last.vop fails. It is destroyed at the end of
        // the block.
        const OutputTestSupport::FileSizeLimit limit(100);
        click(form, "cmdOK");
    }
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY(m_dialogs->messages().first().startsWith(u"The output properties could not be saved!"_s));
    // The old last.vop is unchanged byte for byte.
    QCOMPARE(TestSupport::readAll(frmOutputProperties::lastPropertiesPath()), old);
    QVERIFY(!form.isVisible());
    // The dialog still hides after the failed write, and the edit made in it still reaches the
    // HTML Help stylesheet.
    QVERIFY(form.GetHHStylesheet().contains(u"<xsl:attribute name=\"style\">font: bold 12pt"_s));
}

void tst_frmOutputProperties::coverImage()
{
    frmOutputProperties form(ProgramProfile::author(), nullptr);
    // The image folder passed here is where the cover image browser starts.
    form.ImageFolder(u"/projects/ledger/img/en/"_s);
    m_dialogs->chooseOpenFile(u"/pictures/front, 1.png"_s);
    click(form, "cmdImageBrowse", 1);
    QCOMPARE(m_dialogs->shown().last().folder, u"/projects/ledger/img/en/"_s);
    QVERIFY(m_dialogs->shown().last().text.startsWith(u"All images (*.jpg;*.gif;*.png;*.bmp;*.tif)|"_s));
    QCOMPARE(shown(form, "txtCoverImage", 1), u"/pictures/front, 1.png"_s);
    // The cover image is looked up by the exact kind name: "PDF" finds the PDF tab's image, while
    // "pdf" returns nothing.
    QCOMPARE(form.GetCoverImage(u"PDF"_s), u"/pictures/front, 1.png"_s);
    QCOMPARE(form.GetCoverImage(u"HH"_s), QString());
    QCOMPARE(form.GetCoverImage(u"pdf"_s), QString());

    click(form, "cmdImageBrowse", 1); // cancelled
    // After an image has been chosen, the next browse starts in that image's folder, even when it
    // is cancelled.
    QCOMPARE(m_dialogs->shown().last().folder, u"/pictures/"_s);
    QCOMPARE(shown(form, "txtCoverImage", 1), u"/pictures/front, 1.png"_s);
}

// Load and Save start in the project's folder, then where a properties
// file was last chosen, by either of them.
void tst_frmOutputProperties::propertiesFilesStartFolder()
{
    QTemporaryDir elsewhere;
    frmOutputProperties form(ProgramProfile::author(), nullptr);
    form.ImageFolder(u"/projects/ledger/Ledger/img/en/"_s);
    m_dialogs->chooseOpenFile(QString());
    click(form, "cmdLoad"); // cancelled
    // Load starts two levels above the image folder: "/projects/ledger/Ledger/img/en/" gives
    // "/projects/ledger/Ledger".
    QCOMPARE(m_dialogs->shown().last().folder, u"/projects/ledger/Ledger"_s);
    m_dialogs->chooseSaveFile(elsewhere.filePath(u"kept.vop"_s));
    click(form, "cmdSave");
    // Cancelling Load did not move the start folder, so Save starts in the same place.
    QCOMPARE(m_dialogs->shown().last().folder, u"/projects/ledger/Ledger"_s);
    m_dialogs->chooseOpenFile(QString());
    click(form, "cmdLoad");
    // Once a file has been saved elsewhere, Load starts in that folder.
    QCOMPARE(m_dialogs->shown().last().folder, elsewhere.path());
}

// GetCoverImage notes whether FOP's font configuration exists; the PDF
// layer then names the installed families.
void tst_frmOutputProperties::fontMetricsFlag()
{
    frmOutputProperties form(ProgramProfile::author(), nullptr);
    const QString arial = u"<xsl:attribute-set name=\"admonition.title.properties\"><xsl:attribute name=\"font-family\">%1"_s;
    QVERIFY(form.GetPDFStylesheet().contains(arial.arg(u"sans-serif"_s)));
    const QString configuration = ProgramFolder::userFile(u"fop/fonts/conf.xml"_s);
    QVERIFY(QDir().mkpath(QFileInfo(configuration).path()));
    QVERIFY(TestSupport::writeAll(configuration, "<fop/>"));
    // Creating the font configuration alone does not change the stylesheet; the flag is only
    // refreshed by a call to GetCoverImage.
    QVERIFY(form.GetPDFStylesheet().contains(arial.arg(u"sans-serif"_s)));
    // Even a kind name that matches no tab, such as "hh", refreshes the flag.
    QCOMPARE(form.GetCoverImage(u"hh"_s), QString());
    QVERIFY(form.GetPDFStylesheet().contains(arial.arg(u"Arial"_s)));
    QVERIFY(form.GetPDFStylesheet().contains(u"<xsl:attribute name=\"font-family\">Times"_s));
    QVERIFY(QFile::remove(configuration));
    // This call notices that the configuration is gone, and the stylesheet goes back to the
    // generic family.
    form.GetCoverImage(u"PDF"_s);
    QVERIFY(form.GetPDFStylesheet().contains(arial.arg(u"sans-serif"_s)));
}

void tst_frmOutputProperties::colours()
{
    frmOutputProperties form(ProgramProfile::author(), nullptr);
    // Three chooser results are queued; std::nullopt stands for a cancelled chooser.
    m_dialogs->chooseColor(QColor(0x12, 0x34, 0x56)).chooseColor(std::nullopt).chooseColor(QColor(0xAB, 0xCD, 0xEF));
    clickColour(form, "picBodyColor", 2);
    // The chooser opens showing the box's current colour, black by default.
    QCOMPARE(m_dialogs->shown().last().text, u"#000000"_s);
    QCOMPARE(shown(form, "picBodyColor", 2), u"123456"_s);
    QCOMPARE(control<ColorBox>(form, "picBodyColor", 2)->value(), 0x563412);
    QVERIFY(form.GetHTMLStylesheet().contains(u"font: 12pt \"Times New Roman\",Times,Bookman,serif; color: 123456; "_s));

    clickColour(form, "picBodyColor", 2); // cancelled
    // The cancelled chooser opened with the colour chosen before, and the box keeps that colour.
    QCOMPARE(m_dialogs->shown().last().text, u"#123456"_s);
    QCOMPARE(shown(form, "picBodyColor", 2), u"123456"_s);

    clickColour(form, "picToCColor", 3);
    QVERIFY(form.GetHTMLFramesStylesheet().contains(u"<xsl:param name=\"toc.inactive.color\" select=\"'ABCDEF'\"/>"_s));
    // The third colour went to tab 3's table of contents colour; the body colour on that tab stays
    // black.
    QCOMPARE(shown(form, "picBodyColor", 3), u"000000"_s);
}

void tst_frmOutputProperties::outputContent()
{
    frmOutputProperties form(ProgramProfile::author(), nullptr);
    QCOMPARE(form.GetHHOutput(), u"online"_s);
    QCOMPARE(form.GetPDFOutput(), u"print"_s);
    QCOMPARE(form.GetHTMLOutput(), u"online"_s);
    QCOMPARE(form.GetHTMLFramesOutput(), u"online"_s);
    click(form, "optPrinted", 2);
    // On each tab, Online and Printed are a pair of options, so choosing one clears the other.
    QCOMPARE(shown(form, "optOnline", 2), u"false"_s);
    QCOMPARE(form.GetHTMLOutput(), u"print"_s);
    click(form, "optOnline", 1);
    QCOMPARE(shown(form, "optPrinted", 1), u"false"_s);
    QCOMPARE(form.GetPDFOutput(), u"online"_s);
}

// A greyed check box (2) comes only from a file; it counts as set, and a
// click turns it into an ordinary box.
void tst_frmOutputProperties::greyedBoxFromFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"greyed.vop"_s);
    // Each entry is a name, a value and then a tab index, as the checks on tabs 0 and 3 show.
    QVERIFY(TestSupport::writeAll(path, "\"Vellumor output properties file 1.0\"\r\nchkListTables\r\n2\r\n0\r\n"
                                        "optOnline\r\n#FALSE#\r\n3\r\n"));
    frmOutputProperties form(ProgramProfile::author(), nullptr);
    m_dialogs->chooseOpenFile(path);
    click(form, "cmdLoad");
    QCOMPARE(shown(form, "chkListTables", 0), u"2"_s);
    // A greyed box counts as set when the stylesheet is built.
    QVERIFY(form.GetHHStylesheet().contains(u"book nop,table chapter toc section toc"_s));
    QCOMPARE(shown(form, "optOnline", 3), u"false"_s);
    QCOMPARE(shown(form, "optPrinted", 3), u"false"_s);
    // With both options on tab 3 cleared, the output content for framed HTML reads as "print".
    QCOMPARE(form.GetHTMLFramesOutput(), u"print"_s);
    // Clicks go from greyed to 1, then 0, then 1, so the greyed state can only come from a file.
    click(form, "chkListTables", 0);
    QCOMPARE(shown(form, "chkListTables", 0), u"1"_s);
    click(form, "chkListTables", 0);
    QCOMPARE(shown(form, "chkListTables", 0), u"0"_s);
    click(form, "chkListTables", 0);
    QCOMPARE(shown(form, "chkListTables", 0), u"1"_s);
}

QTEST_MAIN(tst_frmOutputProperties)
#include "tst_frmoutputproperties.moc"
