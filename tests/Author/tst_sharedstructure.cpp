#include "support/MainWindowFixture.h"
#include "common/FailingRename.h"
#include "common/TestSupport.h"

#include "Author/frmMain.h"
#include "Translator/frmMain.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/FileAttributes.h"
#include "platform/ui/TreeView.h"
#include "store/ProjectLock.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

const QString Chapter2 = QStringLiteral("chapter2.xml");
const QString NotFound = QStringLiteral("element not found!");

// A second Author on the fixture's project, past the in-use question.
std::unique_ptr<author::frmMain> secondAuthor(MainWindowFixture &fixture)
{
    fixture.script().answer(Dialogs::Yes);
    auto window = std::make_unique<author::frmMain>(QStringList{fixture.projectFile()});
    if (!QTest::qWaitFor([&window] { return !window->StartPending(); }, TestSupport::WaitLimit) || !window->ProjectIsOpen())
        qFatal("The second Author did not open the project.");
    window->show();
    fixture.script().clear();
    return window;
}

TreeView *tree(author::frmMain &window)
{
    return window.findChild<TreeView *>(QStringLiteral("trvBook"));
}

// The chapter of topic4 ("Working with Accounts"), chosen in the window.
void chooseChapter(author::frmMain &window)
{
    window.clickOnTopic(static_cast<TreeNode *>(tree(window)->node(QStringLiteral("topic4"))->parent()));
}

// The command given in the window, its title typed; the identifier of the node it added.
QString insert(MainWindowFixture &fixture, author::frmMain &window, void (author::frmMain::*command)(), const QString &title)
{
    chooseChapter(window);
    fixture.typeTitle(title);
    (window.*command)();
    auto *added = static_cast<TreeNode *>(tree(window)->currentItem());
    return added && added->text() == title ? added->Key() : QString();
}

// Whether a second program of Window opens the fixture's project.
template<typename Window>
bool openedBy(MainWindowFixture &fixture)
{
    Window second(QStringList{fixture.projectFile()});
    if (!QTest::qWaitFor([&second] { return !second.StartPending(); }, TestSupport::WaitLimit))
        qFatal("The second program did not try to open the project.");
    return second.ProjectIsOpen();
}

QStringList identifiers(const QString &text, const QString &element)
{
    QStringList found;
    const QRegularExpression id(QStringLiteral("<%1 id=\"([^\"]+)\"").arg(element));
    for (const QRegularExpressionMatch &match : id.globalMatch(text))
        found << match.captured(1);
    return found;
}

} // namespace

// Two programs on one project change its structure: each takes its
// identifiers from the project file as it is then, and each keeps the
// other's change.
class tst_sharedstructure : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Two Authors insert into one chapter, each opened before the other's
    // insertion: two identifiers, and each topic or subchapter opens.
    void insertionsTakeOwnIdentifiers_data()
    {
        using Command = void (author::frmMain::*)();
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("element");
        QTest::newRow("Insert Topic") << Command(&author::frmMain::mnuInsertTopic_Click) << "topic";
        QTest::newRow("Insert Subchapter") << Command(&author::frmMain::mnuInsertChapter_Click) << "subchapter";
    }

    void insertionsTakeOwnIdentifiers()
    {
        using Command = void (author::frmMain::*)();
        QFETCH(Command, command);
        QFETCH(QString, element);
        MainWindowFixture fixture;
        author::frmMain &first = fixture.start({fixture.projectFile()});
        first.show();
        std::unique_ptr<author::frmMain> second = secondAuthor(fixture);
        const int before = identifiers(fixture.projectText(Chapter2), element).size();

        const QString firstId = insert(fixture, first, command, QStringLiteral("Mine"));
        const QString secondId = insert(fixture, *second, command, QStringLiteral("Theirs"));
        QVERIFY(!firstId.isEmpty());
        QVERIFY(!secondId.isEmpty());
        QVERIFY2(firstId != secondId, qPrintable(firstId));
        const QStringList stored = identifiers(fixture.projectText(Chapter2), element);
        QCOMPARE(stored.size(), before + 2);
        QCOMPARE(stored.count(firstId), 1);
        QCOMPARE(stored.count(secondId), 1);

        // Each opens in the other window too, once its tree is read again.
        first.clickOnTopic(tree(first)->node(firstId));
        second->clickOnTopic(tree(*second)->node(secondId));
        for (const QString &message : fixture.script().messages())
            QVERIFY2(!message.contains(NotFound), qPrintable(message));
    }

    // A second program that cannot add itself to the lock file says so and
    // does not open the project; the first keeps it, marked in use.
    void unregisteredProgramDoesNotOpen_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("Author") << "Author";
        QTest::newRow("Translator") << "Translator";
    }

    void unregisteredProgramDoesNotOpen()
    {
        QFETCH(QString, program);
        MainWindowFixture fixture;
        author::frmMain &first = fixture.start({fixture.projectFile()});
        QVERIFY(first.ProjectIsOpen());
        const ProjectLock::Holders holders = ProjectLock::holdersOf(fixture.projectFile());
        QVERIFY(holders.self());
        fixture.script().clear();
        fixture.script().answer(Dialogs::Yes);
        bool opened = true;
        {
            FailingRename refused(QStringLiteral(".lock"));
            if (program == QLatin1String("Author"))
                opened = openedBy<author::frmMain>(fixture);
            else
                opened = openedBy<translator::frmMain>(fixture);
        }
        QVERIFY(!opened);
        const QStringList messages = fixture.script().messages();
        QVERIFY2(std::any_of(messages.cbegin(), messages.cend(),
                             [](const QString &message) { return message.contains(QLatin1String("is not opened")); }),
                 qPrintable(messages.join(QLatin1Char('|'))));
        const ProjectLock::Holders after = ProjectLock::holdersOf(fixture.projectFile());
        QCOMPARE(after.live.size(), holders.live.size());
        QVERIFY(FileAttributes::isReadOnly(fixture.projectFile()));
        QVERIFY(first.ProjectIsOpen());
    }
};

QTEST_MAIN(tst_sharedstructure)
#include "tst_sharedstructure.moc"
