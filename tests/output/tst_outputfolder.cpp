// The checks an output run makes before it creates or deletes a folder.
#include "common/TestSupport.h"

#include "common/ChildAsUser.h"
#include "output/OutputFolder.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

// Holds a folder's permission bits and group id, so makePath can be checked against what a folder
// had before or should get when new; the defaulted equality compares both fields.
struct Made
{
    // The st_mode bits masked with 07777, which drops the file-type bits: a directory with st_mode
    // 040775 gives 0775.
    unsigned mode = 0;
    unsigned group = 0;
    bool operator==(const Made &) const = default;
};

// stat follows links, so a link reports its target; when stat fails the result is a zeroed Made.
Made madeOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {unsigned(info.st_mode & 07777), unsigned(info.st_gid)};
}

} // namespace

class tst_outputfolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void removeTree_data();
    void removeTree();
    void makePath_data();
    void makePath();
    void plainNames_data();
    void plainNames();
    void reasonsNamed_data();
    void reasonsNamed();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }

    // Held by pointer so init can build a fresh tree before each test function and each data row,
    // since rows remove and make entries.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// P/output/html/img/en/a.png, P/temp/x, elsewhere/keep, and links from the
// output folder to elsewhere.
void tst_outputfolder::init()
{
    // Replacing the pointer deletes the previous temporary folder along with whatever the last row
    // changed.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(path(QStringLiteral("P/output/html/img/en"))));
    QVERIFY(QDir().mkpath(path(QStringLiteral("elsewhere/sub"))));
    QVERIFY(TestSupport::writeAll(path(QStringLiteral("P/output/html/img/en/a.png")), "a"));
    QVERIFY(TestSupport::writeAll(path(QStringLiteral("elsewhere/sub/keep")), "keep"));
    // A link inside the folder that is removed; removing html must drop the link, not empty
    // elsewhere through it.
    QVERIFY(QFile::link(path(QStringLiteral("elsewhere")), path(QStringLiteral("P/output/html/img/en/away"))));
    // A link standing where a folder could be: one row removes it, and others try to pass through
    // it to reach elsewhere.
    QVERIFY(QFile::link(path(QStringLiteral("elsewhere")), path(QStringLiteral("P/output/gone"))));
}

void tst_outputfolder::removeTree_data()
{
    QTest::addColumn<QString>("folder");
    // The folder that a removal must stay strictly inside.
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("removed");
    QTest::newRow("inside, links in it not followed") << "P/output/html" << "P/output" << true;
    QTest::newRow("link in its place removed itself") << "P/output/gone" << "P/output" << true;
    QTest::newRow("not there") << "P/output/none" << "P/output" << true;
    QTest::newRow("the root itself") << "P/output" << "P/output" << false;
    QTest::newRow("outside the root") << "elsewhere" << "P/output" << false;
    // The path begins with P/output as text but resolves outside it, so it must be refused.
    QTest::newRow("dot-dot leading out") << "P/output/../../elsewhere" << "P/output" << false;
    // The path resolves through the gone link to elsewhere/sub.
    QTest::newRow("through a link leading out") << "P/output/gone/sub" << "P/output" << false;
}

void tst_outputfolder::removeTree()
{
    QFETCH(QString, folder);
    QFETCH(QString, root);
    QFETCH(bool, removed);
    QCOMPARE(OutputFolder::removeTree(path(folder), path(root)), removed);
    // exists() follows links, so a link left in place counts as present only through isSymLink().
    QCOMPARE(QFileInfo::exists(path(folder)) || QFileInfo(path(folder)).isSymLink(), !removed);
    // On every row, the file behind both links must survive, which shows that no link was
    // followed.
    QCOMPARE(TestSupport::readAll(path(QStringLiteral("elsewhere/sub/keep"))), QByteArray("keep"));
}

void tst_outputfolder::makePath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("made");
    // A path that a refused call must not have created.
    QTest::addColumn<QString>("mustNotExist");
    QTest::newRow("new folders") << "P/output/html_frames_en/img/en/sub" << true << QString();
    QTest::newRow("existing folders") << "P/output/html/img/en" << true << QString();
    QTest::newRow("the root itself") << "P/output" << true << QString();
    QTest::newRow("through a link leading out") << "P/output/gone/new" << false << "elsewhere/new";
    // P/temp is under the project but outside P/output, the root given to makePath.
    QTest::newRow("outside the root") << "P/temp/new" << false << "P/temp";
    QTest::newRow("dot-dot leading out") << "P/output/../new" << false << "P/new";
}

