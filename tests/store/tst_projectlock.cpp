#include "common/ChildAsUser.h"
#include "common/FailingRename.h"
#include "common/FullDisk.h"
#include "common/LockWaiters.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/fs/FileAttributes.h"
#include "store/BookRemoval.h"
#include "store/ProjectLock.h"
#include "store/StagedRewrite.h"
#include "store/cBookFile.h"
#include "store/cProject.h"
#include "store/mCommon.h"
#include "platform/fs/FileReplace.h"
#include "support/OtherHolder.h"
#include "support/SecondProcess.h"
#include "support/EndedRun.h"
#include "support/StoreFixture.h"

#include <QSysInfo>
#include <atomic>
#include <fcntl.h>
#include <optional>
#include <QtTest>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const QString InUse = QStringLiteral("Project is used by other application or has not been closed correctly. "
                                     "Are you sure, that project is not used by any application?");

// The in-use question naming one holder.
QString inUseBy(const QString &program, qint64 pid, const QString &host = QSysInfo::machineHostName())
{
    return InUse + QStringLiteral("\r\n\r\nHeld by %1 (process %2) on computer %3").arg(program).arg(pid).arg(host);
}

// A process id that no process has any more.
qint64 endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

unsigned modeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

gid_t groupOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_gid : gid_t(-1);
}

// A group this process is not in by default, for files shared in a group.
gid_t sharedGroup()
{
    return ::getegid() + 4242;
}

bool setGroup(const QString &path, gid_t group)
{
    return ::chown(QFile::encodeName(path).constData(), uid_t(-1), group) == 0;
}

// The holders the lock lists that hold their slot, by process id.
QList<qint64> liveHolders(const QString &projectFile)
{
    QList<qint64> pids;
    for (const ProjectLock::Holder &holder : ProjectLock::holdersOf(projectFile).live)
        pids << holder.pid;
    return pids;
}

bool setMode(const QString &path, unsigned mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The lock a Translator left that held the project (marked) in slot 1,
// writing archive; an earlier version's entry names no slot.
void leaveLock(const StoreFixture &fixture, qint64 pid, const QString &host, const QString &archive = {},
               bool earlier = false)
{
    const QByteArray kind = earlier ? "holder\t" : "slot\t1\t";
    QVERIFY(TestSupport::writeAll(ProjectLock::pathFor(fixture.projectFile()),
                                  kind + QByteArray::number(pid) + '\t' + host.toUtf8() + "\tTranslator\t"
                                      + archive.toUtf8() + '\n'));
    QVERIFY(FileAttributes::setReadOnly(fixture.projectFile()));
}

// The lock file with every entry naming pid and host instead of its own:
// as a program of another computer, or one whose process number the system
// has given again, would have written it.
void renameHolders(const QString &projectFile, qint64 pid, const QString &host)
{
    const QString path = ProjectLock::pathFor(projectFile);
    QString lock = QString::fromUtf8(TestSupport::readAll(path));
    lock.replace(QRegularExpression(QStringLiteral("^(slot\t\\d+)\t\\d+\t[^\t]*\t"), QRegularExpression::MultilineOption),
                 QStringLiteral("\\1\t%1\t%2\t").arg(pid).arg(host));
    QVERIFY(TestSupport::writeAll(path, lock.toUtf8()));
}

// The lock file with every entry naming archive as the archive it writes.
void setArchives(const QString &projectFile, const QString &archive)
{
    const QString path = ProjectLock::pathFor(projectFile);
    QString lock = QString::fromUtf8(TestSupport::readAll(path));
    lock.replace(QRegularExpression(QStringLiteral("^((?:[^\t\n]*\t){5})[^\n]*$"), QRegularExpression::MultilineOption),
                 QStringLiteral("\\1") + archive);
    QVERIFY(TestSupport::writeAll(path, lock.toUtf8()));
}

void leaveFiles(const QStringList &files)
{
    for (const QString &file : files) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        TestSupport::writeAll(file, "partial");
    }
}

// What a run leaves when it is killed inside a rewrite, a picture's import
// or an Add Language, with the language image folders it finds.
QStringList leaveWorkFiles(const StoreFixture &fixture)
{
    for (const char *language : {"en", "de"})
        QDir().mkpath(fixture.projectFolder() + QStringLiteral("img/") + QLatin1String(language));
    return EndedRun::leave(fixture.projectFile());
}

