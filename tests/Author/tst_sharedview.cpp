#include "support/MainWindowFixture.h"
#include "support/OtherProgram.h"
#include "support/SharedPrograms.h"
#include "common/ChildAsUser.h"
#include "common/ProjectFiles.h"
#include "common/TestSupport.h"
#include "common/TreeDump.h"

#include "Author/frmMain.h"
#include "Translator/TextBox.h"
#include "Translator/frmMain.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/ui/CommandGuard.h"
#include "platform/ui/TreeView.h"
#include "store/ProjectWatch.h"
#include "store/tree/cTreeView.h"

#include <QComboBox>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <cstdio>

using namespace SharedPrograms;
using namespace Qt::StringLiterals;

namespace {

const QString Mine = QStringLiteral("Mine in English.");
const QString Translated = QStringLiteral("Meine Fassung.");
const QString TopicTitle = QStringLiteral("Creating an Account");

// Another program, in a process of its own, takes the step on the
// fixture's project (OtherSteps); true when it was done. The windows of this
// process go on meanwhile, as they do while their user waits.
bool otherDoes(const MainWindowFixture &fixture, const QStringList &step)
{
    return OtherProgram::finished(*OtherProgram::start(QStringLiteral(OTHER_PROGRAM),
                                                       QStringList{u"Author"_s, fixture.projectFile(), u"--do"_s} + step))
               .exitCode
        == 0;
}

TreeView *tree(const translator::frmMain &window, const char *name)
{
    return window.findChild<TreeView *>(QLatin1String(name));
}

// A table of contents of the Translator as the files build it now.
QString dumpFromDisk(translator::frmMain &window, const QString &language)
{
    TreeView fresh;
    window.FillTrees({{&fresh, language}});
    return TreeDump::dump(fresh);
}

QStringList languagesListed(const translator::frmMain &window)
{
    const auto *box = window.findChild<QComboBox *>(QStringLiteral("cmbLangs"));
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// chapter2.xml replaced as another program replaces it, with a topic
// before topic5.
void topicInsertedBeforeTopic5(const MainWindowFixture &fixture)
{
    const QString chapter = fixture.projectFolder() + Chapter;
    QString text = ProjectFiles::utf16Text(chapter);
    const QString before = QStringLiteral("<topic id=\"topic5\"");
    QVERIFY(text.contains(before));
    text.replace(before, QStringLiteral("<topic id=\"topic90\"><title lang=\"en\" state=\"uncomplete\" stamp=\"6/5/2025 9:00:00 AM\">"
                                        "Closing an Account</title><onelang lang=\"en\"></onelang></topic>")
                             + before);
    const QString work = fixture.projectFolder() + QStringLiteral(".other.xml");
    QVERIFY(TestSupport::writeAll(work, ProjectFiles::utf16Bytes(text)));
    QVERIFY(std::rename(QFile::encodeName(work).constData(), QFile::encodeName(chapter).constData()) == 0);
}

// The chapter file as another program leaves it: replaced whole by a rename
// this process knows nothing of. Several such writes with no event between
// them come to the window as one change.
void writtenElsewhere(const MainWindowFixture &fixture, const QString &file, const QString &text)
{
    const QString work = fixture.projectFolder() + QStringLiteral(".other.xml");
    QVERIFY(TestSupport::writeAll(work, ProjectFiles::utf16Bytes(text)));
    const QString target = fixture.projectFolder() + file;
    QVERIFY(std::rename(QFile::encodeName(work).constData(), QFile::encodeName(target).constData()) == 0);
}

// The element <name id="id">...</name> of the text, taken out of it (no element
// of that name inside it).
QString takenOut(QString &text, const QString &name, const QString &id)
{
    const qsizetype start = text.indexOf(QStringLiteral("<%1 id=\"%2\"").arg(name, id));
    const QString end = QStringLiteral("</%1>").arg(name);
    const qsizetype stop = text.indexOf(end, start);
    if (start < 0 || stop < 0)
        return {};
    const QString element = text.mid(start, stop + end.size() - start);
    text.remove(start, element.size());
    return element;
}

// Another program moves the topic from chapter2.xml to the end of chapter3.xml.
void topicMovedToChapter3(const MainWindowFixture &fixture, const QString &id)
{
    QString from = fixture.projectText(Chapter);
    QString to = fixture.projectText(QStringLiteral("chapter3.xml"));
    const QString topic = takenOut(from, QStringLiteral("topic"), id);
    QVERIFY(!topic.isEmpty());
    to.insert(to.lastIndexOf(QStringLiteral("</chapter>")), topic);
    writtenElsewhere(fixture, Chapter, from);
    writtenElsewhere(fixture, QStringLiteral("chapter3.xml"), to);
}

// Author's window on the fixture's project, or a Translator's; the tree
// that shows the book in the main language, null when it did not open.
TreeView *programOn(MainWindowFixture &fixture, bool inTranslator, std::unique_ptr<translator::frmMain> &translator)
{
    if (!inTranslator) {
        author::frmMain &author = fixture.start({fixture.projectFile()});
        author.show();
        return author.ProjectIsOpen() ? fixture.tree() : nullptr;
    }
    translator = translatorOn(fixture.script(), fixture.projectFile());
    return translator ? tree(*translator, "trvEnglish") : nullptr;
}

void bothPrograms()
{
    QTest::addColumn<bool>("inTranslator");
    QTest::newRow("Author") << false;
    QTest::newRow("Translator") << true;
}

void typedOrNot()
{
    QTest::addColumn<bool>("typed");
    QTest::newRow("with text typed") << true;
    QTest::newRow("unchanged") << false;
}

// The window on the fixture's project, its topic shown, with text typed or not.
bool topicShown(MainWindowFixture &fixture, bool typed)
{
    author::frmMain &author = fixture.start({fixture.projectFile()});
    author.show();
    return openTopic(author, Topic) && (!typed || write(author, EnglishStart, Mine));
}

} // namespace

// Author and Translator windows show what another program changed in the
// project's files, without opening it again: what they show stays where it
// still is, and what the user typed is never replaced.
class tst_sharedview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void authorFollows_data()
    {
        QTest::addColumn<QStringList>("step");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("ordinaryUser");
        QTest::newRow("a topic inserted") << QStringList{u"insert-topic"_s, u"topic5"_s, u"Closing an Account"_s} << false << false;
        QTest::newRow("a topic inserted, by an ordinary user")
            << QStringList{u"insert-topic"_s, u"topic5"_s, u"Closing an Account"_s} << false << true;
        QTest::newRow("a topic deleted") << QStringList{u"delete-topic"_s, u"topic5"_s} << false << false;
        QTest::newRow("a topic retitled") << QStringList{u"retitle-topic"_s, u"topic5"_s, u"Recording Payments"_s} << false << false;
        QTest::newRow("a chapter inserted") << QStringList{u"insert-chapter"_s, u"Reference"_s, u"Appendix"_s} << false << false;
        QTest::newRow("the shown topic's chapter retitled")
            << QStringList{u"retitle-chapter"_s, u"Working with Accounts"_s, u"Accounts"_s} << false << false;
        QTest::newRow("the shown topic's text saved")
            << QStringList{u"save-text"_s, Topic, EnglishStart, u"Theirs in English."_s} << true << false;
    }

