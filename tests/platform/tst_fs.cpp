#include "common/LockWaiters.h"
#include "common/SyncCalls.h"
#include "common/TestSupport.h"
#include "platform/fs/FileAttributes.h"
#include "platform/fs/FileMessage.h"
#include "platform/fs/FileReplace.h"
#include "platform/fs/FileStamp.h"
#include "platform/fs/FreeSpace.h"
#include "platform/fs/ReplaceSteps.h"
#include "platform/fs/ReplacedFileLock.h"
#include "platform/fs/TempFolders.h"
#include "platform/fs/Utf16Writer.h"
#include "platform/fs/WorkFileLock.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <thread>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Restores TMPDIR when a test is done with it.
class TemporaryTmpDir
{
public:
    explicit TemporaryTmpDir(const QString &folder)
        : m_old(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryTmpDir()
    {
        if (m_old.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_old);
    }

private:
    QByteArray m_old;
};

} // namespace

class tst_Fs : public QObject
{
    Q_OBJECT

private slots:
    void readOnlyRoundTrips_data();
    void readOnlyRoundTrips();
    void attributesOfMissingFile();
    void freeSpace();
    void freeSpaceLeavesRootsReserve();
    void systemTempFolder();
    void privateTempFolder();
    void privateTempFolderRefusesForeignFolder_data();
    void privateTempFolderRefusesForeignFolder();
    void writerWritesUtf16WithBom();
    void writtenTextReadsOnlyWhatTheWriterWrites_data();
    void writtenTextReadsOnlyWhatTheWriterWrites();
    void writerReplacesReadOnlyTarget();
    void failedCommitLeavesTarget();
    void closeWithoutCommitLeavesTarget();
    void replaceCreatesOrReplaces();
    void replaceIntoMissingFolderFails();
    void unreadFileNamedWithReason();
    void rewriteKeepsModeAndGroup_data();
    void rewriteKeepsModeAndGroup();
    void newLockFileMadeAsItsModel_data();
    void newLockFileMadeAsItsModel();
    void newFolderMadeAsItsModel_data();
    void newFolderMadeAsItsModel();
    void stampOfMissingFile();
    void stampMatchesUntouchedFile();
    void stampTellsEveryChange_data();
    void stampTellsEveryChange();
    void stampInTheTickOfAChangeNeverMatches();
    void stampComparesBytesWhereTimesCannotVouch_data();
    void stampComparesBytesWhereTimesCannotVouch();
    void confirmedStampLetsTimesVouch();
    void stampOfRenamedFile_data();
    void stampOfRenamedFile();
    void stampOnlyOfAnEarlierTickVouches_data();
    void stampOnlyOfAnEarlierTickVouches();
    void lockFollowsTheFileItsHolderPutInPlace();
    void lockLeavesAMissingFileMissing();
    void replaceSyncsFileThenFolder_data();
    void replaceSyncsFileThenFolder();
    void writeCutShortAndRefusedFails();
    void makeAsLeavesAFileMadeMeanwhile();
    void heldWorkFileIsNoLeftover();
};

void tst_Fs::readOnlyRoundTrips_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("rw-r--r--") << 0644;
    QTest::newRow("rw-------") << 0600;
    QTest::newRow("rw-rw-rw-") << 0666;
    QTest::newRow("r--r--r--") << 0444;
    QTest::newRow("---------") << 0000;
}

void tst_Fs::readOnlyRoundTrips()
{
    QFETCH(int, mode);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Manual.vlp"));
    QVERIFY(TestSupport::writeAll(path, "x"));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    QCOMPARE(FileAttributes::isReadOnly(path), (mode & 0222) == 0);

    QVERIFY(FileAttributes::setReadOnly(path));
    QVERIFY(FileAttributes::isReadOnly(path));
    QCOMPARE(modeOf(path) & 0222, mode_t(0));
    QCOMPARE(modeOf(path) & 0555, mode_t(mode & 0555)); // read bits untouched

    QVERIFY(FileAttributes::setNormal(path));
    QVERIFY(!FileAttributes::isReadOnly(path));
    QVERIFY(modeOf(path) & S_IWUSR);
}

