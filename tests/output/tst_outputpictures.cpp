// Pictures through every output kind, with the real tools: a topic of the
// sample shows pictures with names a reader may take for something else
// ("#", "%", "%20", a quote, Cyrillic, an umlaut, an emoji), a drawing, a
// picture larger than any page, an empty one, a truncated one and one whose
// file is missing. Each result is read back as its readers read it: every
// picture a page links is there under that name, the PDF holds each (the
// large one scaled to the page), and every picture not shown is named in
// the log with its topic and why, its place holds its reference, and the
// run ends with warnings. Show Result, where the desktop has no program
// for the result, shows HTML in the help window and names any other file.
#include "common/TestSupport.h"

#include "common/RecordingHelpViewer.h"
#include "common/ScriptedDialogs.h"
#include "output/OutputKind.h"
#include "support/OutputChecks.h"
#include "support/OutputDialogRun.h"
#include "support/SampleProject.h"

#include <QDirIterator>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString Topic = u"Welcome to HomeLedger"_s;

struct TopicPicture
{
    enum What { Shown, Drawing, Empty, Truncated, Missing };
    QString name;
    What what;
    QSize size; // of one shown
};

const QList<TopicPicture> Pictures{
    {u"снимок.png"_s, TopicPicture::Shown, {11, 7}},
    {u"Übersicht.png"_s, TopicPicture::Shown, {13, 5}},
    {u"a#b.png"_s, TopicPicture::Shown, {15, 6}},
    {u"100%.png"_s, TopicPicture::Shown, {17, 6}},
    {u"a%20b.png"_s, TopicPicture::Shown, {19, 6}},
    {u"a\"b.png"_s, TopicPicture::Shown, {21, 6}},
    {u"😀.png"_s, TopicPicture::Shown, {23, 6}},
    {u"huge.png"_s, TopicPicture::Shown, {3000, 3000}},
    {u"draw.svg"_s, TopicPicture::Drawing, {}},
    {u"zero.png"_s, TopicPicture::Empty, {}},
    {u"truncated.png"_s, TopicPicture::Truncated, {}},
    {u"none.png"_s, TopicPicture::Missing, {}},
};

// The line naming a picture not shown, as the log has it.
QString namedLine(const TopicPicture &picture)
{
    const QString named = u"Picture \"img/en/%1\" of topic \"%2\""_s.arg(picture.name, Topic);
    switch (picture.what) {
    case TopicPicture::Empty: return named + u" cannot be shown: the file is empty"_s;
    case TopicPicture::Truncated: return named + u" cannot be shown: the PNG picture is damaged: it cannot be read whole"_s;
    case TopicPicture::Missing: return named + u" is missing!"_s;
    default: return {};
    }
}

