// HTML Help of the sample project, built through the output dialog with the
// real Saxon and help compiler; one English run is checked for several
// things at once, and each failure leaves the project folder clean.
#include "common/TestSupport.h"

#include "output/OutputKind.h"
#include "common/ScriptedDialogs.h"
#include "store/cConfigFile.h"
#include "support/OutputChecks.h"
#include "support/OutputDialogRun.h"
#include "support/FailingRun.h"
#include "support/LanguageBook.h"
#include "support/SampleProject.h"
#include "common/ProjectFiles.h"

#include <QXmlStreamReader>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray OldResult = "an older help file";

// What the compiler's sources and the scratch folder would leave.
bool noScratchLeft(const QString &folder)
{
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : left) {
        if (name == u"temp" || name.startsWith(u"htmlhelp.") || name.endsWith(u".hhc") || name.endsWith(u".hhk")
            || name.endsWith(u".h") || name.endsWith(u".html")) {
            qWarning("left over: %s", qPrintable(name));
            return false;
        }
    }
    return true;
}

} // namespace

class tst_OutputHTMLHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void logOfTheRun();
    void helpFileHoldsPagesAndImages();
    void pagesHoldEveryTitle();
    void indexListsEveryKeyword();
    void nothingLeftBehind();
    void keptDocBookIsValid();
    void germanRun();
    void failures_data();
    void failures();
    void valuesReachSaxonAsData();
    void markupInTitles();
    void everyPageOfABigBookListed();

private:
    QTemporaryDir m_home;
    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<OutputDialogRun> m_run;
    QStringList m_messages;
};

// The English run every check below looks at: an older result and kept
// copy are in place, and a request to cancel is answered No.
void tst_OutputHTMLHelp::initTestCase()
{
    OutputDialogRun::useHome(m_home.path());
    const QString projectFile = SampleProject::copy(m_dir.path());
    QVERIFY(!projectFile.isEmpty());
    m_folder = m_dir.filePath(u"Sample/"_s);
    QVERIFY(QDir().mkpath(m_folder + u"output"_s));
    QVERIFY(TestSupport::writeAll(m_folder + u"output/book_en.chm"_s, OldResult));
    QVERIFY(TestSupport::writeAll(m_folder + u"output/book_en.xml"_s, OldResult));

    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes).answer(Dialogs::No);
    m_run = std::make_unique<OutputDialogRun>(projectFile);
    QVERIFY(m_run->loaded());
    m_run->closeWhenLogged(u"SAXON: Transforming DocBook XML to HTML Help"_s);
    m_run->run(u"English"_s, OutputKind::HTMLHelp, true);
    m_messages = dialogs.messages();
}

void tst_OutputHTMLHelp::logOfTheRun()
{
    const QStringList log = m_run->log();
    const QString result = m_folder + u"output/book_en.chm"_s;
    QVERIFY2(OutputChecks::endsAsDone(log, result), qPrintable(log.join(u'\n')));
    QCOMPARE(log.mid(0, 12), (QStringList{u"Creating output. It may take several minutes, please wait."_s, QString(), QString(),
                                          u"SAXON: Transforming Vellumor XML to DocBook XML..."_s,
                                          u"SAXON: DocBook XML document was created."_s,
                                          u"SAXON: Transforming DocBook XML to HTML Help source files..."_s,
                                          u"SAXON: HTML Help source files were created."_s, QString(),
                                          u"HH WORKSHOP: Compiling HTML Help from source files..."_s,
                                          u"HH WORKSHOP: HTML Help was created."_s, QString(), u"OUTPUT: "_s + result}));
    QVERIFY(!m_run->logIsRed());
    QVERIFY(m_run->closeEnabled());
    QVERIFY(m_run->showResultEnabled());
    QCOMPARE(m_run->form().resultPath(), result);
    // Asked about unfinished topics, then whether to cancel: No let the run go on.
    QCOMPARE(m_messages.size(), 2);
    QCOMPARE(m_messages.last(), u"Cancel the output run?"_s);
}

void tst_OutputHTMLHelp::helpFileHoldsPagesAndImages()
{
    const QString chm = m_folder + u"output/book_en.chm"_s;
    QVERIFY(TestSupport::readAll(chm).startsWith("ITSF"));
    const QStringList files = OutputChecks::chmFiles(chm);
    QVERIFY2(files.contains(u"/toc.hhc"_s), qPrintable(files.join(u' ')));
    QVERIFY(files.contains(u"/index.html"_s));
    QVERIFY(files.filter(QRegularExpression(u"^/ch\\d+.*\\.html$"_s)).size() >= 3);
    for (const QString &image : SampleProject::imageFiles(m_folder, u"en"_s))
        QVERIFY2(files.contains(u"/img/en/"_s + image), qPrintable(image + u" in "_s + files.join(u' ')));
}

