/*
 * Tests the new-book dialog frmBook against a language list written into a temporary program
 * folder. Each case builds a BookDialog, which writes langs.xml, hands the form a cBook and a
 * cOKorCancel, and shows it modally through scripted dialogs. A steps lambda runs while the form
 * is up and records what it sees, and queued save-file paths answer the save dialogs that Insert
 * opens. After the dialog ends, the case checks the book, the answer's Change flag and the
 * messages the script collected, in order. Data-driven cases pair each set of entries with the
 * messages and outcome they must produce.
 */
#include "Author/frmBook.h"
#include "common/ProgramFolderAt.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/ui/FormPlacement.h"
#include "store/LanguageList.h"
#include "store/cBook.h"
#include "store/cOKorCancel.h"
#include "store/cProject.h"
#include "store/mCommon.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Expected message texts, compared literally with what the dialog shows, so they must match it
// word for word.
const QString AllFields = u"All fields have to be filled!"_s;
const QString NoMainLanguage = u"Main language must be specified!"_s;
const QString NotUnique = u"Main language is not unique!"_s;
const QString TitleMarkup = u"Book title may not include \"&\", \"<\", \">\" characters!"_s;
const QString ImproperTitle = u"Book title include improper characters!"_s;

// English, German and French, a German name in capitals with another
// abbreviation, a name whose abbreviation is German's in capitals, and a
// language without abbreviation.
const QByteArray Languages = "<?xml version=\"1.0\"?><langs>"
                             "<lang><name>English</name><abbrev>en</abbrev><wordcode>1033</wordcode></lang>"
                             "<lang><name>German</name><abbrev>de</abbrev></lang>"
                             "<lang><name>French</name><abbrev>fr</abbrev></lang>"
                             "<lang><name>GERMAN</name><abbrev>gx</abbrev></lang>"
                             "<lang><name>Deutsch</name><abbrev>DE</abbrev></lang>"
                             "<lang><name>Klingon</name></lang>"
                             "</langs>";

// Finds a child at any depth by object name; null when there is none or it has another type.
template <typename T>
T *control(QDialog &form, const char *name)
{
    return form.findChild<T *>(QLatin1String(name));
}

QLineEdit *box(QDialog &form, const char *name)
{
    return control<QLineEdit>(form, name);
}

void click(QDialog &form, const char *name)
{
    // click() runs the button's directly connected handlers before it returns, so the lines after
    // it see their effect.
    control<QPushButton>(form, name)->click();
}

// Picks a name in a language box as the user does.
void choose(QDialog &form, const char *comboName, const QString &name)
{
    auto *combo = control<QComboBox>(form, comboName);
    const int index = combo->findText(name);
    // When the name is missing, the failure is recorded with the name and choose returns before it
    // touches the box.
    QVERIFY2(index >= 0, qPrintable(name));
    combo->setCurrentIndex(index);
    // setCurrentIndex alone emits no activated signal, so the test emits it, as a user's pick
    // would.
    emit combo->activated(index);
}

void chooseMain(QDialog &form, const QString &name)
{
    choose(form, "cmbMainLang", name);
}

void addFurther(QDialog &form, const QString &name)
{
    choose(form, "cmbOtherLang", name);
    click(form, "cmdAdd");
}

