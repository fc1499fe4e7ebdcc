// Copying a DocBook document's images beside an HTML output: what lands in
// the output image folder, what is refused, and that nothing outside the
// output folder changes.
#include "common/TestSupport.h"

#include "output/ImageCopier.h"
#include "output/cSAXImageLister.h"
#include "common/ChildAsUser.h"
#include "common/ScriptedDialogs.h"
#include "platform/xml/SaxReader.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The red heading every failed copying logs before its reasons.
const QString CopyError = QStringLiteral("Error while copying images!");

// Every file and link below folder with a digest of its content; folders
// under skip are left out.
QMap<QString, QByteArray> snapshot(const QString &folder, const QString &skip = QString())
{
    // Links are recorded by their target, so retargeting shows up. Folders get a marker, and files
    // a SHA-1 of their content. Keys are relative paths; QMap keeps them sorted, so two snapshots
    // compare regardless of iteration order.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        // The skip path matches itself and anything below it, but not a sibling that merely shares
        // its prefix, such as "temp2".
        if (!skip.isEmpty() && (relative == skip || relative.startsWith(skip + QLatin1Char('/'))))
            continue;
        const QFileInfo info = it.fileInfo();
        files.insert(relative, info.isSymLink() ? info.symLinkTarget().toUtf8()
                               : info.isDir()   ? QByteArray("folder")
                                                : QCryptographicHash::hash(TestSupport::readAll(path), QCryptographicHash::Sha1));
    }
    return files;
}

QStringList filesBelow(const QString &folder)
{
    QStringList files;
    // Only files, as sorted paths relative to folder, so results compare directly with the
    // expected lists.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QStringList names(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

// One mediaobject per reference. Only "&" is escaped, so backslashes reach the copier as written,
// and a reference must not contain "<" or a quote.
QString docBook(const QStringList &references)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><book><title>T</title>");
    for (const QString &reference : references) {
        QString escaped = reference;
        escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        text += QStringLiteral("<mediaobject><imageobject><imagedata fileref=\"%1\" format=\"PNG\"/></imageobject></mediaobject>")
                    .arg(escaped);
    }
    return text + QStringLiteral("</book>");
}

} // namespace

class tst_imagecopier : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void listerListsEveryImagedata();
    void copiesOnlyTheLanguagesImages_data();
    void copiesOnlyTheLanguagesImages();
    void replacesTheLanguageFolderOnly();
    void languageFolderLinkIsRemovedNotFollowed();
    void outputLinkLeadingOutIsRefused();
    void readOnlyPictureFolder();
    void parseErrorIsReportedOnce();
    void imagedataWithoutFilerefIsReported();

private:
    // Records each line, red ones marked; every line of the copying starts a line of its own.
    RunLog logger()
    {
        // The lambda captures this, so it must not outlive the test. A failing QVERIFY inside it
        // only records the failure and leaves the lambda.
        return [this](const QString &text, bool red, bool newLine) {
            QVERIFY(newLine);
            // "red: " marks red lines; the expected logs below are built with the same prefix.
            m_log.append(red ? QStringLiteral("red: ") + text : text);
        };
    }
    // Writes a DocBook naming the references, copies its images and answers the files now below
    // the output's img/en. The copier's answer is kept in m_notCopied.
    QStringList run(const QStringList &references, const QString &cover = QString(),
                    const QString &outSubfolder = QStringLiteral("output/html"));

    // Recreated by init before each test, so every test gets a fresh project tree and the previous
    // one is removed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_project;  // ends in "/"
    QString m_outside;  // a folder beside the project
    QStringList m_log;
    QString m_notCopied; // what the last copying answered
};

