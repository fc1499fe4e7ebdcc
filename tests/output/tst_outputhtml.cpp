// One HTML page of the sample project, built through the output dialog with
// the real Saxon: the page, its images and the cover beside it.
#include "common/TestSupport.h"

#include "common/ScriptedDialogs.h"
#include "output/OutputKind.h"
#include "support/OutputChecks.h"
#include "support/OutputDialogRun.h"
#include "support/SampleProject.h"

#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_OutputHTML : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void logOfTheRun();
    void pageHoldsTheOnlineBook();
    void imagesAreExactlyThoseShown();
    void everySourceResolves();
    void rerunKeepsOnlyItsOwnImages();
    void picturesNotCopiedEndWithWarnings();

private:
    // Replaces m_run, so each check reads only the latest run; the scripted dialogs answer the
    // run's one question with Yes and last only for this call.
    void runHTML();

    // These two folders live as long as the test object, so the home given to useHome and the
    // copied project stay in place for every slot.
    QTemporaryDir m_home;
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_page;
    QString m_images;
    // Qt Test runs the private slots in the order they are declared, so the checks on the first
    // run come before rerunKeepsOnlyItsOwnImages and picturesNotCopiedEndWithWarnings, which each
    // replace this run.
    std::unique_ptr<OutputDialogRun> m_run;
};

void tst_OutputHTML::runHTML()
{
    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes);
    m_run = std::make_unique<OutputDialogRun>(m_dir.filePath(u"Sample.vlp"_s));
    m_run->run(u"English"_s, OutputKind::HTML);
}

// A cover from outside the project; a stale image in the language's folder
// and another language's folder from earlier runs.
void tst_OutputHTML::initTestCase()
{
    OutputDialogRun::useHome(m_home.path());
    QVERIFY(!SampleProject::copy(m_dir.path()).isEmpty());
    m_folder = m_dir.filePath(u"Sample/"_s);
    m_page = m_folder + u"output/html/book_en.html"_s;
    m_images = m_folder + u"output/html/img/en"_s;
    // The cover lies outside the project, in a folder whose name holds a space.
    QVERIFY(QDir().mkpath(m_dir.filePath(u"cover art"_s)));
    QVERIFY(QFile::copy(m_folder + u"img/en/main_window.png"_s, m_dir.filePath(u"cover art/front.png"_s)));
    QVERIFY(OutputDialogRun::setCover(OutputKind::HTML, m_dir.filePath(u"cover art/front.png"_s)));
    // The run must remove stale.png from the English folder and leave keep.png in the German one
    // alone.
    QVERIFY(QDir().mkpath(m_images) && QDir().mkpath(m_folder + u"output/html/img/de"_s));
    QVERIFY(TestSupport::writeAll(m_images + u"/stale.png"_s, "stale"));
    QVERIFY(TestSupport::writeAll(m_folder + u"output/html/img/de/keep.png"_s, "German"));
    runHTML();
}

void tst_OutputHTML::logOfTheRun()
{
    const QStringList log = m_run->log();
    QVERIFY2(OutputChecks::endsAsDone(log, m_page), qPrintable(log.join(u'\n')));
    // Taking the DocBook line as an anchor, the seven lines after it are compared exactly; the
    // empty strings are the log's blank lines.
    const qsizetype docBook = log.indexOf(u"SAXON: DocBook XML document was created."_s);
    QVERIFY(docBook > 0);
    QCOMPARE(log.mid(docBook + 1, 7), (QStringList{u"SAXON: Transforming DocBook XML to HTML file..."_s,
                                                   u"SAXON: HTML file was created."_s, QString(),
                                                   u"Copying all neccessary images..."_s, QString(), u"OUTPUT: "_s + m_page,
                                                   QString()}));
    QVERIFY(!m_run->logIsRed());
    QVERIFY(m_run->showResultEnabled());
    // The scratch folder has gone once the run is done.
    QVERIFY(!QFileInfo::exists(m_folder + u"temp"_s));
}

void tst_OutputHTML::pageHoldsTheOnlineBook()
{
    QCOMPARE(OutputChecks::titleMismatch(OutputChecks::htmlText(m_page), m_folder, u"en"_s, u"online"_s), QString());
}

