// Compiled help of small books in languages beyond the Western code page,
// built through the output dialog with the real Saxon and help compiler and
// read back with chmlib's tools: the help is made for the language's
// Windows locale, its title, contents, index and pages are written in that
// locale's code page, and what the code page lacks (Hebrew, Japanese, an
// emoji) comes back from character references. A book title the code page
// cannot carry ends the run with a message naming the title and the
// character.
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "output/OutputKind.h"
#include "support/LanguageBook.h"
#include "support/OutputChecks.h"
#include "support/OutputDialogRun.h"

#include <QDirIterator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Text no Windows code page of these languages has: written as references.
const QString Beyond = u"שלום 日本語 😀"_s;

// What a run leaves in the project folder besides the output folder.
QStringList leftOver(const QString &folder)
{
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.removeOne(u"output"_s);
    return left;
}

// The pages of an extracted help file, their bytes joined.
QByteArray pageBytes(const QString &folder)
{
    QByteArray bytes;
    QDirIterator pages(folder, {u"*.html"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (pages.hasNext())
        bytes += TestSupport::readAll(pages.next());
    return bytes;
}

} // namespace

Q_DECLARE_METATYPE(LanguageBook)

class tst_OutputHelpLanguages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeHelp_data();
    void wholeHelp();
    void titleBeyondTheCodePage_data();
    void titleBeyondTheCodePage();
    void titleLettersChangedAreNamed();

private:
    QTemporaryDir m_home;
};

void tst_OutputHelpLanguages::initTestCase()
{
    OutputDialogRun::useHome(m_home.path());
}

void tst_OutputHelpLanguages::wholeHelp_data()
{
    QTest::addColumn<LanguageBook>("book");
    QTest::addColumn<quint32>("lcid");
    QTest::addColumn<QByteArray>("codePage");
    QTest::newRow("ru") << LanguageBook{u"Russian"_s, u"ru"_s, u"Справка по программе"_s, u"Начало работы"_s,
                                        {{u"Первый запуск"_s, u"запуск"_s, u"Нажмите кнопку «Пуск» — готово."_s},
                                         {u"Символы "_s + Beyond, u"ключ 😀"_s, u"Текст: Ω ř "_s + Beyond}}}
                        << quint32(0x0419) << QByteArray("windows-1251");
    QTest::newRow("uk") << LanguageBook{u"Ukrainian"_s, u"uk"_s, u"Довідка – ґанок і їжак"_s, u"Початок"_s,
                                        {{u"Єнот і ґава"_s, u"ґава"_s, u"Гей, єнот! Ґава з’їла щі."_s},
                                         {u"Знаки "_s + Beyond, u"ключ 😀"_s, u"Текст: Ω ř "_s + Beyond}}}
                        << quint32(0x0422) << QByteArray("windows-1251");
    QTest::newRow("cs") << LanguageBook{u"Czech"_s, u"cs"_s, u"Nápověda – řízení účtů"_s, u"Začínáme"_s,
                                        {{u"Přehled účtů"_s, u"účet"_s, u"Příliš žluťoučký kůň úpěl ďábelské ódy."_s},
                                         {u"Znaky "_s + Beyond, u"klíč 😀"_s, u"Text: Ω Ж "_s + Beyond}}}
                        << quint32(0x0405) << QByteArray("windows-1250");
    QTest::newRow("pl") << LanguageBook{u"Polish"_s, u"pl"_s, u"Pomoc – źdźbło łąki"_s, u"Pierwsze kroki"_s,
                                        {{u"Gęślą jaźń"_s, u"łąka"_s, u"Zażółć gęślą jaźń."_s},
                                         {u"Znaki "_s + Beyond, u"klucz 😀"_s, u"Tekst: Ω Ж "_s + Beyond}}}
                        << quint32(0x0415) << QByteArray("windows-1250");
    // Western characters Latin-1 lacks.
    QTest::newRow("fr") << LanguageBook{u"French"_s, u"fr"_s, u"Aide – l’œuvre à 5 €"_s, u"Premiers pas"_s,
                                        {{u"Œuvres complètes"_s, u"œuvre"_s, u"« Déjà vu » — ça coûte 5 €."_s},
                                         {u"Signes "_s + Beyond, u"clé 😀"_s, u"Texte : Ω Ж "_s + Beyond}}}
                        << quint32(0x040c) << QByteArray("windows-1252");
}