// A new folder is made as the project folder is (a group-shared one here),
// whatever the umask; a folder that was there keeps its mode and group.
void tst_outputfolder::makePath()
{
    QFETCH(QString, folder);
    QFETCH(bool, made);
    QFETCH(QString, mustNotExist);
    const QString project = path(QStringLiteral("P"));
    // Group 65534 and mode 0775 on the project folder are what new folders must copy; a uid of -1
    // leaves the owner as it is.
    QVERIFY(::chown(QFile::encodeName(project).constData(), uid_t(-1), 65534) == 0);
    QVERIFY(::chmod(QFile::encodeName(project).constData(), 0775) == 0);
    QStringList steps;
    // Collects the folder and each parent below P: "P/output/gone/new" gives that path, then
    // "P/output/gone", then "P/output".
    for (QString step = folder; step != QStringLiteral("P"); step = QFileInfo(step).path())
        steps << step;
    QMap<QString, Made> before;
    for (const QString &step : std::as_const(steps))
        if (QFileInfo(path(step)).isDir())
            before.insert(step, madeOf(path(step)));
    // A umask of 077 would strip the group and other bits from a folder made with default mode, so
    // a new folder only comes out 0775 if makePath sets its mode itself; the old mask is put back
    // at once so no other test sees 077.
    const mode_t mask = ::umask(077);
    const bool done = OutputFolder::makePath(path(folder), path(QStringLiteral("P/output")), project);
    ::umask(mask);
    QCOMPARE(done, made);
    QCOMPARE(QFileInfo(path(folder)).isDir(), made);
    if (!mustNotExist.isEmpty())
        QVERIFY(!QFileInfo::exists(path(mustNotExist)));
    for (const QString &step : std::as_const(steps))
        if (QFileInfo(path(step)).isDir() && !QFileInfo(path(step)).isSymLink())
            QVERIFY2(madeOf(path(step)) == before.value(step, Made{0775, 65534}), qPrintable(step));
}

void tst_outputfolder::plainNames_data()
{
    // A plain name is a single entry name: it must not be empty, "." or "..", or contain a slash
    // or backslash, while blanks and dots inside are allowed.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("language") << "en" << true;
    QTest::newRow("with blank and dot") << "pt br.x" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot-dot") << ".." << false;
    QTest::newRow("slash") << "en/../x" << false;
    QTest::newRow("backslash") << "en\\x" << false;
}

void tst_outputfolder::plainNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(OutputFolder::isPlainName(name), plain);
}

// What the system refuses an ordinary user is named with the entry and the
// system's reason; the entry stays as it was.
void tst_outputfolder::reasonsNamed_data()
{
    QTest::addColumn<QString>("operation"); // make, remove or copy
    QTest::addColumn<QString>("readOnly");  // the folder (or file) made read-only
    QTest::addColumn<QString>("error");     // @ the test's folder
    QTest::newRow("folder in a read-only folder") << "make" << "P/output" << "Cannot create @/P/output/new: Permission denied";
    QTest::newRow("entry of a read-only folder")
        << "remove" << "P/output/html/img/en" << "Cannot delete @/P/output/html/img/en/a.png: Permission denied";
    // With no folder made read-only, the folder asked for lies under a.png, so a file stands where
    // a folder must be.
    QTest::newRow("a file in a folder's place") << "make" << QString() << "Cannot create @/P/output/html/img/en/a.png: Not a directory";
    QTest::newRow("copy into a read-only folder")
        << "copy" << "P/output/html/img/en" << "Cannot write @/P/output/html/img/en/b.png: Permission denied";
    QTest::newRow("copy of an unreadable file")
        << "copy" << "P/output/html/img/en/a.png" << "Cannot read @/P/output/html/img/en/a.png: Permission denied";
}

void tst_outputfolder::reasonsNamed()
{
    if (ChildAsUser::handedTo(ChildAsUser::nobody()))
        return; // the child's verdict is the row's
    QFETCH(QString, operation);
    QFETCH(QString, readOnly);
    QFETCH(QString, error);
    // The expected message carries the full path of this test's folder.
    error.replace(u'@', m_dir->path());
    if (!readOnly.isEmpty())
        QVERIFY(::chmod(QFile::encodeName(path(readOnly)).constData(), readOnly.endsWith(u".png") ? 0 : 0555) == 0);
    const QString image = path(QStringLiteral("P/output/html/img/en/a.png"));
    QString reason;
    bool done = true;
    if (operation == u"make")
        done = OutputFolder::makePath(path(readOnly.isEmpty() ? QStringLiteral("P/output/html/img/en/a.png/x")
                                                              : QStringLiteral("P/output/new")),
                                      path(QStringLiteral("P/output")), path(QStringLiteral("P")), &reason);
    else if (operation == u"remove")
        done = OutputFolder::removeTree(path(QStringLiteral("P/output/html")), path(QStringLiteral("P/output")), &reason);
    else
        done = OutputFolder::copyFile(image, path(QStringLiteral("P/output/html/img/en/b.png")), &reason);
    // Permissions are restored before any check, because a failing QVERIFY returns at once and
    // would otherwise leave a tree that cannot be cleaned up.
    if (!readOnly.isEmpty())
        QVERIFY(::chmod(QFile::encodeName(path(readOnly)).constData(), readOnly.endsWith(u".png") ? 0644 : 0755) == 0);
    QVERIFY(!done);
    QCOMPARE(reason, error);
    // Whatever failed, a.png keeps its content and no b.png appears.
    QCOMPARE(TestSupport::readAll(image), QByteArray("a"));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("P/output/html/img/en/b.png"))));
}

QTEST_GUILESS_MAIN(tst_outputfolder)
#include "tst_outputfolder.moc"
