#include "common/CountedRenames.h"
#include "common/LockWaiters.h"
#include "common/ProjectFiles.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/fs/FileReplace.h"
#include "platform/fs/LockWait.h"
#include "store/ChangeJournal.h"
#include "store/ChangeLock.h"
#include "store/ProjectLock.h"
#include "store/StagedRewrite.h"
#include "store/cSAXAddLanguage.h"
#include "store/mCommon.h"
#include "support/FilterFixture.h"
#include "support/OtherHolder.h"
#include "support/SecondProcess.h"

#include <QSysInfo>
#include <QTemporaryDir>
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

// The journal with its writer line as line ("" for none, as a version that
// named no writer wrote it).
void setWriter(const QString &projectFile, const QString &line)
{
    const QString path = ChangeJournal::pathFor(projectFile);
    QString journal = QString::fromUtf8(TestSupport::readAll(path));
    journal.replace(QRegularExpression(QStringLiteral("^writer\t[^\n]*\n"), QRegularExpression::MultilineOption), line);
    QVERIFY(TestSupport::writeAll(path, journal.toUtf8()));
}

// The writer line naming pid on host.
QString writerLine(qint64 pid, const QString &host)
{
    return QStringLiteral("writer\t%1\t%2\tTranslator\n").arg(pid).arg(host);
}

// The lock file listing one more holder, pid on host in slot, as a
// Translator that held the project wrote it.
void listHolder(const QString &projectFile, qint64 slot, qint64 pid, const QString &host)
{
    QFile lock(ProjectLock::pathFor(projectFile));
    QVERIFY(lock.open(QIODevice::Append));
    lock.write(QStringLiteral("slot\t%1\t%2\t%3\tTranslator\t\n").arg(slot).arg(pid).arg(host).toUtf8());
}

const char *outcomeName(ChangeJournal::Outcome outcome)
{
    static const char *const names[] = {"no change", "finished", "rolled back", "failed", "pending"};
    return names[outcome];
}

// The files of the fixture's project folder in a snapshot, by their path
// inside that folder.
Snapshot insideBook(const Snapshot &files)
{
    Snapshot book;
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        if (file.key().startsWith(QStringLiteral("Book/")))
            book.insert(file.key().mid(5), file.value());
    return book;
}

// Keeping an old content under a second name where the file system has no
// hard links (another file system, a folder): it is renamed instead, and
// counted as a step as the link is.
class RenamingKeep : public CountedRenames
{
public:
    using CountedRenames::CountedRenames;
    bool keep(const QString &from, const QString &to, QString *error) override { return rename(from, to, error); }
};