// Every way a file is rewritten keeps its mode bits and its group, so a
// file the group may write stays so; the marker's round trip gives back
// the write bits it took.
void tst_Fs::rewriteKeepsModeAndGroup_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("mode");
    for (const char *way : {"replace", "utf16 replace", "work file commit"})
        for (const int mode : {0664, 0640, 0600, 0444})
            QTest::addRow("%s %o", way, mode) << QString::fromLatin1(way) << mode;
}

void tst_Fs::rewriteKeepsModeAndGroup()
{
    QFETCH(QString, way);
    QFETCH(int, mode);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chapter1.xml"));
    QVERIFY(TestSupport::writeAll(path, "old"));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    // A group other than the writer's: root may give any.
    const gid_t group = ::getegid() == 0 ? 1 : ::getegid();
    QCOMPARE(::chown(QFile::encodeName(path).constData(), uid_t(-1), group), 0);

    if (way == QLatin1String("replace")) {
        QVERIFY(FileReplace::replace(path, "new"));
    } else if (way == QLatin1String("utf16 replace")) {
        QVERIFY(Utf16Writer::replace(path, QStringLiteral("new")));
    } else {
        Utf16Writer writer(folder.filePath(QStringLiteral("vellumor.xml")));
        QVERIFY(writer.open() && writer.write(u"new"));
        QVERIFY(writer.commitTo(path));
    }
    QCOMPARE(modeOf(path), mode_t(mode));
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QCOMPARE(info.st_gid, group);

    if (mode & 0222) {
        QVERIFY(FileAttributes::setReadOnly(path));
        QVERIFY(FileAttributes::setNormal(path, unsigned(mode & 0222)));
        QCOMPARE(modeOf(path), mode_t(mode));
    }
}

void tst_Fs::attributesOfMissingFile()
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("missing.vlp"));
    QVERIFY(!FileAttributes::isReadOnly(missing));
    QVERIFY(!FileAttributes::setReadOnly(missing));
    QVERIFY(!FileAttributes::setNormal(missing));
    QVERIFY(!QFile::exists(missing));
}

void tst_Fs::freeSpace()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Manual.vlp"));
    QVERIFY(TestSupport::writeAll(file, "x"));
    const FreeSpace space = FreeSpace::of(file);
    QVERIFY(space.valid);
    QVERIFY(space.bytesAvailable > 0);
    const QString mountPoint = FreeSpace::mountPoint(file);
    QVERIFY(!mountPoint.isEmpty());
    QVERIFY(QFileInfo(file).canonicalFilePath().startsWith(mountPoint));

    const QString planned = folder.filePath(QStringLiteral("new/Book.vlp"));
    QVERIFY(FreeSpace::of(planned).valid);
    QCOMPARE(FreeSpace::mountPoint(planned), mountPoint);

    QVERIFY(!FreeSpace::of(QString()).valid);
    QVERIFY(FreeSpace::mountPoint(QString()).isEmpty());
}

namespace {

// A disk whose last free blocks but ten are kept for root.
int reserveLeft(const char *, struct statvfs *figures)
{
    *figures = {};
    figures->f_frsize = 4096;
    figures->f_bsize = 4096;
    figures->f_blocks = 100000;
    figures->f_bfree = 5000;
    figures->f_bavail = 10;
    return 0;
}

} // namespace

// The space an ordinary user may still fill: the blocks the file system
// keeps for root are not counted, on a disk made up and on the real one.
void tst_Fs::freeSpaceLeavesRootsReserve()
{
    FreeSpace::setQuery(reserveLeft);
    const FreeSpace nearlyFull = FreeSpace::of(QDir::tempPath());
    FreeSpace::setQuery(nullptr);
    QVERIFY(nearlyFull.valid);
    QCOMPARE(nearlyFull.bytesAvailable, qint64(10 * 4096));

    // A folder on the disk of the build, where file systems keep a reserve.
    const QString path = QStringLiteral(VELLUMOR_SOURCE_DIR);
    const auto usersShare = [&path] {
        struct statvfs info;
        return ::statvfs(QFile::encodeName(path).constData(), &info) == 0 ? qint64(info.f_bavail) * qint64(info.f_frsize)
                                                                           : qint64(-1);
    };
    const qint64 before = usersShare();
    const FreeSpace space = FreeSpace::of(path);
    const qint64 after = usersShare();
    QVERIFY(space.valid && before >= 0 && after >= 0);
    // Other writers may take or free some space meanwhile; a reserve is
    // far larger (a few per cent of the disk).
    const qint64 meanwhile = 16 << 20;
    QVERIFY2(space.bytesAvailable >= qMin(before, after) - meanwhile && space.bytesAvailable <= qMax(before, after) + meanwhile,
             qPrintable(QStringLiteral("%1 of %2").arg(space.bytesAvailable).arg(before)));
}