    // The tree becomes what the files hold; the shown topic stays shown and
    // selected, the text typed into it stays, and its save goes where the
    // topic is now, asking only where the other program changed its text.
    void authorFollows()
    {
        QFETCH(QStringList, step);
        QFETCH(bool, asked);
        QFETCH(bool, ordinaryUser);
        // Root passes every file mode: the row runs again as a user who is not.
        if (ordinaryUser && ChildAsUser::handedTo(ChildAsUser::nobody()))
            return;
        MainWindowFixture fixture;
        QVERIFY(topicShown(fixture, true));
        author::frmMain &author = fixture.window();
        TreeNode *shown = fixture.node(Topic);
        const QString before = fixture.treeDump();

        QVERIFY(otherDoes(fixture, step));

        WAIT_COMPARE(fixture.treeDump(), fixture.treeDumpFromDisk(), TestSupport::FollowLimit);
        QVERIFY(step.first() == QLatin1String("save-text") || fixture.treeDump() != before);
        // Followed already; once more changes nothing.
        author.FollowFiles();
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
        QCOMPARE(fixture.node(Topic), shown);
        QCOMPARE(author.CurrentTopic.TreeNode(), shown);
        QCOMPARE(fixture.tree()->selectedNode(), shown);
        QVERIFY(paragraph(author, Mine));
        QCOMPARE(fixture.script().messages(), QStringList());

        if (asked)
            fixture.script().answer(Dialogs::Yes);
        QVERIFY(author.mnuSave_Click());
        QCOMPARE(fixture.script().messages().size(), asked ? 1 : 0);
        QVERIFY(fixture.storedTopic(Chapter, Topic).contains(QStringLiteral(">") + Mine + QStringLiteral("</p>")));
    }