// The answer of work in a process of its own, "" when it did not answer
// within the tests' limit (it waited for ever, on a pipe say).
QByteArray answerInTime(const SecondProcess::Work &work)
{
    SecondProcess process([&](const SecondProcess::Ready &ready) {
        ::alarm(TestSupport::WaitLimit / 1000);
        return work(ready);
    });
    process.start();
    return process.answer();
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
        // A work file's name: the run's mark and six letters and digits.
        const QString work = QStringLiteral("??????????????");
        for (const QString &name : QDir(folder).entryList({QStringLiteral(".*.xml.") + work}, QDir::Files | QDir::Hidden))
            QVERIFY(QFile::remove(folder + name));
        for (const QString &name : QDir(folder + QStringLiteral("..")).entryList({QStringLiteral(".Book.vlp.") + work}, QDir::Files | QDir::Hidden))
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

    void failedWithoutHardLinks_data()
    {
        failedAtEveryRename_data();
    }

    // Where an old content cannot be kept by a second link (no hard links
    // on that file system), it is renamed aside: a rename the disk refuses
    // afterwards still takes every file back.
    void failedWithoutHardLinks()
    {
        QFETCH(int, stopAt);
        FilterFixture fixture;
        makeProject(fixture);
        RenamingKeep counted(stopAt, CountedRenames::At::Fail);
        QString error;
        QVERIFY(!runChange(fixture, &error));
        QCOMPARE(fixture.snapshot(), m_states.before);
        QVERIFY2(error.contains(QStringLiteral("The disk refused the rename")), qPrintable(error));
    }

    void killedWithoutHardLinks_data()
    {
        killedAtEveryRename_data();
    }

    // The same change killed at any step: the next open finishes it, or
    // takes it back where a file's new content is lost, byte for byte.
    void killedWithoutHardLinks()
    {
        QFETCH(int, stopAt);
        FilterFixture fixture;
        makeProject(fixture);
        QVERIFY(CountedRenames::killedAt(stopAt, [&] {
            RenamingKeep renaming(stopAt, CountedRenames::At::Kill);
            runChange(fixture);
        }));
        ScopedScriptedDialogs script;
        QVERIFY(mCommon::RecoverInterruptedChange(fixture.projectFile()));
        QCOMPARE(fixture.snapshot(), stopAt == 1 ? m_states.before : m_states.after);
    }

    // The user keeps the book on another disk: the project folder is a
    // link to it. A change killed at any step there is recovered by the
    // next program that writes (another process), which goes on with its
    // own change; nothing of the killed run is left, there or beside the
    // project file.
    void linkedBookFolderAfterAKill_data()
    {
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<bool>("byOpening");
        for (int stopAt = 1; stopAt <= m_states.renames; ++stopAt) {
            QTest::addRow("killed at rename %d, another program writes", stopAt) << stopAt << false;
            QTest::addRow("killed at rename %d, another program opens", stopAt) << stopAt << true;
        }
    }

    void linkedBookFolderAfterAKill()
    {
        QFETCH(int, stopAt);
        QFETCH(bool, byOpening);
        FilterFixture fixture;
        makeProject(fixture);
        QTemporaryDir disk;
        const QString book = disk.filePath(QStringLiteral("Book"));
        QVERIFY(QDir().rename(fixture.projectFolder(), book));
        QVERIFY(QFile::link(book, fixture.projectFolder().chopped(1)));
        QVERIFY(killedAt(fixture, stopAt));

        const QByteArray said = answerInTime([&](const SecondProcess::Ready &) {
            ScopedScriptedDialogs script;
            if (byOpening) {
                const bool opened = mCommon::RecoverInterruptedChange(fixture.projectFile());
                return QByteArray(opened ? "opened" : "refused") + script.messages().join(QLatin1Char('\n')).toUtf8();
            }
            StagedRewrite next(fixture.projectFile(), QStringLiteral("Next"));
            if (next.stage(fixture.file(QStringLiteral("chapter2.xml")), u"<chapter>next</chapter>") != WorkFile::Staged
                || !next.commit())
                return QByteArray("refused") + next.errorString().toUtf8();
            return QByteArray("written") + script.messages().join(QLatin1Char('\n')).toUtf8();
        });
        QVERIFY2(said.startsWith(byOpening ? "opened" : "written"), said.constData());
        QVERIFY2(said.contains("finished") == (stopAt > 1), said.constData());
        Snapshot expected = insideBook(stopAt == 1 ? m_states.before : m_states.after);
        Snapshot now = ProjectFiles::snapshotWithModes(book);
        if (!byOpening) {
            QCOMPARE(FilterFixture::text(book + QStringLiteral("/chapter2.xml")), QStringLiteral("<chapter>next</chapter>"));
            expected.remove(QStringLiteral("chapter2.xml"));
            now.remove(QStringLiteral("chapter2.xml"));
        }
        QCOMPARE(now, expected);
        // Beside the project file: the project file alone.
        QCOMPARE(QFileInfo(fixture.projectFile()).absoluteDir().entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("Book.vlp")});
    }

    // A journal that is no regular file (a pipe, which would wait for a
    // writer for ever; a link, to /dev/zero, which never ends; a folder):
    // the open, and the next write by another program while this one holds
    // the project, each refuse at once, naming it and saying what to do;
    // nothing of the project changes.
    void journalThatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("a named pipe") << "pipe" << "it is a named pipe, not a regular file";
        QTest::newRow("a link to /dev/zero") << "zero" << "it is a symbolic link, not a regular file";
        QTest::newRow("a dangling link") << "dangling" << "it is a symbolic link, not a regular file";
        QTest::newRow("a folder") << "folder" << "it is a folder, not a regular file";
    }

    void journalThatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        FilterFixture fixture;
        makeProject(fixture);
        // Taken first: a snapshot reads every file, which a pipe would not let it.
        const Snapshot before = fixture.snapshot();
        const QString journal = ChangeJournal::pathFor(fixture.projectFile());
        const QByteArray name = QFile::encodeName(journal);
        if (kind == QLatin1String("pipe"))
            QVERIFY(::mkfifo(name.constData(), 0644) == 0);
        else if (kind == QLatin1String("zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), journal));
        else if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(fixture.file(QStringLiteral("gone")), journal));
        else
            QVERIFY(QDir().mkdir(journal));
        // Author holds the project meanwhile.
        OtherHolder author(fixture.projectFile(), QStringLiteral("Author"));
        const QByteArray opened = answerInTime([&](const SecondProcess::Ready &) {
            ScopedScriptedDialogs script;
            const bool opened = mCommon::RecoverInterruptedChange(fixture.projectFile());
            return QByteArray(opened ? "opened\n" : "refused\n") + script.messages().join(QLatin1Char('\n')).toUtf8();
        });
        QVERIFY2(opened.startsWith("refused\n"), opened.constData());
        QVERIFY2(opened.contains(QStringLiteral("The journal %1 cannot be read: %2").arg(journal, said).toUtf8()), opened.constData());
        QVERIFY2(opened.contains("move the journal aside"), opened.constData());
        const QByteArray saved = answerInTime([&](const SecondProcess::Ready &) {
            ScopedScriptedDialogs script;
            WorkFile work = WorkFile::ofProject(fixture.projectFile(), fixture.file(QStringLiteral("chapter1.xml")));
            cSAXAddLanguage filter;
            filter.Lang(QStringLiteral("fr"));
            const bool saved = work.rewrite(fixture.file(QStringLiteral("chapter1.xml")), filter) == WorkFile::Replaced;
            return QByteArray(saved ? "saved\n" : "refused\n") + work.errorString().toUtf8();
        });
        QVERIFY2(saved.startsWith("refused\n"), saved.constData());
        QVERIFY2(saved.contains(said.toUtf8()) && saved.contains("move the journal aside"), saved.constData());
        author.close();
        QVERIFY(QFileInfo(journal).isDir() && !QFileInfo(journal).isSymLink() ? QDir().rmdir(journal) : QFile::remove(journal));
        // The holder's close gives the project file its write bits back.
        Snapshot now = fixture.snapshot();
        Snapshot was = before;
        for (Snapshot *files : {&now, &was})
            files->remove(QStringLiteral("Book.vlp"));
        QCOMPARE(now, was);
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
                                            "The file \"%1\" it was writing was left as it is: what it holds now may "
                                            "not fit the project. "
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
        // Nor is the user's file said to be the change's.
        QVERIFY2(!script.messages().first().contains(QStringLiteral("made for the change")), qPrintable(script.messages().first()));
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

    // A journal nobody holds the change lock of is finished by the next
    // change, whatever process number and computer it names as its writer,
    // whoever holds the project: the change goes on, and the user is told
    // once. A journal of an earlier version names no writer.
    void nextChangeAfterOneCutShort_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("writer ended") << "ended";
        QTest::newRow("its process number now another process's") << "reused";
        QTest::newRow("on another computer, with the process number of a holder here") << "elsewhere";
        QTest::newRow("earlier version, another program holds the project") << "earlier";
    }

    void nextChangeAfterOneCutShort()
    {
        QFETCH(QString, writer);
        FilterFixture fixture;
        makeProject(fixture);
        const QString projectFile = fixture.projectFile();
        QVERIFY(killedAt(fixture, 2));
        QVERIFY(writerOf(projectFile) > 0);
        std::optional<OtherHolder> holder;
        if (writer == QLatin1String("elsewhere") || writer == QLatin1String("earlier"))
            holder.emplace(projectFile, QStringLiteral("Author"));
        QString by = QStringLiteral(" by tst_changejournal (process %1) on computer %2").arg(writerOf(projectFile)).arg(QSysInfo::machineHostName());
        if (writer == QLatin1String("reused")) {
            // Journal and lock file name a live process of another program.
            setWriter(projectFile, writerLine(1, QSysInfo::machineHostName()));
            listHolder(projectFile, 9, 1, QSysInfo::machineHostName());
            by = QStringLiteral(" by Translator (process 1) on computer %1").arg(QSysInfo::machineHostName());
        } else if (writer == QLatin1String("elsewhere")) {
            // The lock lists the holder here, and the writer there under its process number.
            setWriter(projectFile, writerLine(holder->pid(), QStringLiteral("elsewhere.example")));
            listHolder(projectFile, 9, holder->pid(), QStringLiteral("elsewhere.example"));
            by = QStringLiteral(" by Translator (process %1) on computer elsewhere.example").arg(holder->pid());
        } else if (writer == QLatin1String("earlier")) {
            setWriter(projectFile, QString());
            by.clear();
        }

        ScopedScriptedDialogs script;
        {
            StagedRewrite next(projectFile, QStringLiteral("Next"));
            QCOMPARE(next.stage(projectFile, u"<project>next</project>"), WorkFile::Staged);
            QVERIFY2(next.commit(), qPrintable(next.errorString()));
        }
        QCOMPARE(script.messages(),
                 QStringList{QStringLiteral("An earlier change of the project (Adding French)%1 was interrupted: the "
                                            "program that made it ended before it was complete. It was finished now.")
                                 .arg(by)});
        QCOMPARE(FilterFixture::text(projectFile), QStringLiteral("<project>next</project>"));
        Snapshot now = fixture.snapshot();
        Snapshot finished = m_states.after;
        for (Snapshot *files : {&now, &finished}) {
            files->remove(QStringLiteral("Book.vlp"));
            files->remove(QStringLiteral(".Book.vlp.lock"));
            files->remove(QStringLiteral(".Book.vlp.live"));
        }
        QCOMPARE(now, finished);
    }

    // A journal whose writer's record says nothing of it: a writer field
    // that is zero, not a number, or without a computer. It is refused as
    // damaged, and nothing is touched.
    void journalWithDamagedWriterIsRefused_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("process zero") << writerLine(0, QSysInfo::machineHostName());
        QTest::newRow("process not a number") << QStringLiteral("writer\tabc\thost\tTranslator\n");
        QTest::newRow("process a number and more") << QStringLiteral("writer\t12ab\thost\tTranslator\n");
        QTest::newRow("no computer") << QStringLiteral("writer\t12\t\tTranslator\n");
    }
    void journalWithDamagedWriterIsRefused()
    {
        QFETCH(QString, line);
        FilterFixture fixture;
        makeProject(fixture);
        QVERIFY(killedAt(fixture, 3));
        setWriter(fixture.projectFile(), line);
        // The killed writer's record stays with its journal in the live file.
        const Snapshot cut = fixture.snapshot();

        ScopedScriptedDialogs script;
        QVERIFY(!mCommon::RecoverInterruptedChange(fixture.projectFile()));
        QCOMPARE(fixture.snapshot(), cut);
        QCOMPARE(script.messages().size(), 1);
        QVERIFY2(script.messages().first().contains(QStringLiteral("cannot be read")), qPrintable(script.messages().first()));
    }

    // Two programs recover one journal at once, the first slowed at its
    // renames: once the first has put a new project file in place, the
    // second takes that file's lock at once, but waits for the change lock
    // the first holds, and then finds the journal gone. So the change is
    // finished once, the one who finished it says so, and the files hold
    // what it said.
    void twoRecoverersSlowedAtTheirRenames()
    {
        FilterFixture fixture;
        makeProject(fixture);
        const QString projectFile = fixture.projectFile();
        QVERIFY(killedAt(fixture, 3));
        const auto recovering = [&](int pauseAt) {
            return [&, pauseAt](const SecondProcess::Ready &ready) {
                CountedRenames slowed(pauseAt, CountedRenames::At::Pause, ready);
                return QByteArray(outcomeName(ChangeJournal::recover(projectFile).outcome));
            };
        };
        // Its fifth step renames the last file of the change: the project file is new by then.
        SecondProcess first(recovering(5));
        first.start();
        first.waitReady();
        SecondProcess second(recovering(1));
        second.start();
        const QString journal = ChangeJournal::pathFor(projectFile);
        QVERIFY(QTest::qWaitFor([&] { return LockWaiters::waitFor(ProjectLock::livePathFor(projectFile)) || !QFile::exists(journal); },
                                TestSupport::WaitLimit));
        QVERIFY2(QFile::exists(journal), "The second recovered the journal the first was recovering.");
        first.letGo();
        QCOMPARE(first.answer(), QByteArray("finished"));
        QCOMPARE(second.answer(), QByteArray("no change"));
        QCOMPARE(fixture.snapshot(), m_states.after);
    }

    // The recovery waits while another program holds the project file's
    // lock (a change of its own) or the change lock (the journal's writer,
    // at work on it still), and finishes the journal once it is let go.
    void recoveryWaitsForTheLocks_data()
    {
        QTest::addColumn<bool>("changeLock");
        QTest::newRow("the project file's lock") << false;
        QTest::newRow("the change lock") << true;
    }
    void recoveryWaitsForTheLocks()
    {
        QFETCH(bool, changeLock);
        FilterFixture fixture;
        makeProject(fixture);
        const QString projectFile = fixture.projectFile();
        QVERIFY(killedAt(fixture, 3));
        const Snapshot cut = fixture.snapshot();
        SecondProcess holder([&](const SecondProcess::Ready &ready) {
            if (changeLock) {
                const ChangeLock lock(projectFile, false);
                ready();
                return QByteArray(lock.held() ? "held" : "not held");
            }
            const int file = ::open(QFile::encodeName(projectFile).constData(), O_RDONLY | O_CLOEXEC);
            const bool held = ::flock(file, LOCK_EX) == 0;
            ready();
            return QByteArray(held ? "held" : "not held");
        });
        holder.start();
        holder.waitReady();
        std::atomic<bool> done = false;
        ChangeJournal::Recovery recovery;
        std::thread recovering([&] {
            recovery = ChangeJournal::recover(projectFile);
            done = true;
        });
        const auto letGo = [&] {
            holder.letGo();
            recovering.join();
        };
        auto atFailure = qScopeGuard(letGo);
        const QString waitedFor = changeLock ? ProjectLock::livePathFor(projectFile) : projectFile;
        QVERIFY(QTest::qWaitFor([&] { return done || LockWaiters::waitFor(waitedFor); }, TestSupport::WaitLimit));
        QVERIFY(!done);
        QCOMPARE(fixture.snapshot(), cut);
        atFailure.dismiss();
        letGo();
        QCOMPARE(holder.answer(), QByteArray("held"));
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
