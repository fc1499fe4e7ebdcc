/*
 * Tests ZipArchive writing, listing, checking and extracting against real files in temporary
 * folders. Project builds a small source tree and the ZipInput list that names it. ProgressLog
 * wraps each progress callback to record the calls, run a hook, and cancel at a chosen step.
 * FileSizeLimit lowers the process's file size limit so that a write fails as on a full disk. The
 * tests check that a failed or cancelled write keeps the old archive, that hostile packages and
 * missing space are refused before anything lands, that extracted entries get fixed modes, and
 * that hidden working folders and partial archives are removed only when no running job holds
 * them.
 */
#include "common/TestSupport.h"
#include "platform/fs/FolderWriteLock.h"
#include "platform/fs/WorkFileLock.h"
#include "platform/zip/ZipArchive.h"
#include "support/HostileZip.h"
#include "support/ZipFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// A small project as the archive list names it: the project file beside
// its folder, chapter files, images in language folders.
struct Project
{
    // Removed with all its contents when the Project goes out of scope; sources live under
    // "source/", the archive under "out/", extractions under "target".
    QTemporaryDir folder;
    // Order matters: tests compare listed entries and progress steps index by index against this
    // list.
    QList<ZipInput> inputs;

    // Six inputs, a count that the "cancel 6" row of writeKeepsOldArchive relies on; they include
    // a name with a non-ASCII letter and an empty file.
    Project()
    {
        add(QStringLiteral("P.vlp"), "<project/>");
        add(QStringLiteral("P/book.xml"), "<book/>");
        add(QStringLiteral("P/chapter1.xml"), QByteArray(5000, 'c'));
        add(QStringLiteral("P/img/en/a.png"), random(40000, 1));
        add(QStringLiteral("P/img/de/\u00dcbersicht.png"), random(30000, 2));
        add(QStringLiteral("P/img/de/empty.png"), QByteArray());
    }

    // Parent folders are made first. Mode 0600 then differs from the 0644 expected in the archive
    // and after extraction, which shows that source modes are not copied.
    void add(const QString &name, const QByteArray &data)
    {
        const QString path = folder.filePath(QStringLiteral("source/") + name);
        QDir().mkpath(QFileInfo(path).path());
        TestSupport::writeAll(path, data);
        ::chmod(QFile::encodeName(path).constData(), 0600);
        inputs << ZipInput{name, path};
    }

    // A fixed seed gives the same bytes every run. Random bytes barely compress, so these files
    // make the archive grow by roughly their size, which the disk-full row needs.
    static QByteArray random(int size, quint32 seed)
    {
        QRandomGenerator generator(seed);
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(generator.bounded(256));
        return bytes;
    }

    // Its folder is not created here; each test calls mkpath before writing.
    QString archive() const { return folder.filePath(QStringLiteral("out/P.zip")); }
    QString target() const { return folder.filePath(QStringLiteral("target")); }
};

// Records every progress call; cancels at cancelAt (0: never).
struct ProgressLog
{
    // Each (done, total) pair, in call order.
    QList<QPair<int, int>> calls;
    // No call matches 0, because the first call reports done as 1.
    int cancelAt = 0;
    // Runs before the cancel check, so a test can change the file system at a given step.
    std::function<void(int)> onCall = {};

    // The lambda captures this, so the ProgressLog must outlive every call made through the
    // callback.
    ZipArchive::Progress callback()
    {
        return [this](int done, int total) {
            calls << qMakePair(done, total);
            if (onCall)
                onCall(done);
            // Returning false asks the archive to stop; with cancelAt 3, the third call returns
            // false.
            return done != cancelAt;
        };
    }
};

// Lists the files in the archive's folder, hidden ones included, to show that no temporary or
// partial file stays beside the archive.
QStringList besideArchive(const QString &archive)
{
    return QDir(QFileInfo(archive).path()).entryList(QDir::Files | QDir::Hidden);
}

// Lets a test lower the largest file this process may write.
class FileSizeLimit
{
public:
    // SIGXFSZ is ignored so that a write past the limit fails with an error instead of killing the
    // process. Only the soft limit is lowered.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // The limit is restored before the handler, so no write in between meets the default action of
    // SIGXFSZ.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old;
    void (*m_oldHandler)(int);
};

} // namespace

