// PDFs of books written in several scripts, made with the real Saxon and
// FOP and read back with pdftotext. Every character a configured font has
// is shown, upright, italic and bold alike; every one that no font has is
// named once in the log with its topics, however many FOP's own warnings
// name, and the run ends with warnings; a chapter titled with
// right-to-left words shows them on the contents page as in its heading.
#include "common/TestSupport.h"

#include "common/ChildAsUser.h"
#include "common/ScriptedDialogs.h"
#include "output/OutputKind.h"
#include "support/LanguageBook.h"
#include "support/OutputChecks.h"
#include "support/OutputDialogRun.h"
#include "support/SampleProject.h"

#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString BookTitle = u"Справка Ω"_s;
const QString TopicTitle = u"Čeština: Příliš žluťoučký kůň"_s;
const QString ChapterTitle = u"Chapter עברית 2 عربي"_s;
// Each language's words, as pdftotext gives them back; first letters
// beyond U+FFFF, after which FOP numbers the glyphs of a font's text layer
// wrong.
const QStringList Words{u"𝖠𝖡"_s, u"Zażółć gęślą jaźń"_s, u"Ґанок їжак єнот"_s, u"Árvíztűrő tükörfúrógép"_s, u"Șase țări"_s,
                        u"שלום"_s, u"مرحبا"_s, u"こんにちは"_s, u"😀"_s};
// A picture's caption, in italic, and a note's title, in bold: a letter
// DejaVu Sans has in bold alone.
const QStringList ItalicWords{u"نافذة"_s, u"画面"_s};
const QStringList BoldWords{u"𝗔"_s, u"مهم"_s, u"重要"_s};
// Thai and a sign: no font of the installation has them.
const QString Thai = u"ภาษาไทย"_s;
const QString Sign = u"👍"_s;

// Text as compared: without the marks pdftotext puts around right-to-left
// text, and without white space, as a line may end between any two
// Japanese characters.
QString compared(QString text)
{
    return text.remove(QRegularExpression(u"[\\s\u200E\u200F\u202A-\u202E\u2066-\u2069]"_s));
}

// The characters the log names as in no font, each with how often.
QMap<QString, int> namedCharacters(const QStringList &log)
{
    static const QRegularExpression named(u"^    Character \"(.+)\" \\(U\\+[0-9A-F]+\\) .* is in no configured font: it shows as \"#\"\\.$"_s);
    QMap<QString, int> characters;
    for (const QString &line : log) {
        const QRegularExpressionMatch match = named.match(line);
        if (match.hasMatch())
            ++characters[match.captured(1)];
    }
    return characters;
}

// Each character of the texts once.
QMap<QString, int> eachOnce(const QStringList &texts)
{
    QMap<QString, int> characters;
    for (const QString &text : texts)
        for (const char32_t c : text.toUcs4())
            if (c != U' ')
                characters.insert(QString::fromUcs4(&c, 1), 1);
    return characters;
}

QString lastLineFor(qsizetype characters)
{
    return u"Done with warnings: %1 characters are in no configured font and show as \"#\""_s.arg(characters);
}

} // namespace

class tst_OutputScripts : public QObject
{
    Q_OBJECT

private slots:
    void mixedScripts();
    void thaiBook();
};