    void shownTopicDeleted_data() { typedOrNot(); }

    // The user is told; an unchanged topic is no longer shown, while text
    // typed stays on the page, its node in the tree, until the user leaves it.
    void shownTopicDeleted()
    {
        QFETCH(bool, typed);
        MainWindowFixture fixture;
        QVERIFY(topicShown(fixture, typed));
        author::frmMain &author = fixture.window();

        QVERIFY(otherDoes(fixture, {QStringLiteral("delete-topic"), Topic}));

        WAIT_VERIFY(!fixture.script().messages().isEmpty(), TestSupport::FollowLimit);
        QCOMPARE(fixture.script().messages(), QStringList{MessageText::topicDeleted(TopicTitle, typed)});
        QVERIFY(!fixture.storedTopic(Chapter, Topic).contains(Topic));
        if (!typed) {
            QCOMPARE(author.CurrentTopic.ID(), QString());
            QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
            return;
        }
        QCOMPARE(author.CurrentTopic.TreeNode(), fixture.node(Topic));
        QVERIFY(paragraph(author, Mine));
        // Told once, however often the files are followed.
        author.FollowFiles();
        QCOMPARE(fixture.script().messages().size(), 1);

        // Its save says it can not be made, and the text stays.
        QVERIFY(!author.mnuSave_Click());
        QCOMPARE(fixture.script().messages().size(), 2);
        QVERIFY(paragraph(author, Mine));
        QVERIFY(!fixture.storedTopic(Chapter, Topic).contains(Topic));

        // Leaving it asks for the changes as ever; then its node goes.
        fixture.script().answer(Dialogs::No);
        author.clickOnTopic(fixture.node(QStringLiteral("topic5")));
        QCOMPARE(author.CurrentTopic.ID(), QStringLiteral("topic5"));
        QCOMPARE(fixture.script().messages().size(), 3);
        WAIT_COMPARE(fixture.treeDump(), fixture.treeDumpFromDisk(), TestSupport::FollowLimit);
        QCOMPARE(fixture.tree()->selectedNode(), fixture.node(QStringLiteral("topic5")));
    }

    void exportLockMakesReadOnly_data() { typedOrNot(); }

    // Another program's export locks the project: the window is read-only,
    // as when it opens a locked project, and says so; text typed stays.
    void exportLockMakesReadOnly()
    {
        QFETCH(bool, typed);
        MainWindowFixture fixture;
        QVERIFY(topicShown(fixture, typed));
        author::frmMain &author = fixture.window();
        QVERIFY(fixture.available(QStringLiteral("mnuExport")));

        QVERIFY(otherDoes(fixture, {QStringLiteral("lock"), QStringLiteral("lock1")}));

        WAIT_VERIFY(fixture.available(QStringLiteral("mnuImport")), TestSupport::FollowLimit);
        for (const QString &item : {QStringLiteral("mnuExport"), QStringLiteral("mnuNewLanguage"), QStringLiteral("mnuSave")})
            QVERIFY2(!fixture.available(item), qPrintable(item));
        QVERIFY(fixture.available(QStringLiteral("mnuUnlock")));
        QVERIFY(!fixture.tree()->dragEnabled());
        QVERIFY(author.dEdit->browseMode());
        QCOMPARE(author.CurrentTopic.ID(), Topic);
        QCOMPARE(fixture.script().messages().size(), 1);
        const QString told = fixture.script().messages().first();
        QVERIFY(told.contains(QStringLiteral("Therefore, project is read-only.")));
        QCOMPARE(told.contains(QStringLiteral("can not be saved")), typed);
        QCOMPARE(bool(paragraph(author, Mine)), typed);
    }

