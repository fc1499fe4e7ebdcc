#include "common/CountedRenames.h"
#include "common/ProjectFiles.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "store/NewProject.h"
#include "store/StoreError.h"
#include "store/mCommon.h"
#include "support/StoreFixture.h"

#include <QtTest>
#include <sys/stat.h>

namespace {

using Snapshot = QMap<QString, QByteArray>;
using ProjectFiles::snapshotWithFolders;

cBook newBook(const QTemporaryDir &folder, const QString &projectFile = QStringLiteral("Manual.vlp"))
{
    cBook book = StoreFixture::newBook({QStringLiteral("German")}, {QStringLiteral("de")});
    book.setProjectFile(folder.filePath(projectFile));
    return book;
}

const QString Other = QStringLiteral("Other.vlp");

// What comes after a creation of "Manual.vlp" was cut short: that
// creation again, another project's creation, or the open of another
// project that stood in the folder before.
enum class Next { SameCreated, OtherCreated, OtherOpened };

void addNextColumn()
{
    QTest::addColumn<Next>("next");
}

QList<QPair<const char *, Next>> nextSteps()
{
    return {{"created again", Next::SameCreated}, {"another created", Next::OtherCreated}, {"another opened", Next::OtherOpened}};
}

void before(Next next, const QTemporaryDir &folder)
{
    if (next == Next::OtherOpened)
        NewProject::write(newBook(folder, Other));
}

void after(Next next, const QTemporaryDir &folder)
{
    if (next == Next::SameCreated)
        NewProject::write(newBook(folder));
    else if (next == Next::OtherCreated)
        NewProject::write(newBook(folder, Other));
    else
        QVERIFY(mCommon::RecoverInterruptedChange(folder.filePath(Other)));
}

} // namespace

Q_DECLARE_METATYPE(Next)

// A new project's folder, book file and project file come as one change: a
// failure leaves nothing, and a run killed at any rename leaves, after the
// next open (or the next attempt, while no project file is in place), the
// whole new project and nothing else.
class tst_newproject : public QObject
{
    Q_OBJECT

    Snapshot m_created;
    Snapshot m_other; // "Other.vlp" created alone
    int m_renames = 0;

    Snapshot expected(Next next) const { return next == Next::SameCreated ? m_created : m_other; }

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
        QTemporaryDir other;
        NewProject::write(newBook(other, Other));
        m_other = snapshotWithFolders(other.path());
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

    void remainsGoWithTheNext_data()
    {
        QTest::addColumn<int>("stopAt");
        addNextColumn();
        for (int stopAt = 1; stopAt < m_renames; ++stopAt)
            for (const auto &[name, next] : nextSteps())
                QTest::addRow("killed at rename %d, %s", stopAt, name) << stopAt << next;
    }

    // A creation killed before its project file is in place: whatever comes
    // next in the folder, a creation of any name or the open of another
    // project, removes what it left, and nothing else.
    void remainsGoWithTheNext()
    {
        QFETCH(int, stopAt);
        QFETCH(Next, next);
        QTemporaryDir folder;
        before(next, folder);
        QVERIFY(CountedRenames::killedAt(stopAt, [&] { NewProject::write(newBook(folder)); }));
        QVERIFY(snapshotWithFolders(folder.path()) != expected(next));
        ScopedScriptedDialogs script;
        after(next, folder);
        QCOMPARE(script.messages(), QStringList());
        QCOMPARE(snapshotWithFolders(folder.path()), expected(next));
    }

    // What the steps before the first rename leave, as a kill there leaves
    // it: the project file's work file, then the empty file that holds the
    // project folder's hidden name while it is chosen, then the folder
    // staged under that name. A hidden folder of that form with no creation
    // behind it stays.
    void remainsOfEarlierSteps_data()
    {
        QTest::addColumn<QStringList>("remains");
        addNextColumn();
        const QList<QPair<const char *, QStringList>> steps = {
            {"project file staged", {QStringLiteral(".Manual.vlp.Ab12Cd")}},
            {"folder name probed", {QStringLiteral(".Manual.vlp.Ab12Cd"), QStringLiteral(".Manual.Zy98Xw")}},
            {"folder staged", {QStringLiteral(".Manual.vlp.Ab12Cd"), QStringLiteral(".Manual.Zy98Xw/img/en/"),
                               QStringLiteral(".Manual.Zy98Xw/book.xml")}},
            {"journal alone", {QStringLiteral(".Manual.vlp.journal")}},
        };
        for (const auto &[step, remains] : steps)
            for (const auto &[name, next] : nextSteps())
                QTest::addRow("%s, %s", step, name) << remains << next;
    }
    void remainsOfEarlierSteps()
    {
        QFETCH(QStringList, remains);
        QFETCH(Next, next);
        QTemporaryDir folder;
        before(next, folder);
        for (const QString &remain : std::as_const(remains))
            QVERIFY(remain.endsWith(u'/') ? QDir().mkpath(folder.filePath(remain))
                                          : QDir().mkpath(QFileInfo(folder.filePath(remain)).path())
                                                && TestSupport::writeAll(folder.filePath(remain), remain.contains(u'/') ? "x" : ""));
        const QString kept = folder.filePath(QStringLiteral(".Notes.backup/notes.txt"));
        QVERIFY(QDir().mkpath(QFileInfo(kept).path()) && TestSupport::writeAll(kept, "notes"));
        after(next, folder);
        QVERIFY(QFile::remove(kept) && QDir().rmdir(QFileInfo(kept).path()));
        QCOMPARE(snapshotWithFolders(folder.path()), expected(next));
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

    // The new project's files are made as its folders are, whatever mode
    // the user's umask gives those: a private project is private all
    // through, a project open to its group is open all through.
    void filesMadeAsTheFolders_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<unsigned>("folderMode");
        QTest::addColumn<unsigned>("fileMode");
        QTest::newRow("umask 077") << 077 << 0700u << 0600u;
        QTest::newRow("umask 022") << 022 << 0755u << 0644u;
        QTest::newRow("umask 002") << 002 << 0775u << 0664u;
    }
    void filesMadeAsTheFolders()
    {
        QFETCH(int, mask);
        QFETCH(unsigned, folderMode);
        QFETCH(unsigned, fileMode);
        QTemporaryDir folder;
        {
            const mode_t before = ::umask(mode_t(mask));
            const auto restore = qScopeGuard([before] { ::umask(before); });
            NewProject::write(newBook(folder));
        }
        const QMap<QString, unsigned> modes = ProjectFiles::modes(folder.path());
        QCOMPARE(modes.keys(), m_created.keys());
        for (auto made = modes.cbegin(); made != modes.cend(); ++made)
            QVERIFY2(made.value() == (made.key().endsWith(QLatin1Char('/')) ? folderMode : fileMode),
                     qPrintable(QStringLiteral("%1: %2").arg(made.key()).arg(made.value(), 0, 8)));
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
