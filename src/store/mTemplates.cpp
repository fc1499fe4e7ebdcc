/*
 * Builds the text of new project, book, chapter, subchapter and topic files by joining strings,
 * with every value passed through EscapeXml, and writes a finished text with WriteNewFile. The
 * project and book texts start with their own inline document types. The chapter, subchapter and
 * topic texts are bare elements. The topic document type comes in two halves that are joined into
 * one DtdGrammar, built on first use and kept. TopicValidationText names that grammar by its
 * system identifier, and ValidateTopic hands the same grammar to the parser.
 */
#include "store/mTemplates.h"

#include "platform/fs/Utf16Writer.h"
#include "platform/xml/DtdGrammar.h"
#include "platform/xml/XmlDocument.h"
#include "store/StoreError.h"
#include "store/cBook.h"
#include "store/cProject.h"
#include "store/cStack.h"
#include "store/mCommon.h"

#include <QStringList>

using mCommon::EscapeXml;

namespace mTemplates {

namespace {

// NewProjectText puts this in front of the project element and writes the children in this order:
// version, files, languages, the four identifier counters, and no lock.
const QString ProjectDocType = QStringLiteral(
    "<?xml version=\"1.0\"?><!DOCTYPE project ["
    "<!ELEMENT project (version, files, languages,topicid,subchapterid,chapterid,anchorid,lock?)>"
    "<!ELEMENT version (#PCDATA)>"
    "<!ELEMENT files (book, chapter*)>"
    "<!ELEMENT book (#PCDATA)>"
    "<!ELEMENT chapter (title, id, file)>"
    "<!ELEMENT title (#PCDATA)>"
    "<!ELEMENT id (#PCDATA)>"
    "<!ELEMENT file (#PCDATA)>"
    "<!ELEMENT languages (main, language*)>"
    "<!ELEMENT main (name, abrev)>"
    "<!ELEMENT name (#PCDATA)>"
    "<!ELEMENT abrev (#PCDATA)>"
    "<!ELEMENT language (name, abrev)>"
    "<!ELEMENT topicid (#PCDATA)>"
    "<!ELEMENT subchapterid (#PCDATA)>"
    "<!ELEMENT chapterid (#PCDATA)>"
    "<!ELEMENT anchorid (#PCDATA)>"
    "<!ELEMENT lock (id, stamp, description)>"
    "<!ELEMENT stamp (#PCDATA)>"
    "<!ELEMENT description (#PCDATA)>"
    "]>");

// title* allows one title for each language, and every title needs a lang attribute.
const QString BookDocType = QStringLiteral(
    "<?xml version=\"1.0\"?><!DOCTYPE book ["
    "<!ELEMENT book (title*,author,version,date,time)>"
    "<!ELEMENT title (#PCDATA)>"
    "<!ELEMENT author (#PCDATA)>"
    "<!ELEMENT version (#PCDATA)>"
    "<!ELEMENT date (#PCDATA)>"
    "<!ELEMENT time (#PCDATA)>"
    "<!ATTLIST title lang CDATA #REQUIRED>"
    "]>");

// The name is not escaped, so callers pass fixed tag names only; element("author", "A&B") gives
// "<author>A&amp;B</author>".
QString element(const QString &name, const QString &text)
{
    return QLatin1Char('<') + name + QLatin1Char('>') + EscapeXml(text) + QStringLiteral("</") + name + QLatin1Char('>');
}

// The leading blank lets the result follow a tag name directly: langAttribute("en") gives `
// lang="en"`.
QString langAttribute(const QString &abbreviation)
{
    return QStringLiteral(" lang=\"") + EscapeXml(abbreviation) + QLatin1Char('"');
}

// One chapter or subchapter title per language, the same text for each.
QString chapterTitles(const QString &title, const cStack &languages)
{
    QString titles;
    // The languages come in the order the stack would pop them, and the stack is not changed; an
    // empty stack gives "", and the element then has no title.
    for (const QString &language : languages.popOrder())
        titles += QStringLiteral("<title") + langAttribute(language) + QLatin1Char('>') + EscapeXml(title) + QStringLiteral("</title>");
    return titles;
}

} // namespace

QString NewProjectText(const cBook &book)
{
    const QStringList names = book.LangNames()->popOrder();
    const QStringList abbreviations = book.LangAbrevs()->popOrder();
    // The main language counts as one entry along with the further ones.
    if (names.size() + 1 > cProject::MaxEntries)
        throw StoreError(StoreError::TooManyEntries, cProject::LanguageLimitMessage());
    // Each name is checked before any text is built, so a bad name raises before anything exists
    // to be written.
    cProject::CheckName(book.BookFile());
    for (const QString &abbreviation : QStringList{book.MainLangAbbrev()} + abbreviations)
        cProject::CheckName(abbreviation);

    QString text = ProjectDocType + QStringLiteral("<project><version>1.0</version><files>")
        + element(QStringLiteral("book"), book.BookFile()) + QStringLiteral("</files><languages><main>")
        + element(QStringLiteral("name"), book.MainLangName()) + element(QStringLiteral("abrev"), book.MainLangAbbrev())
        + QStringLiteral("</main>");
    // Names and abbreviations are paired by index; if the abbreviation stack is shorter, value(i)
    // gives "" and an empty abrev is written.
    for (qsizetype i = 0; i < names.size(); ++i)
        text += QStringLiteral("<language>") + element(QStringLiteral("name"), names[i])
            + element(QStringLiteral("abrev"), abbreviations.value(i)) + QStringLiteral("</language>");
    // A new project starts all four identifier counters at 0.
    return text + QStringLiteral("</languages><topicid>0</topicid><subchapterid>0</subchapterid>"
                                 "<chapterid>0</chapterid><anchorid>0</anchorid></project>");
}

QString NewBookText(const cBook &book)
{
    // The main language comes first, then the further ones in pop order, and the same book title
    // is written under each.
    const QStringList languages = QStringList{book.MainLangAbbrev()} + book.LangAbrevs()->popOrder();
    QString text = BookDocType + QStringLiteral("<book>");
    for (const QString &language : languages)
        text += QStringLiteral("<title") + langAttribute(language) + QLatin1Char('>') + EscapeXml(book.Title()) + QStringLiteral("</title>");
    return text + element(QStringLiteral("author"), book.Author()) + element(QStringLiteral("version"), book.Version())
        + element(QStringLiteral("date"), book.BookDate()) + element(QStringLiteral("time"), book.BookTime())
        + QStringLiteral("</book>");
}

// A chapter carries no id attribute: the tree builder takes a top-level chapter's identifier from
// the entity through which its file is included.
QString NewChapterText(const QString &title, const cStack &languages)
{
    return QStringLiteral("<chapter>") + chapterTitles(title, languages) + QStringLiteral("</chapter>");
}

QString NewSubchapterText(const QString &id, const QString &title, const cStack &languages)
{
    // The id is escaped like any other value because it stands inside an attribute.
    return QStringLiteral("<subchapter id=\"") + EscapeXml(id) + QStringLiteral("\">") + chapterTitles(title, languages)
        + QStringLiteral("</subchapter>");
}

QString NewTopicText(const QString &id, const QString &title, const cStack &languages)
{
    // The order is taken once, so the titles and the onelang blocks follow the same language
    // order.
    const QStringList order = languages.popOrder();
    const QString stamp = EscapeXml(mCommon::CurrentStamp()); // one moment for every language
    QString text = QStringLiteral("<topic id=\"") + EscapeXml(id) + QStringLiteral("\">");
    // Every new title is "uncomplete": the tree builder marks a topic complete only for state
    // "complete".
    for (const QString &language : order)
        text += QStringLiteral("<title") + langAttribute(language) + QStringLiteral(" state=\"uncomplete\" stamp=\"") + stamp
            + QStringLiteral("\">") + EscapeXml(title) + QStringLiteral("</title>");
    // After all the titles comes one empty onelang block for each language, in the same order.
    for (const QString &language : order)
        text += QStringLiteral("<onelang") + langAttribute(language) + QStringLiteral("></onelang>");
    return text + QStringLiteral("</topic>");
}

// Appends CR LF and turns a false from Utf16Writer::replace into StoreError::FileError, carrying
// the writer's error text.
void WriteNewFile(const QString &path, const QString &text)
{
    QString error;
    if (!Utf16Writer::replace(path, text + QStringLiteral("\r\n"), &error))
        throw StoreError(StoreError::FileError, error);
}

// TopicGrammar joins this half with TopicDocType2; the split falls between anchor's ELEMENT
// declaration and its ATTLIST.
QString TopicDocType1()
{
    return QStringLiteral(
        "<!ELEMENT topic (title,context?,onelang)>"
        "<!ATTLIST topic id ID #REQUIRED>"
        "<!ATTLIST topic output (online|print) #IMPLIED>"
        "<!ELEMENT title (#PCDATA)>"
        "<!ATTLIST title lang CDATA #IMPLIED>"
        "<!ATTLIST title state CDATA #IMPLIED>"
        "<!ATTLIST title stamp CDATA #IMPLIED>"
        "<!ELEMENT context (id,name)>"
        "<!ELEMENT id (#PCDATA)>"
        "<!ELEMENT name (#PCDATA)>"
        "<!ELEMENT onelang (index*,(p*|image*|notice*|list*|table*)*)>"
        "<!ATTLIST onelang lang CDATA #REQUIRED>"
        "<!ELEMENT index (primary,secondary?)>"
        "<!ELEMENT primary (#PCDATA)>"
        "<!ELEMENT secondary (#PCDATA)>"
        "<!ELEMENT p (#PCDATA|title|link|sign|anchor)*>"
        "<!ATTLIST p output (online|print) #IMPLIED>"
        "<!ELEMENT link EMPTY>"
        "<!ATTLIST link ref CDATA #REQUIRED>"
        "<!ATTLIST link weblabel CDATA #IMPLIED>"
        "<!ELEMENT sign (#PCDATA|link)*>"
        "<!ELEMENT image (#PCDATA|link|sign)*>"
        "<!ATTLIST image file CDATA #REQUIRED>"
        "<!ATTLIST image format CDATA #REQUIRED>"
        "<!ATTLIST image scale CDATA #REQUIRED>"
        "<!ATTLIST image output (online|print) #IMPLIED>"
        "<!ELEMENT anchor EMPTY>");
}

// Besides the rest of the element rules, this half adds an optional transid attribute to p, image,
// notice, list, table and index.
QString TopicDocType2()
{
    return QStringLiteral(
        "<!ATTLIST anchor id ID #REQUIRED>"
        "<!ATTLIST anchor name CDATA #REQUIRED>"
        "<!ELEMENT notice (title?,p+)>"
        "<!ATTLIST notice output (online|print) #IMPLIED>"
        "<!ELEMENT list (item+)>"
        "<!ATTLIST list format (bullet|number) #REQUIRED>"
        "<!ELEMENT item (#PCDATA|sign|link)*>"
        "<!ELEMENT table (col*|header?|row*|title?)*>"
        "<!ATTLIST table border (none|all) #REQUIRED>"
        "<!ATTLIST table colnumber CDATA #REQUIRED>"
        "<!ATTLIST table output (online|print) #IMPLIED>"
        "<!ELEMENT col EMPTY>"
        "<!ATTLIST col width CDATA #REQUIRED>"
        "<!ELEMENT header (cell+)>"
        "<!ELEMENT cell (#PCDATA|link|sign|image|p)*>"
        "<!ATTLIST cell align (left|right|center) #IMPLIED>"
        "<!ELEMENT row (cell+)>"
        "<!ATTLIST p transid CDATA #IMPLIED>"
        "<!ATTLIST image transid CDATA #IMPLIED>"
        "<!ATTLIST notice transid CDATA #IMPLIED>"
        "<!ATTLIST list transid CDATA #IMPLIED>"
        "<!ATTLIST table transid CDATA #IMPLIED>"
        "<!ATTLIST index transid CDATA #IMPLIED>");
}

namespace {

// Read once for the life of the program: they are its own, never a file's.
const DtdGrammar &TopicGrammar()
{
    // The local static is built on the first call only; "vellumor-topic.dtd" is the system
    // identifier that TopicValidationText writes into the DOCTYPE.
    static const DtdGrammar grammar(QStringLiteral("vellumor-topic.dtd"), TopicDocType1() + TopicDocType2());
    return grammar;
}

} // namespace

QString TopicValidationText(const QString &topic)
{
    // The DOCTYPE names the grammar rather than holding its declarations; ValidateTopic gives
    // loadXML this text together with that grammar.
    return QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE topic SYSTEM \"") + TopicGrammar().systemId()
        + QStringLiteral("\">") + topic;
}

bool ValidateTopic(const QString &topic, XmlDocument &document)
{
    // Validation is switched on in the caller's document and stays on after this call.
    document.setValidateOnParse(true);
    return document.loadXML(TopicValidationText(topic), &TopicGrammar());
}

} // namespace mTemplates