void tst_Fs::systemTempFolder()
{
    QTemporaryDir folder;
    const TemporaryTmpDir tmp(folder.path());
    QCOMPARE(TempFolders::system(), QDir(folder.path()).path() + QStringLiteral("/"));
}

void tst_Fs::privateTempFolder()
{
    QTemporaryDir folder;
    const TemporaryTmpDir tmp(folder.path());
    const QString first = TempFolders::privateFolder();
    QCOMPARE(first, TempFolders::system() + QStringLiteral("vellumor-") + QString::number(::getuid()) + QStringLiteral("/"));
    QCOMPARE(modeOf(first), mode_t(0700));
    QCOMPARE(TempFolders::privateFolder(), first);
}

void tst_Fs::privateTempFolderRefusesForeignFolder_data()
{
    QTest::addColumn<bool>("asLink");
    QTest::newRow("folder open to others") << false;
    QTest::newRow("link to another folder") << true;
}

void tst_Fs::privateTempFolderRefusesForeignFolder()
{
    QFETCH(bool, asLink);
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const TemporaryTmpDir tmp(folder.path());
    const QString squatted = TempFolders::system() + QStringLiteral("vellumor-") + QString::number(::getuid());
    if (asLink) {
        QVERIFY(QFile::link(elsewhere.path(), squatted));
    } else {
        QVERIFY(QDir().mkpath(squatted));
        QCOMPARE(::chmod(QFile::encodeName(squatted).constData(), 0777), 0);
    }
    const QString chosen = TempFolders::privateFolder();
    QVERIFY(!chosen.isEmpty());
    QVERIFY(chosen != squatted + QStringLiteral("/"));
    QVERIFY(chosen.startsWith(TempFolders::system()));
    QCOMPARE(modeOf(chosen), mode_t(0700));
    QVERIFY(!QFileInfo(chosen).isSymLink());
}

void tst_Fs::writerWritesUtf16WithBom()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("chapter1.xml"));
    Utf16Writer writer(folder.filePath(QStringLiteral("vellumor.xml")));
    QVERIFY(writer.open());
    QVERIFY(writer.write(u"<a>"));
    QVERIFY(writer.write(QString::fromUtf8("\xc3\xa4</a>")));
    QVERIFY(writer.commitTo(target));
    QCOMPARE(TestSupport::readAll(target), QByteArray("\xff\xfe<\0a\0>\0\xe4\0<\0/\0a\0>\0", 18));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("vellumor.xml"))));
}

void tst_Fs::writtenTextReadsOnlyWhatTheWriterWrites_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("written") << QByteArray("\xff\xfe<\0a\0>\0\xe4\0", 10) << QString::fromUtf8("<a>\xc3\xa4");
    QTest::newRow("only the mark") << QByteArray("\xff\xfe") << QString();
    QTest::newRow("UTF-8") << QByteArray("<a>") << QString();
    QTest::newRow("UTF-16 big-endian") << QByteArray("\xfe\xff\0<", 4) << QString();
    QTest::newRow("odd length") << QByteArray("\xff\xfe<\0a", 5) << QString();
    QTest::newRow("empty") << QByteArray() << QString();
}

void tst_Fs::writtenTextReadsOnlyWhatTheWriterWrites()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(Utf16Writer::writtenText(bytes).toString(), text);
}

void tst_Fs::writerReplacesReadOnlyTarget()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("chapter1.xml"));
    QVERIFY(TestSupport::writeAll(target, "old"));
    QVERIFY(FileAttributes::setReadOnly(target));
    Utf16Writer writer(folder.filePath(QStringLiteral("vellumor.xml")));
    QVERIFY(writer.open());
    QVERIFY(writer.write(u"new"));
    QVERIFY2(writer.commitTo(target), qPrintable(writer.errorString()));
    QCOMPARE(TestSupport::readAll(target), QByteArray("\xff\xfen\0e\0w\0", 8));
}