class tst_Zip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writeListExtract();
    void writtenEntriesAreRegularFiles();
    void emptyFolderComesBack();
    void emptyListWritesNothing();
    void writeReplacesOldArchive();
    void partialArchiveRemovedByNextWrite();
    void writeKeepsOldArchive_data();
    void writeKeepsOldArchive();
    void hostilePackageRefused_data();
    void hostilePackageRefused();
    void hostilePackageRefusedByCheck_data();
    void hostilePackageRefusedByCheck();
    void extractionRefusedOverFreeSpace();
    void extractionCreatesFoldersAndIgnoresStoredModes();
    void extractionReplacesOnlyWhenAllowed();
    void extractionCancelLeavesDestination();
    void extractionTakesBackOnLateFailure();
    void killedExtractionLeftoverGoesNext();
    void leftoversOfRunningExtractionStay_data();
    void leftoversOfRunningExtractionStay();
    void unreadableArchive();
};

// A fixed creation mask makes the expected modes 0644 and 0755 independent of the environment.
void tst_Zip::initTestCase()
{
    ::umask(022);
}

void tst_Zip::writeListExtract()
{
    Project project;
    QDir().mkpath(QFileInfo(project.archive()).path());
    ZipArchive archive(project.archive());
    ProgressLog written;
    QVERIFY2(archive.write(project.inputs, written.callback()), qPrintable(archive.errorString()));
    // One progress call per input, with done counting from 1 up to the total.
    QCOMPARE(written.calls.size(), project.inputs.size());
    for (int i = 0; i < written.calls.size(); ++i)
        QCOMPARE(written.calls.at(i), qMakePair(i + 1, int(project.inputs.size())));

    QList<ZipEntry> entries;
    QVERIFY(archive.list(entries));
    QCOMPARE(entries.size(), project.inputs.size());
    for (int i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries.at(i).name, project.inputs.at(i).name);
        QCOMPARE(entries.at(i).size, QFileInfo(project.inputs.at(i).sourceFile).size());
        QVERIFY(!entries.at(i).folder);
    }

    QDir().mkpath(project.target());
    ProgressLog extracted;
    QVERIFY2(archive.extract(project.target(), ZipArchive::Overwrite::Refuse, extracted.callback()),
             qPrintable(archive.errorString()));
    QCOMPARE(extracted.calls.last(), qMakePair(int(entries.size()), int(entries.size())));
    for (const ZipInput &input : std::as_const(project.inputs)) {
        const QString path = project.target() + QLatin1Char('/') + input.name;
        QCOMPARE(TestSupport::readAll(path), TestSupport::readAll(input.sourceFile));
        // Every extracted file is 0644, although each source is 0600.
        QCOMPARE(ZipFixture::modeOf(path), mode_t(S_IFREG | 0644));
    }
    // Nothing else: the hidden folder of the extraction is gone.
    QCOMPARE(ZipFixture::snapshot(project.target()).size(), project.inputs.size() + 4); // P, P/img, P/img/en, P/img/de
}

void tst_Zip::writtenEntriesAreRegularFiles()
{
    Project project;
    QDir().mkpath(QFileInfo(project.archive()).path());
    QVERIFY(ZipArchive(project.archive()).write(project.inputs));
    int code = 0;
    // Opens the archive with libzip directly to read the external attributes the writer stored.
    zip_t *zip = zip_open(QFile::encodeName(project.archive()).constData(), ZIP_RDONLY, &code);
    QVERIFY(zip);
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        QCOMPARE(zip_file_get_external_attributes(zip, zip_uint64_t(i), 0, &system, &attributes), 0);
        QCOMPARE(system, zip_uint8_t(ZIP_OPSYS_UNIX));
        // The upper 16 bits of the external attributes hold the Unix mode; each entry must be a
        // regular file with 0644.
        QCOMPARE(attributes >> 16, zip_uint32_t(S_IFREG | 0644));
    }
    zip_discard(zip);
}

