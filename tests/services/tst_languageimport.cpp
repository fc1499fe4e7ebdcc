// "Import Language": a translated copy of the open, exported project, chosen
// as a project file or as a package, and its checked units in one language
// carried back into the open project's chapter files.
#include "common/ScriptedDialogs.h"
#include "common/CountedRenames.h"
#include "common/FailingRename.h"
#include "platform/ui/UserState.h"
#include "common/ProjectFiles.h"
#include "common/TestSupport.h"
#include "platform/fs/FileAttributes.h"
#include "platform/ui/TreeView.h"
#include "platform/zip/ZipArchive.h"
#include "services/ArchiveList.h"
#include "services/frmImport.h"
#include "store/cBook.h"
#include "store/cBookFile.h"
#include "store/cProject.h"
#include "store/mCommon.h"
#include "support/HostileZip.h"
#include "support/MessageStyles.h"
#include "support/SampleCopy.h"

#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString Imported = u"Import was successfull!"_s;
const QString Failed = u"Error! Import was not successful!"_s;

bool editUtf16(const QString &path, const std::function<void(QString &)> &edit)
{
    QString text = ProjectFiles::utf16Text(path);
    edit(text);
    return TestSupport::writeAll(path, ProjectFiles::utf16Bytes(text));
}

// Every match of pattern in the chapter files of a project folder, file by file.
QStringList matches(const QString &projectFolder, const QString &pattern)
{
    QStringList found;
    const QRegularExpression expression(pattern);
    for (const char *name : {"chapter1.xml", "chapter2.xml", "chapter3.xml"}) {
        const QString text = ProjectFiles::utf16Text(projectFolder + QLatin1String(name));
        for (const QRegularExpressionMatch &match : expression.globalMatch(text))
            found << match.captured();
    }
    return found;
}

QString titles(const QString &language)
{
    return u"<title lang=\"%1\"[^>]*>[^<]*</title>"_s.arg(language);
}

QString blocks(const QString &language)
{
    return u"<onelang lang=\"%1\">.*?</onelang>"_s.arg(language);
}

QString bookTitle(const QString &bookFile, const QString &language)
{
    cBookFile file;
    cBook book;
    file.Load(bookFile);
    file.getProperties(book, language);
    return book.Title();
}

// The open project, exported (locked), and a copy of it as the translator
// hands it back, in a folder of its own.
struct Exchange
{
    SampleCopy open;
    QTemporaryDir translated;
    cProject project;
    bool ready = false;

    Exchange()
    {
        cProject locking;
        ready = open.copied() && locking.Load(open.projectFile());
        if (!ready)
            return;
        locking.SetLock(u"RADTEST1"_s, u"1/2/2026 10:00:00 AM"_s, {});
        FileAttributes::setNormal(open.projectFile());
        ready = TestSupport::copyTree(open.root(), translated.path()) && project.Load(open.projectFile());
    }

    QString copyFile() const { return translated.filePath(u"Sample.vlp"_s); }
    QString copyFolder() const { return translated.filePath(u"Sample/"_s); }

    // German titles and blocks changed as a translator changes them; a
    // title holding "&".
    bool translate() const
    {
        for (const char *name : {"chapter1.xml", "chapter2.xml", "chapter3.xml"})
            if (!editUtf16(copyFolder() + QLatin1String(name), [](QString &text) {
                    text.replace(QRegularExpression(u"(<title lang=\"de\"[^>]*>)([^<]*)</title>"_s), u"\\1\\2 (neu)</title>"_s);
                    text.replace(u"<onelang lang=\"de\">"_s, u"<onelang lang=\"de\"><p>Neu &amp; frisch</p>"_s);
                    text.replace(u">Erste Schritte (neu)<"_s, u">Erste &amp; Schritte<"_s);
                }))
                return false;
        cBookFile file;
        if (!file.Load(copyFolder() + u"book.xml"_s))
            return false;
        cBook book;
        file.getProperties(book, u"de"_s);
        book.setTitle(u"HomeLedger-Hilfe, neu"_s);
        file.setProperties(book, u"de"_s);
        FileAttributes::setNormal(copyFile());
        return true;
    }
};