void tst_Fs::failedCommitLeavesTarget()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("chapter1.xml"));
    const QByteArray old("\xff\xfe<\0a\0/\0>\0", 10);
    QVERIFY(TestSupport::writeAll(target, old));

    // The disk fills up while the work file is written.
    Utf16Writer full(QStringLiteral("/dev/full"));
    QVERIFY(full.open());
    full.write(QString(100000, u'x'));
    QVERIFY(!full.commitTo(target));
    QVERIFY(!full.errorString().isEmpty());
    QCOMPARE(TestSupport::readAll(target), old);

    // The work file cannot be made at all.
    Utf16Writer nowhere(folder.filePath(QStringLiteral("missing/vellumor.xml")));
    QVERIFY(!nowhere.open());
    QVERIFY(!nowhere.write(u"x"));
    QVERIFY(!nowhere.commitTo(target));
    QVERIFY(nowhere.errorString().contains(QStringLiteral("missing/vellumor.xml")));
    QCOMPARE(TestSupport::readAll(target), old);

    // The rename itself fails: a folder stands where the target should go.
    const QString occupied = folder.filePath(QStringLiteral("occupied"));
    QVERIFY(QDir().mkpath(occupied + QStringLiteral("/inside")));
    Utf16Writer blocked(folder.filePath(QStringLiteral("vellumor.xml")));
    QVERIFY(blocked.open());
    QVERIFY(blocked.write(u"x"));
    QVERIFY(!blocked.commitTo(occupied));
    // Named once: the step gives the system's reason alone.
    QCOMPARE(blocked.errorString(), QStringLiteral("Cannot write %1: Is a directory").arg(occupied));
    QString error;
    QVERIFY(!FileReplace::replace(occupied, "x", &error));
    QCOMPARE(error, QStringLiteral("Cannot write %1: Is a directory").arg(occupied));
    QVERIFY(QFileInfo(occupied + QStringLiteral("/inside")).isDir());
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral(".occupied.*")}, QDir::Files | QDir::Hidden), QStringList());
}

void tst_Fs::closeWithoutCommitLeavesTarget()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("chapter1.xml"));
    QVERIFY(TestSupport::writeAll(target, "old"));
    {
        Utf16Writer writer(folder.filePath(QStringLiteral("vellumor.xml")));
        QVERIFY(writer.open());
        QVERIFY(writer.write(u"half"));
    }
    QCOMPARE(TestSupport::readAll(target), QByteArray("old"));
    QCOMPARE(TestSupport::readAll(folder.filePath(QStringLiteral("vellumor.xml"))), QByteArray("\xff\xfeh\0a\0l\0f\0", 10));
}

void tst_Fs::replaceCreatesOrReplaces()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("book.xml"));
    QVERIFY(Utf16Writer::replace(target, QStringLiteral("a\r\n")));
    QCOMPARE(TestSupport::readAll(target), QByteArray("\xff\xfe" "a\0\r\0\n\0", 8));
    QCOMPARE(modeOf(target), mode_t(0644));
    QVERIFY(Utf16Writer::replace(target, QStringLiteral("b")));
    QCOMPARE(TestSupport::readAll(target), QByteArray("\xff\xfe" "b\0", 4));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList(QStringLiteral("book.xml")));
}

void tst_Fs::replaceIntoMissingFolderFails()
{
    QTemporaryDir folder;
    QString error;
    QVERIFY(!Utf16Writer::replace(folder.filePath(QStringLiteral("missing/book.xml")), QStringLiteral("a"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("missing"))));
}

// The message names the file as it was asked for and gives the system's reason.
void tst_Fs::unreadFileNamedWithReason()
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("missing.xml"));
    QFile file(missing);
    QVERIFY(!file.open(QIODevice::ReadOnly));
    QCOMPARE(FileMessage::cannotRead(file), QStringLiteral("Cannot read %1: No such file or directory").arg(missing));
}

// A lock file made where it is missing takes the mode and group of its
// model with the write bits asked for, whatever the writer's umask: all who
// may write the model may lock and rewrite it too. Without a model it is
// the writer's own rw-r--r--.
void tst_Fs::newLockFileMadeAsItsModel_data()
{
    QTest::addColumn<int>("modelMode");
    QTest::addColumn<int>("writeBits");
    QTest::addColumn<int>("expected");
    QTest::newRow("group-writable") << 0664 << 0220 << 0664;
    QTest::newRow("marked in use, group-writable") << 0444 << 0220 << 0664;
    QTest::newRow("owner's own") << 0640 << 0200 << 0640;
    QTest::newRow("no model") << -1 << 0 << 0644;
}