// A folder entry packs a folder that holds nothing; it counts as one step
// and comes back as an empty folder.
void tst_Zip::emptyFolderComesBack()
{
    Project project;
    // A name ending in "/" with no source file makes a folder entry, placed here among file
    // entries at index 2.
    project.inputs.insert(2, ZipInput{QStringLiteral("P/img/fr/"), QString()});
    QDir().mkpath(QFileInfo(project.archive()).path());
    ZipArchive archive(project.archive());
    ProgressLog written;
    QVERIFY2(archive.write(project.inputs, written.callback()), qPrintable(archive.errorString()));
    QCOMPARE(written.calls.size(), project.inputs.size());
    QCOMPARE(written.calls.last(), qMakePair(int(project.inputs.size()), int(project.inputs.size())));
    QList<ZipEntry> entries;
    QVERIFY(archive.list(entries));
    QCOMPARE(entries.size(), project.inputs.size());
    QCOMPARE(entries.at(2).name, QStringLiteral("P/img/fr/"));
    QVERIFY(entries.at(2).folder);
    QDir().mkpath(project.target());
    QVERIFY2(archive.extract(project.target(), ZipArchive::Overwrite::Refuse), qPrintable(archive.errorString()));
    const QString folder = project.target() + QStringLiteral("/P/img/fr");
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(QDir(folder).isEmpty());
    // The folder P/img/fr is counted once through its own entry, so the total is still the inputs
    // plus the four parent folders.
    QCOMPARE(ZipFixture::snapshot(project.target()).size(), project.inputs.size() + 4); // P, P/img, P/img/en, P/img/de
}

void tst_Zip::emptyListWritesNothing()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("P.zip"));
    // An empty list succeeds without creating a file.
    QVERIFY(ZipArchive(path).write({}));
    QVERIFY(!QFile::exists(path));
}

void tst_Zip::writeReplacesOldArchive()
{
    Project project;
    QDir().mkpath(QFileInfo(project.archive()).path());
    // This placeholder is not a zip, so the write must replace the file rather than update it.
    QVERIFY(TestSupport::writeAll(project.archive(), "not an archive"));
    ZipArchive archive(project.archive());
    QVERIFY2(archive.write(project.inputs.mid(0, 2)), qPrintable(archive.errorString()));
    QList<ZipEntry> entries;
    QVERIFY(archive.list(entries));
    QCOMPARE(entries.size(), 2);
    // Only the archive remains; no temporary file stays beside it.
    QCOMPARE(besideArchive(project.archive()), QStringList(QStringLiteral("P.zip")));
}

void tst_Zip::writeKeepsOldArchive_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("error"); // how it starts
    // The number after "cancel" is the step whose callback returns false; 6 is the last of
    // Project's six inputs.
    QTest::newRow("cancel at the first entry") << "cancel 1" << true << QString();
    QTest::newRow("cancel at the last entry") << "cancel 6" << true << QString();
    // Messages are compared by their start after the placeholders are replaced with real paths; an
    // empty string expects no message.
    QTest::newRow("disk full") << "file size limit" << false << "The archive \"@ARCHIVE@\" cannot be written: Write error";
    QTest::newRow("a file vanishes") << "remove a file" << false << "The file \"@FILE@\" cannot be packed into \"@ARCHIVE@\"";
}

// A failed or cancelled write leaves the old archive byte for byte, and no
// new file beside it.
void tst_Zip::writeKeepsOldArchive()
{
    QFETCH(QString, how);
    QFETCH(bool, cancelled);
    Project project;
    QDir().mkpath(QFileInfo(project.archive()).path());
    ZipArchive archive(project.archive());
    // The old archive holds only the first two inputs, so its bytes differ from what the full
    // write would give.
    QVERIFY(archive.write(project.inputs.mid(0, 2)));
    const QByteArray old = TestSupport::readAll(project.archive());

    ProgressLog progress;
    if (how.startsWith(QLatin1String("cancel")))
        progress.cancelAt = how.section(QLatin1Char(' '), 1).toInt();
    if (how == QLatin1String("remove a file"))
        progress.onCall = [&project](int) { QFile::remove(project.inputs.last().sourceFile); };
    std::unique_ptr<FileSizeLimit> limit;
    if (how == QLatin1String("file size limit"))
        limit = std::make_unique<FileSizeLimit>(old.size() + 20000);
    const bool written = archive.write(project.inputs, progress.callback());
    // Lifted right after the write so that the reads and comparisons below run without it.
    limit.reset();

    QVERIFY(!written);
    QCOMPARE(archive.cancelled(), cancelled);
    QFETCH(QString, error);
    error.replace(QStringLiteral("@ARCHIVE@"), project.archive()).replace(QStringLiteral("@FILE@"), project.inputs.last().sourceFile);
    // The second condition makes an empty expected message require an empty error, since every
    // string starts with the empty string.
    QVERIFY2(archive.errorString().startsWith(error) && archive.errorString().isEmpty() == error.isEmpty(),
             qPrintable(archive.errorString()));
    QCOMPARE(TestSupport::readAll(project.archive()), old);
    QCOMPARE(besideArchive(project.archive()), QStringList(QStringLiteral("P.zip")));
}