void tst_imagecopier::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // m_project ends in "/", so paths below are appended to it directly.
    m_project = m_dir->filePath(QStringLiteral("Proj")) + QLatin1Char('/');
    m_outside = m_dir->filePath(QStringLiteral("elsewhere"));
    // The fixture is copied anew for each test, so no test sees another's output.
    QVERIFY(TestSupport::copyTree(TestSupport::fixture(QStringLiteral("output/images")), m_project));
    QVERIFY(QDir().mkpath(m_outside));
    QVERIFY(TestSupport::writeAll(m_outside + QStringLiteral("/secret.png"), "secret"));
    // Links a project from elsewhere might carry.
    QVERIFY(QFile::link(m_outside + QStringLiteral("/secret.png"), m_project + QStringLiteral("img/en/link.png")));
    // A folder link, so a path through img/en/linked leads outside the project.
    QVERIFY(QFile::link(m_outside, m_project + QStringLiteral("img/en/linked")));
    m_log.clear();
}

QStringList tst_imagecopier::run(const QStringList &references, const QString &cover, const QString &outSubfolder)
{
    // The DocBook goes under temp, which the snapshots skip, so writing it does not count as a
    // change to the sources.
    const QString docBookFile = m_project + QStringLiteral("temp/vellumor.xml");
    QDir().mkpath(m_project + QStringLiteral("temp"));
    TestSupport::writeAll(docBookFile, docBook(references).toUtf8());
    // The language is always "en", so only img/en counts as the image folder.
    m_notCopied = ImageCopier::CopyImages(m_project, docBookFile, outSubfolder, QStringLiteral("en"), cover, logger());
    return filesBelow(m_project + outSubfolder + QStringLiteral("/img/en"));
}

void tst_imagecopier::listerListsEveryImagedata()
{
    const QString file = m_dir->filePath(QStringLiteral("doc.xml"));
    // The prefixed x:imagedata is listed, IMAGEDATA in capitals is not, and an x:fileref does not
    // replace the plain fileref.
    QVERIFY(TestSupport::writeAll(file, "<book xmlns:x=\"urn:x\"><imagedata fileref=\"img\\en\\a.png\"/>"
                                        "<x:imagedata fileref=\"img/en/b.png\"/><IMAGEDATA fileref=\"no.png\"/>"
                                        "<imagedata fileref=\"img/en/a.png\" x:fileref=\"other\"/></book>"));
    cSAXImageLister lister;
    lister.ProjectFolder(QStringLiteral("/p/"));
    SaxReader reader;
    reader.setContentHandler(&lister);
    QVERIFY(reader.parseURL(file));
    // Order is kept and duplicates are not removed. Backslashes stay, each reference is prefixed
    // with the project folder, and each ends in CRLF.
    QCOMPARE(lister.AllImages(), QStringLiteral("/p/img\\en\\a.png\r\n/p/img/en/b.png\r\n/p/img/en/a.png\r\n"));

    // A lister that never parsed answers an empty string.
    cSAXImageLister empty;
    QCOMPARE(empty.AllImages(), QString());
}

