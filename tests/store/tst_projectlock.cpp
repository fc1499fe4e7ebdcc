#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/fs/FileAttributes.h"
#include "store/ProjectLock.h"
#include "store/cBookFile.h"
#include "store/cProject.h"
#include "store/mCommon.h"
#include "support/StoreFixture.h"

#include <QSysInfo>
#include <QtTest>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString InUse = QStringLiteral("Project is used by other application or has not been closed correctly. "
                                     "Are you sure, that project is not used by any application?");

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

bool setMode(const QString &path, unsigned mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The lock a run left that ended while it held the project (marked).
void leaveLock(const StoreFixture &fixture, qint64 pid, const QString &host, const QByteArray &more = {})
{
    QVERIFY(TestSupport::writeAll(ProjectLock::pathFor(fixture.projectFile()),
                                  "pid " + QByteArray::number(pid) + "\nhost " + host.toUtf8() + '\n' + more));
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
        leaveLock(fixture, pid, QSysInfo::machineHostName());
        const QStringList left = leaveWorkFiles(fixture);
        const QStringList own = leaveOwnFiles(fixture);
        const QString partial = fixture.path(QStringLiteral("backup.zip.Qw3Er4"));
        QVERIFY(TestSupport::writeAll(partial, "PK"));
        QVERIFY(TestSupport::writeAll(ProjectLock::pathFor(fixture.projectFile()),
                                      TestSupport::readAll(ProjectLock::pathFor(fixture.projectFile())) + "archive "
                                          + fixture.path(QStringLiteral("backup.zip")).toUtf8() + '\n'));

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

    // A holder that may still run: the Part's question; No leaves all as it
    // is, Yes opens without touching the holder's work files.
    void markOfPossiblyRunningHolderAsks_data()
    {
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("filesKept"); // after Yes
        QTest::newRow("running here") << qint64(1) << QSysInfo::machineHostName() << true;
        QTest::newRow("on another computer") << endedProcess() << QStringLiteral("elsewhere.example") << false;
        QTest::newRow("no lock file") << qint64(0) << QString() << false;
    }

    void markOfPossiblyRunningHolderAsks()
    {
        QFETCH(qint64, pid);
        QFETCH(QString, host);
        QFETCH(bool, filesKept);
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
            QCOMPARE(script.messages(), QStringList{InUse});
            QCOMPARE(anyExists(left), answer == Dialogs::No || filesKept);
        }
    }

    // The write bits the marker takes come back when the project is closed,
    // through saves in between and after a run that ended while it held the
    // project; every rewrite keeps the file's mode.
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
        QVERIFY(setMode(fixture.bookFile(), mode));

        ProjectLock::take(projectFile);
        QCOMPARE(modeOf(projectFile), mode & ~0222u);
        cProject project;
        QVERIFY(project.Load(projectFile));
        project.InsertLanguage(QStringLiteral("Deutsch"), QStringLiteral("de"));
        QCOMPARE(modeOf(projectFile), mode & ~0222u);
        ProjectLock::release(projectFile);
        QCOMPARE(modeOf(projectFile), mode);
        QVERIFY(!QFile::exists(ProjectLock::pathFor(projectFile)));

        // Held by a run that ended: the bits it recorded come back.
        ProjectLock::take(projectFile);
        QVERIFY(TestSupport::writeAll(ProjectLock::pathFor(projectFile),
                                      TestSupport::readAll(ProjectLock::pathFor(projectFile))
                                          .replace("pid " + QByteArray::number(QCoreApplication::applicationPid()),
                                                   "pid " + QByteArray::number(endedProcess()))));
        ScopedScriptedDialogs script;
        QVERIFY(mCommon::MayOpenProject(projectFile));
        ProjectLock::take(projectFile);
        ProjectLock::release(projectFile);
        QCOMPARE(modeOf(projectFile), mode);

        cBookFile book;
        QVERIFY(book.Load(fixture.bookFile()));
        book.SetNewTitle(QStringLiteral("Handbuch"), QStringLiteral("en"));
        QCOMPARE(modeOf(fixture.bookFile()), mode);
    }
};

QTEST_MAIN(tst_projectlock)
#include "tst_projectlock.moc"
