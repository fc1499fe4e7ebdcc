// A PDF of a book of 1,000 topics in one chapter, some 500 pages, through
// the output dialog with the real Saxon and FOP. FOP holds a chapter whole
// until it ends: the heap it is given must follow the book (a fixed 200 MB
// runs out). About a minute: the one run that shows the heap is enough.
#include "common/TestSupport.h"

#include "common/ScriptedDialogs.h"
#include "output/OutputKind.h"
#include "support/LanguageBook.h"
#include "support/OutputChecks.h"
#include "support/OutputDialogRun.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int Topics = 1000;

QString topicTitle(int topic)
{
    return u"Topic number %1 of the big book"_s.arg(topic);
}

} // namespace

class tst_OutputBigPDF : public QObject
{
    Q_OBJECT

private slots:
    void thousandTopics();
};

void tst_OutputBigPDF::thousandTopics()
{
    QTemporaryDir home;
    QTemporaryDir dir;
    OutputDialogRun::useHome(home.path());
    LanguageBook book{u"English"_s, u"en"_s, u"The big book"_s, u"All topics"_s, {}};
    const QString words = u"Every line of this paragraph is here to give the page some weight, as a topic of a "
                          "real manual has it: a few sentences that say what the window does and how. "_s;
    for (int topic = 1; topic <= Topics; ++topic)
        book.topics.append({topicTitle(topic), u"keyword %1"_s.arg(topic % 97), words.repeated(16)});
    ScopedScriptedDialogs dialogs;
    const std::unique_ptr<OutputDialogRun> run = OutputDialogRun::ofBook(book, dir.path(), OutputKind::PDF);
    QVERIFY(run);
    const QStringList log = run->log();
    const QString pdf = dir.filePath(u"Book/output/book_en.pdf"_s);
    QVERIFY2(OutputChecks::endsAsDone(log, pdf), qPrintable(log.mid(log.size() - 12).join(u'\n')));

    const QString text = OutputChecks::pdfText(pdf);
    for (const int topic : {1, Topics / 2, Topics})
        QVERIFY2(text.contains(topicTitle(topic)), qPrintable(topicTitle(topic)));
    // Some 500 pages, one chapter long.
    QVERIFY(text.count(u'\f') > Topics * 2 / 5);
}

QTEST_MAIN(tst_OutputBigPDF)
#include "tst_outputbigpdf.moc"
