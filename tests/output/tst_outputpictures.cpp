// Pictures through every output kind, with the real tools: a topic of the
// sample shows pictures named in Cyrillic and with an umlaut, and one whose
// file is missing. Each result is read back as its readers read it: every
// picture a page links is there under that name, the missing one is named
// in the log with its topic, its place holds its reference, and the run
// ends with warnings.
#include "common/TestSupport.h"

#include "common/ScriptedDialogs.h"
#include "output/OutputKind.h"
#include "support/OutputChecks.h"
#include "support/OutputDialogRun.h"
#include "support/SampleProject.h"

#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>
#include <QUrl>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString Topic = u"Welcome to HomeLedger"_s;
const QString Missing = u"img/en/none.png"_s;
// The new pictures, each of a size of its own.
struct NewPicture
{
    QString name;
    QSize size;
};
const QList<NewPicture> NewPictures{{u"снимок.png"_s, {11, 7}}, {u"Übersicht.png"_s, {13, 5}}};

// Every "src" of an img of the HTML files below folder, with the file that holds it.
QList<std::pair<QString, QString>> imageSources(const QString &folder)
{
    static const QRegularExpression source(u"<img[^>]*\\ssrc=\"([^\"]+)\""_s, QRegularExpression::CaseInsensitiveOption);
    QList<std::pair<QString, QString>> sources;
    QDirIterator pages(folder, {u"*.html"_s, u"*.htm"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (pages.hasNext()) {
        const QString page = pages.next();
        const QString text = QString::fromLatin1(TestSupport::readAll(page));
        for (QRegularExpressionMatchIterator it = source.globalMatch(text); it.hasNext();)
            sources.append({page, it.next().captured(1)});
    }
    return sources;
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

// The size of each picture pdfimages lists in a PDF ("11x7").
QStringList pdfImageSizes(const QString &pdf)
{
    QProcess lister;
    lister.start(u"pdfimages"_s, {u"-list"_s, pdf});
    lister.waitForFinished();
    QStringList sizes;
    for (const QString &line : QString::fromUtf8(lister.readAllStandardOutput()).split(u'\n').mid(2)) {
        const QStringList columns = line.simplified().split(u' ');
        if (columns.size() > 4)
            sizes << columns.at(3) + u'x' + columns.at(4);
    }
    return sizes;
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
    for (const NewPicture &picture : NewPictures) {
        QImage image(picture.size, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(m_folder + u"img/en/"_s + picture.name));
        images += u"<image file=\"img\\en\\%1\" format=\"PNG\" scale=\"100\">%1</image>"_s.arg(picture.name);
    }
    images += u"<image file=\"img\\en\\none.png\" format=\"PNG\" scale=\"100\">Gone</image>"_s;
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
    QCOMPARE(log.filter(u"Picture \""_s),
             QStringList{u"Picture \"%1\" of topic \"%2\" is missing!"_s.arg(Missing, Topic)});
    QCOMPARE(log.last(), u"Done with warnings: 1 picture is not shown"_s);
    QVERIFY(run.logIsRed());
    QVERIFY(log.filter(u"copying images"_s).isEmpty());

    QString text;
    if (kind == OutputKind::PDF) {
        const QString pdf = m_folder + result;
        const QStringList sizes = pdfImageSizes(pdf);
        for (const NewPicture &picture : NewPictures)
            QVERIFY2(sizes.contains(u"%1x%2"_s.arg(picture.size.width()).arg(picture.size.height())),
                     qPrintable(sizes.join(u' ')));
        text = OutputChecks::pdfText(pdf);
    } else {
        // Compiled help is read as its viewers read it: a page's link names
        // the stored file as it is, byte for byte.
        const bool compiled = kind == OutputKind::HTMLHelp;
        const QString folder = compiled ? m_dir.filePath(u"chm-%1"_s.arg(kind)) : QFileInfo(m_folder + result).path();
        text = compiled ? OutputChecks::chmText(m_folder + result, folder) : pagesText(folder);
        QStringList shown;
        for (const auto &[page, source] : imageSources(folder)) {
            const QString file = QFileInfo(page).dir().filePath(compiled ? source : QUrl::fromPercentEncoding(source.toLatin1()));
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(page + u": "_s + source));
            shown << QString::fromLatin1(TestSupport::readAll(file).toHex());
        }
        for (const NewPicture &picture : NewPictures)
            QVERIFY2(shown.contains(QString::fromLatin1(TestSupport::readAll(m_folder + u"img/en/"_s + picture.name).toHex())),
                     qPrintable(picture.name));
    }
    QVERIFY2(text.contains(u'[' + Missing + u']'), qPrintable(text.left(3000)));
}

QTEST_MAIN(tst_OutputPictures)
#include "tst_outputpictures.moc"
