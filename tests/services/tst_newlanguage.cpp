#include "common/TestSupport.h"
#include "common/ChildAsUser.h"
#include "support/MessageStyles.h"
#include "support/ProjectCopy.h"
#include "common/ProgramFolderAt.h"
#include "common/CountedRenames.h"
#include "common/KilledAtStep.h"
#include "common/FailingRename.h"
#include "common/FullDisk.h"
#include "common/ProjectFiles.h"
#include "common/ScriptedDialogs.h"
#include "platform/fs/FileAttributes.h"
#include "platform/ui/TreeView.h"
#include "services/frmNewLanguage.h"
#include "store/BookElements.h"
#include "store/cBook.h"
#include "store/cBookFile.h"
#include "store/cProject.h"
#include "store/ChangeJournal.h"
#include "store/mCommon.h"
#include "store/tree/cSAXTreeBuilder.h"
#include "store/tree/cTreeView.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

using ProjectFiles::snapshot;
using ProjectFiles::utf16Text;

namespace {

const QString French = QStringLiteral("French");
const QString Question = QStringLiteral("You are going to add French language to the book. Are you sure?");
const QString NotSpecified = QStringLiteral("Language is not specified!");
const QString NameExists = QStringLiteral("Language name already exists!");
const QString AbbreviationExists = QStringLiteral("Language abbreviation already exists!");

// The book tree of a language: "tag key full path" per node, in tree order.
QStringList bookTree(const QString &bookFile, const QString &language)
{
    TreeView tree;
    cTreeView filler;
    filler.SetTree(&tree, {});
    cSAXTreeBuilder builder;
    builder.SetTreeView(&filler);
    const QString main = mCommon::CurrentLanguage;
    mCommon::CurrentLanguage = language;
    const bool read = BookElements::readWholeBook(bookFile, builder);
    mCommon::CurrentLanguage = main;
    QStringList lines;
    if (!read)
        return lines;
    std::function<void(const TreeNode *)> add = [&](const TreeNode *node) {
        lines << node->Tag + QLatin1Char(' ') + node->Key() + QLatin1Char(' ') + node->FullPath();
        for (int i = 0; i < node->Children(); ++i)
            add(node->Child(i));
    };
    for (const TreeNode *node : tree.topLevelNodes())
        add(node);
    return lines;
}

template <typename T>
T *control(QDialog &form, const char *name)
{
    return form.findChild<T *>(QLatin1String(name));
}

// Picks a name in the language box as the user does.
void choose(QDialog &form, const QString &name)
{
    auto *combo = control<QComboBox>(form, "cmbLangs");
    const int index = combo->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

QString abbreviationShown(QDialog &form)
{
    return control<QLineEdit>(form, "txtAbrev")->text();
}

void add(QDialog &form)
{
    control<QPushButton>(form, "cmdAdd")->click();
}

// The project as Author holds it open: its file marked in use.
bool heldOpen(const ProjectCopy &copy)
{
    return copy.loaded() && FileAttributes::setReadOnly(copy.file);
}

QMap<QString, QByteArray> unstamped(const ProjectCopy &copy)
{
    return ProjectFiles::snapshotWithoutStamps(copy.dir.path());
}

QStringList items(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

class tst_newlanguage : public QObject
{
    Q_OBJECT

    using Project = ProjectCopy;

    // Add Language of French run to its end: the project before and after.
    ChangeStates m_addition;

    // Shows the dialog for the project, runs script while it is shown.
    static void show(Project &copy, ScopedScriptedDialogs &script, const std::function<void(QDialog &)> &steps)
    {
        frmNewLanguage form;
        form.SetProject(copy.project);
        script.onForm(steps);
        dialogs().showModal(form);
    }

    // Shows the dialog, picks name (none when empty), clicks Add and answers
    // the question; whether the dialog stayed open.
    static bool addLanguage(Project &copy, ScopedScriptedDialogs &script, const QString &name, int answer = Dialogs::Yes)
    {
        bool open = false;
        show(copy, script, [&](QDialog &form) {
            script.answer(answer);
            if (!name.isEmpty())
                choose(form, name);
            add(form);
            open = form.isVisible();
        });
        return open;
    }

    // A language list of the entries ("<lang>...</lang>" texts) in a program folder of its own.
    static QString languageList(QTemporaryDir &folder, const QByteArray &content)
    {
        TestSupport::writeAll(folder.filePath(QStringLiteral("langs.xml")), content);
        return folder.path();
    }

private slots:
    void init() { mCommon::CurrentLanguage = QStringLiteral("en"); }
    void cleanup() { mCommon::CurrentLanguage.clear(); }

    // The project's languages, main first; the installed list sorted, none
    // chosen; the abbreviation box shown only.
    void showsLanguages()
    {
        Project copy;
        QVERIFY(copy.loaded());
        ScopedScriptedDialogs script;
        QStringList existing;
        QStringList names;
        int current = 0;
        bool locked = false;
        show(copy, script, [&](QDialog &form) {
            auto *list = control<QListWidget>(form, "lstExisting");
            for (int i = 0; i < list->count(); ++i)
                existing << list->item(i)->text();
            auto *combo = control<QComboBox>(form, "cmbLangs");
            names = items(combo);
            current = combo->currentIndex();
            auto *box = control<QLineEdit>(form, "txtAbrev");
            locked = box->isReadOnly() && box->focusPolicy() == Qt::NoFocus && box->text().isEmpty();
            QVERIFY(!combo->isEditable());
            QCOMPARE(form.windowTitle(), QStringLiteral("Add New Language"));
        });
        QCOMPARE(script.messages(), QStringList());
        QCOMPARE(existing, (QStringList{QStringLiteral("English (en)"), QStringLiteral("German (de)")}));
        QCOMPARE(names.size(), 20);
        QStringList sorted = names;
        sorted.sort(Qt::CaseInsensitive);
        QCOMPARE(names, sorted);
        QCOMPARE(current, -1);
        QVERIFY(locked);
    }

    void damagedOrMissingList_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        const QString damaged = QStringLiteral("File with available languages is damaged!");
        QTest::newRow("missing") << QByteArray() << QStringLiteral(
            "File with available languages is missing! Please reinstall application.");
        QTest::newRow("not XML") << QByteArray("<langs><lang>") << damaged;
        QTest::newRow("another root") << QByteArray("<languages><lang><name>French</name><abbrev>fr</abbrev></lang></languages>")
                                      << damaged;
        QTest::newRow("invalid against its document type")
            << QByteArray("<!DOCTYPE langs [<!ELEMENT langs (lang*)><!ELEMENT lang (name, abbrev)>"
                          "<!ELEMENT name (#PCDATA)><!ELEMENT abbrev (#PCDATA)>]><langs><lang><name>French</name></lang></langs>")
            << damaged;
    }
    void damagedOrMissingList()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        Project copy;
        QVERIFY(copy.loaded());
        QTemporaryDir programFolder;
        if (!content.isEmpty())
            languageList(programFolder, content);
        ProgramFolderAt at(programFolder.path());
        ScopedScriptedDialogs script;
        int names = -1;
        show(copy, script, [&](QDialog &form) {
            names = control<QComboBox>(form, "cmbLangs")->count();
            add(form);
            QVERIFY(form.isVisible());
        });
        QCOMPARE(script.messages(), (QStringList{message, NotSpecified}));
        QCOMPARE(messageStyle(script, 0), Dialogs::OKOnly | Dialogs::Exclamation);
        QCOMPARE(names, 0);
    }

    // The box shows the first abbreviation given for the name; a name
    // without one empties it, so Add does not take the one shown before.
    void abbreviationOfTheChosenName()
    {
        Project copy;
        QVERIFY(copy.loaded());
        QTemporaryDir programFolder;
        ProgramFolderAt at(languageList(programFolder,
                                        "<langs><l><name>French</name><abbrev>fr</abbrev></l><l><name>Klingon</name></l>"
                                        "<l><name>Elvish</name><abbrev></abbrev></l><l><name>Twice</name></l>"
                                        "<l><name>Twice</name><abbrev>tw</abbrev></l><l><name>Twice</name><abbrev>t2</abbrev></l>"
                                        "</langs>"));
        ScopedScriptedDialogs script;
        QStringList shown;
        show(copy, script, [&](QDialog &form) {
            QCOMPARE(items(control<QComboBox>(form, "cmbLangs")),
                     (QStringList{u"Elvish"_s, u"French"_s, u"Klingon"_s, u"Twice"_s, u"Twice"_s, u"Twice"_s}));
            for (const QString &name : {u"French"_s, u"Klingon"_s, u"French"_s, u"Elvish"_s, u"Twice"_s}) {
                choose(form, name);
                shown << abbreviationShown(form);
            }
            choose(form, QStringLiteral("Klingon"));
            add(form);
            QVERIFY(form.isVisible());
        });
        QCOMPARE(shown, (QStringList{u"fr"_s, QString(), u"fr"_s, QString(), u"tw"_s}));
        QCOMPARE(script.messages(), QStringList{NotSpecified});
    }

    // Refusals leave the dialog open and the project as it was; names and
    // abbreviations are compared exactly, in pairs: the last language's
    // name with the main language's abbreviation first. The fixture has
    // English (en), a German name (de) and a language without name (fr).
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("abbreviation");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing chosen") << QString() << QString() << NotSpecified;
        QTest::newRow("name exists") << u"English"_s << u"xx"_s << NameExists;
        QTest::newRow("abbreviation exists") << u"Dansk"_s << u"fr"_s << AbbreviationExists;
        QTest::newRow("name of the main, abbreviation of the second language")
            << u"English"_s << u"de"_s << AbbreviationExists;
        QTest::newRow("name of the second, abbreviation of the main language")
            << u"Deutsch <script>alert(1)</script> & \"Co\""_s << u"en"_s << AbbreviationExists;
        QTest::newRow("main abbreviation") << u"Dansk"_s << u"en"_s << AbbreviationExists;
        QTest::newRow("letter case differs: asked") << u"english"_s << u"EN"_s
                                                   << u"You are going to add english language to the book. Are you sure?"_s;
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, abbreviation);
        QFETCH(QString, message);
        Project copy(TestSupport::fixture(QStringLiteral("services/verify")), QStringLiteral("Verify.vlp"));
        QVERIFY(copy.loaded());
        const auto before = snapshot(copy.dir.path());
        QTemporaryDir programFolder;
        ProgramFolderAt at(languageList(programFolder,
                                        "<langs><l><name>" + name.toHtmlEscaped().toUtf8() + "</name><abbrev>"
                                            + abbreviation.toUtf8() + "</abbrev></l></langs>"));
        ScopedScriptedDialogs script;
        QVERIFY(addLanguage(copy, script, name, Dialogs::No));
        QCOMPARE(script.messages(), QStringList{message});
        QCOMPARE(snapshot(copy.dir.path()), before);
    }

    // The question answered No changes nothing and leaves the dialog open.
    void noChangesNothing()
    {
        Project copy;
        QVERIFY(copy.loaded());
        const auto before = snapshot(copy.dir.path());
        ScopedScriptedDialogs script;
        QVERIFY(addLanguage(copy, script, French, Dialogs::No));
        QCOMPARE(script.messages(), QStringList{Question});
        QCOMPARE(messageStyle(script, 0), Dialogs::YesNo | Dialogs::Exclamation);
        QCOMPARE(snapshot(copy.dir.path()), before);
    }

    // Yes: the language is in the project file, in every chapter file as a
    // copy of the main titles (topics unfinished) with an empty block, in
    // the book's titles and as an image folder; the dialog closes.
    void addsLanguage()
    {
        Project copy;
        QVERIFY(copy.loaded());
        const QStringList mainTree = bookTree(copy.project.getBookFile(), QStringLiteral("en"));
        QVERIFY(!mainTree.isEmpty());
        const auto before = snapshot(copy.dir.path());
        ScopedScriptedDialogs script;
        QVERIFY(!addLanguage(copy, script, French));
        QCOMPARE(script.messages(), QStringList{Question});

        cProject reopened;
        QVERIFY(reopened.Load(copy.file));
        QCOMPARE(reopened.getLanguageName(QStringLiteral("fr")), QStringLiteral("French"));
        QVERIFY(utf16Text(copy.file).contains(QStringLiteral(
            "<language><name>German</name><abrev>de</abrev></language><language><name>French</name><abrev>fr</abrev></language></languages>")));

        for (const QString &chapter : {u"chapter1.xml"_s, u"chapter2.xml"_s, u"chapter3.xml"_s}) {
            const QString text = utf16Text(copy.folder + chapter);
            const int topics = text.count(QStringLiteral("<topic "));
            QVERIFY(topics > 0);
            QCOMPARE(text.count(QStringLiteral("<title lang=\"fr\"")), text.count(QStringLiteral("<title lang=\"en\"")));
            QCOMPARE(text.count(QStringLiteral("<title lang=\"fr\" state=\"uncomplete\" stamp=\"")), topics);
            QCOMPARE(text.count(QStringLiteral("<onelang lang=\"fr\"></onelang></topic>")), topics);
        }
        cBookFile bookFile;
        QVERIFY(bookFile.Load(copy.project.getBookFile()));
        cBook book;
        bookFile.getProperties(book, QStringLiteral("fr"));
        QCOMPARE(book.Title(), QStringLiteral("HomeLedger Help"));
        QVERIFY(QFileInfo(copy.folder + QStringLiteral("img/fr")).isDir());
        QCOMPARE(bookTree(copy.project.getBookFile(), QStringLiteral("fr")), mainTree);

        // Nothing else was written, and no work file is left.
        auto after = snapshot(copy.dir.path());
        QCOMPARE(after.keys(), before.keys());
        for (const QString &unchanged : {u"Sample/img/en/main_window.png"_s, u"Sample/helpcontextid.xml"_s})
            QCOMPARE(after.value(unchanged), before.value(unchanged));
    }

    void existingImageFolderKept()
    {
        Project copy;
        QVERIFY(copy.loaded());
        QVERIFY(QDir().mkpath(copy.folder + QStringLiteral("img/fr")));
        QVERIFY(TestSupport::writeAll(copy.folder + QStringLiteral("img/fr/kept.png"), "png"));
        ScopedScriptedDialogs script;
        addLanguage(copy, script, French);
        QCOMPARE(script.messages(), QStringList{Question});
        QCOMPARE(TestSupport::readAll(copy.folder + QStringLiteral("img/fr/kept.png")), QByteArray("png"));
        QCOMPARE(copy.project.getLanguageName(QStringLiteral("fr")), QStringLiteral("French"));
    }

    // A chapter file that does not parse (the last one rewritten, the others
    // already done beside themselves): every file keeps its bytes.
    void chapterThatDoesNotParseChangesNothing()
    {
        Project copy;
        QVERIFY(copy.loaded());
        QVERIFY(TestSupport::writeAll(copy.folder + QStringLiteral("chapter1.xml"), "<chapter><title lang=\"en\">B</title>"));
        const auto before = snapshot(copy.dir.path());
        ScopedScriptedDialogs script;
        addLanguage(copy, script, French);
        const QStringList messages = script.messages();
        QCOMPARE(messages.size(), 3);
        QCOMPARE(messages.at(0), Question);
        QVERIFY(messages.at(1).startsWith(QStringLiteral("The SAX parser error!")));
        QCOMPARE(messages.at(2), QStringLiteral("Error! Language was not added!\r\n\r\nNothing has been changed."));
        QCOMPARE(snapshot(copy.dir.path()), before);
        QCOMPARE(copy.project.getLanguageName(QStringLiteral("fr")), QString());
    }

    // A full disk: one message names the file the user knows and the
    // system's reason, and every file keeps its bytes; an image folder the
    // run made for the language is gone again.
    void fullDiskChangesNothing_data()
    {
        QTest::addColumn<bool>("withImages");
        QTest::newRow("image folder there") << true;
        QTest::newRow("no image folder") << false;
    }
    void fullDiskChangesNothing()
    {
        QFETCH(bool, withImages);
        Project copy;
        QVERIFY(copy.loaded());
        if (!withImages)
            QVERIFY(QDir(copy.folder + u"img"_s).removeRecursively());
        const auto before = snapshot(copy.dir.path());
        ScopedScriptedDialogs script;
        {
            const FullDisk full;
            addLanguage(copy, script, French);
        }
        const QStringList messages = script.messages();
        QCOMPARE(messages.size(), 2);
        QVERIFY2(QRegularExpression(QStringLiteral("^Error! Language was not added!\r\n\r\nCannot write ")
                                    + QRegularExpression::escape(copy.folder)
                                    + QStringLiteral("\\w+\\.xml: No space left on device\r\n\r\nNothing has been changed\\.$"))
                     .match(messages.at(1))
                     .hasMatch(),
                 qPrintable(messages.at(1)));
        QCOMPARE(snapshot(copy.dir.path()), before);
        QCOMPARE(QFileInfo::exists(copy.folder + u"img"_s), withImages);
        QCOMPARE(copy.project.getLanguageName(QStringLiteral("fr")), QString());
    }

    // A project folder its user may not write, as nobody, whom the folder
    // mode binds: the image folder cannot be made, and the message says
    // which, why, and that nothing has been changed.
    void readOnlyFolderChangesNothing()
    {
        if (ChildAsUser::handedTo(ChildAsUser::nobody()))
            return; // the child's verdict is the row's
        Project copy;
        QVERIFY(copy.loaded());
        for (const QString &folder : {copy.folder, copy.folder + u"img"_s})
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const auto before = snapshot(copy.dir.path());
        ScopedScriptedDialogs script;
        addLanguage(copy, script, French);
        QCOMPARE(script.messages(),
                 (QStringList{Question, u"Error! Language was not added!\r\n\r\nCan not create the image folder \"%1img/fr\": "
                                        "Permission denied\r\n\r\nNothing has been changed."_s.arg(copy.folder)}));
        QCOMPARE(snapshot(copy.dir.path()), before);
        QCOMPARE(copy.project.getLanguageName(u"fr"_s), QString());
        for (const QString &folder : {copy.folder, copy.folder + u"img"_s})
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // A file the disk refuses to replace (its rename fails): every file keeps
    // its bytes, no image folder is left, the message names the file, and
    // the open project reads as its file.
    void refusedRenameChangesNothing_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<bool>("withImages");
        for (const bool withImages : {true, false}) {
            const char *images = withImages ? "image folder there" : "no image folder";
            QTest::addRow("chapter file, %s", images) << u"chapter2.xml"_s << withImages;
            QTest::addRow("book file, %s", images) << u"book.xml"_s << withImages;
            QTest::addRow("project file, %s", images) << u"Sample.vlp"_s << withImages;
        }
    }
    void refusedRenameChangesNothing()
    {
        QFETCH(QString, refused);
        QFETCH(bool, withImages);
        Project copy;
        QVERIFY(copy.loaded());
        if (!withImages)
            QVERIFY(QDir(copy.folder + u"img"_s).removeRecursively());
        const auto before = snapshot(copy.dir.path());
        ScopedScriptedDialogs script;
        {
            FailingRename disk(u"/"_s + refused);
            addLanguage(copy, script, French);
        }
        const QStringList messages = script.messages();
        QCOMPARE(messages.size(), 2);
        QVERIFY2(messages.at(1).contains(refused + u" cannot be replaced"_s), qPrintable(messages.at(1)));
        QCOMPARE(snapshot(copy.dir.path()), before);
        QVERIFY(!QFileInfo::exists(copy.folder + QStringLiteral("img/fr")));
        QCOMPARE(QFileInfo::exists(copy.folder + u"img"_s), withImages);
        QCOMPARE(copy.project.getLanguageName(QStringLiteral("fr")), QString());
    }

    // A run killed at any rename of the change: after the next open the
    // project is wholly as it was, without the image folder, or wholly with
    // the language and its folder, byte for byte, and nothing else is left.
    void killedAtEveryRename_data()
    {
        Project copy;
        QVERIFY(heldOpen(copy));
        init(); // as before each test
        m_addition = CountedRenames::reference([&] { return unstamped(copy); }, [&] {
            ScopedScriptedDialogs script;
            return !addLanguage(copy, script, French);
        });
        cleanup();
        QVERIFY(m_addition.after.contains(QStringLiteral("Sample/img/fr/")));
        QVERIFY(m_addition.after != m_addition.before);
        QTest::addColumn<int>("stopAt");
        for (int stopAt = 1; stopAt <= m_addition.renames; ++stopAt)
            QTest::addRow("killed at rename %d", stopAt) << stopAt;
    }
    void killedAtEveryRename()
    {
        QFETCH(int, stopAt);
        Project copy;
        QVERIFY(heldOpen(copy));
        QVERIFY(CountedRenames::killedAt(stopAt, [&] {
            ScopedScriptedDialogs script;
            addLanguage(copy, script, French);
        }));
        ScopedScriptedDialogs script;
        QVERIFY(mCommon::RecoverInterruptedChange(copy.file));
        // The first rename puts the journal in place: a kill before it leaves the old project.
        QCOMPARE(unstamped(copy), stopAt == 1 ? m_addition.before : m_addition.after);
        QCOMPARE(script.messages().size(), stopAt == 1 ? 0 : 1);
    }

    // A run killed at any step before its journal is in place (a work file
    // made and not filled yet, a folder staged): the next open removes what
    // it left, as its record shows it, and the project is as it was.
    void remainsOfEarlierSteps_data()
    {
        init(); // as before each test
        QTest::addColumn<int>("stopAt");
        for (int stopAt = 1;; ++stopAt) {
            Project copy;
            QVERIFY(heldOpen(copy));
            QVERIFY(KilledAtStep::killedAt(stopAt, [&] {
                ScopedScriptedDialogs script;
                addLanguage(copy, script, French);
            }));
            if (QFileInfo::exists(ChangeJournal::pathFor(copy.file)))
                break;
            QTest::addRow("killed at step %d", stopAt) << stopAt;
        }
        cleanup();
    }
    void remainsOfEarlierSteps()
    {
        QFETCH(int, stopAt);
        Project copy;
        QVERIFY(heldOpen(copy));
        QVERIFY(KilledAtStep::killedAt(stopAt, [&] {
            ScopedScriptedDialogs script;
            addLanguage(copy, script, French);
        }));
        ScopedScriptedDialogs script;
        QVERIFY(mCommon::RecoverInterruptedChange(copy.file));
        QCOMPARE(unstamped(copy), m_addition.before);
        QCOMPARE(script.messages(), QStringList());
    }

    // What only looks like what such a run leaves is the user's and stays,
    // empty or not, whatever its name: no record of a run shows it.
    void lookAlikesStay_data()
    {
        QTest::addColumn<QString>("remain");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("an empty file of a probe's name") << u"img/.fr.Ab12Cd"_s << QByteArray();
        QTest::newRow("an empty folder of a staged name") << u"img/.fr.Ab12Cd/"_s << QByteArray();
        QTest::newRow("an empty file of a work file's name") << u".chapter1.xml.Ab12Cd"_s << QByteArray();
        QTest::newRow("a file of a like name") << u"img/.notes.backup"_s << QByteArray("notes");
        QTest::newRow("a file of a probe's name") << u"img/.fr.Ab12Cd"_s << QByteArray("notes");
        QTest::newRow("a folder of a staged name") << u"img/.fr.Ab12Cd/picture.png"_s << QByteArray("png");
    }
    void lookAlikesStay()
    {
        QFETCH(QString, remain);
        QFETCH(QByteArray, content);
        Project copy;
        QVERIFY(heldOpen(copy));
        const QString path = copy.folder + remain;
        QVERIFY(remain.endsWith(u'/') ? QDir().mkdir(path)
                                      : QDir().mkpath(QFileInfo(path).path()) && TestSupport::writeAll(path, content));
        const auto before = ProjectFiles::snapshotWithFolders(copy.dir.path());
        ScopedScriptedDialogs script;
        QVERIFY(mCommon::RecoverInterruptedChange(copy.file));
        QCOMPARE(ProjectFiles::snapshotWithFolders(copy.dir.path()), before);
        QCOMPARE(script.messages(), QStringList());
    }

    // The project refuses a 21st language and a folder name that leads out;
    // nothing is written.
    void projectRefuses_data()
    {
        QTest::addColumn<int>("further");
        QTest::addColumn<QString>("abbreviation");
        QTest::addColumn<QString>("message");
        QTest::newRow("21st language") << 18 << u"fr"_s
                                       << u"The project already has 20 languages! No more languages can be added."_s;
        QTest::newRow("abbreviation leading out") << 0 << u"../fr"_s << QString();
    }
    void projectRefuses()
    {
        QFETCH(int, further);
        QFETCH(QString, abbreviation);
        QFETCH(QString, message);
        Project copy;
        QVERIFY(copy.loaded());
        for (int i = 0; i < further; ++i)
            copy.project.InsertLanguage(QStringLiteral("L%1").arg(i), QStringLiteral("l%1").arg(i));
        const auto before = snapshot(copy.dir.path());
        QTemporaryDir programFolder;
        ProgramFolderAt at(languageList(programFolder, "<langs><l><name>French</name><abbrev>" + abbreviation.toUtf8()
                                                           + "</abbrev></l></langs>"));
        ScopedScriptedDialogs script;
        QVERIFY(!addLanguage(copy, script, French));
        const QStringList messages = script.messages();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.at(0), Question);
        if (!message.isEmpty())
            QCOMPARE(messages.at(1), message);
        QCOMPARE(messageStyle(script, 1), Dialogs::OKOnly | Dialogs::Exclamation);
        QCOMPARE(snapshot(copy.dir.path()), before);
    }
};

QTEST_MAIN(tst_newlanguage)
#include "tst_newlanguage.moc"