void tst_OutputHelpLanguages::wholeHelp()
{
    QFETCH(LanguageBook, book);
    QFETCH(quint32, lcid);
    QFETCH(QByteArray, codePage);
    QTemporaryDir dir;
    ScopedScriptedDialogs dialogs;
    const std::unique_ptr<OutputDialogRun> ran = OutputDialogRun::ofBook(book, dir.path(), OutputKind::HTMLHelp);
    QVERIFY(ran);
    OutputDialogRun &run = *ran;
    const QString chm = run.folder() + u"output/book_"_s + book.language + u".chm"_s;
    QVERIFY2(OutputChecks::endsAsDone(run.log(), chm), qPrintable(run.log().join(u'\n')));
    QVERIFY(!run.logIsRed());
    QCOMPARE(dialogs.messages(), QStringList());
    QCOMPARE(leftOver(run.folder()), (QStringList{u"book.xml"_s, u"chapter1.xml"_s, u"img"_s}));

    // The viewer's locale and window title.
    const QString extracted = dir.filePath(u"extracted"_s);
    QVERIFY(QDir().mkpath(extracted));
    const OutputChecks::ChmSystem system = OutputChecks::chmSystem(chm, dir.path());
    QCOMPARE(system.lcid, lcid);
    QStringDecoder decoder(codePage.constData());
    QCOMPARE(QString(decoder.decode(system.title)), book.title);

    // Contents, index and pages read back whole.
    const QStringList keywords = OutputChecks::chmKeywords(chm, extracted, codePage);
    const QStringList contents = OutputChecks::chmContents(extracted, codePage);
    QVERIFY2(contents.contains(book.title) && contents.contains(book.chapter), qPrintable(contents.join(u'\n')));
    const QString text = OutputChecks::chmText(chm, extracted);
    for (const LanguageBook::Topic &topic : book.topics) {
        QVERIFY2(contents.contains(topic.title), qPrintable(topic.title + u" not in: "_s + contents.join(u", "_s)));
        QVERIFY2(keywords.contains(topic.keyword), qPrintable(topic.keyword + u" not in: "_s + keywords.join(u", "_s)));
        QVERIFY2(text.contains(topic.title) && text.contains(topic.paragraph), qPrintable(topic.paragraph));
    }

    // Written in the code page: its own letters as its bytes, the others as references.
    QStringEncoder encoder(codePage.constData());
    const QByteArray pages = pageBytes(extracted);
    QVERIFY(pages.contains("charset=" + codePage));
    QVERIFY(!pages.contains("charset=UTF-8"));
    QVERIFY(pages.contains(QByteArray(encoder.encode(book.topics.first().paragraph))));
    QVERIFY(pages.contains("&#128512;"));
    const QByteArray sitemap = TestSupport::readAll(extracted + u"/toc.hhc"_s);
    QVERIFY(sitemap.contains(QByteArray(encoder.encode(book.chapter))));
    QVERIFY(sitemap.contains("&#1513;&#1500;&#1493;&#1501; &#26085;&#26412;&#35486; &#128512;"));
}

// The help project has no references: a book title with a character the
// code page lacks cannot be written there. The run says so in its own
// words, and leaves nothing behind.
void tst_OutputHelpLanguages::titleBeyondTheCodePage_data()
{
    QTest::addColumn<LanguageBook>("book");
    QTest::addColumn<QString>("line");
    const QList<LanguageBook::Topic> topics{{u"Тема"_s, u"ключ"_s, u"Текст."_s}};
    QTest::newRow("Greek in a Russian title")
        << LanguageBook{u"Russian"_s, u"ru"_s, u"Справка Ω"_s, u"Глава"_s, topics}
        << u"Book title \"Справка Ω\" includes character \"Ω\" (U+03A9), which windows-1251, the code page of Russian "
           "HTML Help, does not have! Output can not be created!"_s;
    QTest::newRow("emoji in a Czech title")
        << LanguageBook{u"Czech"_s, u"cs"_s, u"Nápověda 😀"_s, u"Kapitola"_s, topics}
        << u"Book title \"Nápověda 😀\" includes character \"😀\" (U+1F600), which windows-1250, the code page of Czech "
           "HTML Help, does not have! Output can not be created!"_s;
}

void tst_OutputHelpLanguages::titleBeyondTheCodePage()
{
    QFETCH(LanguageBook, book);
    QFETCH(QString, line);
    QTemporaryDir dir;
    ScopedScriptedDialogs dialogs;
    const std::unique_ptr<OutputDialogRun> ran = OutputDialogRun::ofBook(book, dir.path(), OutputKind::HTMLHelp);
    QVERIFY(ran);
    OutputDialogRun &run = *ran;
    const QStringList log = run.log();
    QCOMPARE(log.last(), line);
    QVERIFY(run.logIsRed());
    QVERIFY(run.closeEnabled());
    QVERIFY(!run.showResultEnabled());
    QVERIFY2(log.filter(u"encoding"_s).isEmpty() && log.filter(QRegularExpression(u"^\\s*at "_s)).isEmpty(),
             qPrintable(log.join(u'\n')));
    QCOMPARE(leftOver(run.folder()), (QStringList{u"book.xml"_s, u"chapter1.xml"_s, u"img"_s}));
    QCOMPARE(OutputChecks::entries(run.folder() + u"output"_s), QStringList());
}

// Romanian's S and T with comma below: the code page has them with a
// cedilla, as the help's window title shows them; the log names the change.
void tst_OutputHelpLanguages::titleLettersChangedAreNamed()
{
    const LanguageBook book{u"Romanian"_s, u"ro"_s, u"Ajutor – Șase țări"_s, u"Capitol"_s, {{u"Temă"_s, u"cheie"_s, u"Text."_s}}};
    QTemporaryDir dir;
    ScopedScriptedDialogs dialogs;
    const std::unique_ptr<OutputDialogRun> ran = OutputDialogRun::ofBook(book, dir.path(), OutputKind::HTMLHelp);
    QVERIFY(ran);
    OutputDialogRun &run = *ran;
    const QStringList log = run.log();
    const QString chm = run.folder() + u"output/book_ro.chm"_s;
    QVERIFY2(OutputChecks::endsAsDone(log, chm), qPrintable(log.join(u'\n')));
    QVERIFY(log.contains(u"Book title \"Ajutor – Șase țări\" is written \"Ajutor – Şase ţări\": windows-1250, the code page "
                         "of Romanian HTML Help, has \"Ș\" (U+0218) as \"Ş\" (U+015E), \"ț\" (U+021B) as \"ţ\" (U+0163)."_s));
    QStringDecoder decoder("windows-1250");
    QCOMPARE(QString(decoder.decode(OutputChecks::chmSystem(chm, dir.path()).title)), u"Ajutor – Şase ţări"_s);
}

QTEST_MAIN(tst_OutputHelpLanguages)
#include "tst_outputhelplanguages.moc"
