// The locale and code page of compiled help, and the help sources written
// in it, without the tools: every language of the language list, the code
// pages of the other Windows locales, character references, and the
// texts that can carry none.
#include "common/TestSupport.h"
#include "output/CodePage.h"
#include "output/HelpLocale.h"
#include "output/HtmlHelpSources.h"
#include "platform/error/VellumorError.h"
#include "support/OutputDialogRun.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Decodes bytes read back from a written source with the named code page, so the checks below
// compare text, not bytes.
QString decoded(const QByteArray &bytes, const QByteArray &codePage)
{
    QStringDecoder decoder(codePage.constData());
    return decoder.decode(bytes);
}

// A help project as the DocBook stylesheets write it, in UTF-8.
QByteArray helpProject(const QString &title)
{
    // The title appears twice, in [OPTIONS] and in the [WINDOWS] Main entry, beside an English
    // (United States) Language line. Tests can then see which parts the conversion replaces and
    // which it keeps. The result is UTF-8, the form the conversion starts from.
    return (u"[OPTIONS]\nAuto Index=Yes\nBinary TOC=Yes\nCompiled file=htmlhelp.chm\nLanguage=0x0409 English (UNITED STATES)\nTitle="_s
            + title + u"\n\n[WINDOWS]\nMain=\""_s + title + u"\",\"toc.hhc\",\"index.hhk\"\n\n[FILES]\nindex.html\nch01.html\n"_s)
        .toUtf8();
}

} // namespace

class tst_HelpCodePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyListedLanguage_data();
    void everyListedLanguage();
    void otherLocales_data();
    void otherLocales();
    void unlistedLanguage();
    void references_data();
    void references();
    void standIns();
    void projectOptions();
    void sourcesWritten();
    void sourceThroughLinkRefused();
    void textWithoutReferences_data();
    void textWithoutReferences();

private:
    // Temporary folder serving as the home for the whole run; it is removed only when the test
    // object is destroyed.
    QTemporaryDir m_home;
};

void tst_HelpCodePage::initTestCase()
{
    // Set once, before any slot runs, so every test below uses the same home inside m_home.
    OutputDialogRun::useHome(m_home.path());
}

// Each language of the list: its locale, its code page, and a book titled
// in it whose help project can be written.
void tst_HelpCodePage::everyListedLanguage_data()
{
    // Columns: the code given to HelpLocale::of, the expected language name, LCID and code page,
    // and a title made of letters that code page has.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("lcid");
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("title");
    // Code page names shared by the rows; most listed languages fall into the Western one.
    const QByteArray western = "windows-1252";
    const QByteArray central = "windows-1250";
    const QByteArray cyrillic = "windows-1251";
    // 1033 is 0x0409, which the check on Language lines prints as "0x0409".
    QTest::newRow("en") << u"en"_s << u"English"_s << quint32(1033) << western << u"Help – “Quick” start"_s;
    QTest::newRow("de") << u"de"_s << u"German"_s << quint32(1031) << western << u"Hilfe – Übersicht für Anfänger, Maß"_s;
    QTest::newRow("fr") << u"fr"_s << u"French"_s << quint32(1036) << western << u"Aide – l’œuvre à 5 €"_s;
    QTest::newRow("es") << u"es"_s << u"Spanish"_s << quint32(3082) << western << u"Ayuda – ¿Cómo añadir señales?"_s;
    QTest::newRow("it") << u"it"_s << u"Italian"_s << quint32(1040) << western << u"Guida – perché è così"_s;
    QTest::newRow("cs") << u"cs"_s << u"Czech"_s << quint32(1029) << central << u"Nápověda – řízení účtů"_s;
    QTest::newRow("sk") << u"sk"_s << u"Slovak"_s << quint32(1051) << central << u"Pomocník – ľadové čerešne, ťažký kôň"_s;
    QTest::newRow("pl") << u"pl"_s << u"Polish"_s << quint32(1045) << central << u"Pomoc – źdźbło łąki, gęś"_s;
    QTest::newRow("hu") << u"hu"_s << u"Hungarian"_s << quint32(1038) << central << u"Súgó – árvíztűrő tükörfúrógép"_s;
    QTest::newRow("ru") << u"ru"_s << u"Russian"_s << quint32(1049) << cyrillic << u"Справка – ёлка «Пуск»"_s;
    QTest::newRow("nl") << u"nl"_s << u"Dutch"_s << quint32(1043) << western << u"Help – één café"_s;
    QTest::newRow("pt") << u"pt"_s << u"Portuguese"_s << quint32(2070) << western << u"Ajuda – informação, açúcar"_s;
    QTest::newRow("sv") << u"sv"_s << u"Swedish"_s << quint32(1053) << western << u"Hjälp – åäö"_s;
    QTest::newRow("da") << u"da"_s << u"Danish"_s << quint32(1030) << western << u"Hjælp – æøå"_s;
    QTest::newRow("fi") << u"fi"_s << u"Finnish"_s << quint32(1035) << western << u"Ohje – äö, šakki, žeta"_s;
    QTest::newRow("no") << u"no"_s << u"Norwegian"_s << quint32(1044) << western << u"Hjelp – æøå"_s;
    QTest::newRow("sl") << u"sl"_s << u"Slovenian"_s << quint32(1060) << central << u"Pomoč – čšž"_s;
    QTest::newRow("hr") << u"hr"_s << u"Croatian"_s << quint32(1050) << central << u"Pomoć – ćčđšž"_s;
    // Written with the letters of today, S and T with comma below.
    QTest::newRow("ro") << u"ro"_s << u"Romanian"_s << quint32(1048) << central << u"Ajutor – informații și țară, ĂÂÎȘȚ"_s;
    QTest::newRow("uk") << u"uk"_s << u"Ukrainian"_s << quint32(1058) << cyrillic << u"Довідка – ґанок і їжак"_s;
}