// Every picture an HTML file below folder links ("src" of an img or
// embed, "data" of an object), with the file that links it.
QList<std::pair<QString, QString>> pictureLinks(const QString &folder)
{
    static const QRegularExpression link(u"<(?:img|embed)[^>]*\\ssrc=\"([^\"]+)\"|<object[^>]*\\sdata=\"([^\"]+)\""_s,
                                         QRegularExpression::CaseInsensitiveOption);
    QList<std::pair<QString, QString>> links;
    QDirIterator pages(folder, {u"*.html"_s, u"*.htm"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (pages.hasNext()) {
        const QString page = pages.next();
        const QString text = QString::fromLatin1(TestSupport::readAll(page));
        for (QRegularExpressionMatchIterator it = link.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            links.append({page, match.captured(1).isEmpty() ? match.captured(2) : match.captured(1)});
        }
    }
    return links;
}

// The text of every page below folder.
QString pagesText(const QString &folder)
{
    QString text;
    QDirIterator pages(folder, {u"*.html"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (pages.hasNext())
        text += OutputChecks::htmlText(pages.next()) + u'\n';
    return text;
}

// Each picture pdfimages lists in a PDF: its size ("11x7") and its
// horizontal resolution on the page.
QMap<QString, int> pdfImages(const QString &pdf)
{
    QProcess lister;
    lister.start(u"pdfimages"_s, {u"-list"_s, pdf});
    lister.waitForFinished();
    QMap<QString, int> images;
    for (const QString &line : QString::fromUtf8(lister.readAllStandardOutput()).split(u'\n').mid(2)) {
        const QStringList columns = line.simplified().split(u' ');
        if (columns.size() > 12)
            images.insert(columns.at(3) + u'x' + columns.at(4), columns.at(12).toInt());
    }
    return images;
}

} // namespace

class tst_OutputPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyKind_data();
    void everyKind();

private:
    void pagesShowEveryPicture(const QString &folder, bool compiled);

    QTemporaryDir m_home;
    QTemporaryDir m_dir;
    QString m_folder;
};

void tst_OutputPictures::initTestCase()
{
    OutputDialogRun::useHome(m_home.path());
    QVERIFY(!SampleProject::copy(m_dir.path()).isEmpty());
    m_folder = m_dir.filePath(u"Sample/"_s);
    QString images;
    for (const TopicPicture &picture : Pictures) {
        const QString file = m_folder + u"img/en/"_s + picture.name;
        if (picture.what == TopicPicture::Shown) {
            QImage image(picture.size, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(file));
        } else if (picture.what == TopicPicture::Drawing) {
            QVERIFY(TestSupport::writeAll(file, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" height=\"30\">"
                                                "<rect width=\"60\" height=\"30\" fill=\"blue\"/></svg>"));
        } else if (picture.what == TopicPicture::Empty) {
            QVERIFY(TestSupport::writeAll(file, QByteArray()));
        } else if (picture.what == TopicPicture::Truncated) {
            QImage image(200, 200, QImage::Format_RGB32);
            image.fill(Qt::green);
            QVERIFY(image.save(file));
            QVERIFY(TestSupport::writeAll(file, TestSupport::readAll(file).chopped(40)));
        }
        images += u"<image file=\"%1\" format=\"PNG\" scale=\"100\">%2</image>"_s.arg(
            (u"img\\en\\"_s + picture.name).toHtmlEscaped(), picture.name.toHtmlEscaped());
    }
    const QString shown = u"<image file=\"img\\en\\main_window.png\" format=\"PNG\" scale=\"100\" transid=\"4trans\">"
                          "The HomeLedger main window</image>"_s;
    QVERIFY(SampleProject::edit(m_folder + u"chapter1.xml"_s, QRegularExpression::escape(shown), shown + images));
}

void tst_OutputPictures::everyKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("result"); // relative to the project folder
    QTest::newRow("HTML Help") << int(OutputKind::HTMLHelp) << u"output/book_en.chm"_s;
    QTest::newRow("PDF") << int(OutputKind::PDF) << u"output/book_en.pdf"_s;
    QTest::newRow("HTML") << int(OutputKind::HTML) << u"output/html/book_en.html"_s;
    QTest::newRow("framed HTML") << int(OutputKind::HTMLFrames) << u"output/html_frames_en/index.html"_s;
}

void tst_OutputPictures::everyKind()
{
    QFETCH(int, kind);
    QFETCH(QString, result);
    ScopedScriptedDialogs dialogs;
    // Unfinished topics, the missing picture: go on.
    dialogs.answer(Dialogs::Yes).answer(Dialogs::Yes);
    OutputDialogRun run(m_dir.filePath(u"Sample.vlp"_s));
    run.run(u"English"_s, kind);
    const QStringList log = run.log();
    QVERIFY2(log.contains(u"OUTPUT: "_s + m_folder + result), qPrintable(log.join(u'\n')));
    // Asked about the one picture whose file is not there, and no other.
    QCOMPARE(dialogs.messages().filter(u"are missing"_s),
             QStringList{u"Images\r\n\r\n"_s + m_folder + u"img/en/none.png\r\n\r\nare missing in English language! Create output anyway?"_s});

    QStringList named;
    for (const TopicPicture &picture : Pictures)
        if (!namedLine(picture).isEmpty())
            named << namedLine(picture);
    QCOMPARE(log.filter(u"Picture \""_s), named);
    QCOMPARE(log.last(), u"Done with warnings: %1 pictures are not shown"_s.arg(named.size()));
    QVERIFY(run.logIsRed());
    QVERIFY(log.filter(u"copying images"_s).isEmpty());

    QString text;
    if (kind == OutputKind::PDF) {
        const QString pdf = m_folder + result;
        const QMap<QString, int> images = pdfImages(pdf);
        for (const TopicPicture &picture : Pictures) {
            const QString size = u"%1x%2"_s.arg(picture.size.width()).arg(picture.size.height());
            if (picture.what == TopicPicture::Shown)
                QVERIFY2(images.contains(size), qPrintable(picture.name + u": "_s + images.keys().join(u' ')));
        }
        // 3,000 points wide at its own size: on a page of some 500, at more than six times the resolution.
        QVERIFY2(images.value(u"3000x3000"_s) > 6 * 72, qPrintable(QString::number(images.value(u"3000x3000"_s))));
        QVERIFY2(log.filter(u"does not fit"_s).isEmpty(), qPrintable(log.join(u'\n')));
        text = OutputChecks::pdfText(pdf);
    } else {
        // Compiled help is read as its viewers read it: a page's link names
        // the stored file as it is, byte for byte.
        const bool compiled = kind == OutputKind::HTMLHelp;
        const QString folder = compiled ? m_dir.filePath(u"chm-%1"_s.arg(kind)) : QFileInfo(m_folder + result).path();
        text = compiled ? OutputChecks::chmText(m_folder + result, folder) : pagesText(folder);
        pagesShowEveryPicture(folder, compiled);
    }
    for (const TopicPicture &picture : Pictures)
        if (picture.what != TopicPicture::Shown && picture.what != TopicPicture::Drawing)
            QVERIFY2(text.contains(u"[img/en/"_s + picture.name + u']'), qPrintable(picture.name + u'\n' + text.left(3000)));

    // No program of the desktop for the result.
    RecordingHelpViewer viewer;
    run.control<QPushButton>("cmdShowResult")->click();
    QCOMPARE(viewer.opened, QStringList{m_folder + result});
    const bool pages = kind == OutputKind::HTML || kind == OutputKind::HTMLFrames;
    QCOMPARE(viewer.pages, pages ? QList<QUrl>{QUrl::fromLocalFile(m_folder + result)} : QList<QUrl>());
    QCOMPARE(dialogs.messages().filter(u"could not be opened"_s),
             pages ? QStringList()
                   : QStringList{u"The result could not be opened: the desktop has no program for it. The file is \"%1\"."_s.arg(
                         m_folder + result)});
    // A program of its own: it opens the result, and nothing else is shown.
    viewer.desktopOpens = true;
    run.control<QPushButton>("cmdShowResult")->click();
    QCOMPARE(viewer.opened.size(), 2);
    QCOMPARE(viewer.pages.size(), pages ? 1 : 0);
    QCOMPARE(dialogs.messages().filter(u"could not be opened"_s).size(), pages ? 0 : 1);
}

// Every picture a page links is a file there with the bytes of the
// picture, and each picture shown, the drawing too, is linked.
void tst_OutputPictures::pagesShowEveryPicture(const QString &folder, bool compiled)
{
    QStringList shown;
    for (const auto &[page, source] : pictureLinks(folder)) {
        const QString file = QFileInfo(page).dir().filePath(compiled ? source : QUrl::fromPercentEncoding(source.toLatin1()));
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(page + u": "_s + source));
        shown << QString::fromLatin1(TestSupport::readAll(file).toHex());
    }
    for (const TopicPicture &picture : Pictures)
        if (picture.what == TopicPicture::Shown || picture.what == TopicPicture::Drawing)
            QVERIFY2(shown.contains(QString::fromLatin1(TestSupport::readAll(m_folder + u"img/en/"_s + picture.name).toHex())),
                     qPrintable(picture.name));
}

QTEST_MAIN(tst_OutputPictures)
#include "tst_outputpictures.moc"