void tst_Zip::hostilePackageRefused_data()
{
    HostileZip::addRows();
}

void tst_Zip::hostilePackageRefused()
{
    QFETCH(int, hostileCase);
    // HostileZip::addRows supplies the hostileCase column; each case builds its own archive,
    // limits, destination, expected message and entry.
    HostileZip zip(hostileCase);
    QVERIFY(zip.built());
    // The snapshot covers the whole root, so a refused extraction must write nothing anywhere
    // under it, its destination included.
    const auto before = ZipFixture::snapshot(zip.root());
    ZipArchive archive(zip.archive());
    archive.setLimits(zip.limits());
    ProgressLog progress;
    QVERIFY(!archive.extract(zip.destination(), ZipArchive::Overwrite::Refuse, progress.callback()));
    QCOMPARE(archive.errorString(), zip.message());
    QCOMPARE(archive.errorEntry(), zip.entry());
    QVERIFY(!archive.cancelled());
    QCOMPARE(ZipFixture::snapshot(zip.root()), before);
}

void tst_Zip::hostilePackageRefusedByCheck_data()
{
    HostileZip::addRows();
}

// The check before an extraction refuses the same, except a file it may
// replace, which it reports.
void tst_Zip::hostilePackageRefusedByCheck()
{
    QFETCH(int, hostileCase);
    HostileZip zip(hostileCase);
    QVERIFY(zip.built());
    ZipArchive archive(zip.archive());
    archive.setLimits(zip.limits());
    QStringList existing;
    // Files the extraction would replace are listed in existing, and check still returns true for
    // them.
    const bool checked = archive.check(zip.destination(), &existing);
    // Rows are told apart by data tag. "existing file" must pass and report keep.txt; rows
    // starting with "data " pass because their fault shows only while unpacking; all others must
    // fail with the message extract gives.
    if (QLatin1String(QTest::currentDataTag()) == QLatin1String("existing file")) {
        QVERIFY(checked);
        QCOMPARE(existing, QStringList(zip.destination() + QStringLiteral("/keep.txt")));
    } else if (QLatin1String(QTest::currentDataTag()).startsWith(QLatin1String("data "))) {
        QVERIFY(checked); // found only while unpacking
    } else {
        QVERIFY(!checked);
        QCOMPARE(archive.errorString(), zip.message());
    }
}

