// Copying a DocBook document's images beside an HTML output: what lands in
// the output image folder, what is refused, and that nothing outside the
// output folder changes.
#include "common/TestSupport.h"

#include "output/ImageCopier.h"
#include "output/cSAXImageLister.h"
#include "common/ScriptedDialogs.h"
#include "platform/xml/SaxReader.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString CopyError = QStringLiteral("Error while copying images!");

// Every file and link below folder with a digest of its content; folders
// under skip are left out.
QMap<QString, QByteArray> snapshot(const QString &folder, const QString &skip = QString())
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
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
    void parseErrorIsReportedOnce();
    void imagedataWithoutFilerefIsReported();

private:
    // Records each line, red ones marked; every line of the copying starts a line of its own.
    RunLog logger()
    {
        return [this](const QString &text, bool red, bool newLine) {
            QVERIFY(newLine);
            m_log.append(red ? QStringLiteral("red: ") + text : text);
        };
    }
    QStringList run(const QStringList &references, const QString &cover = QString(),
                    const QString &outSubfolder = QStringLiteral("output/html"));

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_project;  // ends in "/"
    QString m_outside;  // a folder beside the project
    QStringList m_log;
};

void tst_imagecopier::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_project = m_dir->filePath(QStringLiteral("Proj")) + QLatin1Char('/');
    m_outside = m_dir->filePath(QStringLiteral("elsewhere"));
    QVERIFY(TestSupport::copyTree(TestSupport::fixture(QStringLiteral("output/images")), m_project));
    QVERIFY(QDir().mkpath(m_outside));
    QVERIFY(TestSupport::writeAll(m_outside + QStringLiteral("/secret.png"), "secret"));
    // Links a project from elsewhere might carry.
    QVERIFY(QFile::link(m_outside + QStringLiteral("/secret.png"), m_project + QStringLiteral("img/en/link.png")));
    QVERIFY(QFile::link(m_outside, m_project + QStringLiteral("img/en/linked")));
    m_log.clear();
}

QStringList tst_imagecopier::run(const QStringList &references, const QString &cover, const QString &outSubfolder)
{
    const QString docBookFile = m_project + QStringLiteral("temp/vellumor.xml");
    QDir().mkpath(m_project + QStringLiteral("temp"));
    TestSupport::writeAll(docBookFile, docBook(references).toUtf8());
    ImageCopier::CopyImages(m_project, docBookFile, outSubfolder, QStringLiteral("en"), cover, logger());
    return filesBelow(m_project + outSubfolder + QStringLiteral("/img/en"));
}

void tst_imagecopier::listerListsEveryImagedata()
{
    const QString file = m_dir->filePath(QStringLiteral("doc.xml"));
    QVERIFY(TestSupport::writeAll(file, "<book xmlns:x=\"urn:x\"><imagedata fileref=\"img\\en\\a.png\"/>"
                                        "<x:imagedata fileref=\"img/en/b.png\"/><IMAGEDATA fileref=\"no.png\"/>"
                                        "<imagedata fileref=\"img/en/a.png\" x:fileref=\"other\"/></book>"));
    cSAXImageLister lister;
    lister.ProjectFolder(QStringLiteral("/p/"));
    SaxReader reader;
    reader.setContentHandler(&lister);
    QVERIFY(reader.parseURL(file));
    QCOMPARE(lister.AllImages(), QStringLiteral("/p/img\\en\\a.png\r\n/p/img/en/b.png\r\n/p/img/en/a.png\r\n"));

    cSAXImageLister empty;
    QCOMPARE(empty.AllImages(), QString());
}

