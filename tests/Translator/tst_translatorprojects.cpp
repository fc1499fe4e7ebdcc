/*
 * Opens the sample project in Translator through a TranslatorFixture and checks what follows: the
 * read-only marker on the project file, the window title, the language boxes and tab captions, and
 * both tables of contents as dumped lines. It also checks the in-use question, failed opens and
 * which commands each state leaves on. Dialog answers are queued on fixture.script() before the
 * command that asks, and settle() is called where a change runs deferred. The private helpers
 * rewrite the UTF-16 project files, list the commands checked, read their enabled state and give
 * the expected tree dumps.
 */
#include "common/CountedReads.h"
#include "common/ProjectFiles.h"
#include "support/TranslatorFixture.h"

#include "common/TestSupport.h"
#include "platform/fs/FileAttributes.h"
#include "platform/fs/FileStamp.h"
#include "platform/ui/TreeView.h"
#include "store/mCommon.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTabWidget>
#include <QtTest>

#include <limits>

// Opening and closing projects in Translator, its two tables of contents,
// the language boxes and the enabling of its commands.
class tst_translatorprojects : public QObject
{
    Q_OBJECT
private slots:
    // Test mode sends QStandardPaths' writable locations to test folders, apart from the user's
    // own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The marker is set while the project is open; captions and languages follow it.
    void openShowsProject()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        QVERIFY(fixture.script().messages().isEmpty());
        QVERIFY(FileAttributes::isReadOnly(fixture.projectFile()));
        QCOMPARE(window.windowTitle(), QStringLiteral("Vellumor Translator - ") + fixture.projectFile());
        // CurrentLanguage holds the main language's code while a project is open; failedOpen shows
        // it empty after a failure.
        QCOMPARE(mCommon::CurrentLanguage, QStringLiteral("en"));
        for (const QString &name : {QStringLiteral("cmbLangs"), QStringLiteral("cmbPrevLangs")}) {
            QComboBox *box = fixture.comboBox(name);
            QCOMPARE(box->count(), 2);
            QCOMPARE(box->itemText(0), QStringLiteral("English (en)"));
            QCOMPARE(box->itemText(1), QStringLiteral("German (de)"));
        }
        // The deferred change has made the first language but the main one
        // the target language; the reference preview shows the main one.
        QCOMPARE(fixture.comboBox(QStringLiteral("cmbLangs"))->currentIndex(), 1);
        QCOMPARE(fixture.comboBox(QStringLiteral("cmbPrevLangs"))->currentIndex(), 0);
        QCOMPARE(window.TargetLanguage, QStringLiteral("de"));
        QCOMPARE(window.GetTargetLang(), QStringLiteral("de"));
        QCOMPARE(window.GetTargetLangName(), QStringLiteral("German"));
        QTabWidget *tabBook = fixture.tabs(QStringLiteral("tabBook"));
        QCOMPARE(tabBook->tabText(0), QStringLiteral("English"));
        QCOMPARE(tabBook->tabText(1), QStringLiteral("German"));
        QCOMPARE(fixture.tabs(QStringLiteral("tabEnglish"))->tabText(0), QStringLiteral("English"));
        QCOMPARE(fixture.tabs(QStringLiteral("tabOther"))->tabText(0), QStringLiteral("German"));
        QCOMPARE(tabBook->currentIndex(), 0);
        // The target tree is built from the opening's read, shown once its tab is chosen.
        QCOMPARE(TranslatorFixture::dump(*fixture.tree(QStringLiteral("trvOther"))), GermanTree());
        QCOMPARE(fixture.statusText(1), QStringLiteral("Ready"));
        QCOMPARE(fixture.statusText(2), QString());
        QCOMPARE(fixture.statusText(3), QStringLiteral("Last Change"));
        // No node is remembered for a pop-up until the tree is pressed.
        QVERIFY(window.PopupNode == nullptr);
    }

    // A project with the main language alone is opened in it.
    void oneLanguageTargetsMain()
    {
        TranslatorFixture fixture;
        // The project file is UTF-16 text; removing the German language element leaves English as
        // the only language.
        const QString project = ProjectFiles::utf16Text(fixture.projectFile());
        const QString german = QStringLiteral("<language><name>German</name><abrev>de</abrev></language>");
        QVERIFY(project.contains(german));
        QVERIFY(TestSupport::writeAll(fixture.projectFile(), ProjectFiles::utf16Bytes(QString(project).remove(german))));
        translator::frmMain &window = fixture.startOnSample();
        // With one language the target falls back to the main one, and the target tab is captioned
        // English.
        QCOMPARE(fixture.comboBox(QStringLiteral("cmbLangs"))->count(), 1);
        QCOMPARE(window.TargetLanguage, QStringLiteral("en"));
        QCOMPARE(fixture.tabs(QStringLiteral("tabBook"))->tabText(1), QStringLiteral("English"));
    }

    // Each target language with the dump its target tree must give.
    void treeDumps_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("dump");
        QTest::newRow("English") << QStringLiteral("English (en)") << EnglishTree();
        QTest::newRow("German") << QStringLiteral("German (de)") << GermanTree();
    }

    // The source tree in the main language; the target tree, built when its
    // tab is chosen, in the target language with the source tree's chapter keys.
    void treeDumps()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, dump);
        TranslatorFixture fixture;
        fixture.startOnSample();
        QCOMPARE(TranslatorFixture::dump(*fixture.tree(QStringLiteral("trvEnglish"))), EnglishTree());
        // The language is chosen before the tab, so the target tree is built in that language.
        fixture.chooseTargetLanguage(language);
        fixture.tabs(QStringLiteral("tabBook"))->setCurrentIndex(1);
        QCOMPARE(TranslatorFixture::dump(*fixture.tree(QStringLiteral("trvOther"))), dump);
        QVERIFY(fixture.script().messages().isEmpty());
        // Only the root is expanded after an open.
        const QList<TreeNode *> nodes = translator::frmMain::NodesInOrder(*fixture.tree(QStringLiteral("trvEnglish")));
        QVERIFY(nodes.first()->isExpanded());
        for (const TreeNode *node : nodes.mid(1))
            QVERIFY2(!node->isExpanded(), qPrintable(node->FullPath()));
    }

    // The opening reads each file of the book once, for both tables of
    // contents: the first look at the target tree reads no file at all.
    void targetTreeFromTheOpeningRead()
    {
        TranslatorFixture fixture;
        // Every file's times vouch for it: a stamp reads no bytes.
        FileStamp::setClock([] { return std::numeric_limits<qint64>::max(); });
        // The guard puts the real clock back when the test returns, a failed check included.
        const auto clock = qScopeGuard([] { FileStamp::setClock(nullptr); });
        QHash<QString, int> opening;
        {
            // CountedReads counts reads per canonical path while it lives; the inner scope ends
            // the count before the next phase.
            const CountedReads reads;
            fixture.startOnSample();
            opening = reads.counts();
        }
        const QStringList chapters = QDir(fixture.projectFolder()).entryList({QStringLiteral("chapter*.xml")});
        // The sample has three chapter files, and each must have been read exactly once during the
        // open.
        QCOMPARE(chapters.size(), 3);
        for (const QString &file : chapters)
            QCOMPARE(opening.value(QFileInfo(fixture.projectFolder() + file).canonicalFilePath()), 1);
        QHash<QString, int> click;
        {
            const CountedReads reads;
            fixture.tabs(QStringLiteral("tabBook"))->setCurrentIndex(1);
            click = reads.counts();
        }
        // Choosing tab 1 must read no file at all, yet the dump is the full German tree.
        QCOMPARE(click, (QHash<QString, int>()));
        QCOMPARE(TranslatorFixture::dump(*fixture.tree(QStringLiteral("trvOther"))), GermanTree());
    }

    // Choosing the target tree's tab takes over the source tree's expansion
    // and selection; going back hands the target tree's to the source tree.
    void treesKeepInStep()
    {
        TranslatorFixture fixture;
        fixture.startOnSample();
        TreeView *source = fixture.tree(QStringLiteral("trvEnglish"));
        TreeView *target = fixture.tree(QStringLiteral("trvOther"));
        source->node(QStringLiteral("chapter2"))->setExpanded(true);
        source->node(QStringLiteral("sub1"))->setExpanded(true);
        source->setCurrentItem(source->node(QStringLiteral("topic6")));
        // German is chosen while the source tree is shown; its expansion and selection are copied
        // only when tab 1 is chosen.
        fixture.chooseTargetLanguage(QStringLiteral("German (de)"));
        QTabWidget *tabBook = fixture.tabs(QStringLiteral("tabBook"));
        tabBook->setCurrentIndex(1);
        // The target takes chapter2 and sub1 expanded and topic6 selected from the source tree.
        QCOMPARE(expandedKeys(*target), QStringList({QStringLiteral("chapter2"), QStringLiteral("sub1")}));
        QCOMPARE(target->selectedNode()->Key(), QStringLiteral("topic6"));
        target->node(QStringLiteral("sub1"))->setExpanded(false);
        target->node(QStringLiteral("chapter3"))->setExpanded(true);
        target->setCurrentItem(target->node(QStringLiteral("topic11")));
        // Going back to tab 0 copies the target's changes: sub1 closed, chapter3 open, topic11
        // selected.
        tabBook->setCurrentIndex(0);
        QCOMPARE(expandedKeys(*source), QStringList({QStringLiteral("chapter2"), QStringLiteral("chapter3")}));
        QCOMPARE(source->selectedNode()->Key(), QStringLiteral("topic11"));
        // A change of language while the target tree is shown rebuilds it in step.
        fixture.chooseTargetLanguage(QStringLiteral("English (en)"));
        QCOMPARE(tabBook->currentIndex(), 0);
        tabBook->setCurrentIndex(1);
        QCOMPARE(target->node(QStringLiteral("chapter3"))->text(), QStringLiteral("Reference"));
        fixture.chooseTargetLanguage(QStringLiteral("German (de)"));
        // Changing to German while tab 1 is shown rebuilds the titles in German and keeps chapter2
        // and chapter3 expanded.
        QCOMPARE(target->node(QStringLiteral("chapter3"))->text(), QStringLiteral("Referenz"));
        QCOMPARE(expandedKeys(*target), QStringList({QStringLiteral("chapter2"), QStringLiteral("chapter3")}));
        QCOMPARE(fixture.tabs(QStringLiteral("tabOther"))->tabText(0), QStringLiteral("German"));
        QCOMPARE(tabBook->tabText(1), QStringLiteral("German"));
    }

    // Opening the project this window has open asks the in-use question:
    // No leaves it open as it is, Yes opens it again.
    void inUseQuestion_data()
    {
        // Each answer to the in-use question.
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(Dialogs::No);
        QTest::newRow("Yes") << int(Dialogs::Yes);
    }

    void inUseQuestion()
    {
        QFETCH(int, answer);
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        // English is chosen first so a reopen can be told apart: a fresh open picks German.
        fixture.chooseTargetLanguage(QStringLiteral("English (en)"));
        // The first queued answer is the file for the open dialog, the second the answer to the
        // in-use question.
        fixture.script().chooseOpenFile(fixture.projectFile()).answer(answer);
        fixture.item(QStringLiteral("mnuOpen"))->trigger();
        fixture.settle();
        // The question names this test's own process id and host name as the holder.
        QCOMPARE(fixture.script().messages(),
                 QStringList{QStringLiteral("Project is used by other application or has not been closed correctly. "
                                            "Are you sure, that project is not used by any application?\r\n\r\n"
                                            "Held by Translator (process %1) on computer %2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QSysInfo::machineHostName())});
        // Either way the project is open afterwards and the marker is set.
        QVERIFY(window.ProjectIsOpen());
        QVERIFY(FileAttributes::isReadOnly(fixture.projectFile()));
        // Yes opened it anew, in the language a fresh open chooses.
        QCOMPARE(window.TargetLanguage, answer == Dialogs::Yes ? QStringLiteral("de") : QStringLiteral("en"));
    }

    // A project named on the command line that is marked in use: No opens nothing.
    void inUseOnCommandLine()
    {
        TranslatorFixture fixture;
        // Setting the file read-only before the start makes it look in use; after No the marker is
        // left as it was.
        QVERIFY(FileAttributes::setReadOnly(fixture.projectFile()));
        fixture.script().answer(Dialogs::No);
        translator::frmMain &window = fixture.start({fixture.projectFile()});
        QCOMPARE(fixture.script().messages().size(), 1);
        QVERIFY(!window.ProjectIsOpen());
        QVERIFY(FileAttributes::isReadOnly(fixture.projectFile()));
    }

    // Each row names a file of the copied project, the text to replace, its replacement and how
    // the single error message must start.
    void failedOpen_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        // An empty "from" replaces the whole file by "to".
        QTest::newRow("project not XML") << QStringLiteral("Sample.vlp") << QString() << QStringLiteral("<project>")
                                         << QStringLiteral("File is not valid!");
        QTest::newRow("project of another version")
            << QStringLiteral("Sample.vlp") << QStringLiteral("<version>1.0</version>")
            << QStringLiteral("<version>2.0</version>") << QStringLiteral("File is not a Vellumor 1.0 project file!");
        // A book path through ../ leaves the project folder, even though it names the same book,
        // and is refused as invalid.
        QTest::newRow("book file outside the project folder")
            << QStringLiteral("Sample.vlp") << QStringLiteral("<book>book.xml</book>")
            << QStringLiteral("<book>../Sample/book.xml</book>") << QStringLiteral("File is not valid!");
        QTest::newRow("book not XML") << QStringLiteral("Sample/book.xml") << QString() << QStringLiteral("<book><title")
                                      << QStringLiteral("The SAX parser error!");
        // A chapter entity pointing outside the folder makes the SAX parse of book.xml fail.
        QTest::newRow("chapter outside the project folder")
            << QStringLiteral("Sample/book.xml") << QStringLiteral("SYSTEM \"chapter1.xml\"")
            << QStringLiteral("SYSTEM \"../Sample/chapter1.xml\"") << QStringLiteral("The SAX parser error!");
    }

    // A project that fails to open after another was open: the other is
    // closed (marker cleared, trees empty) and no project command is left on.
    void failedOpen()
    {
        QFETCH(QString, file);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        TranslatorFixture first;
        QTemporaryDir second;
        // The second project is a fresh copy of the sample in a temporary folder, so rewriting it
        // leaves the first project's files untouched.
        QVERIFY(TestSupport::copyTree(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample"), second.path()));
        const QString secondProject = second.filePath(QStringLiteral("Sample.vlp"));
        // The first project is opened before the rewrite, so the failed open must close it.
        translator::frmMain &window = first.startOnSample();
        QVERIFY(rewrite(second.filePath(file), from, to));
        first.script().chooseOpenFile(secondProject);
        first.item(QStringLiteral("mnuOpen"))->trigger();
        first.settle();
        QCOMPARE(first.script().messages().size(), 1);
        // startsWith allows further text after the expected start of the message.
        QVERIFY2(first.script().messages().first().startsWith(message), qPrintable(first.script().messages().first()));
        QVERIFY(!window.ProjectIsOpen());
        // Both markers are off: the first project was closed and the second never marked.
        QVERIFY(!FileAttributes::isReadOnly(first.projectFile()));
        QVERIFY(!FileAttributes::isReadOnly(secondProject));
        QCOMPARE(first.tree(QStringLiteral("trvEnglish"))->topLevelItemCount(), 0);
        QCOMPARE(first.tree(QStringLiteral("trvOther"))->topLevelItemCount(), 0);
        QCOMPARE(window.windowTitle(), QStringLiteral("Vellumor Translator"));
        QCOMPARE(mCommon::CurrentLanguage, QString());
        QVERIFY(!first.comboBox(QStringLiteral("cmbLangs"))->isEnabled());
    }

    // Cancel in the file dialog changes nothing; the import's folder is where the dialog starts.
    void openDialog()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        fixture.script().chooseOpenFile(QString());
        // The open dialog starts in the folder passed; the empty answer cancels, so the open
        // project stays open with its marker.
        window.OpenProjectDialog(fixture.root());
        QVERIFY(window.ProjectIsOpen());
        QCOMPARE(fixture.script().shown().last().kind, ScriptedDialogs::Kind::OpenFile);
        QCOMPARE(fixture.script().shown().last().folder, fixture.root());
        QCOMPARE(fixture.script().shown().last().text,
                 QStringLiteral("Vellumor project files (*.vlp)|*.vlp|All files (*.*)|*.*"));
        QVERIFY(FileAttributes::isReadOnly(fixture.projectFile()));
    }

    // Each state with the commands it must leave on; always is the set with or without a project,
    // project adds those needing an open one, and editing or browsing add what an editable or
    // locked topic turns on.
    void enabling_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("on");
        const QStringList always{QStringLiteral("mnuOpen"),     QStringLiteral("mnuExit"),  QStringLiteral("mnuImport"),
                                 QStringLiteral("mnuSettings"),
                                 QStringLiteral("mnuContents"), QStringLiteral("mnuAbout"), QStringLiteral("ShowToC"),
                                 QStringLiteral("ShowEnglish"), QStringLiteral("Open"),     QStringLiteral("cmbPrevLangs"),
                                 QStringLiteral("mnuBookProperties"), QStringLiteral("mnuChapterProperties")};
        // Save, Undo and Redo wait for a change: a topic just opened has none.
        const QStringList editing{QStringLiteral("mnuCopy"),     QStringLiteral("mnuPaste"),    QStringLiteral("mnuCut"),
                                  QStringLiteral("mnuFind"),     QStringLiteral("mnuSpelling"), QStringLiteral("mnuSynonyms"),
                                  QStringLiteral("mnuAntonyms"), QStringLiteral("Copy"),        QStringLiteral("Paste"),
                                  QStringLiteral("Cut"),         QStringLiteral("Find"),        QStringLiteral("Bold")};
        // A locked topic keeps only copying and finding.
        const QStringList browsing{QStringLiteral("mnuCopy"), QStringLiteral("mnuFind"), QStringLiteral("Copy"),
                                   QStringLiteral("Find")};
        const QStringList project = always + QStringList{QStringLiteral("cmbLangs"), QStringLiteral("mnuCreateOutput"),
                                                                 QStringLiteral("mnuVerify"), QStringLiteral("mnuExport")};
        QTest::newRow("no project") << QStringLiteral("none") << always;
        QTest::newRow("project open") << QStringLiteral("open") << project;
        // A failed open after a successful one returns to the set with no project.
        QTest::newRow("failed open after an open") << QStringLiteral("failed") << always;
        QTest::newRow("editable topic") << QStringLiteral("editable") << project + editing;
        QTest::newRow("locked topic") << QStringLiteral("locked") << project + browsing;
        // Right after Lock the change is still unsaved, so Save joins the browsing set.
        QTest::newRow("locked by Lock")
            << QStringLiteral("lockedNow") << project + browsing + QStringList{QStringLiteral("mnuSave"), QStringLiteral("Save")};
    }

    // Which commands each state leaves on; every other one is off.
    void enabling()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, on);
        TranslatorFixture fixture;
        // Only "none" starts without a project; every other state opens the sample first.
        translator::frmMain &window = state == QLatin1String("none") ? fixture.start() : fixture.startOnSample();
        if (state == QLatin1String("failed")) {
            // A file holding only "<project>" is chosen and written under a new name, so the open
            // fails and the sample is closed.
            fixture.script().chooseOpenFile(fixture.projectFile() + QStringLiteral(".missing"));
            QVERIFY(TestSupport::writeAll(fixture.projectFile() + QStringLiteral(".missing"), "<project>"));
            window.OpenProjectDialog({});
        } else if (state == QLatin1String("editable")) {
            window.EnableEditing();
        } else if (state == QLatin1String("locked")) {
            // A locked topic passes through editing, then editing off, then browsing, which must
            // leave only the browsing set on.
            window.EnableEditing();
            window.DisableEditing();
            window.EnableBrowsing();
        } else if (state == QLatin1String("lockedNow")) {
            window.DisableEditing();
            window.EnableBrowsing();
            window.EnableSave();
        }
        QStringList switchedOn;
        for (const QString &name : commandNames()) {
            if (isOn(fixture, name))
                switchedOn << name;
        }
        QStringList expected = on;
        // Duplicates are dropped and both lists sorted, so the compare ignores order and repeats
        // in a row's lists.
        expected.removeDuplicates();
        expected.sort();
        switchedOn.sort();
        QCOMPARE(switchedOn, expected);
    }

