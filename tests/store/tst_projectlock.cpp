#include "common/FailingRename.h"
#include "common/FullDisk.h"
#include "common/OtherUsersProcess.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/fs/FileAttributes.h"
#include "store/ProjectLock.h"
#include "store/StagedRewrite.h"
#include "store/cBookFile.h"
#include "store/cProject.h"
#include "store/mCommon.h"
#include "support/OtherHolder.h"
#include "support/StoreFixture.h"

#include <QSysInfo>
#include <optional>
#include <QtTest>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The holders the lock lists that still run, by process id.
QList<qint64> liveHolders(const QString &projectFile)
{
    QList<qint64> pids;
    for (const ProjectLock::Holder &holder : ProjectLock::holdersOf(projectFile))
        if (!ProjectLock::isGone(holder))
            pids << holder.pid;
    return pids;
}

bool setMode(const QString &path, unsigned mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The lock a Translator left that held the project (marked), writing archive.
void leaveLock(const StoreFixture &fixture, qint64 pid, const QString &host, const QString &archive = {})
{
    QVERIFY(TestSupport::writeAll(ProjectLock::pathFor(fixture.projectFile()),
                                  "holder\t" + QByteArray::number(pid) + '\t' + host.toUtf8() + "\tTranslator\t"
                                      + archive.toUtf8() + '\n'));
    QVERIFY(FileAttributes::setReadOnly(fixture.projectFile()));
}

void leaveFiles(const QStringList &files)
{
    for (const QString &file : files) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        TestSupport::writeAll(file, "partial");
    }
}

// Work files a run leaves when it ends inside a rewrite, a picture's import
// or an Add Language.
QStringList leaveWorkFiles(const StoreFixture &fixture)
{
    const QStringList files{fixture.projectFolder() + QStringLiteral(".chapter1.xml.Ab12Cd"),
                            fixture.projectFolder() + QStringLiteral("vellumor.xml"),
                            fixture.path(QStringLiteral(".Book.vlp.Zz9Yy8")),
                            fixture.projectFolder() + QStringLiteral("img/en/.import-Ab12Cd"),
                            fixture.projectFolder() + QStringLiteral("img/de/.import-x9Y8z7")};
    leaveFiles(files);
    // A new language's image folder, staged and still empty.
    const QString staged = fixture.projectFolder() + QStringLiteral("img/.fr.Ab12Cd");
    QDir().mkpath(staged);
    return files + QStringList{staged};
}

// Files of the project whose names come close to a work file's, and a
// folder named like a staged one that holds a file.
QStringList leaveOwnFiles(const StoreFixture &fixture)
{
    const QStringList files{fixture.projectFolder() + QStringLiteral("img/en/.import-notes"),
                            fixture.projectFolder() + QStringLiteral("img/en/import-Ab12Cd"),
                            fixture.projectFolder() + QStringLiteral("img/.import-Ab12Cd"),
                            fixture.projectFolder() + QStringLiteral("img/en/picture.png"),
                            fixture.projectFolder() + QStringLiteral("img/.fr.Qw3Er4/picture.png")};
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
    // A marker whose process has ended on this computer is taken over with a
    // note instead of the question; what that run left is removed.
    void markOfEndedProcessTakenOver()
    {
        StoreFixture fixture;
        const qint64 pid = endedProcess();
        leaveLock(fixture, pid, QSysInfo::machineHostName(), QStringLiteral("backup.zip"));
        const QStringList left = leaveWorkFiles(fixture);
        const QStringList own = leaveOwnFiles(fixture);
        const QString partial = fixture.path(QStringLiteral("backup.zip.Qw3Er4"));
        QVERIFY(TestSupport::writeAll(partial, "PK"));

        ScopedScriptedDialogs script;
        QVERIFY(mCommon::MayOpenProject(fixture.projectFile()));
        QCOMPARE(script.messages(),
                 QStringList{QStringLiteral("Project was left open by process %1 on this computer, which has ended. "
                                            "The project is taken over.")
                                 .arg(pid)});
        QVERIFY(script.unanswered().isEmpty());
        QVERIFY(!anyExists(left));
        QVERIFY(!QFile::exists(partial));
        for (const QString &file : own)
            QVERIFY2(QFile::exists(file), qPrintable(file));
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
        const qint64 pid = ended ? endedProcess() : 1;
        leaveLock(fixture, pid, QSysInfo::machineHostName(), archive);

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
        QCOMPARE(ProjectLock::holdersOf(projectFile).value(0).archive, fixture.path(QStringLiteral("backup.zip")));
        ProjectLock::noteArchive(projectFile, outside.filePath(QStringLiteral("backup.zip")));
        QVERIFY(TestSupport::readAll(ProjectLock::pathFor(projectFile)).contains("\tAuthor\t\n"));
        ProjectLock::release(projectFile);
    }

    // A holder that may still run: the question naming it; No leaves all as
    // it is, Yes opens and removes the work files no run holds (a run holds
    // those it writes). A holder that cannot be signalled runs under
    // another user, and one on another computer is never judged from here:
    // closing the project again keeps the marker for them.
    void markOfPossiblyRunningHolderAsks_data()
    {
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("otherUser");
        QTest::addColumn<bool>("held"); // files kept after Yes, marker kept after a close
        QTest::newRow("running here") << qint64(1) << QSysInfo::machineHostName() << false << true;
        QTest::newRow("another user's") << endedProcess() << QSysInfo::machineHostName() << true << true;
        QTest::newRow("on another computer") << endedProcess() << QStringLiteral("elsewhere.example") << false << true;
        QTest::newRow("no lock file") << qint64(0) << QString() << false << false;
    }

    void markOfPossiblyRunningHolderAsks()
    {
        QFETCH(qint64, pid);
        QFETCH(QString, host);
        QFETCH(bool, otherUser);
        QFETCH(bool, held);
        const OtherUsersProcess signalled(otherUser ? pid : 0);
        for (const int answer : {int(Dialogs::No), int(Dialogs::Yes)}) {
            StoreFixture fixture;
            if (pid > 0)
                leaveLock(fixture, pid, host);
            else
                QVERIFY(FileAttributes::setReadOnly(fixture.projectFile()));
            const QStringList left = leaveWorkFiles(fixture);
            ScopedScriptedDialogs script;
            script.answer(answer);
            QCOMPARE(mCommon::MayOpenProject(fixture.projectFile()), answer == Dialogs::Yes);
            QCOMPARE(script.messages(), QStringList{pid > 0 ? inUseBy(QStringLiteral("Translator"), pid, host) : InUse});
            QCOMPARE(anyExists(left), answer == Dialogs::No);
            if (answer == Dialogs::No)
                continue;
            ProjectLock::take(fixture.projectFile(), QStringLiteral("Author"));
            ProjectLock::release(fixture.projectFile());
            QCOMPARE(FileAttributes::isReadOnly(fixture.projectFile()), held);
            QCOMPARE(liveHolders(fixture.projectFile()), held ? QList<qint64>{pid} : QList<qint64>());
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
        const QByteArray running = "holder\t1\t" + QSysInfo::machineHostName().toUtf8() + "\tTranslator\t\n";
        QTest::newRow("live holder, not marked") << running << false << true;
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
            QVERIFY(ProjectLock::holdersOf(projectFile).isEmpty());
        }
        QCOMPARE(modeOf(projectFile), 0664u);
        QCOMPARE(groupOf(projectFile), sharedGroup());
        QVERIFY(!QFile::exists(ProjectLock::pathFor(projectFile)));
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