// Files of the project whose names come close to a work file's, or are a
// work file's names no run recorded, and a folder named like a staged one
// that holds a file.
QStringList leaveOwnFiles(const StoreFixture &fixture)
{
    const QStringList files{fixture.projectFolder() + QStringLiteral("img/en/.import-notes"),
                            fixture.projectFolder() + QStringLiteral("img/en/import-Ab12Cd"),
                            fixture.projectFolder() + QStringLiteral("img/.import-Ab12Cd"),
                            fixture.projectFolder() + QStringLiteral("img/en/picture.png"),
                            fixture.projectFolder() + QStringLiteral("img/.fr.Qw3Er4/picture.png"),
                            fixture.projectFolder() + QStringLiteral(".chapter1.xml.Ab12Cd"),
                            fixture.projectFolder() + QStringLiteral("vellumor.xml"),
                            fixture.path(QStringLiteral(".Book.vlp.Zz9Yy8")),
                            fixture.projectFolder() + QStringLiteral("img/de/.import-x9Y8z7")};
    leaveFiles(files);
    return files;
}

bool anyExists(const QStringList &files)
{
    return std::any_of(files.cbegin(), files.cend(), [](const QString &file) { return QFile::exists(file); });
}

} // namespace

// The lock file beside the in-use marker: who holds the project, which
// write bits the marker took, and what a run that ended left behind.
class tst_projectlock : public QObject
{
    Q_OBJECT

private slots:
    // A marker whose holder has ended (its slot is free) is taken over with a
    // note instead of the question, whatever process number and computer it
    // names; what that run left is removed.
    void markOfEndedHolderTakenOver_data()
    {
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<QString>("host");
        QTest::newRow("process gone") << endedProcess() << QSysInfo::machineHostName();
        QTest::newRow("process number now another process's") << qint64(1) << QSysInfo::machineHostName();
        QTest::newRow("on another computer") << qint64(1) << QStringLiteral("elsewhere.example");
    }
    void markOfEndedHolderTakenOver()
    {
        QFETCH(qint64, pid);
        QFETCH(QString, host);
        StoreFixture fixture;
        leaveLock(fixture, pid, host, QStringLiteral("backup.zip"));
        const QStringList left = leaveWorkFiles(fixture);
        const QStringList own = leaveOwnFiles(fixture);
        const QString partial = fixture.path(QStringLiteral("backup.zip.Qw3Er4"));
        QVERIFY(TestSupport::writeAll(partial, "PK"));

        ScopedScriptedDialogs script;
        QVERIFY(mCommon::MayOpenProject(fixture.projectFile()));
        QCOMPARE(script.messages(),
                 QStringList{QStringLiteral("Project was left open by Translator (process %1) on computer %2, which has "
                                            "ended. The project is taken over.")
                                 .arg(pid)
                                 .arg(host)});
        QVERIFY(script.unanswered().isEmpty());
        QVERIFY(!anyExists(left));
        QVERIFY(!QFile::exists(partial));
        for (const QString &file : own)
            QVERIFY2(QFile::exists(file), qPrintable(file));
        // Taken, the ended holder's entry goes; closed, the mark with it.
        QVERIFY(ProjectLock::take(fixture.projectFile(), QStringLiteral("Author")));
        QCOMPARE(liveHolders(fixture.projectFile()), QList<qint64>{QCoreApplication::applicationPid()});
        QVERIFY(ProjectLock::holdersOf(fixture.projectFile()).ended.isEmpty());
        QCOMPARE(ProjectLock::release(fixture.projectFile()), QString());
        QVERIFY(!FileAttributes::isReadOnly(fixture.projectFile()));
    }