template <typename T>
T *control(QDialog &form, const char *name)
{
    return form.findChild<T *>(QLatin1String(name));
}

void chooseLanguage(QDialog &form, const QString &abbreviation)
{
    auto *box = control<QComboBox>(form, "cmbLangs");
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).endsWith(u'(' + abbreviation + u')'))
            box->setCurrentIndex(i);
}

// Checks or unchecks a node of the translated tree as the user does.
void check(QDialog &form, const QString &key, bool checked)
{
    auto *tree = control<TreeView>(form, "trvNew");
    TreeNode *node = key.isEmpty() ? static_cast<TreeNode *>(tree->topLevelItem(0)) : tree->node(key);
    QVERIFY(node);
    node->setChecked(checked);
}

void import(QDialog &form)
{
    control<QPushButton>(form, "cmdImport")->click();
}

} // namespace

class tst_languageimport : public QObject
{
    Q_OBJECT

    // Shows the dialog over the open project; steps run while it is shown.
    // The dialog's result.
    static int show(Exchange &exchange, ScopedScriptedDialogs &script, const ScriptedDialogs::FormScript &steps = {})
    {
        frmImport form(ProgramProfile::author());
        form.SetProject(exchange.project);
        if (steps)
            script.onForm(steps);
        return script.showModal(form);
    }

    // Imports language from the translated copy with every unit checked but unchecked.
    static int importFromCopy(Exchange &exchange, ScopedScriptedDialogs &script, const QString &language,
                              const QStringList &unchecked = {})
    {
        script.chooseOpenFile(exchange.copyFile());
        return show(exchange, script, [&](QDialog &form) {
            chooseLanguage(form, language);
            for (const QString &key : unchecked)
                check(form, key, false);
            import(form);
        });
    }

