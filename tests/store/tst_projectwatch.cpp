#include "support/SecondProcess.h"
#include "support/StoreFixture.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"

#include "platform/dialogs/AfterLocks.h"
#include "platform/fs/FileReplace.h"
#include "store/ProjectWatch.h"
#include "store/cProject.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The file written again, as every writer writes: a new file renamed over it.
bool rewritten(const QString &path)
{
    return FileReplace::replace(path, TestSupport::readAll(path));
}

// Another program writes the file.
bool rewrittenElsewhere(const QString &path)
{
    SecondProcess other([&](const SecondProcess::Ready &) {
        return rewritten(path) ? QByteArrayLiteral("done") : QByteArray();
    });
    other.start();
    return other.answer() == "done";
}

} // namespace

// Which of a project's files another program changed since a window read them.
class tst_projectwatch : public QObject
{
    Q_OBJECT

    StoreFixture m_fixture;
    cProject m_project;
    ProjectWatch m_watch;

    QString file(const QString &which) const
    {
        return which == QLatin1String("project") ? m_fixture.projectFile() : m_fixture.bookFile();
    }

    static void files()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("change");
        QTest::newRow("project file") << QStringLiteral("project") << int(ProjectWatch::ProjectFile);
        QTest::newRow("book file") << QStringLiteral("book") << int(ProjectWatch::BookFiles);
    }

private slots:
    void init()
    {
        QVERIFY(m_project.Load(m_fixture.projectFile()));
        m_watch.follow(m_fixture.projectFile());
        m_watch.seeProject();
        m_watch.seeBook(ProjectWatch::bookFiles(m_project));
        QCOMPARE(m_watch.changes(), 0);
    }

    void cleanup() { m_watch.stop(); }

    void bookFilesAreTheBookAndItsChapters()
    {
        QCOMPARE(ProjectWatch::bookFiles(m_project), QStringList{m_fixture.bookFile()});
        QCOMPARE(m_watch.bookFilesRead(), QStringList{m_fixture.bookFile()});
    }

    // This program's own writes are shown already: however many, they are no change.
    void ownWritesCountAsRead_data() { files(); }
    void ownWritesCountAsRead()
    {
        QFETCH(QString, which);
        for (int round = 0; round < 3; ++round)
            QVERIFY(rewritten(file(which)));
        QCOMPARE(m_watch.changes(), 0);
    }

    // Another program's write is reported, and again after the window read
    // the file anew: the watcher follows the file that took the path.
    void othersWritesAreReported_data() { files(); }
    void othersWritesAreReported()
    {
        QFETCH(QString, which);
        QFETCH(int, change);
        QSignalSpy reported(&m_watch, &ProjectWatch::changed);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(rewrittenElsewhere(file(which)));
            QVERIFY(reported.wait(TestSupport::WaitLimit));
            QCOMPARE(m_watch.changes(), change);
            // Asked again, the file is still not read.
            QCOMPARE(m_watch.changes(), change);
            change == ProjectWatch::ProjectFile ? m_watch.seeProject() : m_watch.seeBook({file(which)});
            QCOMPARE(m_watch.changes(), 0);
            reported.clear();
        }
    }

    // An own write over another program's keeps the other's change reported:
    // what it put in the file is not on view.
    void ownWriteOverOthersIsReported_data() { files(); }
    void ownWriteOverOthersIsReported()
    {
        QFETCH(QString, which);
        QFETCH(int, change);
        QVERIFY(rewrittenElsewhere(file(which)));
        QVERIFY(rewritten(file(which)));
        QCOMPARE(m_watch.changes(), change);
    }

    // A project file that lists other chapters, or a book read no more,
    // has the book read anew.
    void forgottenBookIsReadAgain()
    {
        m_watch.forgetBook();
        QCOMPARE(m_watch.changes(), int(ProjectWatch::BookFiles));
        ScopedScriptedDialogs script;
        int reads = 0;
        const int read = m_watch.readChanges(m_project, [&reads] { return ++reads > 0; });
        QCOMPARE(read, int(ProjectWatch::BookFiles));
        QCOMPARE(reads, 1);
        QCOMPARE(m_watch.changes(), 0);
        QCOMPARE(m_watch.readChanges(m_project, [&reads] { return ++reads > 0; }), 0);
        QCOMPARE(reads, 1);
    }

    // A book that does not parse is told once the files' lock is let go; the
    // window keeps what it shows.
    void unreadableBookIsTold()
    {
        QVERIFY(rewrittenElsewhere(m_fixture.bookFile()));
        ScopedScriptedDialogs script;
        bool toldUnderLock = true;
        const int read = m_watch.readChanges(m_project, [&script, &toldUnderLock] {
            // As a reader tells its parse error.
            AfterLocks::msgBox(QStringLiteral("The SAX parser error!"), Dialogs::Critical);
            toldUnderLock = !script.messages().isEmpty();
            return false;
        });
        QVERIFY(!toldUnderLock);
        QCOMPARE(read, 0);
        QCOMPARE(script.messages(), QStringList{QStringLiteral("The SAX parser error!")});
        QCOMPARE(m_watch.changes(), 0);
    }
};

QTEST_MAIN(tst_projectwatch)
#include "tst_projectwatch.moc"