void tst_OutputHTMLHelp::pagesHoldEveryTitle()
{
    const QString text = OutputChecks::chmText(m_folder + u"output/book_en.chm"_s, m_dir.filePath(u"extracted"_s));
    QCOMPARE(OutputChecks::titleMismatch(text, m_folder, u"en"_s, u"online"_s), QString());
}

// The viewer's Index tab lists what the compiled index file holds.
void tst_OutputHTMLHelp::indexListsEveryKeyword()
{
    const QStringList keywords = SampleProject::keywords(m_folder, u"en"_s, u"online"_s);
    QVERIFY(keywords.size() >= 20);
    const QString chm = m_folder + u"output/book_en.chm"_s;
    const QStringList listed = OutputChecks::chmKeywords(chm, m_dir.filePath(u"index_en"_s));
    for (const QString &keyword : keywords)
        QVERIFY2(listed.contains(keyword), qPrintable(keyword + u" not in: "_s + listed.join(u", "_s)));
}

void tst_OutputHTMLHelp::nothingLeftBehind()
{
    QVERIFY(noScratchLeft(m_folder));
    QCOMPARE(OutputChecks::entries(m_folder + u"output"_s), (QStringList{u"book_en.chm"_s, u"book_en.xml"_s}));
}

void tst_OutputHTMLHelp::keptDocBookIsValid()
{
    const QString copy = m_folder + u"output/book_en.xml"_s;
    QVERIFY(TestSupport::readAll(copy) != OldResult);
    QCOMPARE(OutputChecks::docBookErrors(copy), QString());
}

// The other language: its own titles and images, the English result untouched.
void tst_OutputHTMLHelp::germanRun()
{
    const QByteArray english = TestSupport::readAll(m_folder + u"output/book_en.chm"_s);
    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes);
    OutputDialogRun run(m_dir.filePath(u"Sample.vlp"_s));
    run.run(u"German"_s, OutputKind::HTMLHelp);
    const QString chm = m_folder + u"output/book_de.chm"_s;
    QVERIFY2(OutputChecks::endsAsDone(run.log(), chm), qPrintable(run.log().join(u'\n')));
    const QStringList files = OutputChecks::chmFiles(chm);
    for (const QString &image : SampleProject::imageFiles(m_folder, u"de"_s))
        QVERIFY2(files.contains(u"/img/de/"_s + image), qPrintable(image));
    const QString text = OutputChecks::chmText(chm, m_dir.filePath(u"extracted_de"_s));
    QCOMPARE(OutputChecks::titleMismatch(text, m_folder, u"de"_s, u"online"_s), QString());
    const QStringList listed = OutputChecks::chmKeywords(chm, m_dir.filePath(u"index_de"_s));
    for (const QString &keyword : SampleProject::keywords(m_folder, u"de"_s, u"online"_s))
        QVERIFY2(listed.contains(keyword), qPrintable(keyword + u" not in: "_s + listed.join(u", "_s)));
    QCOMPARE(TestSupport::readAll(m_folder + u"output/book_en.chm"_s), english);
    QVERIFY(!QFileInfo::exists(m_folder + u"output/book_de.xml"_s));
    QVERIFY(noScratchLeft(m_folder));
}

// Each failing step: its red line, the buttons, no sources, no scratch
// folder, and the older result untouched. Sources and a help file left by
// an earlier run are there beforehand and must not pass for this run's.
void tst_OutputHTMLHelp::failures_data()
{
    QTest::addColumn<FailingRun::Spoiled>("spoiled");
    QTest::addColumn<QString>("compiler"); // "" the installed one
    QTest::addColumn<QString>("cancelAt"); // the log line during whose tool the run is closed
    QTest::addColumn<bool>("escape");      // closed by Escape, not the close box
    QTest::addColumn<QString>("line");
    QTest::newRow("layer Saxon rejects")
        << FailingRun::Spoiled{{u"xsl/docbook/htmlhelp/htmlhelp.xsl"_s, "<xsl:stylesheet>broken"}} << QString()
        << QString() << false << u"SAXON: HTML Help source files were not created!!!"_s;
    QTest::newRow("compiler makes nothing") << FailingRun::Spoiled{} << u"/bin/true"_s << QString() << false
                                            << u"HH WORKSHOP: HTML Help was not created!!!"_s;
    // A help file the compiler made while it reported errors, or ended with
    // an exit status other than 0, is no result.
    QTest::newRow("compiler reports an error")
        << FailingRun::Spoiled{} << u"echo Error: Anchor ch01.html#d0e1 undefined; echo made > htmlhelp.chm"_s << QString()
        << false << u"HH WORKSHOP: HTML Help was not created!!!"_s;
    QTest::newRow("compiler ends with exit status 3")
        << FailingRun::Spoiled{} << u"echo made > htmlhelp.chm; exit 3"_s << QString() << false
        << u"HH WORKSHOP: HTML Help was not created!!!"_s;
    QTest::newRow("close box during the DocBook step") << FailingRun::Spoiled{} << QString()
                                                       << u"SAXON: Transforming Vellumor XML"_s << false
                                                       << u"Output was cancelled!"_s;
    QTest::newRow("Escape during the help sources") << FailingRun::Spoiled{} << QString()
                                                    << u"SAXON: Transforming DocBook XML"_s << true
                                                    << u"Output was cancelled!"_s;
}