void tst_Fs::newLockFileMadeAsItsModel()
{
    QFETCH(int, modelMode);
    QFETCH(int, writeBits);
    QFETCH(int, expected);
    QTemporaryDir folder;
    const QString model = folder.filePath(QStringLiteral("Book.vlp"));
    // A group other than the writer's: root may give any.
    gid_t group = ::getegid();
    if (modelMode >= 0) {
        group = ::getegid() == 0 ? 1 : ::getegid();
        QVERIFY(TestSupport::writeAll(model, "x"));
        QCOMPARE(::chown(QFile::encodeName(model).constData(), uid_t(-1), group), 0);
        QCOMPARE(::chmod(QFile::encodeName(model).constData(), mode_t(modelMode)), 0);
    }
    const mode_t mask = ::umask(077);
    const auto restore = qScopeGuard([mask] { ::umask(mask); });
    const QString path = folder.filePath(QStringLiteral(".Book.vlp.lock"));
    {
        const ReplacedFileLock lock(path, ReplacedFileLock::Create, modelMode >= 0 ? model : QString(), unsigned(writeBits));
    }
    QCOMPARE(modeOf(path), mode_t(expected));
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QCOMPARE(info.st_gid, group);
    QCOMPARE(info.st_size, off_t(0));
    // Nothing else is left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), modelMode >= 0 ? 2 : 1);
}

// A folder made as its model is has the model's mode and group whatever
// the writer's umask; one that is there already is not made again.
void tst_Fs::newFolderMadeAsItsModel_data()
{
    QTest::addColumn<int>("modelMode");
    QTest::newRow("group-writable") << 0775;
    QTest::newRow("setgid") << 02775;
    QTest::newRow("owner's own") << 0750;
}

void tst_Fs::newFolderMadeAsItsModel()
{
    QFETCH(int, modelMode);
    QTemporaryDir folder;
    const QString model = folder.filePath(QStringLiteral("Book"));
    QVERIFY(QDir().mkdir(model));
    const gid_t group = ::getegid() == 0 ? 1 : ::getegid();
    QCOMPARE(::chown(QFile::encodeName(model).constData(), uid_t(-1), group), 0);
    QCOMPARE(::chmod(QFile::encodeName(model).constData(), mode_t(modelMode)), 0);
    const mode_t mask = ::umask(077);
    const auto restore = qScopeGuard([mask] { ::umask(mask); });
    const QString made = model + QStringLiteral("/img");
    QVERIFY(FileReplace::makeFolder(made, model));
    QCOMPARE(modeOf(made), mode_t(modelMode));
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(made).constData(), &info), 0);
    QCOMPARE(info.st_gid, group);
    const bool madeAgain = FileReplace::makeFolder(made, model);
    const int reason = errno;
    QVERIFY(!madeAgain);
    QCOMPARE(reason, EEXIST);
}

void tst_Fs::stampOfMissingFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chapter1.xml"));
    const FileStamp missing = FileStamp::of(path);
    QVERIFY(!missing.isValid());
    QVERIFY(!missing.matches(path));
    QVERIFY(TestSupport::writeAll(path, "<a/>"));
    QVERIFY(!missing.matches(path));
}

void tst_Fs::stampMatchesUntouchedFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chapter1.xml"));
    QVERIFY(TestSupport::writeAll(path, "<a/>"));
    // Once the clock has left the tick of the write, a stamp vouches for the file.
    WAIT_VERIFY(FileStamp::of(path).matches(path), TestSupport::WaitLimit);
    const FileStamp stamp = FileStamp::of(path);
    QVERIFY(stamp.isValid());
    QVERIFY(stamp.matches(path));
    QVERIFY(TestSupport::readAll(path) == "<a/>" && stamp.matches(path)); // reading changes nothing
}

// Each change comes at once after the stamp, in the same clock tick where it can.
void tst_Fs::stampTellsEveryChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("same size written in place") << QStringLiteral("rewrite");
    QTest::newRow("replaced by rename") << QStringLiteral("rename");
    QTest::newRow("made read-only") << QStringLiteral("attributes");
    QTest::newRow("removed") << QStringLiteral("remove");
}

