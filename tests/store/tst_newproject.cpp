#include "common/CountedRenames.h"
#include "common/KilledAtStep.h"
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
    int m_projectFileStep = 0; // the step (KilledAtStep) that puts the project file in place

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
        for (int step = 1;; ++step) {
            QTemporaryDir probe;
            const cBook book = newBook(probe);
            QVERIFY(KilledAtStep::killedAt(step, [&] { NewProject::write(book); }));
            if (QFileInfo::exists(book.ProjectFile()))
                break;
            m_projectFileStep = step;
        }
        QVERIFY(m_projectFileStep > 0);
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

    void remainsOfEveryStep_data()
    {
        QTest::addColumn<int>("stopAt");
        addNextColumn();
        // Every step up to the project file's rename: a file made and not
        // filled yet, filled and not synced, synced and not renamed, a
        // folder staged.
        for (int stopAt = 1; stopAt <= m_projectFileStep; ++stopAt)
            for (const auto &[name, next] : nextSteps())
                QTest::addRow("killed at step %d, %s", stopAt, name) << stopAt << next;
    }

    // A creation killed at any step before its project file is in place:
    // whatever comes next in the folder removes what it left, as its
    // records show it, and nothing else: the user's own hidden files and
    // folders whose names look like a creation's remains stay, empty or not.
    void remainsOfEveryStep()
    {
        QFETCH(int, stopAt);
        QFETCH(Next, next);
        QTemporaryDir folder;
        before(next, folder);
        QVERIFY(KilledAtStep::killedAt(stopAt, [&] { NewProject::write(newBook(folder)); }));
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("Manual.vlp"))));
        const QStringList own{QStringLiteral(".Manual.vlp.Ab12Cd"), QStringLiteral(".Manual.Zy98Xw/book.xml"),
                              QStringLiteral(".Manual.Zy98Xw/img/en/"), QStringLiteral(".Ghost.vlp.Abc123"),
                              QStringLiteral(".Ghost.backup/notes.txt"), QStringLiteral(".Notes.backup/")};
        for (const QString &path : own)
            QVERIFY(path.endsWith(u'/') ? QDir().mkpath(folder.filePath(path))
                                        : QDir().mkpath(QFileInfo(folder.filePath(path)).path())
                                              && TestSupport::writeAll(folder.filePath(path), path.contains(u'/') ? "x" : ""));
        const Snapshot mine = snapshotWithFolders(folder.path());
        after(next, folder);
        Snapshot now = snapshotWithFolders(folder.path());
        for (auto entry = mine.cbegin(); entry != mine.cend(); ++entry)
            if (entry.key().startsWith(QStringLiteral(".Manual.Zy98Xw")) || entry.key().startsWith(QStringLiteral(".Ghost."))
                || entry.key().startsWith(QStringLiteral(".Notes.")) || entry.key() == QStringLiteral(".Manual.vlp.Ab12Cd")) {
                QVERIFY2(now.value(entry.key()) == entry.value(), qPrintable(entry.key()));
                now.remove(entry.key());
            }
        QCOMPARE(now, expected(next));
    }

    // A journal of a project whose file is not there that cannot be read
    // (damaged, or a user's file of that name) stays, with what it names;
    // the creation of that project is refused, naming it.
    void unreadableJournalOfNoProject()
    {
        QTemporaryDir folder;
        const QString journal = folder.filePath(QStringLiteral(".Manual.vlp.journal"));
        QVERIFY(TestSupport::writeAll(journal, "not a journal"));
        NewProject::write(newBook(folder, Other));
        QCOMPARE(TestSupport::readAll(journal), QByteArray("not a journal"));
        try {
            NewProject::write(newBook(folder));
            QFAIL("created over a journal it cannot read");
        } catch (const StoreError &error) {
            QVERIFY2(error.description().contains(QStringLiteral("The journal %1 cannot be read").arg(journal)),
                     qPrintable(error.description()));
        }
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("Manual.vlp"))));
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