    // An archive a lock file names outside the project's folder (absolute,
    // through "..", through a link inside the folder) is never touched, not
    // even its partial files, whether its holder has ended or may still
    // run: the open says so, naming the entry.
    void archiveOutsideLeftAlone_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<bool>("ended");
        for (const bool ended : {true, false}) {
            const char *holder = ended ? "ended holder" : "live holder";
            QTest::addRow("absolute, %s", holder) << QStringLiteral("@OUT@/backup.zip") << ended;
            QTest::addRow("absolute inside, %s", holder) << QStringLiteral("@IN@/backup.zip") << ended;
            QTest::addRow("parent folder, %s", holder) << QStringLiteral("../@OUTNAME@/backup.zip") << ended;
            QTest::addRow("through a link, %s", holder) << QStringLiteral("linked/backup.zip") << ended;
        }
    }

    void archiveOutsideLeftAlone()
    {
        QFETCH(QString, archive);
        QFETCH(bool, ended);
        StoreFixture fixture;
        QTemporaryDir outside(QDir(fixture.path(QStringLiteral(".."))).absolutePath() + QStringLiteral("/outside-XXXXXX"));
        QVERIFY(outside.isValid());
        QVERIFY(QFile::link(outside.path(), fixture.path(QStringLiteral("linked"))));
        const QString partial = outside.filePath(QStringLiteral("backup.zip.Qw3Er4"));
        QVERIFY(TestSupport::writeAll(partial, "PK"));
        const QString inside = fixture.path(QStringLiteral("backup.zip.Qw3Er4"));
        QVERIFY(TestSupport::writeAll(inside, "PK"));
        archive.replace(QStringLiteral("@OUTNAME@"), QFileInfo(outside.path()).fileName())
            .replace(QStringLiteral("@OUT@"), outside.path())
            .replace(QStringLiteral("@IN@"), QFileInfo(fixture.projectFile()).absolutePath());
        std::optional<OtherHolder> other;
        if (ended) {
            leaveLock(fixture, endedProcess(), QSysInfo::machineHostName(), archive);
        } else {
            other.emplace(fixture.projectFile(), QStringLiteral("Translator"));
            setArchives(fixture.projectFile(), archive);
        }

        ScopedScriptedDialogs script;
        if (!ended)
            script.answer(Dialogs::Yes);
        QVERIFY(mCommon::MayOpenProject(fixture.projectFile()));
        QVERIFY(QFile::exists(partial));
        QVERIFY(QFile::exists(inside));
        const QStringList messages = script.messages();
        QVERIFY(!messages.isEmpty());
        QCOMPARE(messages.last(), QStringLiteral("The lock file %1 names the archive \"%2\", which is no file inside the "
                                                 "project's folder %3. It is left alone.")
                                      .arg(ProjectLock::pathFor(fixture.projectFile()), archive,
                                           QFileInfo(fixture.projectFile()).absolutePath()));
        // The entry stays as its holder wrote it.
        QVERIFY(TestSupport::readAll(ProjectLock::pathFor(fixture.projectFile())).contains(archive.toUtf8()));
    }

    // This program notes an archive inside the project's folder by its
    // path relative to the folder, and one elsewhere not at all.
    void archiveNotedRelative()
    {
        StoreFixture fixture;
        QTemporaryDir outside;
        const QString projectFile = fixture.projectFile();
        QVERIFY(ProjectLock::take(projectFile, QStringLiteral("Author")));
        ProjectLock::noteArchive(projectFile, fixture.path(QStringLiteral("backup.zip")));
        QVERIFY(TestSupport::readAll(ProjectLock::pathFor(projectFile)).contains("\tAuthor\tbackup.zip\n"));
        QCOMPARE(ProjectLock::holdersOf(projectFile).live.value(0).archive, fixture.path(QStringLiteral("backup.zip")));
        ProjectLock::noteArchive(projectFile, outside.filePath(QStringLiteral("backup.zip")));
        QVERIFY(TestSupport::readAll(ProjectLock::pathFor(projectFile)).contains("\tAuthor\t\n"));
        ProjectLock::release(projectFile);
    }

    // A holder that holds its slot, in a process of its own: the question
    // names it, whatever process number and computer its entry names; No
    // leaves all as it is, Yes opens and removes the work files no run
    // holds (a run holds those it writes), and closing the project again
    // keeps the marker for the holder. An entry an earlier version wrote
    // holds no slot: it is asked about too, and dropped once taken over.
    void markOfLiveHolderAsks_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("held"); // marker kept after a close
        QTest::newRow("holder here") << "live" << QSysInfo::machineHostName() << true;
        QTest::newRow("holder on another computer") << "live" << QStringLiteral("elsewhere.example") << true;
        QTest::newRow("earlier version's entry") << "earlier" << QSysInfo::machineHostName() << false;
        QTest::newRow("no lock file") << "none" << QString() << false;
    }

    void markOfLiveHolderAsks()
    {
        QFETCH(QString, holder);
        QFETCH(QString, host);
        QFETCH(bool, held);
        for (const int answer : {int(Dialogs::No), int(Dialogs::Yes)}) {
            StoreFixture fixture;
            std::optional<OtherHolder> other;
            // Named by a process number that is gone: only the slot tells.
            const qint64 named = endedProcess();
            if (holder == QLatin1String("live")) {
                other.emplace(fixture.projectFile(), QStringLiteral("Translator"));
                renameHolders(fixture.projectFile(), named, host);
            } else if (holder == QLatin1String("earlier")) {
                leaveLock(fixture, named, host, {}, true);
            } else {
                QVERIFY(FileAttributes::setReadOnly(fixture.projectFile()));
            }
            const QStringList left = leaveWorkFiles(fixture);
            ScopedScriptedDialogs script;
            script.answer(answer);
            QCOMPARE(mCommon::MayOpenProject(fixture.projectFile()), answer == Dialogs::Yes);
            QCOMPARE(script.messages(), QStringList{holder != QLatin1String("none")
                                                        ? inUseBy(QStringLiteral("Translator"), named, host)
                                                        : InUse});
            QCOMPARE(anyExists(left), answer == Dialogs::No);
            if (answer == Dialogs::No)
                continue;
            ProjectLock::take(fixture.projectFile(), QStringLiteral("Author"));
            ProjectLock::release(fixture.projectFile());
            QCOMPARE(FileAttributes::isReadOnly(fixture.projectFile()), held);
            QCOMPARE(liveHolders(fixture.projectFile()), held ? QList<qint64>{named} : QList<qint64>());
        }
    }

    // A holder the lock lists that may still run is asked about also where
    // it could not mark the file (it is not the file's owner); a mark whose
    // lock lists no holder but keeps the write bits was left by a close
    // that could not clear it: nobody uses the project, so nothing is asked.
    void askedAboutLockNotMark_data()
    {
        QTest::addColumn<QByteArray>("lock");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("asked");
        const QByteArray earlier = "holder\t1\t" + QSysInfo::machineHostName().toUtf8() + "\tTranslator\t\n";
        QTest::newRow("earlier version's holder, not marked") << earlier << false << true;
        QTest::newRow("mark left with the write bits") << QByteArray("writebits\t220\n") << true << false;
        QTest::newRow("write bits without a mark") << QByteArray("writebits\t220\n") << false << false;
    }
    void askedAboutLockNotMark()
    {
        QFETCH(QByteArray, lock);
        QFETCH(bool, marked);
        QFETCH(bool, asked);
        StoreFixture fixture;
        const QString projectFile = fixture.projectFile();
        QVERIFY(setMode(projectFile, marked ? 0444 : 0664));
        QVERIFY(TestSupport::writeAll(ProjectLock::pathFor(projectFile), lock));
        ScopedScriptedDialogs script;
        script.answer(Dialogs::No);
        QCOMPARE(mCommon::MayOpenProject(projectFile), !asked);
        QCOMPARE(script.messages(), asked ? QStringList{inUseBy(QStringLiteral("Translator"), 1, QSysInfo::machineHostName())}
                                          : QStringList());
        if (asked)
            return;
        // The write bits the lock kept come back with the last close.
        ProjectLock::take(projectFile, QStringLiteral("Author"));
        ProjectLock::release(projectFile);
        QCOMPARE(modeOf(projectFile), 0664u);
        QVERIFY(!QFile::exists(ProjectLock::pathFor(projectFile)));
    }

    // Two programs on one project, each a process of its own: whichever
    // leaves first, closing or killed, the marker stays for the other, a
    // third open is asked naming it, and the write bits come back when the
    // last one closes.
    void twoHolders_data()
    {
        QTest::addColumn<bool>("thisFirst");
        QTest::addColumn<bool>("killed"); // the other leaves without closing
        QTest::newRow("this one closes first") << true << false;
        QTest::newRow("the other closes first") << false << false;
        QTest::newRow("the other is killed first") << false << true;
    }

    void twoHolders()
    {
        QFETCH(bool, thisFirst);
        QFETCH(bool, killed);
        StoreFixture fixture;
        const QString projectFile = fixture.projectFile();
        QVERIFY(setMode(projectFile, 0664));
        OtherHolder other(projectFile, QStringLiteral("Translator"));
        const qint64 otherPid = other.pid();
        const qint64 thisPid = QCoreApplication::applicationPid();
        ScopedScriptedDialogs script;
        script.answer(Dialogs::Yes);
        QVERIFY(mCommon::MayOpenProject(projectFile));
        QCOMPARE(script.messages(), QStringList{inUseBy(QStringLiteral("Translator"), otherPid)});
        ProjectLock::take(projectFile, QStringLiteral("Author"));
        QCOMPARE(liveHolders(projectFile), (QList<qint64>{otherPid, thisPid}));

        if (thisFirst)
            ProjectLock::release(projectFile);
        else if (killed)
            other.kill();
        else
            other.close();
        QCOMPARE(modeOf(projectFile), 0444u);
        const qint64 left = thisFirst ? otherPid : thisPid;
        QCOMPARE(liveHolders(projectFile), QList<qint64>{left});

        script.answer(Dialogs::No);
        QVERIFY(!mCommon::MayOpenProject(projectFile));
        QCOMPARE(script.messages().last(),
                 inUseBy(thisFirst ? QStringLiteral("Translator") : QStringLiteral("Author"), left));

        if (thisFirst)
            other.close();
        else
            ProjectLock::release(projectFile);
        QCOMPARE(modeOf(projectFile), 0664u);
        QVERIFY(!QFile::exists(ProjectLock::pathFor(projectFile)));
    }

    // The last holder's close, where this user may not give the project file
    // its write bits back, puts a copy of it in its place: it waits for a
    // change another program is making (which holds the project file's
    // lock) and copies the file that change left, never the one before it.
    void releaseWaitsForAChange()
    {
        if (::geteuid() != 0)
            QSKIP("Hands the project to an ordinary user: needs root.");
        StoreFixture fixture;
        const QString projectFile = fixture.projectFile();
        QVERIFY(ChildAsUser::handTo(QFileInfo(projectFile).absolutePath(), ChildAsUser::nobody()));
        // Marked, and root's: only a copy clears the mark for nobody.
        QVERIFY(::chown(QFile::encodeName(projectFile).constData(), 0, 0) == 0);
        QVERIFY(setMode(projectFile, 0444));
        SecondProcess closing(
            [&](const SecondProcess::Ready &ready) {
                if (!ProjectLock::take(projectFile, QStringLiteral("Translator")))
                    return QByteArray("not taken");
                ready();
                return ProjectLock::release(projectFile).toUtf8();
            },
            ChildAsUser::nobody());
        closing.start();
        closing.waitReady();
        const int change = ::open(QFile::encodeName(projectFile).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(change >= 0);
        QCOMPARE(::flock(change, LOCK_EX), 0);
        closing.letGo();
        const QString lock = ProjectLock::pathFor(projectFile);
        QVERIFY(QTest::qWaitFor([&] { return LockWaiters::waitFor(projectFile) || !QFile::exists(lock); },
                                TestSupport::WaitLimit));
        QVERIFY2(QFile::exists(lock), "The close did not wait for the change.");
        QVERIFY(FileReplace::replace(projectFile, "<project>changed meanwhile</project>"));
        ::close(change);
        QCOMPARE(closing.answer(), QByteArray());
        QCOMPARE(TestSupport::readAll(projectFile), QByteArray("<project>changed meanwhile</project>"));
        QVERIFY(!FileAttributes::isReadOnly(projectFile));
        QVERIFY(!QFile::exists(lock));
    }

    // The write bits the marker takes come back when the project is closed,
    // through saves in between and after a run that ended while it held the
    // project; every rewrite keeps the file's mode. The lock file the first
    // holder makes has the project file's group and mode (its write bits as
    // before the mark), whatever the umask: every user who may write the
    // project file may add to it too.
    void writeBitsKept_data()
    {
        QTest::addColumn<unsigned>("mode");
        QTest::newRow("664") << 0664u;
        QTest::newRow("640") << 0640u;
        QTest::newRow("600") << 0600u;
    }

    void writeBitsKept()
    {
        QFETCH(unsigned, mode);
        StoreFixture fixture;
        const QString projectFile = fixture.projectFile();
        QVERIFY(setMode(projectFile, mode));
        QVERIFY(setGroup(projectFile, sharedGroup()));
        QVERIFY(setMode(fixture.bookFile(), mode));
        const mode_t mask = ::umask(077);
        const auto restore = qScopeGuard([mask] { ::umask(mask); });

        QVERIFY(ProjectLock::take(projectFile, QStringLiteral("Author")));
        QCOMPARE(modeOf(projectFile), mode & ~0222u);
        const QString lock = ProjectLock::pathFor(projectFile);
        QCOMPARE(modeOf(lock), mode);
        QCOMPARE(groupOf(lock), sharedGroup());
        // Rewritten by the next update, it stays so.
        ProjectLock::noteArchive(projectFile, fixture.path(QStringLiteral("package.zip")));
        QCOMPARE(modeOf(lock), mode);
        QCOMPARE(groupOf(lock), sharedGroup());
        cProject project;
        QVERIFY(project.Load(projectFile));
        project.InsertLanguage(QStringLiteral("Deutsch"), QStringLiteral("de"));
        QCOMPARE(modeOf(projectFile), mode & ~0222u);
        ProjectLock::release(projectFile);
        QCOMPARE(modeOf(projectFile), mode);
        QVERIFY(!QFile::exists(ProjectLock::pathFor(projectFile)));

        // Held by a run that ended: the bits it recorded come back.
        {
            OtherHolder ended(projectFile, QStringLiteral("Author"));
        }
        ScopedScriptedDialogs script;
        QVERIFY(mCommon::MayOpenProject(projectFile));
        ProjectLock::take(projectFile, QStringLiteral("Author"));
        ProjectLock::release(projectFile);
        QCOMPARE(modeOf(projectFile), mode);

        cBookFile book;
        QVERIFY(book.Load(fixture.bookFile()));
        book.SetNewTitle(QStringLiteral("Handbuch"), QStringLiteral("en"));
        QCOMPARE(modeOf(fixture.bookFile()), mode);
    }

    // A lock file that cannot be written (its rename refused, a full disk):
    // the program is not listed, so it does not take the project; the
    // project file keeps its mode and group, and no lock file is left.
    void lockFailureLeavesProjectAlone_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("rename refused") << false;
        QTest::newRow("disk full") << true;
    }

    void lockFailureLeavesProjectAlone()
    {
        QFETCH(bool, fullDisk);
        StoreFixture fixture;
        const QString projectFile = fixture.projectFile();
        QVERIFY(setMode(projectFile, 0664));
        QVERIFY(setGroup(projectFile, sharedGroup()));
        {
            std::optional<FailingRename> refused;
            std::optional<FullDisk> full;
            if (fullDisk)
                full.emplace();
            else
                refused.emplace(QStringLiteral(".lock"));
            QString error;
            QVERIFY(!ProjectLock::take(projectFile, QStringLiteral("Author"), &error));
            QVERIFY(!error.isEmpty());
            const ProjectLock::Holders holders = ProjectLock::holdersOf(projectFile);
            QVERIFY(holders.live.isEmpty());
        }
        QCOMPARE(modeOf(projectFile), 0664u);
        QCOMPARE(groupOf(projectFile), sharedGroup());
        QVERIFY(!QFile::exists(ProjectLock::pathFor(projectFile)));
    }

    // A lock file or live file that is no regular file (a pipe, which would
    // wait for a writer for ever; a link, to /dev/zero or to nowhere; a
    // folder): the open, in a process of its own, does not take the project
    // and says why, naming the file and what to do; nothing is made where a
    // link points, and the project file keeps its mode.
    void recordFileThatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        for (const QString &file : {QStringLiteral("lock"), QStringLiteral("live")}) {
            const QByteArray name = file.toUtf8();
            QTest::addRow("%s file a named pipe", name.constData()) << file << "pipe" << "it is a named pipe, not a regular file";
            QTest::addRow("%s file a link to /dev/zero", name.constData()) << file << "zero" << "it is a symbolic link, not a regular file";
            QTest::addRow("%s file a dangling link", name.constData()) << file << "dangling" << "it is a symbolic link, not a regular file";
            QTest::addRow("%s file a folder", name.constData()) << file << "folder" << "it is a folder, not a regular file";
        }
    }

    void recordFileThatIsNoRegularFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(QString, said);
        StoreFixture fixture;
        const QString projectFile = fixture.projectFile();
        QVERIFY(setMode(projectFile, 0644));
        const QString path = file == QLatin1String("lock") ? ProjectLock::pathFor(projectFile) : ProjectLock::livePathFor(projectFile);
        QTemporaryDir outside;
        const QString target = outside.filePath(QStringLiteral("made-there"));
        if (kind == QLatin1String("pipe"))
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        else if (kind == QLatin1String("zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(target, path));
        else
            QVERIFY(QDir().mkdir(path));

        SecondProcess opening([&](const SecondProcess::Ready &) {
            ::alarm(TestSupport::WaitLimit / 1000);
            ScopedScriptedDialogs script;
            script.answer(Dialogs::Yes);
            const bool opened = mCommon::MayOpenProject(projectFile) && mCommon::TakeProject(projectFile, QStringLiteral("Author"));
            return (QStringList{opened ? QStringLiteral("opened") : QStringLiteral("refused")} + script.messages())
                .join(QLatin1Char('\n'))
                .toUtf8();
        });
        opening.start();
        const QByteArray answer = opening.answer();
        QVERIFY2(answer.startsWith("refused\n"), answer.constData());
        QVERIFY2(answer.contains(QStringLiteral("The project %1 is not opened").arg(projectFile).toUtf8()), answer.constData());
        QVERIFY2(answer.contains(QStringLiteral("The file %1 cannot be used: %2. Move it aside").arg(path, said).toUtf8()),
                 answer.constData());
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(modeOf(projectFile), 0644u);
    }

    // Someone tidies the hidden files away (the live file, the lock file
    // too) while a program holds the project: the next program to open it
    // is not told the holder ended, but asked about it; the holder puts its
    // hold back, so the next program's close leaves the mark for it, a
    // third program is asked about it and the book may not be deleted,
    // until the holder itself closes.
    void removedHoldOfALiveHolder_data()
    {
        QTest::addColumn<bool>("lockFileToo");
        QTest::addColumn<bool>("putBackFirst");
        QTest::newRow("live file removed") << false << false;
        QTest::newRow("live file and lock file removed") << true << false;
        QTest::newRow("live file removed, put back before the open") << false << true;
    }

    void removedHoldOfALiveHolder()
    {
        QFETCH(bool, lockFileToo);
        QFETCH(bool, putBackFirst);
        StoreFixture fixture;
        const QString projectFile = fixture.projectFile();
        QVERIFY(setMode(projectFile, 0644));
        SecondProcess author([&](const SecondProcess::Ready &ready) {
            if (!ProjectLock::take(projectFile, QStringLiteral("Author")))
                return QByteArray("not taken");
            ready();
            // Its window's next look at its hold.
            ProjectLock::keep(projectFile);
            ready();
            return ProjectLock::release(projectFile).toUtf8();
        });
        author.start();
        author.waitReady();
        QVERIFY(QFile::remove(ProjectLock::livePathFor(projectFile)));
        if (lockFileToo)
            QVERIFY(QFile::remove(ProjectLock::pathFor(projectFile)));
        if (putBackFirst) {
            author.letGo();
            author.waitReady();
        }
        {
            ScopedScriptedDialogs script;
            script.answer(Dialogs::Yes);
            QVERIFY(mCommon::MayOpenProject(projectFile));
            QVERIFY(mCommon::TakeProject(projectFile, QStringLiteral("Translator")));
            QCOMPARE(script.messages().size(), 1);
            QVERIFY2(script.messages().first().startsWith(InUse), qPrintable(script.messages().first()));
            QVERIFY2(!script.messages().first().contains(QStringLiteral("has ended")), qPrintable(script.messages().first()));
        }
        if (!putBackFirst) {
            author.letGo();
            author.waitReady();
        }
        QCOMPARE(liveHolders(projectFile).size(), 2);
        {
            ScopedScriptedDialogs script;
            ProjectLock::release(projectFile);
            QCOMPARE(script.messages(), QStringList());
        }
        QVERIFY(FileAttributes::isReadOnly(projectFile));
        QCOMPARE(liveHolders(projectFile), QList<qint64>{author.pid()});
        {
            ScopedScriptedDialogs script;
            QVERIFY(!mCommon::MayOpenProject(projectFile));
            QCOMPARE(script.messages(), QStringList{inUseBy(QStringLiteral("Author"), author.pid())});
        }
        QVERIFY(BookRemoval::heldElsewhere(projectFile).contains(QStringLiteral("Author (process %1)").arg(author.pid())));
        author.letGo();
        QCOMPARE(author.answer(), QByteArray());
        QCOMPARE(modeOf(projectFile), 0644u);
        QVERIFY(!QFileInfo::exists(ProjectLock::pathFor(projectFile)));
    }

    // A second window of this program that cannot take the project (its
    // lock file's rename refused) leaves the first window's hold as it was:
    // another program still finds this one holding it.
    void failedTakeOfASecondWindow()
    {
        StoreFixture fixture;
        const QString projectFile = fixture.projectFile();
        QVERIFY(ProjectLock::take(projectFile, QStringLiteral("Author")));
        {
            const FailingRename refused(QStringLiteral(".lock"));
            QVERIFY(!ProjectLock::take(projectFile, QStringLiteral("Author")));
        }
        SecondProcess other([&](const SecondProcess::Ready &) {
            QByteArray pids;
            for (const ProjectLock::Holder &holder : ProjectLock::holdersOf(projectFile).live)
                pids += QByteArray::number(holder.pid) + ' ';
            return pids;
        });
        other.start();
        QCOMPARE(other.answer(), QByteArray::number(QCoreApplication::applicationPid()) + ' ');
        ProjectLock::release(projectFile);
    }

    // A user who may write the project file but neither change its mode
    // nor put a copy in its place (a folder whose files only their owners
    // may replace) is told that the file cannot be marked; the lock lists
    // the user all the same.
    void markNobodyMaySetIsTold()
    {
        if (::geteuid() != 0)
            QSKIP("Runs as an ordinary user: needs root.");
        StoreFixture fixture;
        const QString projectFile = fixture.projectFile();
        QVERIFY(setMode(projectFile, 0666));
        QVERIFY(setMode(QFileInfo(projectFile).absolutePath(), 0777 | S_ISVTX));
        SecondProcess member(
            [&](const SecondProcess::Ready &) {
                QString note;
                const bool taken = ProjectLock::take(projectFile, QStringLiteral("Author"), nullptr, &note);
                return QByteArray(taken ? "taken\n" : "refused\n") + note.toUtf8();
            },
            ChildAsUser::nobody());
        member.start();
        const QByteArray answer = member.answer();
        QVERIFY2(answer.startsWith("taken\n"), answer.constData());
        QVERIFY2(answer.contains("can not be marked as in use: only its owner, user root, can change it"), answer.constData());
    }

    // A new file of the project (a new chapter) is made with the mode and
    // group of the project's files, also while the project is marked.
    void newFileSharesProjectMode_data()
    {
        QTest::addColumn<unsigned>("mode");
        QTest::addColumn<bool>("marked");
        QTest::newRow("664, marked") << 0664u << true;
        QTest::newRow("640, not marked") << 0640u << false;
    }

    void newFileSharesProjectMode()
    {
        QFETCH(unsigned, mode);
        QFETCH(bool, marked);
        StoreFixture fixture;
        const QString projectFile = fixture.projectFile();
        QVERIFY(setMode(projectFile, mode));
        QVERIFY(setGroup(projectFile, sharedGroup()));
        if (marked)
            ProjectLock::take(projectFile, QStringLiteral("Author"));
        const QString chapter = fixture.projectFolder() + QStringLiteral("chapter9.xml");
        StagedRewrite change(projectFile, QStringLiteral("Inserting the chapter \"New\""));
        QCOMPARE(change.stage(chapter, QStringLiteral("<chapter/>\r\n")), WorkFile::Staged);
        QVERIFY2(change.commit(), qPrintable(change.errorString()));
        QCOMPARE(modeOf(chapter), mode);
        QCOMPARE(groupOf(chapter), sharedGroup());
        if (marked)
            ProjectLock::release(projectFile);
        QCOMPARE(modeOf(projectFile), mode);
    }
};

QTEST_MAIN(tst_projectlock)
#include "tst_projectlock.moc"