void tst_Fs::stampTellsEveryChange()
{
    QFETCH(QString, change);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chapter1.xml"));
    QVERIFY(TestSupport::writeAll(path, "<a>1</a>"));
    WAIT_VERIFY(FileStamp::of(path).matches(path), TestSupport::WaitLimit);
    const FileStamp stamp = FileStamp::of(path);

    if (change == QLatin1String("rewrite")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(3));
        QCOMPARE(file.write("2"), 1);
    } else if (change == QLatin1String("rename")) {
        QVERIFY(Utf16Writer::replace(path, QStringLiteral("<a/>")));
    } else if (change == QLatin1String("attributes")) {
        QVERIFY(FileAttributes::setReadOnly(path));
    } else {
        QVERIFY(QFile::remove(path));
    }
    QVERIFY(!stamp.matches(path));
}

// A second write within the clock tick of the first leaves the same times:
// a stamp taken between them must not vouch for the file after it. Most
// rounds fall within one tick.
void tst_Fs::stampInTheTickOfAChangeNeverMatches()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chapter1.xml"));
    for (int round = 0; round < 20; ++round) {
        QVERIFY(TestSupport::writeAll(path, "<a>1</a>"));
        FileStamp stamp = FileStamp::of(path);
        QVERIFY(TestSupport::writeAll(path, "<a>2</a>"));
        QVERIFY(!stamp.matches(path));
        QVERIFY(!stamp.confirm(path));
    }
}

// Times the clock has not left behind (the tick of the last write, or a
// time ahead of the clock) cannot vouch for the file: its bytes do.
void tst_Fs::stampComparesBytesWhereTimesCannotVouch_data()
{
    QTest::addColumn<bool>("future");
    QTest::newRow("in the tick of the write") << false;
    QTest::newRow("modified in the future") << true;
}

void tst_Fs::stampComparesBytesWhereTimesCannotVouch()
{
    QFETCH(bool, future);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chapter1.xml"));
    QVERIFY(TestSupport::writeAll(path, "<a>1</a>"));
    if (future) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
    }
    const FileStamp stamp = FileStamp::of(path);
    QVERIFY(stamp.isValid());
    QVERIFY(stamp.matches(path));
    QVERIFY(stamp.matches(path, "<a>1</a>"));
    QVERIFY(!stamp.matches(path, "<a>2</a>"));
}

// A stamp taken in the tick of the write, confirmed once the clock has left
// that tick, vouches by its times from then on: other bytes no longer
// matter, and any later change still shows.
void tst_Fs::confirmedStampLetsTimesVouch()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chapter1.xml"));
    FileStamp stamp;
    // A stamp of the tick of its write compares bytes; a few tries find one.
    WAIT_VERIFY(TestSupport::writeAll(path, "<a>1</a>") && (stamp = FileStamp::of(path)).isValid()
                                 && !stamp.matches(path, "<a>2</a>"), TestSupport::WaitLimit);
    WAIT_VERIFY(FileStamp::of(path).matches(path, "<a>2</a>"), TestSupport::WaitLimit);
    QVERIFY(stamp.confirm(path));
    QVERIFY(stamp.matches(path, "<a>2</a>"));
    QVERIFY(stamp.confirm(path));
    QVERIFY(TestSupport::writeAll(path, "<a>2</a>"));
    QVERIFY(!stamp.matches(path));
    QVERIFY(!stamp.confirm(path));
}

// A file written beside and renamed over: its stamp, from the bytes
// written, vouches for it only while it is that file with those bytes, and
// not at all when another writer replaced it before the stamp was taken.
void tst_Fs::stampOfRenamedFile_data()
{
    QTest::addColumn<bool>("replacedBetween");
    QTest::addColumn<bool>("sameSizeAndTime");
    QTest::newRow("ours") << false << false;
    QTest::newRow("another writer's in between") << true << false;
    QTest::newRow("another writer's of the same size and time in between") << true << true;
}