void tst_imagecopier::copiesOnlyTheLanguagesImages_data()
{
    QTest::addColumn<QStringList>("references");
    QTest::addColumn<QString>("cover");
    QTest::addColumn<QStringList>("copied");
    QTest::addColumn<bool>("error");

    const QStringList a{QStringLiteral("a.png")};
    QTest::newRow("four spellings") << names({"img/en/a.png", "img\\en\\a.png", "img/en\\a.png", "img\\en/a.png"})
                                    << QString() << a << false;
    QTest::newRow("listed twice") << names({"img/en/a.png", "img/en/a.png"}) << QString() << a << false;
    QTest::newRow("subfolder") << names({"img\\en\\sub\\b.png"}) << QString() << names({"sub/b.png"}) << false;
    QTest::newRow("no images, cover") << QStringList() << "$P/cover.jpg" << names({"cover.jpg"}) << false;
    QTest::newRow("missing image and cover are skipped") << names({"img/en/none.png", "img/en/a.png"}) << "$P/none.jpg"
                                                         << a << false;
    QTest::newRow("dot-dot staying inside") << names({"img/en/sub/../a.png"}) << QString() << a << false;
    QTest::newRow("IMG/en unmapped") << names({"IMG/en/d.png", "img/en/a.png"}) << QString() << a << true;
    QTest::newRow("dot-dot leading out") << names({"img/en/../../outside.png"}) << QString() << QStringList() << true;
    QTest::newRow("absolute path") << names({"$P/img/en/a.png"}) << QString() << QStringList() << true;
    QTest::newRow("other language") << names({"img/de/c.png", "img/en/sub/b.png"}) << QString()
                                    << names({"sub/b.png"}) << true;
    QTest::newRow("outside the image folder") << names({"outside.png"}) << QString() << QStringList() << true;
    QTest::newRow("file link leading out") << names({"img/en/link.png"}) << QString() << QStringList() << true;
    QTest::newRow("folder link leading out") << names({"img/en/linked/secret.png"}) << QString() << QStringList()
                                             << true;
    QTest::newRow("cover not an image") << names({"img/en/a.png"}) << "$P/notes.txt" << a << true;
    QTest::newRow("several refusals, one line") << names({"outside.png", "img/de/c.png", "IMG/en/d.png"})
                                                << "$P/notes.txt" << QStringList() << true;
}

void tst_imagecopier::copiesOnlyTheLanguagesImages()
{
    QFETCH(QStringList, references);
    QFETCH(QString, cover);
    QFETCH(QStringList, copied);
    QFETCH(bool, error);
    const QString project = m_project.chopped(1);
    references.replaceInStrings(QStringLiteral("$P"), project);
    cover.replace(QStringLiteral("$P"), project);
    const auto projectBefore = snapshot(m_project, QStringLiteral("temp"));
    const auto outsideBefore = snapshot(m_outside);

    QCOMPARE(run(references, cover), copied);
    QCOMPARE(m_log, error ? QStringList{QStringLiteral("red: ") + CopyError} : QStringList());
    for (const QString &file : copied) {
        const QString source = file == QLatin1String("cover.jpg") ? m_project + file : m_project + QStringLiteral("img/en/") + file;
        QCOMPARE(TestSupport::readAll(m_project + QStringLiteral("output/html/img/en/") + file), TestSupport::readAll(source));
    }
    // Sources byte-identical, nothing written outside "output".
    auto projectAfter = snapshot(m_project, QStringLiteral("temp"));
    for (auto it = projectAfter.begin(); it != projectAfter.end();)
        it = it.key() == QLatin1String("output") || it.key().startsWith(QLatin1String("output/")) ? projectAfter.erase(it) : ++it;
    QCOMPARE(projectAfter, projectBefore);
    QCOMPARE(snapshot(m_outside), outsideBefore);
}