// Made by an ordinary user whose home in the system's user list does not
// exist. The text layer gives back every word, after the letters beyond
// U+FFFF too.
void tst_OutputScripts::mixedScripts()
{
    if (ChildAsUser::handedTo(ChildAsUser::nobody()))
        return; // the child's verdict is the row's
    QTemporaryDir home;
    QTemporaryDir dir;
    OutputDialogRun::useHome(home.path());
    const QString projectFile = SampleProject::copy(dir.path());
    QVERIFY(!projectFile.isEmpty());
    const QString folder = dir.filePath(u"Sample/"_s);
    QVERIFY(SampleProject::edit(folder + u"book.xml"_s, u"<title lang=\"en\">[^<]*</title>"_s,
                                u"<title lang=\"en\">"_s + BookTitle + u"</title>"_s));
    QVERIFY(SampleProject::edit(folder + u"chapter1.xml"_s, u"<title lang=\"en\">Getting Started</title>"_s,
                                u"<title lang=\"en\">"_s + ChapterTitle + u"</title>"_s));
    QVERIFY(SampleProject::edit(folder + u"chapter1.xml"_s, u">Welcome to HomeLedger</title>"_s,
                                u">"_s + TopicTitle + u"</title>"_s));
    QVERIFY(SampleProject::edit(folder + u"chapter1.xml"_s, u"<p transid=\"3trans\">HomeLedger keeps"_s,
                                u"<p transid=\"3trans\">"_s + Words.join(u" / "_s) + u" / "_s + Thai + u" / sign "_s + Sign
                                    + u" end. HomeLedger keeps"_s));
    QVERIFY(SampleProject::edit(folder + u"chapter1.xml"_s, u">The HomeLedger main window</image>"_s,
                                u">Window "_s + ItalicWords.join(u' ') + u"</image>"_s));
    QVERIFY(SampleProject::edit(folder + u"chapter2.xml"_s, u"<notice transid=\"7trans\"><title>Important</title>"_s,
                                u"<notice transid=\"7trans\"><title>"_s + BoldWords.join(u' ') + u"</title>"_s));

    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes);
    OutputDialogRun run(projectFile);
    run.run(u"English"_s, OutputKind::PDF);
    const QStringList log = run.log();
    const QString pdf = folder + u"output/book_en.pdf"_s;

    // Made; each character no font has named once, with its topic.
    QVERIFY2(log.contains(u"FOP: PDF document was created with warnings!"_s), qPrintable(log.join(u'\n')));
    const QMap<QString, int> unshown = eachOnce({Thai, Sign});
    QCOMPARE(namedCharacters(log), unshown);
    QVERIFY2(log.contains(u"    Character \"👍\" (U+1F44D) of topic \""_s + TopicTitle
                          + u"\" is in no configured font: it shows as \"#\"."_s),
             qPrintable(log.join(u'\n')));
    QVERIFY(log.contains(u"OUTPUT: "_s + pdf));
    QCOMPARE(log.last(), lastLineFor(unshown.size()));
    QVERIFY(run.showResultEnabled());

    // Every other character there, upright, italic and bold, and "#" in place of the others.
    const QString text = compared(OutputChecks::pdfText(pdf));
    for (const QString &shown : QStringList{BookTitle, TopicTitle} + Words + ItalicWords + BoldWords)
        QVERIFY2(text.contains(compared(shown)), qPrintable(shown + u"\n"_s + text.left(2000)));
    QVERIFY2(text.contains(u"/#######/sign#end."_s), qPrintable(text.left(2000)));

    // The contents page: the chapter's words, dots and its page number on one line.
    static const QRegularExpression dotsAndPage(u"\\.{3,}\\d+$"_s);
    const QStringList lines = OutputChecks::pdfText(pdf).split(u'\n');
    const bool listed = std::any_of(lines.begin(), lines.end(), [](const QString &line) {
        const QString entry = compared(line);
        return entry.contains(u"Chapter"_s) && entry.contains(u"עברית"_s) && entry.contains(u"عربي"_s)
            && dotsAndPage.match(entry).hasMatch();
    });
    QVERIFY2(listed, qPrintable(lines.filter(u"Chapter"_s).join(u'\n')));

    // FOP's font cache went to the user's cache folder.
    QVERIFY(QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/.fop/fop-fonts.cache"_s));
    const QStringList fonts = OutputChecks::pdfFonts(pdf);
    for (const QString &face : {u"+DejaVuSans"_s, u"+IPAGothic"_s})
        QVERIFY2(!fonts.filter(face).isEmpty(), qPrintable(fonts.join(u'\n')));
}

// A book written in Thai, whose letters no font of the installation has:
// more than FOP's warnings name, each once.
void tst_OutputScripts::thaiBook()
{
    QTemporaryDir home;
    QTemporaryDir dir;
    OutputDialogRun::useHome(home.path());
    const LanguageBook book{u"English"_s, u"en"_s, u"คู่มือการใช้งาน"_s, u"เริ่มต้นใช้งาน"_s,
                            {{u"การติดตั้งโปรแกรม"_s, u"ติดตั้ง"_s, u"การเขียนภาษาไทยไม่ยากอย่างที่คิดเลยครับ"_s},
                             {u"บัญชีของฉัน"_s, u"บัญชี"_s, u"ฝากเงินและถอนเงินได้ทุกวันตลอดปี"_s},
                             {u"รายงานประจำเดือน"_s, u"รายงาน"_s, u"พิมพ์รายงานฉบับเต็มหรือฉบับย่อ"_s}}};
    ScopedScriptedDialogs dialogs;
    const std::unique_ptr<OutputDialogRun> run = OutputDialogRun::ofBook(book, dir.path(), OutputKind::PDF);
    QVERIFY(run);
    const QStringList log = run->log();

    QStringList texts{book.title, book.chapter};
    for (const LanguageBook::Topic &topic : book.topics)
        texts << topic.title << topic.keyword << topic.paragraph;
    const QMap<QString, int> unshown = eachOnce(texts);
    QVERIFY(unshown.size() > 30);
    QCOMPARE(namedCharacters(log), unshown);
    QCOMPARE(log.last(), lastLineFor(unshown.size()));
    // A letter of one topic's text alone is named with that topic.
    QVERIFY2(log.filter(u"    Character \"ฝ\" (U+0E1D) of topic \"บัญชีของฉัน\" is"_s).size() == 1,
             qPrintable(log.join(u'\n')));
    QVERIFY(OutputChecks::pdfText(dir.filePath(u"Book/output/book_en.pdf"_s)).contains(u'#'));
}

QTEST_MAIN(tst_OutputScripts)
#include "tst_outputscripts.moc"