void tst_imagecopier::copiesOnlyTheLanguagesImages_data()
{
    QTest::addColumn<QStringList>("references");
    QTest::addColumn<QString>("cover");
    QTest::addColumn<QStringList>("copied");
    // Each refused file with why, in order; $I the language's image folder.
    QTest::addColumn<QStringList>("refused");

    const QStringList a{QStringLiteral("a.png")};
    // "$I" is replaced by the project's img/en path when the row runs.
    const QString notInFolder = QStringLiteral(": not a file of $I");
    // All four slash and backslash spellings name one file, copied once.
    QTest::newRow("four spellings") << names({"img/en/a.png", "img\\en\\a.png", "img/en\\a.png", "img\\en/a.png"})
                                    << QString() << a << QStringList();
    QTest::newRow("listed twice") << names({"img/en/a.png", "img/en/a.png"}) << QString() << a << QStringList();
    QTest::newRow("subfolder") << names({"img\\en\\sub\\b.png"}) << QString() << names({"sub/b.png"}) << QStringList();
    // "$P" is the project folder without its trailing slash. The cover is copied into img/en even
    // without images.
    QTest::newRow("no images, cover") << QStringList() << "$P/cover.jpg" << names({"cover.jpg"}) << QStringList();
    // A reference or cover naming no existing file is neither copied nor refused.
    QTest::newRow("missing image and cover are skipped") << names({"img/en/none.png", "img/en/a.png"}) << "$P/none.jpg"
                                                         << a << QStringList();
    // ".." that resolves inside img/en is accepted.
    QTest::newRow("dot-dot staying inside") << names({"img/en/sub/../a.png"}) << QString() << a << QStringList();
    // "IMG" differs from the folder only in case and is refused.
    QTest::newRow("IMG/en unmapped") << names({"IMG/en/d.png", "img/en/a.png"}) << QString() << a
                                     << QStringList{u"IMG/en/d.png"_s + notInFolder};
    QTest::newRow("dot-dot leading out") << names({"img/en/../../outside.png"}) << QString() << QStringList()
                                         << QStringList{u"img/en/../../outside.png"_s + notInFolder};
    // An absolute path is refused even though it names a file in img/en.
    QTest::newRow("absolute path") << names({"$P/img/en/a.png"}) << QString() << QStringList()
                                   << QStringList{u"$P/img/en/a.png"_s + notInFolder};
    QTest::newRow("other language") << names({"img/de/c.png", "img/en/sub/b.png"}) << QString()
                                    << names({"sub/b.png"}) << QStringList{u"img/de/c.png"_s + notInFolder};
    QTest::newRow("outside the image folder") << names({"outside.png"}) << QString() << QStringList()
                                              << QStringList{u"outside.png"_s + notInFolder};
    // Links resolving outside img/en are refused though their paths lie inside it.
    QTest::newRow("file link leading out") << names({"img/en/link.png"}) << QString() << QStringList()
                                           << QStringList{u"img/en/link.png"_s + notInFolder};
    QTest::newRow("folder link leading out") << names({"img/en/linked/secret.png"}) << QString() << QStringList()
                                             << QStringList{u"img/en/linked/secret.png"_s + notInFolder};
    // A cover that is not a picture is refused while the images are still copied.
    QTest::newRow("cover not an image") << names({"img/en/a.png"}) << "$P/notes.txt" << a
                                        << QStringList{QStringLiteral("$P/notes.txt: not a picture file")};
    // One line per refusal: the references in order, then the cover.
    QTest::newRow("several refusals, a line each")
        << names({"outside.png", "img/de/c.png", "IMG/en/d.png"}) << "$P/notes.txt" << QStringList()
        << QStringList{u"outside.png"_s + notInFolder, u"img/de/c.png"_s + notInFolder, u"IMG/en/d.png"_s + notInFolder,
                       QStringLiteral("$P/notes.txt: not a picture file")};
}

// What is not copied is counted and named with why; the answer says how
// many of how many were not copied.
void tst_imagecopier::copiesOnlyTheLanguagesImages()
{
    QFETCH(QStringList, references);
    QFETCH(QString, cover);
    QFETCH(QStringList, copied);
    QFETCH(QStringList, refused);
    // The project folder without the trailing slash, the form "$P" stands for.
    const QString project = m_project.chopped(1);
    references.replaceInStrings(QStringLiteral("$P"), project);
    cover.replace(QStringLiteral("$P"), project);
    refused.replaceInStrings(QStringLiteral("$I"), m_project + QStringLiteral("img/en"));
    refused.replaceInStrings(QStringLiteral("$P"), project);
    // Snapshots taken before the run, so both trees can be checked for changes afterwards.
    const auto projectBefore = snapshot(m_project, QStringLiteral("temp"));
    const auto outsideBefore = snapshot(m_outside);

    QCOMPARE(run(references, cover), copied);
    QStringList expectedLog;
    // Each reason is logged red, indented by four spaces after the "red: " prefix.
    for (const QString &line : std::as_const(refused))
        expectedLog << QStringLiteral("red:     ") + line;
    // The heading appears only when something was refused; a clean run logs nothing.
    if (!refused.isEmpty())
        expectedLog.prepend(QStringLiteral("red: ") + CopyError);
    QCOMPARE(m_log, expectedLog);
    // Example: the "other language" row has one refusal and one copy, giving "1 of 2 images were
    // not copied: " followed by its reason. Only the last refusal is named.
    QCOMPARE(m_notCopied, refused.isEmpty() ? QString()
                                            : QStringLiteral("%1 of %2 images were not copied: %3")
                                                  .arg(refused.size())
                                                  .arg(refused.size() + copied.size())
                                                  .arg(refused.last()));
    for (const QString &file : copied) {
        // The cover is copied from the project folder, every other image from img/en.
        const QString source = file == QLatin1String("cover.jpg") ? m_project + file : m_project + QStringLiteral("img/en/") + file;
        QCOMPARE(TestSupport::readAll(m_project + QStringLiteral("output/html/img/en/") + file), TestSupport::readAll(source));
    }
    // Sources byte-identical, nothing written outside "output".
    auto projectAfter = snapshot(m_project, QStringLiteral("temp"));
    // Entries under output are dropped; everything else in the project must be unchanged.
    for (auto it = projectAfter.begin(); it != projectAfter.end();)
        it = it.key() == QLatin1String("output") || it.key().startsWith(QLatin1String("output/")) ? projectAfter.erase(it) : ++it;
    QCOMPARE(projectAfter, projectBefore);
    QCOMPARE(snapshot(m_outside), outsideBefore);
}