QStringList items(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QStringList items(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The further languages as the two lists show them, "name/abbreviation".
QStringList further(QDialog &form)
{
    const QStringList names = items(control<QListWidget>(form, "lstName"));
    const QStringList abbreviations = items(control<QListWidget>(form, "lstAbrev"));
    QStringList pairs;
    for (qsizetype i = 0; i < names.size(); ++i)
        pairs << names[i] + QLatin1Char('/') + abbreviations.value(i);
    return pairs;
}

// Fills every text box and the main language.
void fillIn(QDialog &form, const QString &main = u"English"_s)
{
    // Version, date and time are left at their start values.
    box(form, "txtTitle")->setText(u"Manual"_s);
    box(form, "txtAuthor")->setText(u"A. Writer"_s);
    // An empty main leaves the main box untouched, for lists that are missing or damaged.
    if (!main.isEmpty())
        chooseMain(form, main);
}

// The dialog shown over a program folder whose "langs.xml" is content
// (none when null), with steps run while it is shown.
struct BookDialog
{
    // programFolder is declared before at, so the folder exists when at is built from its path.
    explicit BookDialog(const QByteArray &content = Languages)
        : at(programFolder.path())
    {
        // A null array writes no file, which is the "missing" case. An empty but non-null array
        // would still write one.
        if (!content.isNull())
            TestSupport::writeAll(programFolder.filePath(u"langs.xml"_s), content);
    }

    // Whether the dialog was still open when steps ended. The save dialogs
    // it opens answer the paths in turn (a null one cancels).
    bool show(const std::function<void(QDialog &)> &steps, const QStringList &saves = {})
    {
        // Set inside the handler right after steps, because that is the moment the result
        // describes.
        bool open = false;
        // The form is local to show, so each call builds a new dialog over the same book and
        // answer.
        frmBook form;
        form.BookProperties(book);
        form.OKorCancel(answer);
        // The handler and the save paths are queued before showModal, so they are in place when
        // the form and its save dialogs appear.
        script.onForm([&](QDialog &shown) {
            steps(shown);
            open = shown.isVisible();
        });
        for (const QString &path : saves)
            script.chooseSaveFile(path);
        dialogs().showModal(form);
        return open;
    }

    QTemporaryDir programFolder;
    ProgramFolderAt at;
    ScopedScriptedDialogs script;
    cBook book;
    cOKorCancel answer;
};

} // namespace

// The new-book dialog: its language list, the further-languages panel, the
// silent Add and Remove rules, and Insert's checks in their order.
class tst_bookdialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Test mode points Qt's writable standard locations at test folders, away from the user's
        // own.
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(u"Author"_s);
    }

    // The list is read when the dialog shows; a missing or damaged one is
    // told once and leaves both boxes empty, and Insert then wants a main
    // language.
    void languageList_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("names");
        // The damage is reported once when the dialog shows, and NoMainLanguage follows from the
        // Insert in the steps.
        const QStringList damaged{LanguageList::DamagedMessage, NoMainLanguage};
        QTest::newRow("missing") << QByteArray() << QStringList{LanguageList::MissingMessage, NoMainLanguage} << QStringList();
        QTest::newRow("not well-formed") << QByteArray("<langs><lang>") << damaged << QStringList();
        QTest::newRow("another root") << QByteArray("<languages><lang><name>French</name></lang></languages>") << damaged
                                      << QStringList();
        // The file is well-formed, but its document type requires an abbrev in each lang, which
        // the file lacks, so it counts as damaged.
        QTest::newRow("invalid against its document type")
            << QByteArray("<!DOCTYPE langs [<!ELEMENT langs (lang*)><!ELEMENT lang (name, abbrev)>"
                          "<!ELEMENT name (#PCDATA)><!ELEMENT abbrev (#PCDATA)>]><langs><lang><name>French</name></lang></langs>")
            << damaged << QStringList();
        // Elements other than lang are still read, both names of one entry are listed, the empty
        // name is dropped, and file order is kept. With no main language chosen, Insert then
        // refuses.
        QTest::newRow("two names, an empty one, file order")
            << QByteArray("<langs><x><name>Welsh</name><name>Cymraeg</name><abbrev>cy</abbrev></x>"
                          "<y><name></name><abbrev>zz</abbrev></y><z><name>Basque</name><abbrev>eu</abbrev></z></langs>")
            << QStringList{NoMainLanguage} << QStringList{u"Welsh"_s, u"Cymraeg"_s, u"Basque"_s};
    }
    void languageList()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, names);
        BookDialog dialog(content);
        QStringList main;
        QStringList other;
        const bool open = dialog.show([&](QDialog &form) {
            main = items(control<QComboBox>(form, "cmbMainLang"));
            other = items(control<QComboBox>(form, "cmbOtherLang"));
            // The main language is deliberately left unchosen, so Insert reaches the main-language
            // check whatever the list holds.
            fillIn(form, QString());
            click(form, "cmdInsert");
        });
        QVERIFY(open);
        QCOMPARE(main, names);
        QCOMPARE(other, names);
        QCOMPARE(dialog.script.messages(), messages);
        // Change stays false because Insert refused.
        QVERIFY(!dialog.answer.Change());
    }

    // The start values, and the panel of further languages at the two widths.
    void startValuesAndPanel()
    {
        BookDialog dialog;
        QStringList seen;
        dialog.show([&](QDialog &form) {
            auto *panel = control<QGroupBox>(form, "frmLangs");
            auto *showAll = control<QPushButton>(form, "cmdShowAll");
            QCOMPARE(box(form, "txtTitle")->text(), QString());
            QCOMPARE(box(form, "txtVersion")->text(), u"1.0"_s);
            // The date must equal mCommon::CurrentDate. The time is only checked to be non-empty,
            // since its value depends on the moment of showing.
            QCOMPARE(box(form, "txtDate")->text(), mCommon::CurrentDate());
            QVERIFY(!box(form, "txtTime")->text().isEmpty());
            QCOMPARE(form.focusWidget(), box(form, "txtTitle"));
            // A currentIndex of -1 means no main language is chosen at start.
            QCOMPARE(control<QComboBox>(form, "cmbMainLang")->currentIndex(), -1);
            QCOMPARE(showAll->toolTip(), u"Show / Hide panel with additional languages"_s);
            // The state is recorded before each of three clicks: closed, open, closed again, so
            // the toggle is checked both ways. Each entry reads "button-text width visible", with
            // visible written as 0 or 1.
            for (int i = 0; i < 3; ++i) {
                seen << QStringLiteral("%1 %2 %3").arg(showAll->text()).arg(form.width()).arg(panel->isVisible());
                showAll->click();
            }
        });
        // The expected widths are given in twips and converted to pixels with
        // FormPlacement::twipsToPixels.
        const int narrow = FormPlacement::twipsToPixels(4425);
        const int wide = FormPlacement::twipsToPixels(10065);
        QCOMPARE(seen, (QStringList{QStringLiteral(">> %1 0").arg(narrow), QStringLiteral("<< %1 1").arg(wide),
                                    QStringLiteral(">> %1 0").arg(narrow)}));
    }

    // The panel opens inside the main window: the dialog is placed over it
    // at its full width, not only at the narrow one.
    void panelStaysOverTheMainWindow()
    {
        BookDialog dialog;
        // The owner is a real, shown widget, so that frmBook(&owner) is placed over it.
        QWidget owner;
        owner.setGeometry(100, 100, 799, 639);
        owner.show();
        frmBook form(&owner);
        QRect narrow;
        QRect wide;
        dialog.script.onForm([&](QDialog &shown) {
            narrow = shown.frameGeometry();
            control<QPushButton>(shown, "cmdShowAll")->click();
            wide = shown.frameGeometry();
        });
        // The form is shown through the script directly rather than BookDialog::show, because it
        // must be built with the owner as parent.
        dialog.script.showModal(form);
        // The left edge must not move when the panel opens, and the wide form must stay within the
        // owner's frame on both sides.
        QCOMPARE(wide.left(), narrow.left());
        QVERIFY2(wide.right() <= owner.frameGeometry().right(), qPrintable(QStringLiteral("%1 > %2").arg(wide.right()).arg(owner.frameGeometry().right())));
        QVERIFY(wide.left() >= owner.frameGeometry().left());
    }

    // Add passes over, without a word, an empty choice, a listed name or
    // abbreviation (letter case aside), the main language and a language
    // without abbreviation.
    void addRules_data()
    {
        QTest::addColumn<QString>("main");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("listed");
        // An empty entry in added stands for clicking Add with nothing picked.
        QTest::newRow("nothing chosen") << QString() << QStringList{QString()} << QStringList();
        QTest::newRow("in the order added") << u"English"_s << QStringList{u"French"_s, u"German"_s}
                                            << QStringList{u"French/fr"_s, u"German/de"_s};
        // GERMAN (gx) is passed over because its name equals German's, ignoring letter case.
        QTest::newRow("listed name in other letters") << QString() << QStringList{u"German"_s, u"GERMAN"_s}
                                                      << QStringList{u"German/de"_s};
        // Deutsch is passed over because its abbreviation DE equals German's de, ignoring letter
        // case.
        QTest::newRow("listed abbreviation in other letters") << QString() << QStringList{u"German"_s, u"Deutsch"_s}
                                                              << QStringList{u"German/de"_s};
        QTest::newRow("main language") << u"English"_s << QStringList{u"English"_s} << QStringList();
        // With GERMAN as main, German is passed over because its name matches the main one
        // ignoring case.
        QTest::newRow("main name in other letters") << u"GERMAN"_s << QStringList{u"German"_s} << QStringList();
        QTest::newRow("main abbreviation in other letters") << u"Deutsch"_s << QStringList{u"German"_s} << QStringList();
        // Klingon has no abbreviation in the list, so Add passes it over.
        QTest::newRow("no abbreviation") << QString() << QStringList{u"Klingon"_s} << QStringList();
    }
    void addRules()
    {
        QFETCH(QString, main);
        QFETCH(QStringList, added);
        QFETCH(QStringList, listed);
        BookDialog dialog;
        QStringList shown;
        dialog.show([&](QDialog &form) {
            if (!main.isEmpty())
                chooseMain(form, main);
            for (const QString &name : added) {
                if (name.isEmpty())
                    click(form, "cmdAdd");
                else
                    addFurther(form, name);
            }
            shown = further(form);
        });
        QCOMPARE(shown, listed);
        // Each refusal here is silent: no message at all.
        QCOMPARE(dialog.script.messages(), QStringList());
    }

    // Remove takes the selected language from both lists, chosen in either;
    // without a selection it does nothing.
    void remove()
    {
        BookDialog dialog;
        QStringList shown;
        dialog.show([&](QDialog &form) {
            // Nothing is selected after the three adds, so the first Remove leaves all three.
            for (const QString &name : {u"German"_s, u"French"_s, u"English"_s})
                addFurther(form, name);
            click(form, "cmdRemove");
            shown << further(form).join(QLatin1Char(' '));
            // Selecting row 1 in the abbreviation list selects row 1 in the name list too, so
            // Remove takes French.
            control<QListWidget>(form, "lstAbrev")->setCurrentRow(1);
            QCOMPARE(control<QListWidget>(form, "lstName")->currentRow(), 1);
            click(form, "cmdRemove");
            shown << further(form).join(QLatin1Char(' '));
            // Row 0 chosen in the name list follows in the abbreviation list, so German goes and
            // English remains.
            control<QListWidget>(form, "lstName")->setCurrentRow(0);
            QCOMPARE(control<QListWidget>(form, "lstAbrev")->currentRow(), 0);
            click(form, "cmdRemove");
            shown << further(form).join(QLatin1Char(' '));
        });
        QCOMPARE(shown, (QStringList{u"German/de French/fr English/en"_s, u"German/de English/en"_s, u"English/en"_s}));
    }

    // A project holds at most twenty languages, the main one among them:
    // a twentieth further language is refused at Add, aloud.
    void twentiethFurtherLanguage()
    {
        // Writes 21 languages, L0 to L20, with abbreviations l0 to l20.
        QByteArray list = "<langs>";
        for (int i = 0; i <= 20; ++i)
            list += "<l><name>L" + QByteArray::number(i) + "</name><abbrev>l" + QByteArray::number(i) + "</abbrev></l>";
        BookDialog dialog(list + "</langs>");
        int listed = 0;
        QTemporaryDir projects;
        dialog.show(
            [&](QDialog &form) {
                // L0 is the main language and L1 to L20 are offered as further ones. With the main
                // language counted in the limit of twenty, only L1 to L19 fit, and Add refuses L20
                // with the limit message.
                fillIn(form, u"L0"_s);
                for (int i = 1; i <= 20; ++i)
                    addFurther(form, QStringLiteral("L%1").arg(i));
                listed = control<QListWidget>(form, "lstName")->count();
                click(form, "cmdInsert");
            },
            {projects.filePath(u"Big.vlp"_s)});
        QCOMPARE(listed, 19);
        QCOMPARE(dialog.script.messages(), QStringList{cProject::LanguageLimitMessage()});
        QVERIFY(dialog.answer.Change());
        QCOMPARE(dialog.book.LangAbrevs()->Count(), 19);
        // The last abbreviation on the stack is l19, so L20 never got in.
        QCOMPARE(dialog.book.LangAbrevs()->popOrder().constLast(), u"l19"_s);
    }

    // Insert's checks run in this order; each refusal leaves the dialog open
    // with its entries and Change False. Blanks fill a box; "&" is refused in
    // the title only.
    void insertRefusals_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("saveDialog");
        const QString title = u"Manual"_s;
        const QString author = u"A. Writer"_s;
        const QString version = u"1.0"_s;
        const QString english = u"English"_s;
        // With everything missing, only AllFields is told, because the text boxes are checked
        // before the main language.
        QTest::newRow("everything missing") << QString() << QString() << QString() << QString() << QStringList()
                                            << QStringList{AllFields} << false;
        QTest::newRow("no title") << QString() << author << version << english << QStringList() << QStringList{AllFields}
                                  << false;
        // Clearing the version's start value of "1.0" counts as a missing field.
        QTest::newRow("version cleared") << title << author << QString() << english << QStringList()
                                         << QStringList{AllFields} << false;
        QTest::newRow("no main language") << title << author << version << QString() << QStringList()
                                          << QStringList{NoMainLanguage} << false;
        // A main language without an abbreviation is refused just as no main language is.
        QTest::newRow("main language without abbreviation") << title << author << version << u"Klingon"_s << QStringList()
                                                            << QStringList{NoMainLanguage} << false;
        // German is added further before it is chosen as main, so Add lets it in and only Insert's
        // uniqueness check catches it.
        QTest::newRow("main language listed further") << title << author << version << u"German"_s
                                                      << QStringList{u"German"_s} << QStringList{NotUnique} << false;
        QTest::newRow("main abbreviation listed in other letters") << title << author << version << u"Deutsch"_s
                                                                   << QStringList{u"German"_s} << QStringList{NotUnique}
                                                                   << false;
        // The title holds "&", but only NotUnique is told, so uniqueness is checked before the
        // title's characters.
        QTest::newRow("not unique before markup") << u"A & B"_s << author << version << u"German"_s
                                                  << QStringList{u"German"_s} << QStringList{NotUnique} << false;
        // A title holding markup characters gets two messages, in this order.
        QTest::newRow("ampersand in the title") << u"Tom & Jerry"_s << author << version << english << QStringList()
                                                << QStringList{TitleMarkup, ImproperTitle} << false;
        QTest::newRow("angle bracket in the title") << u"a<b"_s << author << version << english << QStringList()
                                                    << QStringList{TitleMarkup, ImproperTitle} << false;
        // These rows pass every check, so the save dialog appears and is cancelled with a null
        // path, leaving the dialog open with Change false.
        QTest::newRow("ampersand in the author passes") << title << u"Smith & Sons"_s << version << english
                                                        << QStringList() << QStringList() << true;
        // A single blank counts as a filled version.
        QTest::newRow("blanks fill a box") << title << author << u" "_s << english << QStringList() << QStringList()
                                           << true;
        // Spaces and a no-break space (U+00A0) together still count as an empty title.
        QTest::newRow("blanks alone are no title") << u" \u00A0 "_s << author << version << english << QStringList()
                                                   << QStringList{AllFields} << false;
    }
    void insertRefusals()
    {
        QFETCH(QString, title);
        QFETCH(QString, author);
        QFETCH(QString, version);
        QFETCH(QString, main);
        QFETCH(QStringList, added);
        QFETCH(QStringList, messages);
        QFETCH(bool, saveDialog);
        BookDialog dialog;
        QStringList kept;
        // A cancelled save dialog refuses silently too.
        const bool open = dialog.show(
            [&](QDialog &form) {
                for (const QString &name : added)
                    addFurther(form, name);
                if (!main.isEmpty())
                    chooseMain(form, main);
                box(form, "txtTitle")->setText(title);
                box(form, "txtAuthor")->setText(author);
                box(form, "txtVersion")->setText(version);
                click(form, "cmdInsert");
                // Read after Insert, to show that a refusal keeps every entry as typed.
                kept << box(form, "txtTitle")->text() << box(form, "txtAuthor")->text() << box(form, "txtVersion")->text()
                     << control<QComboBox>(form, "cmbMainLang")->currentText();
            },
            saveDialog ? QStringList{QString()} : QStringList());
        QVERIFY(open);
        QVERIFY(!dialog.answer.Change());
        QCOMPARE(dialog.script.messages(), messages);
        QCOMPARE(dialog.script.pending(), 0);
        QCOMPARE(dialog.script.unanswered(), QStringList());
        QCOMPARE(kept, (QStringList{title, author, version, main}));
        int saves = 0;
        // Counts the save dialogs shown: one when all checks passed, none when Insert refused
        // before reaching it.
        for (const ScriptedDialogs::Shown &shown : dialog.script.shown())
            saves += shown.kind == ScriptedDialogs::Kind::SaveFile;
        QCOMPARE(saves, saveDialog ? 1 : 0);
    }

    // A project file or folder that exists is refused after the save
    // dialog; Insert opens it again, and a free name then closes the dialog.
    void existingFileOrFolder_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("message");
        QTest::newRow("project file") << u"Manual.vlp"_s
                                      << u"File \"%1/Manual.vlp\" already exists! Project may not be created!"_s;
        QTest::newRow("project folder") << u"Manual/"_s
                                        << u"Folder \"%1/Manual\" already exists! Project may not be created!"_s;
        // A plain file named Manual blocks the project folder, and the message calls it a folder.
        QTest::newRow("a file named as the folder") << u"Manual"_s
                                                    << u"Folder \"%1/Manual\" already exists! Project may not be created!"_s;
    }
    void existingFileOrFolder()
    {
        QFETCH(QString, existing);
        QFETCH(QString, message);
        QTemporaryDir projects;
        // A trailing slash in the row marks a folder to be made rather than a file to be written.
        if (existing.endsWith(QLatin1Char('/')))
            QVERIFY(QDir(projects.path()).mkdir(existing));
        else
            QVERIFY(TestSupport::writeAll(projects.filePath(existing), "x"));
        BookDialog dialog;
        const QString taken = projects.filePath(u"Manual.vlp"_s);
        const QString free = projects.filePath(u"Other.vlp"_s);
        bool openAfterRefusal = false;
        bool changeAfterRefusal = true;
        const bool open = dialog.show(
            [&](QDialog &form) {
                // The first Insert gets the taken path and is refused after the save dialog; the
                // second gets the free path and closes the dialog.
                fillIn(form);
                click(form, "cmdInsert");
                openAfterRefusal = form.isVisible();
                changeAfterRefusal = dialog.answer.Change();
                click(form, "cmdInsert");
            },
            {taken, free});
        QVERIFY(openAfterRefusal);
        QVERIFY(!changeAfterRefusal);
        QVERIFY(!open);
        // Only the one refusal message is told, with the temporary folder's path filled in.
        QCOMPARE(dialog.script.messages(), QStringList{message.arg(projects.path())});
        QVERIFY(dialog.answer.Change());
        QCOMPARE(dialog.book.ProjectFile(), free);
    }

    // One question only, ours: the save dialog asks nothing about an
    // existing file, and a name typed without ".vlp" gets it, so File > Open
    // lists the new project.
    void projectFileName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("created");
        // ".vlp" is added only when the name does not already end in it, ignoring letter case:
        // "my.book" becomes "my.book.vlp", while "Manual.VLP" is kept.
        QTest::newRow("no extension") << u"Manual"_s << u"Manual.vlp"_s;
        QTest::newRow("with the extension") << u"Manual.vlp"_s << u"Manual.vlp"_s;
        QTest::newRow("the extension in capitals") << u"Manual.VLP"_s << u"Manual.VLP"_s;
        QTest::newRow("another extension") << u"my.book"_s << u"my.book.vlp"_s;
    }
    void projectFileName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, created);
        QTemporaryDir projects;
        BookDialog dialog;
        const bool open = dialog.show(
            [&](QDialog &form) {
                fillIn(form);
                click(form, "cmdInsert");
            },
            {projects.filePath(typed)});
        QVERIFY(!open);
        QVERIFY(dialog.answer.Change());
        QCOMPARE(dialog.book.ProjectFile(), projects.filePath(created));
        QCOMPARE(dialog.script.messages(), QStringList());
        // There is one save request, and it does not ask to replace a file, so the dialog's own
        // check is the only question about an existing file.
        QCOMPARE(dialog.script.saveRequests().size(), 1);
        QVERIFY(!dialog.script.saveRequests().first().askToReplace);
        QCOMPARE(dialog.script.saveRequests().first().defaultExtension, u"vlp"_s);
    }

    // "Manual" typed where "Manual.vlp" exists is the same project file: refused once.
    void typedNameOfAnExistingProject()
    {
        QTemporaryDir projects;
        // The typed "Manual" becomes "Manual.vlp", which already exists, so the file message is
        // told exactly once.
        QVERIFY(TestSupport::writeAll(projects.filePath(u"Manual.vlp"_s), "x"));
        BookDialog dialog;
        dialog.show(
            [&](QDialog &form) {
                fillIn(form);
                click(form, "cmdInsert");
            },
            {projects.filePath(u"Manual"_s)});
        QCOMPARE(dialog.script.messages(),
                 QStringList{u"File \"%1/Manual.vlp\" already exists! Project may not be created!"_s.arg(projects.path())});
        QVERIFY(!dialog.answer.Change());
    }

    // The values handed back; a second Insert after a cancelled save dialog
    // leaves each further language on the stacks once, in list order.
    void insertTwiceKeepsEachLanguageOnce()
    {
        BookDialog dialog;
        QTemporaryDir projects;
        const QString path = projects.filePath(u"Manual.vlp"_s);
        dialog.show(
            [&](QDialog &form) {
                fillIn(form);
                // Date and time are typed over to show they are handed back as typed.
                box(form, "txtDate")->setText(u"13.12.2026"_s);
                box(form, "txtTime")->setText(u"10:00:00"_s);
                addFurther(form, u"German"_s);
                addFurther(form, u"French"_s);
                // The first Insert's save dialog is cancelled with a null path; the second gets
                // path and completes.
                click(form, "cmdInsert");
                click(form, "cmdInsert");
            },
            {QString(), path});
        QVERIFY(dialog.answer.Change());
        const cBook &book = dialog.book;
        // All values are compared as one list, so a mismatch shows them all. BookFile is never
        // typed by the test but must come back as book.xml.
        QCOMPARE((QStringList{book.Title(), book.Author(), book.Version(), book.BookDate(), book.BookTime(), book.BookFile(),
                              book.MainLangName(), book.MainLangAbbrev(), book.ProjectFile()}),
                 (QStringList{u"Manual"_s, u"A. Writer"_s, u"1.0"_s, u"13.12.2026"_s, u"10:00:00"_s, u"book.xml"_s,
                              u"English"_s, u"en"_s, path}));
        QCOMPARE(book.LangNames()->popOrder(), (QStringList{u"German"_s, u"French"_s}));
        QCOMPARE(book.LangAbrevs()->popOrder(), (QStringList{u"de"_s, u"fr"_s}));
        QCOMPARE(dialog.script.messages(), QStringList());
    }

    // Cancel and the window's close box leave Change False.
    void cancelOrClose_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }
    void cancelOrClose()
    {
        QFETCH(bool, closeBox);
        BookDialog dialog;
        const bool open = dialog.show([&](QDialog &form) {
            fillIn(form);
            // close() sends the same close event as the window's close box.
            if (closeBox)
                form.close();
            else
                click(form, "cmdCancel");
        });
        QVERIFY(!open);
        QVERIFY(!dialog.answer.Change());
        // No save dialog ran, so no project file was set.
        QCOMPARE(dialog.book.ProjectFile(), QString());
    }
};

// QTEST_MAIN supplies main and the application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_bookdialog)
#include "tst_bookdialog.moc"