// The images the page shows and the cover; nothing stale; another
// language's folder untouched.
void tst_OutputHTML::imagesAreExactlyThoseShown()
{
    // The expected list adds the cover's file name and is sorted, since comparing lists depends on
    // order.
    QStringList expected = SampleProject::imageFiles(m_folder, u"en"_s) << u"front.png"_s;
    expected.sort();
    QCOMPARE(OutputChecks::entries(m_images), expected);
    // One image is checked to be a byte-for-byte copy of its source.
    QCOMPARE(TestSupport::readAll(m_images + u"/budget_chart.jpg"_s), TestSupport::readAll(m_folder + u"img/en/budget_chart.jpg"_s));
    QCOMPARE(OutputChecks::entries(m_folder + u"output/html/img/de"_s), QStringList{u"keep.png"_s});
}

void tst_OutputHTML::everySourceResolves()
{
    const QString page = QString::fromUtf8(TestSupport::readAll(m_page));
    // Captures each img tag's src value: for <img alt="a" src="img/en/x.png"> it captures
    // img/en/x.png.
    static const QRegularExpression source(u"<img[^>]*\\ssrc=\"([^\"]+)\""_s);
    QStringList sources;
    for (QRegularExpressionMatchIterator it = source.globalMatch(page); it.hasNext();)
        sources << it.next().captured(1);
    QVERIFY(sources.contains(u"img/en/front.png"_s));
    // The cover adds one source, so there must be more sources than image files.
    QVERIFY(sources.size() > SampleProject::imageFiles(m_folder, u"en"_s).size());
    // Each source is relative to the page's folder, output/html.
    for (const QString &src : sources)
        QVERIFY2(QFileInfo(m_folder + u"output/html/"_s + src).isFile(), qPrintable(src));
}

// Without a cover the next run's folder holds the shown images alone.
void tst_OutputHTML::rerunKeepsOnlyItsOwnImages()
{
    // With the cover cleared, front.png must not be in the images folder after the rerun.
    QVERIFY(OutputDialogRun::setCover(OutputKind::HTML, QString()));
    runHTML();
    QVERIFY(OutputChecks::endsAsDone(m_run->log(), m_page));
    QCOMPARE(OutputChecks::entries(m_images), SampleProject::imageFiles(m_folder, u"en"_s));
    QCOMPARE(OutputChecks::entries(m_folder + u"output/html/img/de"_s), QStringList{u"keep.png"_s});
}

// The pictures cannot be copied: the run goes on to its page and its last
// line, which says how many pictures are missing and why.
void tst_OutputHTML::picturesNotCopiedEndWithWarnings()
{
    QVERIFY(OutputDialogRun::setCover(OutputKind::HTML, QString()));
    QVERIFY(QDir(m_images).removeRecursively());
    // A plain file takes the images folder's place, so the run cannot delete it and gets "Not a
    // directory".
    QVERIFY(TestSupport::writeAll(m_images, "a file where the pictures go"));
    runHTML();
    const QStringList log = m_run->log();
    const QString reason = u"Cannot delete "_s + m_images + u": Not a directory"_s;
    const qsizetype copying = log.indexOf(u"Copying all neccessary images..."_s);
    QVERIFY(copying > 0);
    // After the copying line come a blank line, the error, the reason indented four spaces, and
    // the OUTPUT line, so the page is still named as the result.
    QCOMPARE(log.mid(copying + 1, 4),
             (QStringList{QString(), u"Error while copying images!"_s, u"    "_s + reason, u"OUTPUT: "_s + m_page}));
    const qsizetype pictures = SampleProject::imageFiles(m_folder, u"en"_s).size();
    // Both %1 take the same count: with 5 images the line reads "5 of 5 images were not copied: "
    // followed by the reason.
    QCOMPARE(log.last(), u"Done with warnings: %1 of %1 images were not copied: "_s.arg(pictures) + reason);
    QVERIFY(m_run->logIsRed());
    QVERIFY(m_run->showResultEnabled());
    // The page itself was written despite the failed copy.
    QVERIFY(QFileInfo(m_page).size() > 0);
}

QTEST_MAIN(tst_OutputHTML)
#include "tst_outputhtml.moc"