// Every run starts the language's folder empty; the other languages'
// folders stay; the frames build's folder works the same way.
void tst_imagecopier::replacesTheLanguageFolderOnly()
{
    // Another language's output folder, which the run must leave alone.
    QVERIFY(QDir().mkpath(m_project + QStringLiteral("output/html/img/de")));
    QVERIFY(TestSupport::writeAll(m_project + QStringLiteral("output/html/img/de/keep.png"), "keep"));
    QCOMPARE(run({QStringLiteral("img/en/a.png"), QStringLiteral("img/en/sub/b.png")}),
             (QStringList{QStringLiteral("a.png"), QStringLiteral("sub/b.png")}));
    // The second run starts img/en empty, so a.png from the first run is gone.
    QCOMPARE(run({QStringLiteral("img/en/sub/b.png")}), QStringList{QStringLiteral("sub/b.png")});
    QCOMPARE(filesBelow(m_project + QStringLiteral("output/html/img/de")), QStringList{QStringLiteral("keep.png")});
    // The frames output gets its own img/en, and html's img/en keeps only sub/b.png.
    QCOMPARE(run({QStringLiteral("img/en/a.png")}, QString(), QStringLiteral("output/html_frames_en")),
             QStringList{QStringLiteral("a.png")});
    QCOMPARE(filesBelow(m_project + QStringLiteral("output/html/img/en")), QStringList{QStringLiteral("sub/b.png")});
    QVERIFY(m_log.isEmpty());
}

void tst_imagecopier::languageFolderLinkIsRemovedNotFollowed()
{
    QVERIFY(QDir().mkpath(m_project + QStringLiteral("output/html/img")));
    // The output's img/en is a link to the outside folder.
    QVERIFY(QFile::link(m_outside, m_project + QStringLiteral("output/html/img/en")));
    const auto outsideBefore = snapshot(m_outside);
    QCOMPARE(run({QStringLiteral("img/en/a.png")}), QStringList{QStringLiteral("a.png")});
    // After the run img/en is a real folder: the link was removed, not followed into.
    QVERIFY(!QFileInfo(m_project + QStringLiteral("output/html/img/en")).isSymLink());
    QCOMPARE(snapshot(m_outside), outsideBefore);
    QVERIFY(m_log.isEmpty());
}

void tst_imagecopier::outputLinkLeadingOutIsRefused()
{
    QVERIFY(QDir().mkpath(m_project + QStringLiteral("output")));
    // output/html itself is a link leading out of the project.
    QVERIFY(QFile::link(m_outside, m_project + QStringLiteral("output/html")));
    QVERIFY(QDir().mkpath(m_outside + QStringLiteral("/img/en")));
    QVERIFY(TestSupport::writeAll(m_outside + QStringLiteral("/img/en/precious.png"), "precious"));
    const auto outsideBefore = snapshot(m_outside);
    run({QStringLiteral("img/en/a.png")});
    QCOMPARE(snapshot(m_outside), outsideBefore);
    // The copier refuses before deleting anything. m_project ends in "/", so "%1output" joins
    // cleanly.
    const QString refused = u"Cannot delete %1output/html/img/en: it lies outside %1output"_s.arg(m_project);
    QCOMPARE(m_log, (QStringList{u"red: "_s + CopyError, u"red:     "_s + refused}));
    // The single reference is counted as not copied.
    QCOMPARE(m_notCopied, u"1 of 1 images were not copied: "_s + refused);
}

