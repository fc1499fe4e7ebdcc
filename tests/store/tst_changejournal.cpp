#include "common/CountedRenames.h"
#include "common/LockWaiters.h"
#include "common/OtherUsersProcess.h"
#include "common/ProjectFiles.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/fs/FileReplace.h"
#include "platform/fs/LockWait.h"
#include "store/ChangeJournal.h"
#include "store/ProjectLock.h"
#include "store/StagedRewrite.h"
#include "store/cSAXAddLanguage.h"
#include "store/mCommon.h"
#include "support/FilterFixture.h"

#include <QSysInfo>
#include <QUrl>
#include <QtTest>
#include <atomic>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Every file under the fixture, hidden ones included, with its mode and bytes.
using Snapshot = QMap<QString, QByteArray>;

// A small project: a marked project file, three chapter files (one that
// others of the group may write).
void makeProject(const FilterFixture &fixture)
{
    QVERIFY(TestSupport::writeAll(fixture.projectFile(), "old project"));
    QVERIFY(::chmod(QFile::encodeName(fixture.projectFile()).constData(), 0444) == 0);
    QVERIFY(::chmod(QFile::encodeName(fixture.file(QStringLiteral("chapter1.xml"))).constData(), 0664) == 0);
}

// One change of every kind: a rewritten chapter file, a new chapter file,
// the project file, a removed chapter file, in this order. True when the
// commit went through; otherwise error tells why.
bool runChange(const FilterFixture &fixture, QString *error = nullptr)
{
    StagedRewrite change(fixture.projectFile(), QStringLiteral("Adding French"));
    cSAXAddLanguage filter;
    filter.Lang(QStringLiteral("fr"));
    if (change.stage(fixture.file(QStringLiteral("chapter1.xml")), filter) != WorkFile::Staged
        || change.stage(fixture.file(QStringLiteral("chapter9.xml")), u"<chapter/>") != WorkFile::Staged
        || change.stage(fixture.projectFile(), u"<project/>") != WorkFile::Staged)
        return false;
    change.remove(fixture.file(QStringLiteral("chapter3.xml")));
    const bool committed = change.commit();
    if (error)
        *error = change.errorString();
    return committed;
}

// The same change making a file outside the project between its journal
// and its first rename, as the export makes its package.
bool runChangeMaking(const FilterFixture &fixture, const QString &made, QString *error = nullptr)
{
    StagedRewrite change(fixture.projectFile(), QStringLiteral("Export"));
    cSAXAddLanguage filter;
    filter.Lang(QStringLiteral("fr"));
    if (change.stage(fixture.file(QStringLiteral("chapter1.xml")), filter) != WorkFile::Staged
        || change.stage(fixture.projectFile(), u"<project/>") != WorkFile::Staged || !change.prepare(made)
        || !FileReplace::replace(made, "new package"))
        return false;
    const bool committed = change.commit();
    if (error)
        *error = change.errorString();
    return committed;
}

ChangeStates referenceStates()
{
    FilterFixture fixture;
    makeProject(fixture);
    return CountedRenames::reference([&] { return fixture.snapshot(); }, [&] { return runChange(fixture); });
}

// Runs the change in a child process that is killed at rename stopAt.
bool killedAt(const FilterFixture &fixture, int stopAt)
{
    return CountedRenames::killedAt(stopAt, [&] { runChange(fixture); });
}

// The process a journal names as its writer; 0 for none.
qint64 writerOf(const QString &projectFile)
{
    const QString journal = QString::fromUtf8(TestSupport::readAll(ChangeJournal::pathFor(projectFile)));
    static const QRegularExpression writer(QStringLiteral("^writer\t(\\d+)\t"), QRegularExpression::MultilineOption);
    return writer.match(journal).captured(1).toLongLong();
}

// The journal as a version that named no writer wrote it.
void dropWriter(const QString &projectFile)
{
    const QString path = ChangeJournal::pathFor(projectFile);
    QString journal = QString::fromUtf8(TestSupport::readAll(path));
    journal.remove(QRegularExpression(QStringLiteral("^writer\t[^\n]*\n"), QRegularExpression::MultilineOption));
    QVERIFY(TestSupport::writeAll(path, journal.toUtf8()));
}