void tst_Fs::stampOfRenamedFile()
{
    QFETCH(bool, replacedBetween);
    QFETCH(bool, sameSizeAndTime);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chapter1.xml"));
    const QString work = folder.filePath(QStringLiteral("work.xml"));
    QVERIFY(TestSupport::writeAll(path, "<a>0</a>"));
    QVERIFY(TestSupport::writeAll(work, "<a>1</a>"));
    const FileStamp written = FileStamp::timesOf(work);
    struct stat times;
    QCOMPARE(::stat(QFile::encodeName(work).constData(), &times), 0);
    QVERIFY(QFile::remove(path) && QFile::rename(work, path));
    if (replacedBetween && sameSizeAndTime) {
        // Only which file it is tells it from ours.
        const QString other = folder.filePath(QStringLiteral("other.xml"));
        QVERIFY(TestSupport::writeAll(other, "<a>2</a>"));
        const timespec modified[2] = {times.st_atim, times.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), modified, 0), 0);
        QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
    } else if (replacedBetween) {
        QVERIFY(Utf16Writer::replace(path, QStringLiteral("<a/>")));
    }

    const FileStamp stamp = FileStamp::of(path, written, "<a>1</a>");

    QCOMPARE(stamp.isValid(), !replacedBetween);
    QCOMPARE(stamp.matches(path), !replacedBetween);
    QVERIFY(TestSupport::writeAll(path, "<a>2</a>"));
    QVERIFY(!stamp.matches(path));
}

namespace {

// The clock of the stamps while a test holds it still.
qint64 stillClock = 0;

qint64 heldClock()
{
    return stillClock;
}

qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

// The file system's clock holds still within a tick: a second write of the
// same size in the tick of the first leaves the same times. A stamp vouches
// by the file's times only when they lie in a tick before its own; else it
// compares bytes (the clock is held where a fast machine's tick would be).
void tst_Fs::stampOnlyOfAnEarlierTickVouches_data()
{
    QTest::addColumn<qint64>("after");
    QTest::addColumn<bool>("vouches");
    QTest::newRow("clock in the tick of the last change") << qint64(0) << false;
    QTest::newRow("clock behind the file's time") << qint64(-1000000) << false;
    QTest::newRow("clock a tick later") << qint64(4000000) << true;
}

void tst_Fs::stampOnlyOfAnEarlierTickVouches()
{
    QFETCH(qint64, after);
    QFETCH(bool, vouches);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chapter1.xml"));
    QVERIFY(TestSupport::writeAll(path, "<a>1</a>"));
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    stillClock = std::max(nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)) + after;
    FileStamp::setClock(heldClock);
    const auto systemClock = qScopeGuard([] { FileStamp::setClock(nullptr); });

    FileStamp stamp = FileStamp::of(path);

    // Bytes of the same size with the same times: a write the times cannot tell.
    QCOMPARE(stamp.matches(path, "<a>2</a>"), vouches);
    QVERIFY(stamp.matches(path, "<a>1</a>"));
    QVERIFY(stamp.confirm(path));
    QCOMPARE(stamp.matches(path, "<a>2</a>"), vouches);
}

// A holder that waits while the one before replaces the file locks the
// file put in place, not the one replaced: else a third would get in.
void tst_Fs::lockFollowsTheFileItsHolderPutInPlace()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Book.vlp.lock"));
    QVERIFY(TestSupport::writeAll(path, "first"));
    auto first = std::make_unique<ReplacedFileLock>(path);
    std::atomic<bool> held = false;
    std::atomic<bool> done = false;
    std::thread second([&] {
        const ReplacedFileLock lock(path);
        held = true;
        while (!done)
            QThread::msleep(1);
    });
    const auto join = qScopeGuard([&] {
        first.reset();
        done = true;
        second.join();
    });
    QVERIFY(QTest::qWaitFor([&] { return LockWaiters::waitFor(path); }, TestSupport::WaitLimit));

    QVERIFY(TestSupport::writeAll(path + QStringLiteral(".new"), "second"));
    QVERIFY(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(), QFile::encodeName(path).constData()) == 0);
    first.reset();
    QVERIFY(QTest::qWaitFor([&] { return held.load(); }, TestSupport::WaitLimit));

    const int third = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(third >= 0);
    const int locked = ::flock(third, LOCK_EX | LOCK_NB);
    ::close(third);
    QCOMPARE(locked, -1);
}

