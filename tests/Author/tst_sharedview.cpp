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
#include "platform/ui/TreeView.h"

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
    window.FillTree(fresh, language);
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

        QTRY_COMPARE_WITH_TIMEOUT(fixture.treeDump(), fixture.treeDumpFromDisk(), TestSupport::WaitLimit);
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

        QTRY_VERIFY_WITH_TIMEOUT(!fixture.script().messages().isEmpty(), TestSupport::WaitLimit);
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
        QTRY_COMPARE_WITH_TIMEOUT(fixture.treeDump(), fixture.treeDumpFromDisk(), TestSupport::WaitLimit);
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

        QTRY_VERIFY_WITH_TIMEOUT(fixture.available(QStringLiteral("mnuImport")), TestSupport::WaitLimit);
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
            QTRY_VERIFY_WITH_TIMEOUT(languagesListed(*translator).contains(QStringLiteral("French (fr)")), TestSupport::WaitLimit);
        QTRY_COMPARE_WITH_TIMEOUT(TreeDump::dump(*tree(*translator, "trvEnglish")),
                                  dumpFromDisk(*translator, QStringLiteral("en")), TestSupport::WaitLimit);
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

        QTRY_VERIFY_WITH_TIMEOUT(!fixture.script().messages().isEmpty(), TestSupport::WaitLimit);
        QCOMPARE(fixture.script().messages(), QStringList{MessageText::topicDeleted(TopicTitle, typed)});
        QVERIFY(!tree(*translator, "trvEnglish")->node(Topic));
        QCOMPARE(translator->GetTopicID(), typed ? Topic : QString());
        QCOMPARE(bool(box(*translator, Translated)), typed);
        translator->FollowFiles();
        QCOMPARE(fixture.script().messages().size(), 1);
    }
};

QTEST_MAIN(tst_sharedview)
#include "tst_sharedview.moc"