    // A command first follows the files: a press on a node goes to the node
    // pressed, where another program's change has moved it.
    void commandFollowsTheFilesFirst()
    {
        MainWindowFixture fixture;
        author::frmMain &author = fixture.start({fixture.projectFile()});
        author.show();
        TreeNode *pressed = fixture.node(QStringLiteral("topic5"));
        topicInsertedBeforeTopic5(fixture);

        // No event reaches the window between the change and the press.
        fixture.press(pressed);

        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
        QCOMPARE(fixture.node(QStringLiteral("topic5")), pressed);
        QCOMPARE(author.CurrentTopic.TreeNode(), pressed);
        QVERIFY(fixture.node(QStringLiteral("topic90")));
        QCOMPARE(fixture.script().messages(), QStringList());
    }

    void translatorFollows_data()
    {
        QTest::addColumn<QStringList>("step");
        QTest::newRow("a topic inserted") << QStringList{u"insert-topic"_s, u"topic5"_s, u"Closing an Account"_s};
        QTest::newRow("a chapter retitled") << QStringList{u"retitle-chapter"_s, u"Reference"_s, u"Lookup"_s};
        QTest::newRow("a language added") << QStringList{u"add-language"_s, u"French"_s};
    }

    // Both tables of contents and the languages become what the files hold;
    // the open topic, the target language and the German typed stay.
    void translatorFollows()
    {
        QFETCH(QStringList, step);
        MainWindowFixture fixture;
        std::unique_ptr<translator::frmMain> translator = translatorOn(fixture.script(), fixture.projectFile());
        QVERIFY(translator);
        translator->EnsureTargetToC();
        QVERIFY(openTopic(*translator, Topic));
        QVERIFY(translate(*translator, GermanStart, Translated));
        const QStringList languages = languagesListed(*translator);

        QVERIFY(otherDoes(fixture, step));

        const bool added = step.first() == QLatin1String("add-language");
        if (added)
            WAIT_VERIFY(languagesListed(*translator).contains(QStringLiteral("French (fr)")), TestSupport::FollowLimit);
        WAIT_COMPARE(TreeDump::dump(*tree(*translator, "trvEnglish")),
                                  dumpFromDisk(*translator, QStringLiteral("en")), TestSupport::FollowLimit);
        translator->FollowFiles();
        QCOMPARE(TreeDump::dump(*tree(*translator, "trvEnglish")), dumpFromDisk(*translator, QStringLiteral("en")));
        QCOMPARE(TreeDump::dump(*tree(*translator, "trvOther")), dumpFromDisk(*translator, QStringLiteral("de")));
        QCOMPARE(languagesListed(*translator).size(), languages.size() + (added ? 1 : 0));
        QCOMPARE(translator->GetTargetLang(), QStringLiteral("de"));
        QCOMPARE(translator->GetTopicID(), Topic);
        QVERIFY(translator->TopicChanged);
        QVERIFY(box(*translator, Translated));
        QCOMPARE(fixture.script().messages(), QStringList());
        QVERIFY(translator->SaveTopic({}));
        QVERIFY(fixture.storedTopic(Chapter, Topic).contains(QStringLiteral(">") + Translated + QStringLiteral("</p>")));
    }

    void translatorsTopicDeleted_data() { typedOrNot(); }