// Renames and links of the change's files, each followed by a look at
// whether the file that took a target's name is locked against others.
class LockProbe : public ReplaceSteps
{
public:
    explicit LockProbe(const QStringList &targets)
        : m_targets(targets)
    {
        setReplaceSteps(this);
    }
    ~LockProbe() override { setReplaceSteps(nullptr); }
    LockProbe(const LockProbe &) = delete;
    LockProbe &operator=(const LockProbe &) = delete;

    bool rename(const QString &from, const QString &to, QString *error) override
    {
        const bool renamed = ReplaceSteps::rename(from, to, error);
        if (renamed && m_targets.contains(QDir::cleanPath(to))) {
            const int file = ::open(QFile::encodeName(to).constData(), O_RDONLY | O_CLOEXEC);
            if (file < 0 || LockWait::attempt(file) != LockWait::Attempt::HeldElsewhere)
                m_open << QFileInfo(to).fileName();
            else
                m_held << QFileInfo(to).fileName();
            ::close(file);
        }
        return renamed;
    }

    // The targets found held, and those found open to others, once put in place.
    QStringList held() const { return m_held; }
    QStringList open() const { return m_open; }

private:
    QStringList m_targets;
    QStringList m_held;
    QStringList m_open;
};

} // namespace

// A change of several files cut short at any rename: the next open finishes
// it or rolls it back, byte for byte, and says which.
class tst_changejournal : public QObject
{
    Q_OBJECT

    ChangeStates m_states;
    // The change that makes a file, run to its end.
    ChangeStates m_making;

private slots:
    void initTestCase()
    {
        mCommon::CurrentLanguage = QStringLiteral("en");
        m_states = referenceStates();
        QVERIFY(!m_states.after.isEmpty());
        QVERIFY(m_states.after != m_states.before);
        // The journal, two renames for each replaced file, one for the new and the removed one.
        QCOMPARE(m_states.renames, 1 + 2 + 1 + 2 + 1);
        // Modes kept: the group's write bit, the project file's marker.
        QVERIFY(m_states.after.value(QStringLiteral("Book/chapter1.xml")).startsWith("664 "));
        QVERIFY(m_states.after.value(QStringLiteral("Book.vlp")).startsWith("444 "));
    }

    void killedAtEveryRename_data()
    {
        QTest::addColumn<int>("stopAt");
        for (int stopAt = 1; stopAt <= m_states.renames; ++stopAt)
            QTest::addRow("killed at rename %d", stopAt) << stopAt;
    }

    // Before the journal is in place nothing has changed; after, the open
    // finishes the change. Either way no work file is left.
    void killedAtEveryRename()
    {
        QFETCH(int, stopAt);
        FilterFixture fixture;
        makeProject(fixture);
        QVERIFY(killedAt(fixture, stopAt));

        ScopedScriptedDialogs script;
        QVERIFY(mCommon::RecoverInterruptedChange(fixture.projectFile()));

        if (stopAt == 1) {
            QCOMPARE(fixture.snapshot(), m_states.before);
            QVERIFY(script.messages().isEmpty());
        } else {
            QCOMPARE(fixture.snapshot(), m_states.after);
            QCOMPARE(script.messages(),
                     QStringList{QStringLiteral("The last change of the project (Adding French) was interrupted before it "
                                                "was complete. It has been finished now.")});
        }
    }

    // The work files gone as well (a disk that lost them): the change can
    // only be undone, and is.
    void killedWithWorkFilesLost()
    {
        FilterFixture fixture;
        makeProject(fixture);
        QVERIFY(killedAt(fixture, 2));
        const QString folder = fixture.projectFolder();
        for (const QString &name : QDir(folder).entryList({QStringLiteral(".*.xml.??????")}, QDir::Files | QDir::Hidden))
            QVERIFY(QFile::remove(folder + name));
        for (const QString &name : QDir(folder + QStringLiteral("..")).entryList({QStringLiteral(".Book.vlp.??????")}, QDir::Files | QDir::Hidden))
            QVERIFY(QFile::remove(folder + QStringLiteral("../") + name));

        ScopedScriptedDialogs script;
        QVERIFY(mCommon::RecoverInterruptedChange(fixture.projectFile()));
        QCOMPARE(fixture.snapshot(), m_states.before);
        QCOMPARE(script.messages(),
                 QStringList{QStringLiteral("The last change of the project (Adding French) was interrupted before it was "
                                            "complete. It has been undone: the project is as it was before the change.")});
    }