void tst_OutputHTMLHelp::failures()
{
    QFETCH(FailingRun::Spoiled, spoiled);
    QFETCH(QString, compiler);
    QFETCH(QString, cancelAt);
    QFETCH(bool, escape);
    QFETCH(QString, line);
    FailingRun failing(spoiled, cancelAt, escape);
    QVERIFY(failing.prepared());
    const QString folder = failing.folder();
    cConfigFile settings;
    QVERIFY(settings.Load(ProgramProfile::author().settingsPath()));
    // A compiler given as a script is written beside the project.
    QString program = compiler.isEmpty() ? u"/usr/bin/chmcmd"_s : compiler;
    if (compiler.contains(u' ')) {
        program = failing.folder() + u"../compiler.sh"_s;
        QVERIFY(TestSupport::writeAll(program, "#!/bin/sh\n" + compiler.toUtf8() + "\n"));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    settings.setHHWFile(QFileInfo(program).absoluteFilePath());
    QVERIFY(QDir().mkpath(folder + u"output"_s));
    QVERIFY(TestSupport::writeAll(folder + u"output/book_en.chm"_s, OldResult));
    for (const QString &stale : {u"htmlhelp.hhp"_s, u"htmlhelp.chm"_s, u"toc.hhc"_s, u"ch01.html"_s})
        QVERIFY(TestSupport::writeAll(folder + stale, "stale"));
    failing.run(OutputKind::HTMLHelp, line);
    // The compiler's error stands in the log, above the step's red line.
    if (compiler.contains(u"Error:"_s))
        QVERIFY2(failing.log().contains(u"    Error: Anchor ch01.html#d0e1 undefined"_s), qPrintable(failing.log().join(u'\n')));
    if (compiler.contains(u"exit 3"_s))
        QVERIFY2(failing.log().contains(u"    HH WORKSHOP: exit status 3"_s), qPrintable(failing.log().join(u'\n')));
    QVERIFY(noScratchLeft(folder));
    QCOMPARE(OutputChecks::entries(folder + u"output"_s), QStringList{u"book_en.chm"_s});
    QCOMPARE(TestSupport::readAll(folder + u"output/book_en.chm"_s), OldResult);
}

// A language and a cover holding quotes, markup and an extension call
// reach Saxon as data: the DocBook carries them, and no call runs.
void tst_OutputHTMLHelp::valuesReachSaxonAsData()
{
    QTemporaryDir dir;
    const QString projectFile = SampleProject::copy(dir.path());
    const QString folder = dir.filePath(u"Sample/"_s);
    const QString marker = dir.filePath(u"marker"_s);
    const QString language = u"x'\"<&'),java:java.lang.System.exit(3),('"_s;
    const QString cover = u"c'\"<&'),java:java.io.File.new('"_s + marker + u"').createNewFile(),concat('.png"_s;
    {
        cProject project;
        QVERIFY(project.Load(projectFile));
        project.InsertLanguage(u"Odd"_s, language);
    }
    QVERIFY(OutputDialogRun::setCover(OutputKind::HTMLHelp, cover));

    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes).answer(Dialogs::Yes);
    OutputDialogRun run(projectFile);
    run.run(u"Odd"_s, OutputKind::HTMLHelp, true);
    QVERIFY(OutputDialogRun::setCover(OutputKind::HTMLHelp, QString()));

    QVERIFY2(run.log().contains(u"SAXON: DocBook XML document was created."_s), qPrintable(run.log().join(u'\n')));
    QVERIFY(!QFileInfo::exists(marker));
    QXmlStreamReader docBook(TestSupport::readAll(folder + u"output/book_"_s + language + u".xml"_s));
    QString lang;
    QStringList references;
    while (!docBook.atEnd()) {
        if (docBook.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (docBook.name() == u"book")
            lang = docBook.attributes().value(QLatin1String("lang")).toString();
        if (docBook.name() == u"imagedata")
            references << docBook.attributes().value(QLatin1String("fileref")).toString();
    }
    QVERIFY2(!docBook.hasError(), qPrintable(docBook.errorString()));
    QCOMPARE(lang, language);
    QVERIFY2(references.contains(cover), qPrintable(references.join(u'\n')));
}

// Topic titles holding "<", "&", ">" and a quote, as a book made elsewhere
// or an imported translation may hold them: the compiled help is whole,
// with the pictures of every page and a page anchor for every index entry.
void tst_OutputHTMLHelp::markupInTitles()
{
    QTemporaryDir dir;
    const QString projectFile = SampleProject::copy(dir.path());
    QVERIFY(!projectFile.isEmpty());
    const QString folder = dir.filePath(u"Sample/"_s);
    static const QRegularExpression topicTitle(u"(<title lang=\"en\" state=[^>]*>[^<]*)(</title>)"_s);
    for (const QString &name : QDir(folder).entryList({u"chapter*.xml"_s})) {
        const QString text = ProjectFiles::utf16Text(folder + name);
        const QString marked = QString(text).replace(topicTitle, u"\\1 &lt;Home&amp;Ledger&gt; &quot;x&quot;\\2"_s);
        QVERIFY(marked != text);
        QVERIFY(TestSupport::writeAll(folder + name, ProjectFiles::utf16Bytes(marked)));
    }

    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes);
    OutputDialogRun run(projectFile);
    run.run(u"English"_s, OutputKind::HTMLHelp);
    const QString chm = folder + u"output/book_en.chm"_s;
    QVERIFY2(OutputChecks::endsAsDone(run.log(), chm), qPrintable(run.log().join(u'\n')));
    QVERIFY(!run.logIsRed());

    const QStringList files = OutputChecks::chmFiles(chm);
    for (const QString &image : SampleProject::imageFiles(folder, u"en"_s))
        QVERIFY2(files.contains(u"/img/en/"_s + image), qPrintable(image + u" in "_s + files.join(u' ')));
    const QString extracted = dir.filePath(u"extracted"_s);
    const QStringList listed = OutputChecks::chmKeywords(chm, extracted);
    for (const QString &keyword : SampleProject::keywords(folder, u"en"_s, u"online"_s))
        QVERIFY2(listed.contains(keyword), qPrintable(keyword + u" not in: "_s + listed.join(u", "_s)));
    // Every entry of the index leads to an anchor its page has.
    const QString index = QString::fromLatin1(TestSupport::readAll(extracted + u"/index.hhk"_s));
    static const QRegularExpression local(u"<param name=\"Local\" value=\"([^\"#]+)#([^\"]+)\""_s);
    int anchors = 0;
    for (QRegularExpressionMatchIterator it = local.globalMatch(index); it.hasNext(); ++anchors) {
        const QRegularExpressionMatch entry = it.next();
        const QString page = QString::fromLatin1(TestSupport::readAll(extracted + u'/' + entry.captured(1)));
        QVERIFY2(page.contains(u"id=\""_s + entry.captured(2) + u'"') || page.contains(u"name=\""_s + entry.captured(2) + u'"'),
                 qPrintable(entry.captured(0)));
    }
    QVERIFY(anchors > 0);
    // The titles read back as written.
    QVERIFY(OutputChecks::chmText(chm, dir.filePath(u"text"_s)).contains(u"<Home&Ledger> \"x\""_s));
}