// Every run starts the language's folder empty; the other languages'
// folders stay; the frames build's folder works the same way.
void tst_imagecopier::replacesTheLanguageFolderOnly()
{
    QVERIFY(QDir().mkpath(m_project + QStringLiteral("output/html/img/de")));
    QVERIFY(TestSupport::writeAll(m_project + QStringLiteral("output/html/img/de/keep.png"), "keep"));
    QCOMPARE(run({QStringLiteral("img/en/a.png"), QStringLiteral("img/en/sub/b.png")}),
             (QStringList{QStringLiteral("a.png"), QStringLiteral("sub/b.png")}));
    QCOMPARE(run({QStringLiteral("img/en/sub/b.png")}), QStringList{QStringLiteral("sub/b.png")});
    QCOMPARE(filesBelow(m_project + QStringLiteral("output/html/img/de")), QStringList{QStringLiteral("keep.png")});
    QCOMPARE(run({QStringLiteral("img/en/a.png")}, QString(), QStringLiteral("output/html_frames_en")),
             QStringList{QStringLiteral("a.png")});
    QCOMPARE(filesBelow(m_project + QStringLiteral("output/html/img/en")), QStringList{QStringLiteral("sub/b.png")});
    QVERIFY(m_log.isEmpty());
}

void tst_imagecopier::languageFolderLinkIsRemovedNotFollowed()
{
    QVERIFY(QDir().mkpath(m_project + QStringLiteral("output/html/img")));
    QVERIFY(QFile::link(m_outside, m_project + QStringLiteral("output/html/img/en")));
    const auto outsideBefore = snapshot(m_outside);
    QCOMPARE(run({QStringLiteral("img/en/a.png")}), QStringList{QStringLiteral("a.png")});
    QVERIFY(!QFileInfo(m_project + QStringLiteral("output/html/img/en")).isSymLink());
    QCOMPARE(snapshot(m_outside), outsideBefore);
    QVERIFY(m_log.isEmpty());
}

void tst_imagecopier::outputLinkLeadingOutIsRefused()
{
    QVERIFY(QDir().mkpath(m_project + QStringLiteral("output")));
    QVERIFY(QFile::link(m_outside, m_project + QStringLiteral("output/html")));
    QVERIFY(QDir().mkpath(m_outside + QStringLiteral("/img/en")));
    QVERIFY(TestSupport::writeAll(m_outside + QStringLiteral("/img/en/precious.png"), "precious"));
    const auto outsideBefore = snapshot(m_outside);
    run({QStringLiteral("img/en/a.png")});
    QCOMPARE(snapshot(m_outside), outsideBefore);
    QCOMPARE(m_log, QStringList{QStringLiteral("red: ") + CopyError});
}

void tst_imagecopier::parseErrorIsReportedOnce()
{
    ScopedScriptedDialogs dialogs;
    const QString docBookFile = m_project + QStringLiteral("broken.xml");
    QVERIFY(TestSupport::writeAll(docBookFile, "<book><imagedata fileref=\"img/en/a.png\"/>"));
    ImageCopier::CopyImages(m_project, docBookFile, QStringLiteral("output/html"), QStringLiteral("en"),
                            m_project + QStringLiteral("cover.jpg"), logger());
    QCOMPARE(m_log, QStringList{QStringLiteral("red: ") + CopyError});
    QCOMPARE(dialogs.shown().size(), 1);
    QVERIFY(dialogs.messages().first().startsWith(QLatin1String("The SAX parser error!")));
    QVERIFY(!QFileInfo::exists(m_project + QStringLiteral("output/html/img/en/cover.jpg")));
}

void tst_imagecopier::imagedataWithoutFilerefIsReported()
{
    const QString docBookFile = m_project + QStringLiteral("nofileref.xml");
    QVERIFY(TestSupport::writeAll(docBookFile, "<book><imagedata format=\"PNG\"/></book>"));
    ImageCopier::CopyImages(m_project, docBookFile, QStringLiteral("output/html"), QStringLiteral("en"), QString(), logger());
    QCOMPARE(m_log, QStringList{QStringLiteral("red: ") + CopyError});
}

QTEST_MAIN(tst_imagecopier)
#include "tst_imagecopier.moc"