    void failedAtEveryRename_data()
    {
        QTest::addColumn<int>("stopAt");
        for (int stopAt = 1; stopAt <= m_states.renames; ++stopAt)
            QTest::addRow("rename %d fails", stopAt) << stopAt;
    }

    // A rename the disk refuses: the commit puts back what it had renamed,
    // leaves no journal or work file, and names the file.
    void failedAtEveryRename()
    {
        QFETCH(int, stopAt);
        FilterFixture fixture;
        makeProject(fixture);
        CountedRenames counted(stopAt, CountedRenames::At::Fail);
        QString error;
        QVERIFY(!runChange(fixture, &error));
        QCOMPARE(fixture.snapshot(), m_states.before);
        QVERIFY2(error.contains(QStringLiteral("The disk refused the rename")), qPrintable(error));
        // The journal's own file, or the project's file the step was for.
        QVERIFY2(error.contains(stopAt == 1 ? QStringLiteral(".Book.vlp.journal") : fixture.projectFolder().chopped(5)),
                 qPrintable(error));
    }

    // A journal that names a file outside the project, or reaches one
    // through a link inside the project's folder, is not followed: the open
    // stops with a message naming the journal, the path and what to do,
    // and nothing is touched, inside the project or out of it.
    void journalReachingOutsideIsRefused_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("named");
        QTest::newRow("parent folder") << QByteArray("file\tBook/../../outside\tBook/.x.AAAAAA\t") << "Book/../../outside";
        QTest::newRow("absolute") << QByteArray("file\t@OUT@/victim.txt\t@OUT@/.victim.txt.AAAAAA\t") << "@OUT@/victim.txt";
        QTest::newRow("absolute old content")
            << QByteArray("file\tBook/chapter1.xml\tBook/.chapter1.xml.AAAAAA\t@OUT@/victim.txt") << "@OUT@/victim.txt";
        QTest::newRow("target through a linked folder")
            << QByteArray("file\tBook/linked/victim.txt\tBook/linked/.victim.txt.AAAAAA\t") << "Book/linked/victim.txt";
        QTest::newRow("old content through a linked folder")
            << QByteArray("file\tBook/linked/victim.txt\t\tBook/linked/.victim.txt.AAAAAA") << "Book/linked/victim.txt";
        QTest::newRow("linked target") << QByteArray("file\tBook/victim.txt\t\tBook/.victim.txt.AAAAAA") << "Book/victim.txt";
        QTest::newRow("work file elsewhere") << QByteArray("file\tBook/chapter1.xml\tother/.chapter1.xml.AAAAAA\t") << QString();
        QTest::newRow("beside another folder") << QByteArray("file\tOther/chapter1.xml\tOther/.chapter1.xml.AAAAAA\t") << QString();
        QTest::newRow("no heading") << QByteArray() << QString();
    }

    void journalReachingOutsideIsRefused()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, named);
        FilterFixture fixture;
        makeProject(fixture);
        // Files of the user's outside the project, which a recovery that
        // followed the journal would rename or remove.
        QTemporaryDir outside;
        for (const QString &name : {QStringLiteral("victim.txt"), QStringLiteral(".victim.txt.AAAAAA")})
            QVERIFY(TestSupport::writeAll(outside.filePath(name), "the user's own"));
        QVERIFY(QFile::link(outside.path(), fixture.file(QStringLiteral("linked"))));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("victim.txt")), fixture.file(QStringLiteral("victim.txt"))));
        line.replace("@OUT@", QFile::encodeName(outside.path()));
        named.replace(QStringLiteral("@OUT@"), outside.path());
        const QByteArray heading = line.isEmpty() ? QByteArray() : QByteArray("Vellumor change journal 1\nchange\tX\n");
        const QString journal = ChangeJournal::pathFor(fixture.projectFile());
        QVERIFY(TestSupport::writeAll(journal, heading + line + '\n'));
        const Snapshot before = fixture.snapshot();
        const Snapshot outsideBefore = ProjectFiles::snapshotWithModes(outside.path());

        ScopedScriptedDialogs script;
        QVERIFY(!mCommon::RecoverInterruptedChange(fixture.projectFile()));
        QCOMPARE(fixture.snapshot(), before);
        QCOMPARE(ProjectFiles::snapshotWithModes(outside.path()), outsideBefore);
        QCOMPARE(script.messages().size(), 1);
        const QString message = script.messages().first();
        QVERIFY2(message.contains(QStringLiteral("The journal %1 cannot be read").arg(journal)), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("move the journal aside")), qPrintable(message));
        if (!named.isEmpty())
            QVERIFY2(message.contains(QStringLiteral("it names \"%1\"").arg(named)), qPrintable(message));
        QVERIFY(!message.contains(QStringLiteral("Delete")));
        QVERIFY(message.endsWith(QStringLiteral("The project is not opened.")));
        // So too for the next write, which says the same.
        StagedRewrite change(fixture.projectFile(), QStringLiteral("Later"));
        QCOMPARE(change.stage(fixture.file(QStringLiteral("chapter1.xml")), u"<chapter/>"), WorkFile::Staged);
        QVERIFY(!change.commit());
        QVERIFY2(change.errorString().contains(QStringLiteral("move the journal aside")), qPrintable(change.errorString()));
        QCOMPARE(ProjectFiles::snapshotWithModes(outside.path()), outsideBefore);
    }

    // A journal that is not what a change writes (garbage, a writer of
    // none, absurdly large) is refused as damaged before it is read whole:
    // the message names it and says what to do.
    void damagedJournalRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("size"); // made that large, sparse; 0 leaves it as written
        QTest::addColumn<QString>("reason");
        QTest::newRow("garbage") << QByteArray("\x01\x02 not a journal") << qint64(0) << QStringLiteral("it is damaged");
        QTest::newRow("writer zero") << QByteArray("Vellumor change journal 1\nwriter\t0\thost\tAuthor\n") << qint64(0)
                                     << QStringLiteral("it is damaged");
        QTest::newRow("writer garbage") << QByteArray("Vellumor change journal 1\nwriter\tabc\thost\tAuthor\n") << qint64(0)
                                        << QStringLiteral("it is damaged");
        QTest::newRow("195 MB") << QByteArray("Vellumor change journal 1\nchange\tX\n") << qint64(195) * 1024 * 1024
                                << QStringLiteral("far larger than any change writes, so it is damaged");
    }

    void damagedJournalRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, size);
        QFETCH(QString, reason);
        FilterFixture fixture;
        makeProject(fixture);
        const QString journal = ChangeJournal::pathFor(fixture.projectFile());
        QVERIFY(TestSupport::writeAll(journal, text));
        if (size > 0)
            QVERIFY(::truncate(QFile::encodeName(journal).constData(), size) == 0);
        const Snapshot before = fixture.snapshot();

        ScopedScriptedDialogs script;
        QVERIFY(!mCommon::RecoverInterruptedChange(fixture.projectFile()));
        QCOMPARE(fixture.snapshot(), before);
        QCOMPARE(script.messages().size(), 1);
        const QString message = script.messages().first();
        QVERIFY2(message.contains(QStringLiteral("The journal %1 cannot be read: ").arg(journal)), qPrintable(message));
        QVERIFY2(message.contains(reason + QStringLiteral(". Once no program is changing the project")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("move the journal aside (out of the project's folder) and open the project "
                                                 "again")),
                 qPrintable(message));
    }

    // A change that makes a file outside the project, cut short at any
    // rename (the made file's own among them): the next open undoes it
    // while that file is not written, whether or not an older one stood in
    // its place, and finishes it once it is; the message says which.
    void makingFileKilled_data()
    {
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<bool>("older");
        FilterFixture fixture;
        makeProject(fixture);
        QTemporaryDir outside;
        m_making = CountedRenames::reference([&] { return fixture.snapshot(); }, [&] {
            return runChangeMaking(fixture, outside.filePath(QStringLiteral("package.zip")));
        });
        QVERIFY(!m_making.after.isEmpty());
        // The journal, the made file, two renames for each replaced file.
        QCOMPARE(m_making.renames, 1 + 1 + 2 + 2);
        for (int stopAt = 1; stopAt <= m_making.renames; ++stopAt)
            for (bool older : {false, true})
                QTest::addRow("killed at rename %d%s", stopAt, older ? ", an older file in its place" : "") << stopAt << older;
    }
    void makingFileKilled()
    {
        QFETCH(int, stopAt);
        QFETCH(bool, older);
        FilterFixture fixture;
        makeProject(fixture);
        QTemporaryDir outside;
        const QString made = outside.filePath(QStringLiteral("package.zip"));
        if (older)
            QVERIFY(TestSupport::writeAll(made, "older package"));
        QVERIFY(CountedRenames::killedAt(stopAt, [&] { runChangeMaking(fixture, made); }));

        ScopedScriptedDialogs script;
        QVERIFY(mCommon::RecoverInterruptedChange(fixture.projectFile()));
        const QString interrupted = QStringLiteral("The last change of the project (Export) was interrupted before it was complete.");
        if (stopAt <= 2) {
            QCOMPARE(fixture.snapshot(), m_making.before);
            QCOMPARE(TestSupport::readAll(made), older ? QByteArray("older package") : QByteArray());
            QCOMPARE(script.messages(),
                     stopAt == 1 ? QStringList()
                                 : QStringList{interrupted + QStringLiteral(" The file \"%1\" it was writing is missing. It has "
                                                                            "been undone: the project is as it was before the change.")
                                                                 .arg(made)});
        } else {
            QCOMPARE(fixture.snapshot(), m_making.after);
            QCOMPARE(TestSupport::readAll(made), QByteArray("new package"));
            QCOMPARE(script.messages(),
                     QStringList{interrupted
                                 + QStringLiteral(" It has been finished now. The file \"%1\" it was writing is complete.").arg(made)});
        }
    }

    // A change whose made file was never written (its write failed) goes
    // without it: an older file of that name stays as it was, and a file
    // that was written goes with the change.
    void discardRemovesOnlyTheMadeFile_data()
    {
        QTest::addColumn<bool>("written");
        QTest::newRow("write failed, an older file in its place") << false;
        QTest::newRow("written") << true;
    }

    void discardRemovesOnlyTheMadeFile()
    {
        QFETCH(bool, written);
        FilterFixture fixture;
        makeProject(fixture);
        QTemporaryDir outside;
        const QString made = outside.filePath(QStringLiteral("package.zip"));
        QVERIFY(TestSupport::writeAll(made, "older package"));
        StagedRewrite change(fixture.projectFile(), QStringLiteral("Export"));
        QCOMPARE(change.stage(fixture.projectFile(), u"<project/>"), WorkFile::Staged);
        QVERIFY(change.prepare(made));
        if (written)
            QVERIFY(FileReplace::replace(made, "new package"));

        change.discard();

        QCOMPARE(QFile::exists(made), !written);
        if (!written)
            QCOMPARE(TestSupport::readAll(made), QByteArray("older package"));
        QVERIFY(!QFile::exists(ChangeJournal::pathFor(fixture.projectFile())));
    }

    // A change whose file was written but that can only be undone (a work
    // file of the project is gone): the written file lies outside the
    // project, so it stays where it is, and the message says so without
    // telling the user to remove it.
    void madeFileStaysWithUndoneChange()
    {
        FilterFixture fixture;
        makeProject(fixture);
        const Snapshot before = fixture.snapshot();
        QTemporaryDir outside;
        const QString made = outside.filePath(QStringLiteral("package.zip"));
        // The journal and the made file are in place, no file of the project is.
        QVERIFY(CountedRenames::killedAt(3, [&] { runChangeMaking(fixture, made); }));
        QCOMPARE(TestSupport::readAll(made), QByteArray("new package"));
        const QString journal = ChangeJournal::pathFor(fixture.projectFile());
        const QStringList lines = QString::fromUtf8(TestSupport::readAll(journal)).split(QLatin1Char('\n'));
        const QStringList first = lines.filter(QRegularExpression(QStringLiteral("^file\t"))).value(0).split(QLatin1Char('\t'));
        QCOMPARE(first.size(), 4);
        QVERIFY(QFile::remove(QFileInfo(fixture.projectFile()).absolutePath() + QLatin1Char('/') + first.at(2)));

        ScopedScriptedDialogs script;
        QVERIFY(mCommon::RecoverInterruptedChange(fixture.projectFile()));
        QCOMPARE(fixture.snapshot(), before);
        QCOMPARE(TestSupport::readAll(made), QByteArray("new package"));
        QCOMPARE(script.messages(),
                 QStringList{QStringLiteral("The last change of the project (Export) was interrupted before it was complete. "
                                            "The file \"%1\" it was writing was left as it is: it was made for the change "
                                            "and does not fit the project. "
                                            "It has been undone: the project is as it was before the change.")
                                 .arg(made)});
    }

    // A hand-made journal naming a file of the user's as the file its
    // change made: the change is undone and that file stays untouched.
    void madeFileOfAnotherIsNeverRemoved()
    {
        FilterFixture fixture;
        makeProject(fixture);
        const Snapshot before = fixture.snapshot();
        QTemporaryDir outside;
        const QString victim = outside.filePath(QStringLiteral("thesis.txt"));
        QVERIFY(TestSupport::writeAll(victim, "years of work"));
        const QByteArray text = "Vellumor change journal 1\nchange\tExport\nfile\tBook/chapter1.xml\tBook/.chapter1.xml.AAAAAA\t"
                                "Book/.chapter1.xml.BBBBBB\nmakes\t"
                                + QUrl::toPercentEncoding(victim) + "\tnot-its-identity\n";
        QVERIFY(TestSupport::writeAll(ChangeJournal::pathFor(fixture.projectFile()), text));

        ScopedScriptedDialogs script;
        QVERIFY(mCommon::RecoverInterruptedChange(fixture.projectFile()));
        QCOMPARE(fixture.snapshot(), before);
        QCOMPARE(TestSupport::readAll(victim), QByteArray("years of work"));
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(!script.messages().first().contains(QStringLiteral("Delete")));
        QVERIFY(!script.messages().first().contains(QStringLiteral("removed")));
    }

    // A rename of the change refused after the file was made: the project
    // is taken back and the made file goes with the change.
    void makingFileFailed_data()
    {
        QTest::addColumn<int>("stopAt");
        for (int stopAt = 3; stopAt <= 6; ++stopAt)
            QTest::addRow("rename %d fails", stopAt) << stopAt;
    }
    void makingFileFailed()
    {
        QFETCH(int, stopAt);
        FilterFixture fixture;
        makeProject(fixture);
        const Snapshot before = fixture.snapshot();
        QTemporaryDir outside;
        const QString made = outside.filePath(QStringLiteral("package.zip"));
        CountedRenames counted(stopAt, CountedRenames::At::Fail);
        QString error;
        QVERIFY(!runChangeMaking(fixture, made, &error));
        QVERIFY2(error.contains(QStringLiteral("The disk refused the rename")), qPrintable(error));
        QCOMPARE(fixture.snapshot(), before);
        QVERIFY(!QFileInfo::exists(made));
    }

    // A journal whose writer has ended is finished by the next change, which
    // then goes on; one whose writer may still finish it (running, and
    // listed by the project's lock) stops it, naming the writer. A journal
    // of an earlier version names no writer: it counts as ended while no
    // other program on this computer holds the project.
    void nextChangeAfterOneCutShort_data()
    {
        QTest::addColumn<bool>("named");   // the journal names its writer
        QTest::addColumn<bool>("running"); // the writer's process answers as one of another user
        QTest::addColumn<bool>("listed");  // the project's lock lists it
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("writer ended") << true << false << false << true;
        QTest::newRow("writer ended, still listed") << true << false << true << true;
        QTest::newRow("writer runs and holds the project") << true << true << true << false;
        QTest::newRow("writer runs, project closed there") << true << true << false << true;
        QTest::newRow("earlier version, no other holder") << false << false << false << true;
        QTest::newRow("earlier version, another program holds the project") << false << true << true << false;
    }

    void nextChangeAfterOneCutShort()
    {
        QFETCH(bool, named);
        QFETCH(bool, running);
        QFETCH(bool, listed);
        QFETCH(bool, goesOn);
        FilterFixture fixture;
        makeProject(fixture);
        const QString projectFile = fixture.projectFile();
        QVERIFY(killedAt(fixture, 2));
        const qint64 writer = writerOf(projectFile);
        QVERIFY(writer > 0);
        if (!named)
            dropWriter(projectFile);
        std::optional<OtherUsersProcess> alive;
        if (running)
            alive.emplace(writer);
        if (listed)
            QVERIFY(TestSupport::writeAll(ProjectLock::pathFor(projectFile),
                                          QStringLiteral("holder\t%1\t%2\tTranslator\t\n")
                                              .arg(writer)
                                              .arg(QSysInfo::machineHostName())
                                              .toUtf8()));
        const Snapshot cut = fixture.snapshot();

        StagedRewrite next(projectFile, QStringLiteral("Next"));
        const bool committed = next.stage(projectFile, u"<project>next</project>") == WorkFile::Staged && next.commit();

        QCOMPARE(committed, goesOn);
        if (!goesOn) {
            QCOMPARE(fixture.snapshot(), cut);
            const QString error = next.errorString();
            QVERIFY2(error.startsWith(QStringLiteral("An earlier change of the project (Adding French)")), qPrintable(error));
            QCOMPARE(error.contains(QStringLiteral(" (process %1) on computer ").arg(writer)), named);
            return;
        }
        QCOMPARE(FilterFixture::text(projectFile), QStringLiteral("<project>next</project>"));
        Snapshot now = fixture.snapshot();
        Snapshot finished = m_states.after;
        for (Snapshot *files : {&now, &finished}) {
            files->remove(QStringLiteral("Book.vlp"));
            files->remove(QStringLiteral(".Book.vlp.lock"));
        }
        QCOMPARE(now, finished);
    }

    // The recovery takes the project file's lock: while another program
    // holds it (a change of its own), the journal waits, and is finished
    // once the lock is let go.
    void recoveryHoldsTheProjectFilesLock()
    {
        FilterFixture fixture;
        makeProject(fixture);
        const QString projectFile = fixture.projectFile();
        QVERIFY(killedAt(fixture, 3));
        const Snapshot cut = fixture.snapshot();
        const int held = ::open(QFile::encodeName(projectFile).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX), 0);
        std::atomic<bool> done = false;
        ChangeJournal::Recovery recovery;
        std::thread recovering([&] {
            recovery = ChangeJournal::recover(projectFile);
            done = true;
        });
        const auto letGo = [&] {
            ::close(held);
            recovering.join();
        };
        auto atFailure = qScopeGuard(letGo);
        QVERIFY(QTest::qWaitFor([&] { return done || LockWaiters::waitFor(projectFile); }, TestSupport::WaitLimit));
        QVERIFY(!done);
        QCOMPARE(fixture.snapshot(), cut);
        atFailure.dismiss();
        letGo();
        QCOMPARE(recovery.outcome, ChangeJournal::Finished);
        QCOMPARE(fixture.snapshot(), m_states.after);
    }

    // Each file the commit puts in place is locked against other programs
    // from the moment it takes its name until the change is complete: the
    // lock of the file replaced does not hold the one that replaced it.
    void commitHoldsEachFileItPutsInPlace()
    {
        FilterFixture fixture;
        makeProject(fixture);
        const QStringList targets{QDir::cleanPath(fixture.file(QStringLiteral("chapter1.xml"))),
                                  QDir::cleanPath(fixture.file(QStringLiteral("chapter9.xml"))),
                                  QDir::cleanPath(fixture.projectFile())};
        LockProbe probe(targets);
        QVERIFY(runChange(fixture));
        QCOMPARE(probe.open(), QStringList());
        QCOMPARE(probe.held(), (QStringList{QStringLiteral("chapter1.xml"), QStringLiteral("chapter9.xml"),
                                            QStringLiteral("Book.vlp")}));
    }
};

QTEST_MAIN(tst_changejournal)
#include "tst_changejournal.moc"