// A help file whose directory takes several blocks: chmlib, which Linux
// viewers read it through, lists every page and every title.
void tst_OutputHTMLHelp::everyPageOfABigBookListed()
{
    QTemporaryDir dir;
    LanguageBook book{u"English"_s, u"en"_s, u"The big book"_s, u"All topics"_s, {}};
    const int topics = 250;
    for (int topic = 1; topic <= topics; ++topic)
        book.topics.append({u"Topic number %1."_s.arg(topic), u"keyword%1"_s.arg(topic), u"Text."_s});
    const QString projectFile = book.write(dir.path());
    QVERIFY(!projectFile.isEmpty());
    ScopedScriptedDialogs dialogs;
    OutputDialogRun run(projectFile);
    run.run(u"English"_s, OutputKind::HTMLHelp);
    const QString chm = dir.filePath(u"Book/output/book_en.chm"_s);
    QVERIFY2(OutputChecks::endsAsDone(run.log(), chm), qPrintable(run.log().join(u'\n')));
    QVERIFY(OutputChecks::chmFiles(chm).filter(u".html"_s).size() > topics);
    const QString text = OutputChecks::chmText(chm, dir.filePath(u"extracted"_s));
    for (int topic = 1; topic <= topics; ++topic)
        QVERIFY2(text.contains(u"Topic number %1."_s.arg(topic)), qPrintable(QString::number(topic)));
}

QTEST_MAIN(tst_OutputHTMLHelp)
#include "tst_outputhtmlhelp.moc"