// A chapter file's lock creates no file where there is none.
void tst_Fs::lockLeavesAMissingFileMissing()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chapter9.xml"));
    {
        const ReplacedFileLock lock(path, ReplacedFileLock::Leave);
    }
    QVERIFY(!QFile::exists(path));
    {
        const ReplacedFileLock lock(path);
    }
    QVERIFY(QFile::exists(path));
}

// A replace asks the system to make the new bytes durable before the
// rename puts them in place (the work file synced under its own name), and
// the new name after it (the folder synced): a power cut leaves the old
// file or the whole new one, and a save reported done stays done.
void tst_Fs::replaceSyncsFileThenFolder_data()
{
    QTest::addColumn<bool>("streamed");
    QTest::newRow("bytes replaced at once") << false;
    QTest::newRow("text streamed through a work file") << true;
}

void tst_Fs::replaceSyncsFileThenFolder()
{
    QFETCH(bool, streamed);
    QTemporaryDir folder;
    const QString canonical = QFileInfo(folder.path()).canonicalFilePath();
    const QString target = folder.filePath(QStringLiteral("chapter1.xml"));
    QVERIFY(TestSupport::writeAll(target, "old"));
    QStringList paths;
    {
        SyncCalls syncs;
        if (streamed) {
            Utf16Writer out(folder.filePath(QStringLiteral("work.xml")));
            QVERIFY(out.open() && out.write(u"<a/>") && out.commitTo(target));
        } else {
            QVERIFY(FileReplace::replace(target, "new"));
        }
        paths = syncs.paths();
    }
    const QString work = streamed ? QStringLiteral("work\\.xml") : QStringLiteral("\\.chapter1\\.xml\\.[A-Za-z0-9]{14}");
    QCOMPARE(paths.size(), 2);
    QVERIFY2(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(canonical + QLatin1Char('/')) + work + QLatin1Char('$'))
                 .match(paths.first())
                 .hasMatch(),
             qPrintable(paths.join(QLatin1Char('\n'))));
    QCOMPARE(paths.last(), canonical + QLatin1Char('/'));
}

// A write the disk cuts short, whose rest it then refuses (a file size
// limit, a disk that fills), is no write: the caller hears of it with the
// system's reason.
void tst_Fs::writeCutShortAndRefusedFails()
{
    constexpr rlim_t Limit = 64 * 1024;
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("work.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray bytes(4 * Limit, 'x');
    struct rlimit before;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit limited = before;
    limited.rlim_cur = Limit;
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    ReplaceSteps steps;
    const bool written = steps.write(file, bytes);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signal);
    QVERIFY(!written);
    QVERIFY(!file.errorString().isEmpty());
    QCOMPARE(QFileInfo(file.fileName()).size(), qint64(Limit));
}

// A file another program made at the name in the meantime (a lock file)
// stays as it made it: a new file is put there by a link, which never
// takes the place of one that is there.
void tst_Fs::makeAsLeavesAFileMadeMeanwhile()
{
    QTemporaryDir folder;
    const QString model = folder.filePath(QStringLiteral("Book.vlp"));
    QVERIFY(TestSupport::writeAll(model, "<project/>"));
    const QString target = folder.filePath(QStringLiteral(".Book.vlp.lock"));
    const QByteArray theirs = "holder\t4242\thost\tTranslator\t\n";
    QVERIFY(TestSupport::writeAll(target, theirs));
    const QString made = FileStamp::identity(target);

    QVERIFY(!FileReplace::makeAs(target, model, 0200));

    QCOMPARE(TestSupport::readAll(target), theirs);
    QCOMPARE(FileStamp::identity(target), made);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A work file is its writer's while the writer holds it: a sweep for the
// leftovers of writers that ended passes it by, and takes it once it is
// let go.
void tst_Fs::heldWorkFileIsNoLeftover()
{
    QTemporaryDir folder;
    WorkFileLock work = WorkFileLock::make(folder.filePath(QStringLiteral(".chapter1.xml.XXXXXX")));
    QVERIFY(work.held());
    const auto remove = [](const QString &path) { return QFile::remove(path); };
    QVERIFY(!WorkFileLock::removeLeftover(work.path(), remove));
    QVERIFY(QFileInfo::exists(work.path()));
    work.release();
    QVERIFY(WorkFileLock::removeLeftover(work.path(), remove));
    QVERIFY(!QFileInfo::exists(work.path()));
}

QTEST_GUILESS_MAIN(tst_Fs)
#include "tst_fs.moc"