    // The import of German from the translated copy run to its end.
    ChangeStates m_import;

private slots:
    // No folder a file dialog remembers from another run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        QFile::remove(UserState::filePath());
        mCommon::CurrentLanguage = u"en"_s;
    }
    void cleanup() { mCommon::CurrentLanguage.clear(); }

    // Both books shown, everything checked, the copy's languages listed by
    // the open project's names.
    void showsBothBooks()
    {
        Exchange exchange;
        QVERIFY(exchange.ready);
        ScopedScriptedDialogs script;
        script.chooseOpenFile(exchange.copyFile());
        QStringList languages;
        int oldNodes = 0;
        bool allChecked = true;
        show(exchange, script, [&](QDialog &form) {
            QCOMPARE(form.windowTitle(), u"Import Language"_s);
            auto *box = control<QComboBox>(form, "cmbLangs");
            for (int i = 0; i < box->count(); ++i)
                languages << box->itemText(i);
            auto *oldTree = control<TreeView>(form, "trvOld");
            auto *newTree = control<TreeView>(form, "trvNew");
            for (QTreeWidgetItemIterator it(oldTree); *it; ++it)
                ++oldNodes;
            for (QTreeWidgetItemIterator it(newTree); *it; ++it)
                allChecked = allChecked && static_cast<TreeNode *>(*it)->Checked();
            check(form, QString(), false);
            for (QTreeWidgetItemIterator it(newTree); *it; ++it)
                QVERIFY(!static_cast<TreeNode *>(*it)->Checked());
            check(form, QString(), true);
            for (QTreeWidgetItemIterator it(newTree); *it; ++it)
                QVERIFY(static_cast<TreeNode *>(*it)->Checked());
        });
        QCOMPARE(script.shown().at(1).caption, u"Open project to import from"_s);
        QCOMPARE(script.shown().at(1).text, u"Vellumor and ZIP files (*.vlp, *.zip)|*.vlp;*.zip|All files (*.*)|*.*"_s);
        QCOMPARE(languages, (QStringList{u"English (en)"_s, u"German (de)"_s}));
        QVERIFY(oldNodes > 10);
        QVERIFY(allChecked);
    }

    // Every German title (topics, chapters, subchapters), block and the
    // book title come from the copy; nothing else of the open project changes.
    void importsLanguage()
    {
        Exchange exchange;
        QVERIFY(exchange.ready);
        QVERIFY(exchange.translate());
        const QString folder = exchange.open.projectFolder();
        const QStringList mainTitles = matches(folder, titles(u"en"_s));
        const QStringList mainBlocks = matches(folder, blocks(u"en"_s));
        const QStringList contexts = matches(folder, u"<context[^>]*>.*?</context>"_s);
        const QStringList topicTags = matches(folder, u"<topic[^>]*>"_s);
        const auto before = ProjectFiles::snapshot(exchange.open.root());
        ScopedScriptedDialogs script;
        QCOMPARE(importFromCopy(exchange, script, u"de"_s), int(QDialog::Accepted));
        QCOMPARE(script.messages(), QStringList{Imported});

        QCOMPARE(matches(folder, titles(u"de"_s)), matches(exchange.copyFolder(), titles(u"de"_s)));
        QCOMPARE(matches(folder, blocks(u"de"_s)), matches(exchange.copyFolder(), blocks(u"de"_s)));
        QVERIFY(matches(folder, titles(u"de"_s)).contains(u"<title lang=\"de\">Erste &amp; Schritte</title>"_s));
        QVERIFY(matches(folder, blocks(u"de"_s)).first().startsWith(u"<onelang lang=\"de\"><p>Neu &amp; frisch</p>"_s));
        QCOMPARE(bookTitle(exchange.open.file(u"book.xml"_s), u"de"_s), u"HomeLedger-Hilfe, neu"_s);
        QCOMPARE(bookTitle(exchange.open.file(u"book.xml"_s), u"en"_s), u"HomeLedger Help"_s);
        QCOMPARE(matches(folder, titles(u"en"_s)), mainTitles);
        QCOMPARE(matches(folder, blocks(u"en"_s)), mainBlocks);
        QCOMPARE(matches(folder, u"<context[^>]*>.*?</context>"_s), contexts);
        QCOMPARE(matches(folder, u"<topic[^>]*>"_s), topicTags);

        // Only the chapter files and the book file changed; no work file is left.
        const auto after = ProjectFiles::snapshot(exchange.open.root());
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!it.key().endsWith(u".xml"_s) || it.key().endsWith(u"helpcontextid.xml"_s))
                QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    // An unchecked topic keeps its German title and block, also inside a
    // checked chapter; a checked topic inside an unchecked chapter is imported,
    // the chapter's title is not.
    void onlyCheckedUnits()
    {
        Exchange exchange;
        QVERIFY(exchange.ready);
        QVERIFY(exchange.translate());
        const QString chapter = exchange.open.file(u"chapter1.xml"_s);
        const QString topic1 = u"<topic id=\"topic1\">.*?</topic>"_s;
        const QString topic2 = u"<topic id=\"topic2\">.*?</topic>"_s;
        const QStringList untouched = matches(exchange.open.projectFolder(), topic1);
        ScopedScriptedDialogs script;
        script.chooseOpenFile(exchange.copyFile());
        show(exchange, script, [&](QDialog &form) {
            chooseLanguage(form, u"de"_s);
            check(form, QString(), false);
            check(form, u"topic2"_s, true);
            import(form);
        });
        QCOMPARE(script.messages(), QStringList{Imported});
        QCOMPARE(matches(exchange.open.projectFolder(), topic1), untouched);
        QCOMPARE(matches(exchange.open.projectFolder(), topic2), matches(exchange.copyFolder(), topic2));
        QVERIFY(ProjectFiles::utf16Text(chapter).startsWith(u"<chapter><title lang=\"en\">Getting Started</title><title lang=\"de\">Erste Schritte</title>"_s));
    }

    // The main language with a retitled chapter: its title, its topics'
    // titles, and its entry of the project file keyed by the new title.
    void mainLanguageRetitledChapter()
    {
        Exchange exchange;
        QVERIFY(exchange.ready);
        QVERIFY(editUtf16(exchange.copyFolder() + u"chapter1.xml"_s, [](QString &text) {
            text.replace(u"<title lang=\"en\">Getting Started</title>"_s, u"<title lang=\"en\">First Steps</title>"_s);
            text.replace(u">Welcome to HomeLedger</title>"_s, u">Welcome &amp; hello</title>"_s);
        }));
        ScopedScriptedDialogs script;
        QCOMPARE(importFromCopy(exchange, script, u"en"_s), int(QDialog::Accepted));
        QCOMPARE(script.messages(), QStringList{Imported});
        const QString text = ProjectFiles::utf16Text(exchange.open.file(u"chapter1.xml"_s));
        QVERIFY(text.startsWith(u"<chapter><title lang=\"en\">First Steps</title>"_s));
        QVERIFY(text.contains(u">Welcome &amp; hello</title>"_s));
        const QString project = TestSupport::readUtf16(exchange.open.projectFile());
        QVERIFY(project.contains(u"<chapter><title>First Steps</title><id>chapter1</id><file>chapter1.xml</file></chapter>"_s));
        QVERIFY(!project.contains(u"Getting Started"_s));
    }

    void refusedProject_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << u"missing"_s << u"File does not exist!\r\n@CHOSEN@"_s;
        QTest::newRow("copy in use") << u"in use"_s << u"File is already opened by another application!"_s;
        QTest::newRow("the open project") << u"open"_s << u"Current project was selected!"_s;
        const QString lock = u"Selected project was not exported from current project! It is not possible to import "
                             "language from selected project!"_s;
        QTest::newRow("unlocked copy") << u"unlocked"_s << lock;
        QTest::newRow("another lock") << u"other lock"_s << lock;
    }

    // Each refusal of the chosen project closes the dialog with its message; nothing changes.
    void refusedProject()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        Exchange exchange;
        QVERIFY(exchange.ready);
        QString chosen = exchange.copyFile();
        if (change == QLatin1String("missing")) {
            chosen += u".gone"_s;
        } else if (change == QLatin1String("in use")) {
            FileAttributes::setReadOnly(chosen);
        } else if (change == QLatin1String("open")) {
            chosen = exchange.open.projectFile();
        } else {
            cProject copy;
            QVERIFY(copy.Load(chosen));
            copy.RemoveLock(copy.GetLockID());
            if (change == QLatin1String("other lock"))
                copy.SetLock(u"RADOTHER"_s, u"stamp"_s, {});
            FileAttributes::setNormal(chosen);
        }
        const auto before = ProjectFiles::snapshot(exchange.open.root());
        ScopedScriptedDialogs script;
        script.chooseOpenFile(chosen);
        QCOMPARE(show(exchange, script), int(QDialog::Rejected));
        QCOMPARE(script.messages(), QStringList{message.replace(u"@CHOSEN@"_s, chosen)});
        QCOMPARE(messageStyle(script, 0), int(Dialogs::OKOnly | Dialogs::Exclamation));
        QCOMPARE(ProjectFiles::snapshot(exchange.open.root()), before);
    }

    void refusedImport_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("message");
        QTest::newRow("no language") << u"no language"_s << u"No language was selected!"_s;
        QTest::newRow("nothing checked") << u"nothing"_s << u"Nothing to import was selected!"_s;
        QTest::newRow("language the open project lacks")
            << u"fr"_s << u"Selected language does not exist in current project!"_s;
    }

    // A refusal on Import leaves the dialog open and every file as it was.
    void refusedImport()
    {
        QFETCH(QString, step);
        QFETCH(QString, message);
        Exchange exchange;
        QVERIFY(exchange.ready);
        if (step == QLatin1String("fr")) {
            cProject copy;
            QVERIFY(copy.Load(exchange.copyFile()));
            copy.InsertLanguage(u"Francais"_s, u"fr"_s);
            FileAttributes::setNormal(exchange.copyFile());
        }
        const auto before = ProjectFiles::snapshot(exchange.open.root());
        ScopedScriptedDialogs script;
        script.chooseOpenFile(exchange.copyFile());
        bool open = false;
        QString listed;
        show(exchange, script, [&](QDialog &form) {
            auto *box = control<QComboBox>(form, "cmbLangs");
            // "no language": the box as the dialog fills it, no language chosen for the user.
            if (step == QLatin1String("nothing")) {
                chooseLanguage(form, u"de"_s);
                check(form, QString(), false);
            } else if (step != QLatin1String("no language")) {
                chooseLanguage(form, step);
            }
            listed = box->currentText();
            import(form);
            open = form.isVisible();
        });
        QVERIFY(open);
        QCOMPARE(script.messages(), QStringList{message});
        if (step == QLatin1String("fr"))
            QCOMPARE(listed, u" (fr)"_s);
        if (step == QLatin1String("no language"))
            QCOMPARE(listed, QString());
        QCOMPARE(ProjectFiles::snapshot(exchange.open.root()), before);
    }

    // A checked topic the open project lacks, or a file of the open project
    // that cannot be replaced (the disk refuses its rename): the import
    // fails with a message naming the topic or file, and no file of the open
    // project changes, the book title and the project file's chapter list
    // included.
    void failedImportChangesNothing_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("reason");
        QTest::newRow("topic the project lacks") << u"de"_s << QString() << u"\"topic10x\""_s;
        QTest::newRow("chapter file") << u"de"_s << u"chapter2.xml"_s << u"chapter2.xml cannot be replaced"_s;
        QTest::newRow("book file") << u"de"_s << u"book.xml"_s << u"book.xml cannot be replaced"_s;
        QTest::newRow("project file") << u"en"_s << u"Sample.vlp"_s << u"Sample.vlp cannot be replaced"_s;
    }

    void failedImportChangesNothing()
    {
        QFETCH(QString, language);
        QFETCH(QString, refused);
        QFETCH(QString, reason);
        Exchange exchange;
        QVERIFY(exchange.ready);
        QVERIFY(exchange.translate());
        QVERIFY(editUtf16(exchange.copyFolder() + u"chapter1.xml"_s, [](QString &text) {
            text.replace(u"<title lang=\"en\">Getting Started</title>"_s, u"<title lang=\"en\">First Steps</title>"_s);
        }));
        if (refused.isEmpty())
            QVERIFY(editUtf16(exchange.copyFolder() + u"chapter3.xml"_s, [](QString &text) {
                text.replace(QRegularExpression(u"<topic id=\"([^\"]*)\""_s), u"<topic id=\"\\1x\""_s);
            }));
        const auto before = ProjectFiles::snapshot(exchange.open.root());
        ScopedScriptedDialogs script;
        std::optional<FailingRename> disk;
        if (!refused.isEmpty())
            disk.emplace(u"/"_s + refused);
        bool open = false;
        script.chooseOpenFile(exchange.copyFile());
        show(exchange, script, [&](QDialog &form) {
            chooseLanguage(form, language);
            import(form);
            open = form.isVisible();
        });
        QVERIFY(open);
        QCOMPARE(script.messages().size(), 1);
        QVERIFY2(script.messages().first().startsWith(Failed + u"\r\n\r\n"_s), qPrintable(script.messages().first()));
        QVERIFY2(script.messages().first().contains(reason), qPrintable(script.messages().first()));
        QCOMPARE(messageStyle(script, 0), int(Dialogs::OKOnly | Dialogs::Critical));
        QCOMPARE(ProjectFiles::snapshot(exchange.open.root()), before);
        // The open project's object reads as its file again.
        QCOMPARE(exchange.project.getChapterFile(u"chapter1"_s), exchange.open.file(u"chapter1.xml"_s));
    }

    // The disk takes the rename again: Import, pressed once more in the
    // dialog that stayed open with the language chosen, imports it.
    void importAgainAfterAFailure()
    {
        Exchange exchange;
        QVERIFY(exchange.ready);
        QVERIFY(exchange.translate());
        ScopedScriptedDialogs script;
        std::optional<FailingRename> disk(std::in_place, u"/chapter2.xml"_s);
        script.chooseOpenFile(exchange.copyFile());
        const int result = show(exchange, script, [&](QDialog &form) {
            chooseLanguage(form, u"de"_s);
            import(form);
            disk.reset();
            import(form);
        });
        QCOMPARE(script.messages().size(), 2);
        QVERIFY2(script.messages().first().startsWith(Failed), qPrintable(script.messages().first()));
        QCOMPARE(script.messages().last(), u"Import was successfull!"_s);
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(ProjectFiles::utf16Text(exchange.open.file(u"chapter2.xml"_s)).contains(u"(neu)"_s));
    }

    // A run killed at any rename of the import: after the next open the
    // project is wholly as it was or wholly as the import makes it, byte
    // for byte, and nothing else is left.
    void killedAtEveryRename_data()
    {
        init(); // as before each test
        Exchange exchange;
        QVERIFY(exchange.ready);
        QVERIFY(exchange.translate());
        // Author holds the open project with its file marked.
        QVERIFY(FileAttributes::setReadOnly(exchange.open.projectFile()));
        m_import = CountedRenames::reference([&] { return ProjectFiles::snapshotWithoutStamps(exchange.open.root()); },
                                             [&] {
                                                 ScopedScriptedDialogs script;
                                                 return importFromCopy(exchange, script, u"de"_s) == QDialog::Accepted;
                                             });
        cleanup();
        QVERIFY(!m_import.after.isEmpty() && m_import.after != m_import.before);
        QTest::addColumn<int>("stopAt");
        for (int stopAt = 1; stopAt <= m_import.renames; ++stopAt)
            QTest::addRow("killed at rename %d", stopAt) << stopAt;
    }
    void killedAtEveryRename()
    {
        QFETCH(int, stopAt);
        Exchange exchange;
        QVERIFY(exchange.ready);
        QVERIFY(exchange.translate());
        QVERIFY(FileAttributes::setReadOnly(exchange.open.projectFile()));
        QVERIFY(CountedRenames::killedAt(stopAt, [&] {
            ScopedScriptedDialogs script;
            importFromCopy(exchange, script, u"de"_s);
        }));
        ScopedScriptedDialogs script;
        QVERIFY(mCommon::RecoverInterruptedChange(exchange.open.projectFile()));
        // The first rename puts the journal in place: a kill before it leaves the old project.
        QCOMPARE(ProjectFiles::snapshotWithoutStamps(exchange.open.root()), stopAt == 1 ? m_import.before : m_import.after);
        QCOMPARE(script.messages().size(), stopAt == 1 ? 0 : 1);
    }

    // A package: extracted into the chosen folder; the one project file it
    // held is taken at once, without a second file dialog, and imported from.
    void importsFromPackage()
    {
        Exchange exchange;
        QVERIFY(exchange.ready);
        QVERIFY(exchange.translate());
        cProject copy;
        QVERIFY(copy.Load(exchange.copyFile()));
        QTemporaryDir work;
        const QString package = work.filePath(u"Sample.zip"_s);
        QVERIFY(ZipArchive(package).write(ArchiveList::files(ArchiveList::ofProject(copy))));
        const QString destination = work.filePath(u"out"_s);
        QVERIFY(QDir().mkpath(destination));
        ScopedScriptedDialogs script;
        script.chooseOpenFile(package).chooseFolder(destination);
        QCOMPARE(show(exchange, script,
                      [&](QDialog &form) {
                          chooseLanguage(form, u"de"_s);
                          import(form);
                      }),
                 int(QDialog::Accepted));
        QCOMPARE(script.messages(), QStringList{Imported});
        QCOMPARE(script.openRequests().size(), 1);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(matches(exchange.open.projectFolder(), blocks(u"de"_s)), matches(exchange.copyFolder(), blocks(u"de"_s)));
    }

    // A package with more than one project file: the file dialog comes back
    // in the folder extracted into with the first of them offered.
    void packageWithSeveralProjectFiles()
    {
        Exchange exchange;
        QVERIFY(exchange.ready);
        cProject copy;
        QVERIFY(copy.Load(exchange.copyFile()));
        QTemporaryDir work;
        const QString package = work.filePath(u"Sample.zip"_s);
        QList<ZipInput> inputs = ArchiveList::files(ArchiveList::ofProject(copy));
        inputs.prepend({u"Older.vlp"_s, exchange.copyFile()});
        QVERIFY(ZipArchive(package).write(inputs));
        const QString destination = work.filePath(u"out"_s);
        QVERIFY(QDir().mkpath(destination));
        ScopedScriptedDialogs script;
        script.chooseOpenFile(package).chooseFolder(destination).chooseOpenFile(destination + u"/Sample.vlp"_s);
        bool shown = false;
        show(exchange, script, [&](QDialog &) { shown = true; });
        QVERIFY(shown);
        QCOMPARE(script.openRequests().size(), 2);
        QCOMPARE(script.openRequests().at(1).folder, destination);
        QCOMPARE(script.openRequests().at(1).fileName, QDir(destination).filePath(u"Older.vlp"_s));
        QCOMPARE(script.pending(), 0);
    }

    void hostilePackage_data()
    {
        QTest::addColumn<int>("hostileCase");
        const QMap<QString, HostileZip::Case> table = HostileZip::cases();
        int index = 0;
        for (auto it = table.cbegin(); it != table.cend(); ++it, ++index)
            // The dialog keeps the archive layer's caps, and asks before it
            // writes over a file of the folder.
            if (it->limits.maxEntries == ZipArchive::Limits().maxEntries && it->limits.maxBytes == ZipArchive::Limits().maxBytes
                && it.key() != QLatin1String("existing file"))
                QTest::newRow(qPrintable(it.key())) << index;
    }

    // A package that would write outside the chosen folder, or through a
    // link, is refused naming the entry; nothing is written anywhere.
    void hostilePackage()
    {
        QFETCH(int, hostileCase);
        HostileZip hostile(hostileCase);
        QVERIFY(hostile.built());
        Exchange exchange;
        QVERIFY(exchange.ready);
        const auto before = ProjectFiles::snapshot(hostile.root());
        const auto openBefore = ProjectFiles::snapshot(exchange.open.root());
        ScopedScriptedDialogs script;
        script.chooseOpenFile(hostile.archive()).chooseFolder(hostile.destination());
        QCOMPARE(show(exchange, script), int(QDialog::Rejected));
        QCOMPARE(script.messages(), QStringList{hostile.message()});
        QCOMPARE(messageStyle(script, 0), int(Dialogs::OKOnly | Dialogs::Critical));
        QCOMPARE(ProjectFiles::snapshot(hostile.root()), before);
        QCOMPARE(ProjectFiles::snapshot(exchange.open.root()), openBefore);
    }

    void bookLeavingItsFolder_data()
    {
        QTest::addColumn<QString>("systemId");
        QTest::newRow("parent folder") << u"../../secret.xml"_s;
        QTest::newRow("absolute path") << u"@OUTSIDE@/secret.xml"_s;
    }

    // A copy whose book reaches a file outside its folder is not read: the
    // parser's message, and the dialog closes.
    void bookLeavingItsFolder()
    {
        QFETCH(QString, systemId);
        Exchange exchange;
        QVERIFY(exchange.ready);
        QTemporaryDir outside;
        QVERIFY(TestSupport::writeAll(outside.filePath(u"secret.xml"_s), "<chapter><title lang=\"en\">SECRET</title></chapter>"));
        QVERIFY(TestSupport::writeAll(exchange.translated.filePath(u"secret.xml"_s),
                                      "<chapter><title lang=\"en\">SECRET</title></chapter>"));
        const QString book = exchange.copyFolder() + u"book.xml"_s;
        QString text = ProjectFiles::utf16Text(book);
        text.replace(u"SYSTEM \"chapter1.xml\""_s, u"SYSTEM \"%1\""_s.arg(QString(systemId).replace(u"@OUTSIDE@"_s, outside.path())));
        QVERIFY(text.contains(u"secret.xml"_s));
        QVERIFY(TestSupport::writeAll(book, ProjectFiles::utf16Bytes(text)));
        const auto before = ProjectFiles::snapshot(exchange.open.root());
        ScopedScriptedDialogs script;
        script.chooseOpenFile(exchange.copyFile());
        QCOMPARE(show(exchange, script), int(QDialog::Rejected));
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(!script.messages().first().contains(u"SECRET"_s));
        QCOMPARE(messageStyle(script, 0), int(Dialogs::OKOnly | Dialogs::Critical));
        QCOMPARE(ProjectFiles::snapshot(exchange.open.root()), before);
    }
};

QTEST_MAIN(tst_languageimport)
#include "tst_languageimport.moc"