// Entries that declare more than the destination's file system has free
// are refused before anything is written, whatever the limits allow.
void tst_Zip::extractionRefusedOverFreeSpace()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("p.zip"));
    QList<ZipFixture::Entry> entries;
    for (int i = 1; i <= 1000; ++i)
        entries.append({QStringLiteral("P/%1").arg(i), "x"});
    QVERIFY(ZipFixture::build(path, entries));
    QVERIFY(ZipFixture::declareAllSizes(path, 0xFFFFFFF0u)); // a thousand times 4 GiB
    const QString target = folder.filePath(QStringLiteral("target"));
    QDir().mkpath(target);
    ZipArchive archive(path);
    // The entry count keeps its default while the total size limit is raised to the maximum, so
    // only the free-space check can refuse.
    archive.setLimits({ZipArchive::Limits().maxEntries, std::numeric_limits<qint64>::max()});
    QVERIFY(!archive.extract(target, ZipArchive::Overwrite::Refuse));
    QVERIFY2(archive.errorString().startsWith(
                 QStringLiteral("There is not enough free space in \"%1\" for the archive entry \"P/").arg(target)),
             qPrintable(archive.errorString()));
    // The named entry is the one at which the declared total passes the free space, so only its
    // folder is checked.
    QVERIFY(archive.errorEntry().startsWith(QLatin1String("P/")));
    // Nothing, hidden entries included, is written before the refusal.
    QVERIFY(QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void tst_Zip::extractionCreatesFoldersAndIgnoresStoredModes()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("p.zip"));
    // The stored modes include a setuid 04777 file and a 0777 folder, and "P/empty/" has none. The
    // backslash name checks that backslashes separate folders.
    QVERIFY(ZipFixture::build(path, {{QStringLiteral("P/"), {}, S_IFDIR | 0777},
                                     {QStringLiteral("P/empty/"), {}},
                                     {QStringLiteral("P/run.sh"), "#!/bin/sh\n", S_IFREG | 04777},
                                     {QStringLiteral("P\\img\\a.png"), "png", S_IFREG | 0600}}));
    const QString target = folder.filePath(QStringLiteral("target"));
    QDir().mkpath(target);
    ZipArchive archive(path);
    QVERIFY2(archive.extract(target, ZipArchive::Overwrite::Refuse), qPrintable(archive.errorString()));
    // Under the 022 mask, folders get 0755 and files 0644, whatever the archive stored.
    QCOMPARE(ZipFixture::modeOf(target + QStringLiteral("/P")), mode_t(S_IFDIR | 0755));
    QCOMPARE(ZipFixture::modeOf(target + QStringLiteral("/P/empty")), mode_t(S_IFDIR | 0755));
    QCOMPARE(ZipFixture::modeOf(target + QStringLiteral("/P/run.sh")), mode_t(S_IFREG | 0644));
    QCOMPARE(ZipFixture::modeOf(target + QStringLiteral("/P/img/a.png")), mode_t(S_IFREG | 0644));
    QCOMPARE(TestSupport::readAll(target + QStringLiteral("/P/img/a.png")), QByteArray("png"));
}

void tst_Zip::extractionReplacesOnlyWhenAllowed()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("p.zip"));
    QVERIFY(ZipFixture::build(path, {{QStringLiteral("P/a.txt"), "new"}, {QStringLiteral("P/b.txt"), "b"}}));
    const QString target = folder.filePath(QStringLiteral("target"));
    QDir().mkpath(target + QStringLiteral("/P"));
    const QString old = target + QStringLiteral("/P/a.txt");
    QVERIFY(TestSupport::writeAll(old, "old"));
    // A second name of the old file must keep the old text: the new file is a new file.
    QVERIFY(::link(QFile::encodeName(old).constData(), QFile::encodeName(folder.filePath(QStringLiteral("second"))).constData()) == 0);
    ::chmod(QFile::encodeName(old).constData(), 0600);

    ZipArchive archive(path);
    // Refuse fails at the existing a.txt, and b.txt must not appear: nothing is placed once a
    // conflict is found.
    QVERIFY(!archive.extract(target, ZipArchive::Overwrite::Refuse));
    QCOMPARE(archive.errorEntry(), QStringLiteral("P/a.txt"));
    QVERIFY(!QFile::exists(target + QStringLiteral("/P/b.txt")));

    QVERIFY2(archive.extract(target, ZipArchive::Overwrite::Replace), qPrintable(archive.errorString()));
    QCOMPARE(TestSupport::readAll(old), QByteArray("new"));
    QCOMPARE(ZipFixture::modeOf(old), mode_t(S_IFREG | 0644));
    QCOMPARE(TestSupport::readAll(folder.filePath(QStringLiteral("second"))), QByteArray("old"));
    QCOMPARE(TestSupport::readAll(target + QStringLiteral("/P/b.txt")), QByteArray("b"));
    // Only P is at the top, so no hidden working folder is left after a successful extraction.
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList(QStringLiteral("P")));
}

void tst_Zip::extractionCancelLeavesDestination()
{
    Project project;
    QDir().mkpath(QFileInfo(project.archive()).path());
    ZipArchive archive(project.archive());
    QVERIFY(archive.write(project.inputs));
    QDir().mkpath(project.target());
    // A file the user already has must survive each cancelled extraction.
    TestSupport::writeAll(project.target() + QStringLiteral("/keep.txt"), "keep");
    const auto before = ZipFixture::snapshot(project.target());
    // Cancelling at every step from the first to the last must leave the destination as it was,
    // and the callback must not be called again after it returns false.
    for (int cancelAt = 1; cancelAt <= project.inputs.size(); ++cancelAt) {
        ProgressLog progress;
        progress.cancelAt = cancelAt;
        QVERIFY(!archive.extract(project.target(), ZipArchive::Overwrite::Refuse, progress.callback()));
        // A cancellation sets cancelled() and leaves errorString empty.
        QVERIFY(archive.cancelled());
        QVERIFY(archive.errorString().isEmpty());
        QCOMPARE(progress.calls.size(), cancelAt);
        QCOMPARE(ZipFixture::snapshot(project.target()), before);
    }
}