    // Told, as in Author: the German typed stays in its boxes.
    void translatorsTopicDeleted()
    {
        QFETCH(bool, typed);
        MainWindowFixture fixture;
        std::unique_ptr<translator::frmMain> translator = translatorOn(fixture.script(), fixture.projectFile());
        QVERIFY(translator);
        QVERIFY(openTopic(*translator, Topic));
        if (typed)
            QVERIFY(translate(*translator, GermanStart, Translated));

        QVERIFY(otherDoes(fixture, {QStringLiteral("delete-topic"), Topic}));

        WAIT_VERIFY(!fixture.script().messages().isEmpty(), TestSupport::FollowLimit);
        QCOMPARE(fixture.script().messages(), QStringList{MessageText::topicDeleted(TopicTitle, typed)});
        QVERIFY(!tree(*translator, "trvEnglish")->node(Topic));
        QCOMPARE(translator->GetTopicID(), typed ? Topic : QString());
        QCOMPARE(bool(box(*translator, Translated)), typed);
        translator->FollowFiles();
        QCOMPARE(fixture.script().messages().size(), 1);
    }

    void openTopicMovedAlong_data() { bothPrograms(); }

    // Another program moves the open topic into another chapter: it stays
    // open, the text typed stays, and its save goes to the chapter that
    // holds it now.
    void openTopicMovedAlong()
    {
        QFETCH(bool, inTranslator);
        MainWindowFixture fixture;
        std::unique_ptr<translator::frmMain> translator;
        if (inTranslator) {
            translator = translatorOn(fixture.script(), fixture.projectFile());
            QVERIFY(translator);
            QVERIFY(openTopic(*translator, Topic));
            QVERIFY(translate(*translator, GermanStart, Translated));
        } else {
            QVERIFY(topicShown(fixture, true));
        }
        TreeView *shown = inTranslator ? tree(*translator, "trvEnglish") : fixture.tree();
        TreeNode *node = shown->node(Topic);

        topicMovedToChapter3(fixture, Topic);

        WAIT_COMPARE(cTreeView::TopLevelChapter(node)->Key(), QStringLiteral("chapter3"), TestSupport::FollowLimit);
        QCOMPARE(shown->node(Topic), node);
        QCOMPARE(fixture.script().messages(), QStringList());
        if (inTranslator) {
            QCOMPARE(translator->GetTopicID(), Topic);
            QVERIFY(translator->SaveTopic({}));
        } else {
            QCOMPARE(fixture.window().CurrentTopic.TreeNode(), node);
            QVERIFY(fixture.window().mnuSave_Click());
        }
        QCOMPARE(fixture.script().messages(), QStringList());
        QVERIFY(fixture.storedTopic(QStringLiteral("chapter3.xml"), Topic).contains((inTranslator ? Translated : Mine) + QStringLiteral("</p>")));
        QVERIFY(!fixture.projectText(Chapter).contains(QStringLiteral("id=\"%1\"").arg(Topic)));
    }

    // Another program deletes the subchapter around the shown topic and
    // keeps the topic in the chapter: the topic's node is the one shown
    // before, moved, never one made anew while the window still points at
    // the one taken out.
    void nodeOutlivesItsDeletedParent()
    {
        MainWindowFixture fixture;
        author::frmMain &author = fixture.start({fixture.projectFile()});
        author.show();
        const QString topic = QStringLiteral("topic7");
        QVERIFY(openTopic(author, topic));
        TreeNode *node = fixture.node(topic);
        QVERIFY(node->Parent() == fixture.node(QStringLiteral("sub2")));

        QString text = fixture.projectText(Chapter);
        QString subchapter = takenOut(text, QStringLiteral("subchapter"), QStringLiteral("sub2"));
        const QString kept = takenOut(subchapter, QStringLiteral("topic"), topic);
        QVERIFY(!kept.isEmpty());
        text.insert(text.lastIndexOf(QStringLiteral("</chapter>")), kept);
        writtenElsewhere(fixture, Chapter, text);

        WAIT_COMPARE(fixture.treeDump(), fixture.treeDumpFromDisk(), TestSupport::FollowLimit);
        QVERIFY(!fixture.node(QStringLiteral("sub2")));
        QCOMPARE(fixture.node(topic), node);
        QCOMPARE(author.CurrentTopic.TreeNode(), node);
        // What the last follow took out is let go now; the shown topic's node stays.
        author.FollowFiles();
        QCOMPARE(author.CurrentTopic.TreeNode(), fixture.node(topic));
        QCOMPARE(author.CurrentTopic.TreeNode()->FullPath(), node->FullPath());
        QCOMPARE(fixture.script().messages(), QStringList());
    }