private:
    // The project's files are UTF-16 with a byte-order mark: from is replaced
    // by to in the text, or the whole text by to when from is empty.
    static bool rewrite(const QString &path, const QString &from, const QString &to)
    {
        const QByteArray bytes = TestSupport::readAll(path);
        // The first 2 bytes, the byte-order mark, are skipped and the rest read as UTF-16 code
        // units; halving drops an odd last byte, so 11 bytes give 4 units.
        QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
        // When from is not found the rewrite reports false, so a row whose text no longer matches
        // fails instead of testing an unchanged file.
        if (!from.isEmpty() && !text.contains(from))
            return false;
        text = from.isEmpty() ? to : text.replace(from, to);
        // utf16Bytes turns the text back into the project files' encoding before the write.
        return TestSupport::writeAll(path, ProjectFiles::utf16Bytes(text));
    }

    // Every command the enabling test checks; isOn sorts them by prefix into combo boxes, menu
    // items and buttons.
    static QStringList commandNames()
    {
        return {QStringLiteral("mnuOpen"),     QStringLiteral("mnuSave"),         QStringLiteral("mnuExit"),
                QStringLiteral("mnuUndo"),     QStringLiteral("mnuRedo"),         QStringLiteral("mnuCopy"),
                QStringLiteral("mnuPaste"),    QStringLiteral("mnuCut"),          QStringLiteral("mnuFind"),
                QStringLiteral("mnuSpelling"), QStringLiteral("mnuSynonyms"),     QStringLiteral("mnuAntonyms"),
                QStringLiteral("mnuVerify"),   QStringLiteral("mnuCreateOutput"), QStringLiteral("mnuExport"),
                QStringLiteral("mnuImport"),   QStringLiteral("mnuSettings"),     QStringLiteral("mnuContents"),
                QStringLiteral("mnuAbout"),    QStringLiteral("mnuBookProperties"), QStringLiteral("mnuChapterProperties"),
                QStringLiteral("ShowToC"),     QStringLiteral("ShowEnglish"),     QStringLiteral("Open"),
                QStringLiteral("Save"),        QStringLiteral("Copy"),            QStringLiteral("Paste"),
                QStringLiteral("Cut"),         QStringLiteral("Undo"),            QStringLiteral("Redo"),
                QStringLiteral("Find"),        QStringLiteral("Bold"),            QStringLiteral("cmbLangs"),
                QStringLiteral("cmbPrevLangs")};
    }

    // Chooses the widget by the name's prefix: cmb for a combo box, mnu for a menu item, anything
    // else a button.
    static bool isOn(const TranslatorFixture &fixture, const QString &name)
    {
        if (name.startsWith(QLatin1String("cmb")))
            return fixture.comboBox(name)->isEnabled();
        if (name.startsWith(QLatin1String("mnu")))
            return fixture.item(name)->isEnabled();
        return fixture.button(name)->isEnabled();
    }

    // Keys of the expanded nodes in tree order, without the root, which an open expands.
    static QStringList expandedKeys(const TreeView &tree)
    {
        QStringList keys;
        for (const TreeNode *node : translator::frmMain::NodesInOrder(tree).mid(1)) {
            if (node->isExpanded())
                keys << node->Key();
        }
        return keys;
    }

    // The source tree's expected dump, one line per node in tree order, each ending in the node's
    // full path.
    static QStringList EnglishTree()
    {
        return {
            QStringLiteral("book||book|||HomeLedger Help"),
            QStringLiteral("chapter|chapter1|chapter||chapter_open|HomeLedger Help\\Getting Started"),
            QStringLiteral("topic|topic1|topic_c|topic_c_a||HomeLedger Help\\Getting Started\\Welcome to HomeLedger"),
            QStringLiteral("topic|topic2|topic_u|topic_u_a||HomeLedger Help\\Getting Started\\Installing HomeLedger"),
            QStringLiteral("topic|topic3|topic_u|topic_u_a||HomeLedger Help\\Getting Started\\The Main Window"),
            QStringLiteral("chapter|chapter2|chapter||chapter_open|HomeLedger Help\\Working with Accounts"),
            QStringLiteral("topic|topic4|topic_u|topic_u_a||HomeLedger Help\\Working with Accounts\\Creating an Account"),
            QStringLiteral("topic|topic5|topic_u|topic_u_a||HomeLedger Help\\Working with Accounts\\Recording Transactions"),
            QStringLiteral("subchapter|sub1|chapter||chapter_open|HomeLedger Help\\Working with Accounts\\Categories and Budgets"),
            QStringLiteral("topic|topic6|topic_u|topic_u_a||HomeLedger Help\\Working with Accounts\\Categories and "
                           "Budgets\\Managing Categories"),
            QStringLiteral("subchapter|sub2|chapter||chapter_open|HomeLedger Help\\Working with Accounts\\Categories and "
                           "Budgets\\Budgets"),
            QStringLiteral("topic|topic7|topic_u|topic_u_a||HomeLedger Help\\Working with Accounts\\Categories and "
                           "Budgets\\Budgets\\Setting a Monthly Budget"),
            QStringLiteral("topic|topic8|topic_u|topic_u_a||HomeLedger Help\\Working with Accounts\\Categories and "
                           "Budgets\\Budgets\\Budget Warnings"),
            QStringLiteral("topic|topic9|topic_u|topic_u_a||HomeLedger Help\\Working with Accounts\\Importing Bank Statements"),
            QStringLiteral("chapter|chapter3|chapter||chapter_open|HomeLedger Help\\Reference"),
            QStringLiteral("topic|topic10|topic_u|topic_u_a||HomeLedger Help\\Reference\\Keyboard Shortcuts"),
            QStringLiteral("topic|topic11|topic_u|topic_u_a||HomeLedger Help\\Reference\\Printing Reports"),
            QStringLiteral("topic|topic12|topic_u|topic_u_a||HomeLedger Help\\Reference\\Frequently Asked Questions"),
            QStringLiteral("topic|topic13|topic_u|topic_u_a||HomeLedger Help\\Reference\\About This Manual"),
        };
    }

    // The same nodes in the target language; lines such as topic5's keep the English title, and
    // the keys match the source tree's.
    static QStringList GermanTree()
    {
        return {
            QStringLiteral("book||book|||HomeLedger-Hilfe"),
            QStringLiteral("chapter|chapter1|chapter||chapter_open|HomeLedger-Hilfe\\Erste Schritte"),
            QStringLiteral("topic|topic1|topic_c|topic_c_a||HomeLedger-Hilfe\\Erste Schritte\\Willkommen bei HomeLedger"),
            QStringLiteral("topic|topic2|topic_u|topic_u_a||HomeLedger-Hilfe\\Erste Schritte\\HomeLedger installieren"),
            QStringLiteral("topic|topic3|topic_u|topic_u_a||HomeLedger-Hilfe\\Erste Schritte\\Das Hauptfenster"),
            QStringLiteral("chapter|chapter2|chapter||chapter_open|HomeLedger-Hilfe\\Arbeiten mit Konten"),
            QStringLiteral("topic|topic4|topic_u|topic_u_a||HomeLedger-Hilfe\\Arbeiten mit Konten\\Ein Konto anlegen"),
            QStringLiteral("topic|topic5|topic_u|topic_u_a||HomeLedger-Hilfe\\Arbeiten mit Konten\\Recording Transactions"),
            QStringLiteral("subchapter|sub1|chapter||chapter_open|HomeLedger-Hilfe\\Arbeiten mit Konten\\Kategorien und Budgets"),
            QStringLiteral("topic|topic6|topic_u|topic_u_a||HomeLedger-Hilfe\\Arbeiten mit Konten\\Kategorien und "
                           "Budgets\\Kategorien verwalten"),
            QStringLiteral("subchapter|sub2|chapter||chapter_open|HomeLedger-Hilfe\\Arbeiten mit Konten\\Kategorien und "
                           "Budgets\\Budgets"),
            QStringLiteral("topic|topic7|topic_u|topic_u_a||HomeLedger-Hilfe\\Arbeiten mit Konten\\Kategorien und "
                           "Budgets\\Budgets\\Setting a Monthly Budget"),
            QStringLiteral("topic|topic8|topic_u|topic_u_a||HomeLedger-Hilfe\\Arbeiten mit Konten\\Kategorien und "
                           "Budgets\\Budgets\\Budgetwarnungen"),
            QStringLiteral("topic|topic9|topic_u|topic_u_a||HomeLedger-Hilfe\\Arbeiten mit Konten\\Importing Bank Statements"),
            QStringLiteral("chapter|chapter3|chapter||chapter_open|HomeLedger-Hilfe\\Referenz"),
            QStringLiteral("topic|topic10|topic_u|topic_u_a||HomeLedger-Hilfe\\Referenz\\Tastenkürzel"),
            QStringLiteral("topic|topic11|topic_u|topic_u_a||HomeLedger-Hilfe\\Referenz\\Printing Reports"),
            QStringLiteral("topic|topic12|topic_u|topic_u_a||HomeLedger-Hilfe\\Referenz\\Häufige Fragen"),
            QStringLiteral("topic|topic13|topic_u|topic_u_a||HomeLedger-Hilfe\\Referenz\\Über dieses Handbuch"),
        };
    }
};

// QTEST_MAIN makes the application object and runs every private slot in order, each _data slot
// before its test.
QTEST_MAIN(tst_translatorprojects)
#include "tst_translatorprojects.moc"