// Something in the way that appears while the files are unpacked stops the
// extraction when they are moved into place: what was placed is taken back,
// a replaced file comes back.
void tst_Zip::extractionTakesBackOnLateFailure()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("p.zip"));
    QVERIFY(ZipFixture::build(path, {{QStringLiteral("P/a.txt"), "new a"},
                                     {QStringLiteral("R/S/b.txt"), "new b"},
                                     {QStringLiteral("Q/c.txt"), "new c"}}));
    const QString target = folder.filePath(QStringLiteral("target"));
    QDir().mkpath(target + QStringLiteral("/P"));
    QVERIFY(TestSupport::writeAll(target + QStringLiteral("/P/a.txt"), "old a"));
    ProgressLog progress;
    // After the first progress step, a folder appears where Q/c.txt will go, so the conflict shows
    // only when entries are moved into place.
    progress.onCall = [&target](int done) {
        if (done == 1)
            QDir().mkpath(target + QStringLiteral("/Q/c.txt"));
    };
    ZipArchive archive(path);
    QVERIFY(!archive.extract(target, ZipArchive::Overwrite::Replace, progress.callback()));
    QCOMPARE(archive.errorEntry(), QStringLiteral("Q/c.txt"));
    QCOMPARE(archive.errorString(),
             QStringLiteral("The archive entry \"Q/c.txt\" would replace the folder \"%1/Q/c.txt\"!").arg(target));
    // R and R/S, made by this extraction, are gone. P/a.txt has its old text back, and Q with the
    // test's folder Q/c.txt stays.
    const QStringList left{QStringLiteral("P"), QStringLiteral("P/a.txt"), QStringLiteral("Q"), QStringLiteral("Q/c.txt")};
    QCOMPARE(ZipFixture::snapshot(target).keys(), left);
    QCOMPARE(TestSupport::readAll(target + QStringLiteral("/P/a.txt")), QByteArray("old a"));
}

// An extraction killed while it unpacks leaves its hidden folder in the
// destination; the next extraction there removes it, once nothing holds it.
void tst_Zip::killedExtractionLeftoverGoesNext()
{
    Project project;
    QDir().mkpath(QFileInfo(project.archive()).path());
    ZipArchive archive(project.archive());
    QVERIFY(archive.write(project.inputs));
    QDir().mkpath(project.target());
    // The extraction runs in a forked child that kills itself with SIGKILL at the third progress
    // step, so none of its cleanup runs.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ProgressLog progress;
        progress.onCall = [](int done) {
            if (done == 3)
                ::raise(SIGKILL);
        };
        archive.extract(project.target(), ZipArchive::Overwrite::Refuse, progress.callback());
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // Ending by a signal, not by _exit, shows the kill happened before the extraction finished.
    QVERIFY(WIFSIGNALED(status));
    const QStringList left = QDir(project.target()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Only the hidden working folder is left, because nothing was moved into place yet.
    QCOMPARE(left.size(), 1);
    QVERIFY2(left.first().startsWith(QStringLiteral(".vellumor-extract-")), qPrintable(left.first()));

    // The process that held the leftover is dead, so this extraction removes the leftover and
    // finishes normally.
    QVERIFY(archive.extract(project.target(), ZipArchive::Overwrite::Refuse));
    QVERIFY(!QFileInfo::exists(project.target() + QLatin1Char('/') + left.first()));
    QCOMPARE(QDir(project.target()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("P"), QStringLiteral("P.vlp")}));
}

void tst_Zip::leftoversOfRunningExtractionStay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("removed");
    // The first two rows use a name the extraction counts as a leftover; the "mine" name is left
    // alone even when nothing holds it.
    QTest::newRow("held by its run") << QStringLiteral(".vellumor-extract-0123abcd") << true << false;
    QTest::newRow("held by none") << QStringLiteral(".vellumor-extract-0123abcd") << false << true;
    QTest::newRow("another name") << QStringLiteral(".vellumor-extract-mine") << false << false;
}