void tst_HelpCodePage::everyListedLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, name);
    QFETCH(quint32, lcid);
    QFETCH(QByteArray, codePage);
    QFETCH(QString, title);
    // The locale comes from the language code alone; its LCID, name and code page must all agree
    // with the row.
    const HelpLocale locale = HelpLocale::of(language);
    QCOMPARE(locale.lcid(), lcid);
    QCOMPARE(locale.name(), name);
    QCOMPARE(locale.codePage().name(), codePage);
    QVERIFY(locale.codePage().isValid());

    // A fresh folder for each row, so one row's project never meets another's.
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    QVERIFY(TestSupport::writeAll(folder + u"htmlhelp.hhp"_s, helpProject(title)));
    // An empty answer means every character of the sources was written; a message would name a
    // lacking character.
    QCOMPARE(HtmlHelpSources::writeInCodePage(folder, locale), QString());
    // Reading back through the row's code page proves the title survived the round trip through
    // that code page.
    const QString project = decoded(TestSupport::readAll(folder + u"htmlhelp.hhp"_s), codePage);
    // Romanian's letters with comma below come as the code page has them, with cedilla.
    const QString shown = QString(title).replace(u'Ș', u'Ş').replace(u'ș', u'ş').replace(u'Ț', u'Ţ').replace(u'ț', u'ţ');
    // The title must stand as a whole line; the decoded project is printed when it does not.
    QVERIFY2(project.contains(u"\nTitle="_s + shown + u'\n'), qPrintable(project));
    // arg(lcid, 4, 16, '0') gives four lowercase hex digits padded with zeros. For example, 3082
    // becomes "0c0a", so the Spanish row expects "Language=0x0c0a Spanish".
    QVERIFY(project.contains(u"\nLanguage=0x%1 "_s.arg(lcid, 4, 16, QLatin1Char('0')) + name + u'\n'));
}