    // A change reported while a command runs is not followed under it; it
    // is once the window is free, without a command of the user's.
    void changeWhileBusyFollowedAfter()
    {
        MainWindowFixture fixture;
        author::frmMain &author = fixture.start({fixture.projectFile()});
        author.show();
        const QString before = fixture.treeDump();
        QVERIFY(CommandGuard::attempt([&] {
            QVERIFY(otherDoes(fixture, {u"insert-topic"_s, u"topic5"_s, u"Closing an Account"_s}));
            // Past the watcher's pause, several times over.
            QTest::qWait(1500);
            QCOMPARE(fixture.treeDump(), before);
        }));
        QVERIFY(fixture.treeDump() != fixture.treeDumpFromDisk());
        WAIT_COMPARE(fixture.treeDump(), fixture.treeDumpFromDisk(), TestSupport::FollowLimit);
        QCOMPARE(fixture.script().messages(), QStringList());
    }

    void duplicateIdentifierTold_data() { bothPrograms(); }

    // Another program writes a topic whose identifier another chapter's topic
    // has: the window says so (once no lock is held: the scripted dialogs
    // fail a message shown under one) and keeps what it shows.
    void duplicateIdentifierTold()
    {
        QFETCH(bool, inTranslator);
        MainWindowFixture fixture;
        std::unique_ptr<translator::frmMain> translator;
        TreeView *shown = programOn(fixture, inTranslator, translator);
        QVERIFY(shown);
        const QString before = TreeDump::dump(*shown);
        QString text = fixture.projectText(QStringLiteral("chapter3.xml"));
        text.insert(text.lastIndexOf(QStringLiteral("</chapter>")),
                    QStringLiteral("<topic id=\"%1\"><title lang=\"en\" state=\"uncomplete\" stamp=\"6/5/2025 9:00:00 AM\">Twice</title>"
                                   "<onelang lang=\"en\"></onelang></topic>").arg(Topic));
        writtenElsewhere(fixture, QStringLiteral("chapter3.xml"), text);

        WAIT_VERIFY(!fixture.script().messages().isEmpty(), TestSupport::FollowLimit);
        QCOMPARE(fixture.script().messages().size(), 1);
        QVERIFY2(fixture.script().messages().first().contains(QStringLiteral("Duplicate identifier \"%1\"").arg(Topic)),
                 qPrintable(fixture.script().messages().first()));
        QCOMPARE(TreeDump::dump(*shown), before);
        inTranslator ? translator->FollowFiles() : fixture.window().FollowFiles();
        QCOMPARE(fixture.script().messages().size(), 1);
    }

    void followsWhereWatchesFail_data() { bothPrograms(); }

    // Where the system takes no more watches, the window looks at the files
    // on a timer and follows another program's change all the same.
    void followsWhereWatchesFail()
    {
        QFETCH(bool, inTranslator);
        ProjectWatch::setWatchLimit(0);
        const auto lifted = qScopeGuard([] { ProjectWatch::setWatchLimit(-1); });
        MainWindowFixture fixture;
        std::unique_ptr<translator::frmMain> translator;
        TreeView *shown = programOn(fixture, inTranslator, translator);
        QVERIFY(shown);

        QVERIFY(otherDoes(fixture, {u"insert-topic"_s, u"topic5"_s, u"Closing an Account"_s}));

        const auto fromDisk = [&] {
            return inTranslator ? dumpFromDisk(*translator, QStringLiteral("en")) : fixture.treeDumpFromDisk();
        };
        QVERIFY(fromDisk().contains(QStringLiteral("Closing an Account")));
        WAIT_COMPARE(TreeDump::dump(*shown), fromDisk(), TestSupport::FollowLimit);
        QCOMPARE(fixture.script().messages(), QStringList());
    }
};

QTEST_MAIN(tst_sharedview)
#include "tst_sharedview.moc"