// A picture folder an earlier run made, now read-only: the run's images
// cannot replace the old ones. The folder and the reason are named, and
// every image and the cover is counted as not copied.
void tst_imagecopier::readOnlyPictureFolder()
{
    // When the test is handed to a child, this process returns without checking anything.
    if (ChildAsUser::handedTo(ChildAsUser::nobody()))
        return; // the child's verdict is the row's
    const QStringList images{u"img/en/a.png"_s, u"img/en/sub/b.png"_s};
    QCOMPARE(run(images), (QStringList{u"a.png"_s, u"sub/b.png"_s}));
    const QString pictures = m_project + u"output/html/img"_s;
    // img becomes read-only for the owner, so its entry en cannot be removed.
    QVERIFY(QFile::setPermissions(pictures, QFile::ReadOwner | QFile::ExeOwner));
    const QStringList kept = run(images, m_project + u"cover.jpg"_s);
    // Write permission is restored before any comparison, so a failing check does not leave a tree
    // the temporary folder cannot remove.
    QVERIFY(QFile::setPermissions(pictures, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(kept, QStringList());
    const QString reason = u"Cannot delete "_s + pictures + u"/en: Permission denied"_s;
    QCOMPARE(m_log, (QStringList{u"red: "_s + CopyError, u"red:     "_s + reason}));
    // Three is the two images plus the cover.
    QCOMPARE(m_notCopied, u"3 of 3 images were not copied: "_s + reason);
}

void tst_imagecopier::parseErrorIsReportedOnce()
{
    // Collects the dialogs shown during the run, checked at the end.
    ScopedScriptedDialogs dialogs;
    const QString docBookFile = m_project + QStringLiteral("broken.xml");
    // The book element is never closed, so parsing fails.
    QVERIFY(TestSupport::writeAll(docBookFile, "<book><imagedata fileref=\"img/en/a.png\"/>"));
    m_notCopied = ImageCopier::CopyImages(m_project, docBookFile, QStringLiteral("output/html"), QStringLiteral("en"),
                                          m_project + QStringLiteral("cover.jpg"), logger());
    const QString unread = docBookFile + u": the images it shows could not be read"_s;
    QCOMPARE(m_log, (QStringList{u"red: "_s + CopyError, u"red:     "_s + unread}));
    // After a parse failure the answer names no counts.
    QCOMPARE(m_notCopied, u"the images were not copied: "_s + unread);
    // The parser error is shown in exactly one dialog.
    QCOMPARE(dialogs.shown().size(), 1);
    QVERIFY(dialogs.messages().first().startsWith(QLatin1String("The SAX parser error!")));
    // Although cover.jpg exists in the project, a parse failure copies nothing, the cover
    // included.
    QVERIFY(!QFileInfo::exists(m_project + QStringLiteral("output/html/img/en/cover.jpg")));
}

void tst_imagecopier::imagedataWithoutFilerefIsReported()
{
    const QString docBookFile = m_project + QStringLiteral("nofileref.xml");
    // An imagedata with no fileref at all.
    QVERIFY(TestSupport::writeAll(docBookFile, "<book><imagedata format=\"PNG\"/></book>"));
    m_notCopied = ImageCopier::CopyImages(m_project, docBookFile, QStringLiteral("output/html"), QStringLiteral("en"),
                                          QString(), logger());
    // The heading and one reason, which names the DocBook file and mentions fileref.
    QCOMPARE(m_log.size(), 2);
    QCOMPARE(m_log.first(), u"red: "_s + CopyError);
    QVERIFY2(m_log.last().startsWith(u"red:     "_s + docBookFile + u": "_s) && m_log.last().contains(u"fileref"_s),
             qPrintable(m_log.last()));
    QVERIFY(m_notCopied.startsWith(u"the images were not copied: "_s));
}

QTEST_MAIN(tst_imagecopier)
#include "tst_imagecopier.moc"