// The ANSI code pages of locales the list does not offer.
void tst_HelpCodePage::otherLocales_data()
{
    // LCIDs in hex, each with the ANSI code page the lookup must answer.
    QTest::addColumn<quint32>("lcid");
    QTest::addColumn<QByteArray>("codePage");
    QTest::newRow("Greek") << quint32(0x0408) << QByteArray("windows-1253");
    QTest::newRow("Turkish") << quint32(0x041f) << QByteArray("windows-1254");
    QTest::newRow("Hebrew") << quint32(0x040d) << QByteArray("windows-1255");
    QTest::newRow("Arabic") << quint32(0x0401) << QByteArray("windows-1256");
    QTest::newRow("Lithuanian") << quint32(0x0427) << QByteArray("windows-1257");
    QTest::newRow("Vietnamese") << quint32(0x042a) << QByteArray("windows-1258");
    QTest::newRow("Thai") << quint32(0x041e) << QByteArray("windows-874");
    QTest::newRow("Japanese") << quint32(0x0411) << QByteArray("windows-932");
    QTest::newRow("Chinese, simplified") << quint32(0x0804) << QByteArray("windows-936");
    QTest::newRow("Korean") << quint32(0x0412) << QByteArray("windows-949");
    QTest::newRow("Chinese, traditional") << quint32(0x0404) << QByteArray("windows-950");
    // The two Serbian rows differ only in the sublanguage bits (0x081a, 0x0c1a) yet expect
    // different code pages. ansiCodePage must therefore look at the whole LCID, not only the
    // primary language.
    QTest::newRow("Serbian, Latin") << quint32(0x081a) << QByteArray("windows-1250");
    QTest::newRow("Serbian, Cyrillic") << quint32(0x0c1a) << QByteArray("windows-1251");
    QTest::newRow("Bulgarian") << quint32(0x0402) << QByteArray("windows-1251");
    QTest::newRow("Catalan") << quint32(0x0403) << QByteArray("windows-1252");
}

void tst_HelpCodePage::otherLocales()
{
    QFETCH(quint32, lcid);
    QFETCH(QByteArray, codePage);
    // Besides the name, the converter must accept it, so each answered code page can really be
    // used for writing.
    QCOMPARE(HelpLocale::ansiCodePage(lcid), codePage);
    QVERIFY(CodePage(codePage).isValid());
}

// A language the list lacks ("Odd" of a hand-made project): help for the
// United States, in the Western code page.
void tst_HelpCodePage::unlistedLanguage()
{
    // A code the list lacks gives no error: of() answers the United States locale instead.
    const HelpLocale locale = HelpLocale::of(u"x-odd"_s);
    QCOMPARE(locale.lcid(), quint32(0x0409));
    QCOMPARE(locale.codePage().name(), QByteArray("windows-1252"));
    // The fallback's project language is just "0x0409 English", without the "(UNITED STATES)" the
    // stylesheet's project line carries.
    QCOMPARE(locale.projectLanguage(), u"0x0409 English"_s);
}

void tst_HelpCodePage::references_data()
{
    // Columns: the code page, the text, the bytes withReferences must give, and the first
    // character missing() must report (empty if none).
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("missing"); // the first character the code page lacks
    // "<", ">" and "&" pass through unescaped; withReferences only replaces characters the code
    // page lacks.
    QTest::newRow("ASCII") << QByteArray("windows-1251") << u"a<b>&c"_s << QByteArray("a<b>&c") << QString();
    QTest::newRow("Cyrillic") << QByteArray("windows-1251") << u"Жё"_s << QByteArray("\xc6\xb8") << QString();
    // Ω is U+03A9, decimal 937, so it becomes "&#937;" while the Latin and Cyrillic letters on
    // each side are encoded as single bytes.
    QTest::newRow("Greek in Cyrillic") << QByteArray("windows-1251") << u"aΩж"_s << QByteArray("a&#937;\xe6") << u"Ω"_s;
    // One reference for the pair of UTF-16 units.
    QTest::newRow("emoji") << QByteArray("windows-1250") << u"ř😀ř"_s << QByteArray("\xf8&#128512;\xf8") << u"😀"_s;
    // A letter the converter would give a look-alike for ("best fit") is lacking.
    QTest::newRow("no look-alike") << QByteArray("windows-1252") << u"āa"_s << QByteArray("&#257;a") << u"ā"_s;
    // A double-byte code page: three characters give six bytes, two each, and the Cyrillic letter
    // is also present, so nothing is missing.
    QTest::newRow("Shift JIS") << QByteArray("windows-932") << u"日本ж"_s << QByteArray("\x93\xfa\x96\x7b\x84\x77") << QString();
}

