// Books past Java's default limits for a document's entities give output.
// The chapter files are entities of the book file, so Java counts the whole
// book against its limits: 3,000,000 nodes and 50,000,000 characters. Each
// row is the smallest book past one of them; the bulk is in a topic made
// for print only, so the HTML page the run makes stays small.
#include "common/ProjectFiles.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "output/OutputKind.h"
#include "support/LanguageBook.h"
#include "support/OutputChecks.h"
#include "support/OutputDialogRun.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class tst_OutputBigBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pastJavasEntityLimits_data();
    void pastJavasEntityLimits();

private:
    QTemporaryDir m_home;
};

void tst_OutputBigBook::initTestCase()
{
    OutputDialogRun::useHome(m_home.path());
}

void tst_OutputBigBook::pastJavasEntityLimits_data()
{
    QTest::addColumn<QString>("bulk");
    // With the chapter, its title and the topics around it, one node past the limit and more.
    QTest::newRow("3,000,000 nodes") << u"<p/>"_s.repeated(3'000'000);
    QTest::newRow("50,000,000 characters") << u"<p>"_s + QString(50'000'000, u'x') + u"</p>"_s;
}

void tst_OutputBigBook::pastJavasEntityLimits()
{
    QFETCH(QString, bulk);
    QTemporaryDir dir;
    LanguageBook book{u"English"_s, u"en"_s, u"The big book"_s, u"All topics"_s, {{u"Shown online"_s, u"online"_s, u"Read me."_s}}};
    const QString projectFile = book.write(dir.path());
    QVERIFY(!projectFile.isEmpty());
    const QString chapterFile = dir.filePath(u"Book/chapter1.xml"_s);
    QString chapter = TestSupport::readUtf16(chapterFile);
    chapter.replace(u"</chapter>"_s, u"<topic id=\"topic2\" output=\"print\"><title lang=\"en\" state=\"complete\" "
                                      "stamp=\"1/2/2025 3:04:05 PM\">Printed only</title><onelang lang=\"en\">"_s
                                          + bulk + u"</onelang></topic></chapter>"_s);
    QVERIFY(TestSupport::writeAll(chapterFile, ProjectFiles::utf16Bytes(chapter)));
    bulk.clear();
    chapter.clear();

    ScopedScriptedDialogs dialogs;
    OutputDialogRun run(projectFile);
    run.run(u"English"_s, OutputKind::HTML);
    const QStringList log = run.log();
    const QString page = dir.filePath(u"Book/output/html/book_en.html"_s);
    QVERIFY2(OutputChecks::endsAsDone(log, page), qPrintable(log.mid(log.size() - 12).join(u'\n')));
    const QString text = OutputChecks::htmlText(page);
    QVERIFY(text.contains(u"Shown online"_s));
    QVERIFY(!text.contains(u"Printed only"_s));
}

QTEST_MAIN(tst_OutputBigBook)
#include "tst_outputbigbook.moc"
