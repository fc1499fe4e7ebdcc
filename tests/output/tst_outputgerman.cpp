// The PDF, the HTML page and the framed pages of the sample project in its
// second language, built through the output dialog with the real tools: the
// German titles of the kind's content and the German images, nothing of
// the English book; every font of the PDF embedded, and the kept DocBook
// valid by the DTD it names.
#include "common/ScriptedDialogs.h"
#include "output/OutputKind.h"
#include "support/OutputChecks.h"
#include "support/OutputDialogRun.h"
#include "support/SampleProject.h"

#include <QDirIterator>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The text of every page below folder.
QString pagesText(const QString &folder)
{
    QString text;
    QDirIterator pages(folder, {u"*.html"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (pages.hasNext())
        text += OutputChecks::htmlText(pages.next()) + u' ';
    return text;
}

} // namespace

class tst_OutputGerman : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void germanBook_data();
    void germanBook();

private:
    QTemporaryDir m_home;
    QTemporaryDir m_dir;
    QString m_folder;
};

void tst_OutputGerman::initTestCase()
{
    OutputDialogRun::useHome(m_home.path());
    QVERIFY(!SampleProject::copy(m_dir.path()).isEmpty());
    m_folder = m_dir.filePath(u"Sample/"_s);
}

void tst_OutputGerman::germanBook_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("result"); // below the project folder
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("images"); // the folder the images go to, "" none
    QTest::addColumn<QString>("cut");    // the topic whose text does not fit the page, "" none
    // A table of "Das Hauptfenster" heads its narrow first column "Schaltfläche", in bold: wider than the
    // column, it runs into the next one, and the run says so.
    QTest::newRow("PDF") << int(OutputKind::PDF) << u"output/book_de.pdf"_s << u"print"_s << QString()
                         << u"Das Hauptfenster"_s;
    QTest::newRow("HTML") << int(OutputKind::HTML) << u"output/html/book_de.html"_s << u"online"_s
                          << u"output/html/img/de"_s << QString();
    QTest::newRow("framed HTML") << int(OutputKind::HTMLFrames) << u"output/html_frames_de/index.html"_s << u"online"_s
                                 << u"output/html_frames_de/img/de"_s << QString();
}

void tst_OutputGerman::germanBook()
{
    QFETCH(int, kind);
    QFETCH(QString, result);
    QFETCH(QString, out);
    QFETCH(QString, images);
    QFETCH(QString, cut);
    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes);
    OutputDialogRun run(m_dir.filePath(u"Sample.vlp"_s));
    run.run(u"German"_s, kind, true);
    const QString path = m_folder + result;
    const QStringList log = run.log();
    const QStringList named = log.filter(u"does not fit the page and is cut off"_s);
    if (cut.isEmpty()) {
        QVERIFY2(OutputChecks::endsAsDone(log, path), qPrintable(log.join(u'\n')));
        QVERIFY(named.isEmpty());
    } else {
        QVERIFY2(OutputChecks::endsAs(log, path, u"Done with warnings: content does not fit the page in 1 place"_s),
                 qPrintable(log.join(u'\n')));
        QCOMPARE(named.size(), 1);
        QVERIFY2(named.first().startsWith(u"    Content of topic \"%1\" does not fit"_s.arg(cut)), qPrintable(named.first()));
    }
    QCOMPARE(run.logIsRed(), !cut.isEmpty());

    const QString text = (kind == OutputKind::PDF ? OutputChecks::pdfText(path)
                                                  : pagesText(QFileInfo(path).path()))
                             .simplified();
    QCOMPARE(OutputChecks::titleMismatch(text, m_folder, u"de"_s, out), QString());
    for (const QString &title : SampleProject::titles(m_folder, u"en"_s, out)) {
        if (!SampleProject::titles(m_folder, u"de"_s, out).contains(title))
            QVERIFY2(!text.contains(title), qPrintable(title));
    }
    if (!images.isEmpty())
        QCOMPARE(OutputChecks::entries(m_folder + images), SampleProject::imageFiles(m_folder, u"de"_s));
    if (kind == OutputKind::PDF)
        QCOMPARE(OutputChecks::fontsNotEmbedded(path), QStringList());
    QCOMPARE(OutputChecks::docBookErrors(m_folder + u"output/book_de.xml"_s), QString());
}

QTEST_MAIN(tst_OutputGerman)
#include "tst_outputgerman.moc"