void tst_HelpCodePage::references()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, missing);
    const CodePage page(codePage);
    QCOMPARE(page.withReferences(text), bytes);
    // missing() answers 0 when nothing is lacking, otherwise the first lacking code point.
    // fromUcs4 turns that code point into a string, two UTF-16 units for the emoji.
    const char32_t lacking = page.missing(text);
    QCOMPARE(lacking == 0 ? QString() : QString::fromUcs4(&lacking, 1), missing);
}

void tst_HelpCodePage::standIns()
{
    const QString romanian = u"Ș ș Ț ț"_s;
    // windows-1250 has the cedilla letters but not the comma-below ones, so each of the four is
    // replaced by its cedilla form and the spaces stay.
    QCOMPARE(CodePage("windows-1250").withStandIns(romanian), u"Ş ş Ţ ţ"_s);
    // Where the code page has the letters themselves, or not even the other form, they stay.
    QCOMPARE(CodePage("utf-8").withStandIns(romanian), romanian);
    QCOMPARE(CodePage("windows-1251").withStandIns(romanian), romanian);
    // shown() quotes the character and adds its code point as "U+" with uppercase hex. Small
    // values are padded to four digits (03A9), while the emoji needs five.
    QCOMPARE(CodePage::shown(U'Ω'), u"\"Ω\" (U+03A9)"_s);
    QCOMPARE(CodePage::shown(U'😀'), u"\"😀\" (U+1F600)"_s);
}

// The locale's language, and no binary index, however the project came.
void tst_HelpCodePage::projectOptions()
{
    // A locale built directly from an LCID and a name, without the language list.
    const HelpLocale russian(0x0419, u"Russian"_s);
    const QString written = HtmlHelpSources::projectOptions(QString::fromUtf8(helpProject(u"T"_s)), russian);
    // The stylesheet's Language line is replaced, never left beside the new one.
    QCOMPARE(written.count(u"Language="_s), 1);
    QVERIFY(written.contains(u"\nLanguage=0x0419 Russian\n"_s));
    // "Binary Index=No" is put directly after the [OPTIONS] header, ahead of the options the
    // project already had, which keep their order.
    QVERIFY(written.startsWith(u"[OPTIONS]\nBinary Index=No\nAuto Index=Yes\nBinary TOC=Yes\n"_s));
    // Turning the written flag to Yes and converting again still yields one Binary Index line, set
    // to No. The conversion can thus run on its own output.
    const QString again = HtmlHelpSources::projectOptions(QString(written).replace(u"Binary Index=No"_s, u"Binary Index=Yes"_s), russian);
    QCOMPARE(again.count(u"Binary Index="_s), 1);
    QVERIFY(again.contains(u"Binary Index=No\n"_s));
}

// Pages, contents and index in the code page with references, their
// character set declared so; raw "<" in attributes escaped as before.
void tst_HelpCodePage::sourcesWritten()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    // The head declares charset=UTF-8. Only that declaration must change; the same words in the
    // body text below must stay.
    const QString head = u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><title>Глава Ω</title></head>"_s;
    QVERIFY(TestSupport::writeAll(folder + u"ch01.html"_s,
                                  (head + u"<body><p title=\"a<b\">Текст Ω charset=UTF-8 😀</p></body></html>"_s).toUtf8()));
    QVERIFY(TestSupport::writeAll(folder + u"toc.hhc"_s,
                                  (u"<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"></HEAD>"
                                   "<BODY><UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Глава Ω\">"
                                   "</OBJECT></UL></BODY></HTML>"_s).toUtf8()));
    // The index has no head at all; the expected bytes show that none is added.
    QVERIFY(TestSupport::writeAll(folder + u"index.hhk"_s, u"<param name=\"Name\" value=\"ключ 😀\">"_s.toUtf8()));
    QVERIFY(TestSupport::writeAll(folder + u"htmlhelp.hhp"_s, helpProject(u"Справка"_s)));
    // other.html is not among the files the project lists, so it must come back byte for byte as
    // written.
    QVERIFY(TestSupport::writeAll(folder + u"other.html"_s, "left as it is: Ω"));

    // Russian uses windows-1251, which lacks Ω and the emoji.
    QCOMPARE(HtmlHelpSources::writeInCodePage(folder, HelpLocale(0x0419, u"Russian"_s)), QString());
    // Encodes the expected text the same way, so the checks compare exact bytes.
    const auto in1251 = [](const QString &text) -> QByteArray {
        QStringEncoder encoder("windows-1251");
        return encoder.encode(text);
    };
    QCOMPARE(TestSupport::readAll(folder + u"ch01.html"_s),
             (in1251(u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                               "<title>Глава &#937;</title></head><body><p title=\"a&lt;b\">Текст &#937; charset=UTF-8 &#128512;"
                               "</p></body></html>"_s)));
    QVERIFY(TestSupport::readAll(folder + u"toc.hhc"_s).contains((in1251(u"charset=windows-1251\"></HEAD>"_s))));
    QVERIFY(TestSupport::readAll(folder + u"toc.hhc"_s).contains((in1251(u"value=\"Глава &#937;\">"_s))));
    QCOMPARE(TestSupport::readAll(folder + u"index.hhk"_s), (in1251(u"<param name=\"Name\" value=\"ключ &#128512;\">"_s)));
    // An all-Cyrillic title needs no references and stays literal in the project.
    QVERIFY(TestSupport::readAll(folder + u"htmlhelp.hhp"_s).contains((in1251(u"\nTitle=Справка\n"_s))));
    QCOMPARE(TestSupport::readAll(folder + u"other.html"_s), QByteArray("left as it is: Ω"));
}

