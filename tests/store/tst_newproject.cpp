#include "common/CountedRenames.h"
#include "common/ProjectFiles.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "store/NewProject.h"
#include "store/StoreError.h"
#include "store/mCommon.h"
#include "support/StoreFixture.h"

#include <QtTest>

namespace {

using Snapshot = QMap<QString, QByteArray>;
using ProjectFiles::snapshotWithFolders;

cBook newBook(const QTemporaryDir &folder)
{
    cBook book = StoreFixture::newBook({QStringLiteral("German")}, {QStringLiteral("de")});
    book.setProjectFile(folder.filePath(QStringLiteral("Manual.vlp")));
    return book;
}

} // namespace

// A new project's folder, book file and project file come as one change: a
// failure leaves nothing, and a run killed at any rename leaves, after the
// next open (or the next attempt, while no project file is in place), the
// whole new project and nothing else.
class tst_newproject : public QObject
{
    Q_OBJECT

    Snapshot m_created;
    int m_renames = 0;

private slots:
    void initTestCase()
    {
        QTemporaryDir folder;
        const ChangeStates states = CountedRenames::reference([&] { return snapshotWithFolders(folder.path()); }, [&] {
            NewProject::write(newBook(folder));
            return true;
        });
        QCOMPARE(states.before, Snapshot());
        m_renames = states.renames;
        m_created = states.after;
        // The book file in the staged folder, the journal, the project file, the folder.
        QCOMPARE(m_renames, 4);
        QCOMPARE(m_created.keys(),
                 QStringList({QStringLiteral("Manual.vlp"), QStringLiteral("Manual/"), QStringLiteral("Manual/book.xml"),
                              QStringLiteral("Manual/img/"), QStringLiteral("Manual/img/de/"),
                              QStringLiteral("Manual/img/en/")}));
    }

    void killedAtEveryRename_data()
    {
        QTest::addColumn<int>("stopAt");
        for (int stopAt = 1; stopAt <= m_renames; ++stopAt)
            QTest::addRow("killed at rename %d", stopAt) << stopAt;
    }

    // Until the project file is in place nothing is in sight, and the next
    // attempt clears what is hidden; after, the open puts the folder in place.
    void killedAtEveryRename()
    {
        QFETCH(int, stopAt);
        QTemporaryDir folder;
        const cBook book = newBook(folder);
        QVERIFY(CountedRenames::killedAt(stopAt, [&] { NewProject::write(book); }));
        const bool projectFileInPlace = QFile::exists(book.ProjectFile());
        QCOMPARE(projectFileInPlace, stopAt == m_renames);
        if (projectFileInPlace) {
            ScopedScriptedDialogs script;
            QVERIFY(mCommon::RecoverInterruptedChange(book.ProjectFile()));
            QCOMPARE(script.messages(),
                     QStringList{QStringLiteral("The last change of the project (Creating the project \"Manual\") was "
                                                "interrupted before it was complete. It has been finished now.")});
        } else {
            QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
            NewProject::write(newBook(folder));
        }
        QCOMPARE(snapshotWithFolders(folder.path()), m_created);
    }

    void failedAtEveryRename_data()
    {
        killedAtEveryRename_data();
    }

    // A step the disk refuses: the reason, and nothing of the project left.
    void failedAtEveryRename()
    {
        QFETCH(int, stopAt);
        QTemporaryDir folder;
        CountedRenames counted(stopAt, CountedRenames::At::Fail);
        QVERIFY_THROWS_EXCEPTION(StoreError, NewProject::write(newBook(folder)));
        QCOMPARE(snapshotWithFolders(folder.path()), Snapshot());
    }

    // Something in the project folder's place: refused, and it stays as it is.
    void folderTaken_data()
    {
        QTest::addColumn<bool>("isFolder");
        QTest::newRow("a folder") << true;
        QTest::newRow("a file") << false;
    }
    void folderTaken()
    {
        QFETCH(bool, isFolder);
        QTemporaryDir folder;
        const QString taken = folder.filePath(QStringLiteral("Manual"));
        QVERIFY(isFolder ? QDir().mkdir(taken) : TestSupport::writeAll(taken, "taken"));
        const Snapshot before = snapshotWithFolders(folder.path());
        try {
            NewProject::write(newBook(folder));
            QFAIL("written over what stood in the folder's place");
        } catch (const StoreError &error) {
            QCOMPARE(error.description(), QStringLiteral("Folder \"%1/\" can not be created!").arg(taken));
        }
        QCOMPARE(snapshotWithFolders(folder.path()), before);
    }
};

QTEST_MAIN(tst_newproject)
#include "tst_newproject.moc"