// A hidden folder of an extraction still under way (held) stays, as does
// a folder of the user's that is not named as one; and a link of that name
// is neither followed nor removed.
void tst_Zip::leftoversOfRunningExtractionStay()
{
    QFETCH(QString, name);
    QFETCH(bool, held);
    QFETCH(bool, removed);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("p.zip"));
    QVERIFY(ZipFixture::build(path, {{QStringLiteral("P/a.txt"), "a"}}));
    const QString target = folder.filePath(QStringLiteral("target"));
    const QString leftover = target + QLatin1Char('/') + name;
    QVERIFY(QDir().mkpath(leftover));
    QVERIFY(TestSupport::writeAll(leftover + QStringLiteral("/0"), "unpacked"));
    QTemporaryDir outside;
    QVERIFY(TestSupport::writeAll(outside.filePath(QStringLiteral("0")), "the user's"));
    // The link has a leftover-style name and points at a folder outside target holding a file "0",
    // the same name as inside the leftover. It must be neither followed nor removed.
    QVERIFY(QFile::link(outside.path(), target + QStringLiteral("/.vellumor-extract-99999999")));
    std::optional<WorkFileLock> hold;
    if (held) {
        // A WorkFileLock on the leftover marks it as belonging to a running extraction, so it must
        // stay.
        hold.emplace(leftover);
        QVERIFY(hold->held());
    }
    ZipArchive archive(path);
    QVERIFY(archive.extract(target, ZipArchive::Overwrite::Refuse));
    QCOMPARE(QFileInfo::exists(leftover), !removed);
    QCOMPARE(TestSupport::readAll(outside.filePath(QStringLiteral("0"))), QByteArray("the user's"));
    QVERIFY(QFileInfo(target + QStringLiteral("/.vellumor-extract-99999999")).isSymLink());
    QCOMPARE(TestSupport::readAll(target + QStringLiteral("/P/a.txt")), QByteArray("a"));
}

void tst_Zip::unreadableArchive()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("p.zip"));
    QVERIFY(TestSupport::writeAll(path, "no archive"));
    ZipArchive archive(path);
    QList<ZipEntry> entries;
    QVERIFY(!archive.list(entries));
    // The message names the archive's path and is followed by the reader's reason.
    QVERIFY(archive.errorString().startsWith(QStringLiteral("The archive \"%1\" cannot be read: ").arg(path)));
    QVERIFY(!archive.extract(folder.path(), ZipArchive::Overwrite::Refuse));
    // Checking against a missing archive fails too.
    QVERIFY(!ZipArchive(folder.filePath(QStringLiteral("missing.zip"))).check(folder.path()));
}

// A partial archive left beside the target goes before the next archive of
// that name is written, but not while a writer works in the folder.
void tst_Zip::partialArchiveRemovedByNextWrite()
{
    QTemporaryDir folder;
    const QString archive = folder.filePath(QStringLiteral("bak.zip"));
    // A partial is the archive's name plus a suffix; "other.zip.aB3dE6" belongs to another archive
    // and must stay.
    const QString partial = archive + QStringLiteral(".aB3dE6");
    const QString other = folder.filePath(QStringLiteral("other.zip.aB3dE6"));
    const QString source = folder.filePath(QStringLiteral("a.txt"));
    QVERIFY(TestSupport::writeAll(source, "a"));
    QVERIFY(TestSupport::writeAll(partial, "PK partial"));
    QVERIFY(TestSupport::writeAll(other, "PK other"));
    {
        const FolderWriteLock running(archive);
        QVERIFY(running.held());
        // A second lock taken while the first is held still calls removePartials, which must leave
        // the partial in place.
        FolderWriteLock(archive).removePartials();
        QVERIFY(QFile::exists(partial));
    }
    // With the lock released at the end of the block, this write removes the partial of its own
    // archive name.
    QVERIFY(ZipArchive(archive).write({{QStringLiteral("a.txt"), source}}));
    QVERIFY(!QFile::exists(partial));
    QVERIFY(QFile::exists(other));
    QVERIFY(QFile::exists(archive));
}

QTEST_GUILESS_MAIN(tst_Zip)
#include "tst_zip.moc"