// A source is rewritten in place, never through a link that took its
// place after the stylesheets wrote it: the run ends, the file the link
// names stays as it was.
void tst_HelpCodePage::sourceThroughLinkRefused()
{
    QTemporaryDir dir;
    // The sources sit in a subfolder, so the link's target lies outside the folder being
    // converted.
    const QString folder = dir.path() + u"/sources/"_s;
    QVERIFY(QDir().mkpath(folder));
    const QString outside = dir.filePath(u"outside.html"_s);
    const QByteArray kept = "<html><body>Ω</body></html>";
    QVERIFY(TestSupport::writeAll(outside, kept));
    // ch01.html is replaced by a symbolic link to a file outside the sources.
    QVERIFY(QFile::link(outside, folder + u"ch01.html"_s));
    // A link is not answered with a message: the run ends with a thrown VellumorError.
    QVERIFY_THROWS_EXCEPTION(VellumorError, HtmlHelpSources::writeInCodePage(folder, HelpLocale(0x0419, u"Russian"_s)));
    // The target keeps its bytes, and the link is not replaced by a regular file.
    QCOMPARE(TestSupport::readAll(outside), kept);
    QVERIFY(QFileInfo(folder + u"ch01.html"_s).isSymLink());
}

// The help project and the context-help headers: a character the code
// page lacks is named with its text, and the file is not rewritten.
void tst_HelpCodePage::textWithoutReferences_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // Shared end of every message for the Russian locale.
    const QString which = u", which windows-1251, the code page of Russian HTML Help, does not have! Output can not be created!"_s;
    // The message quotes the title trimmed of its outer spaces. It names only the first lacking
    // character, Ω, although 😀 is lacking too.
    QTest::newRow("book title") << u"htmlhelp.hhp"_s << helpProject(u" Справка Ω и 😀 "_s)
                                << u"Book title \"Справка Ω и 😀\" includes character \"Ω\" (U+03A9)"_s + which;
    // For the context-help header, the message quotes the whole line and the file's name.
    QTest::newRow("context-help name") << u"alias.h"_s << u"IDH_Ω=ch01.html\n"_s.toUtf8()
                                       << u"Line \"IDH_Ω=ch01.html\" of \"alias.h\" includes character \"Ω\" (U+03A9)"_s + which;
}

void tst_HelpCodePage::textWithoutReferences()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    QVERIFY(TestSupport::writeAll(folder + file, content));
    // Unlike a link, a lacking character in these texts is answered as a message, not thrown.
    QCOMPARE(HtmlHelpSources::writeInCodePage(folder, HelpLocale(0x0419, u"Russian"_s)), message);
    // After a refusal the file keeps its original bytes.
    QCOMPARE(TestSupport::readAll(folder + file), content);
}

QTEST_MAIN(tst_HelpCodePage)
#include "tst_helpcodepage.moc"
