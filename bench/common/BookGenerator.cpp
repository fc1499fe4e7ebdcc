#include "common/BookGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <stdexcept>

namespace BookGenerator {
namespace {

const QStringList kAbbrevs = {"en", "de", "fr", "es", "it", "nl", "pt", "sv", "fi", "da"};
const QStringList kNames = {"English", "German", "French", "Spanish", "Italian",
                            "Dutch", "Portuguese", "Swedish", "Finnish", "Danish"};

void writeUtf16(const QString &path, const QString &text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QFile file(path);
    const QByteArray bytes = encoder.encode(text + QStringLiteral("\r\n"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

QString q(const QString &value)
{
    return QLatin1Char('"') + value + QLatin1Char('"');
}

// Spreads the topics over the chapters with weights 1, 2, 3, 4, 1, 2, ...
// so the chapter files differ in size.
QList<int> topicsPerChapter(const Size &size)
{
    QList<int> weights;
    int total = 0;
    for (int i = 0; i < size.chapters; ++i) {
        weights << i % 4 + 1;
        total += weights.last();
    }
    QList<int> counts;
    int given = 0;
    for (int i = 0; i < size.chapters; ++i) {
        counts << (i + 1 == size.chapters ? size.topics - given : size.topics * weights[i] / total);
        given += counts.last();
    }
    return counts;
}

QString titles(const QStringList &languages, const QString &text)
{
    QString out;
    for (const QString &lang : languages)
        out += "<title lang=" + q(lang) + '>' + text + " (" + lang + ")</title>";
    return out;
}

// About a kilobyte of text with every kind of block.
QString languageBlock(int topic, const QString &lang)
{
    const QString n = QString::number(topic);
    const QString other = QString::number(topic % 7 + 1);
    return "<onelang lang=" + q(lang) + '>'
        + "<index transid=\"1trans\"><primary>Keyword " + n + "</primary><secondary>detail</secondary></index>"
        + "<p transid=\"2trans\">Paragraph " + n + " (" + lang + ") with <sign>bold words</sign>, a link"
          " <link ref=\"topic" + other + "\"></link>, a web link <link ref=\"https://example.org/" + n
        + "\" weblabel=\"site\"></link> and &amp;, &lt;, &gt; written as references.</p>"
        + "<p output=\"online\" transid=\"3trans\"><title>Header " + n + "</title>Online only.<anchor id=\"anchor" + n
        + "\" name=\"Anchor " + n + "\"></anchor></p>"
        + "<notice output=\"print\" transid=\"4trans\"><title>Note</title><p>Save the project first.</p></notice>"
        + "<list format=\"bullet\" transid=\"5trans\"><item>First</item><item>Second <sign>item</sign></item>"
          "<item>See <link ref=\"topic" + other + "\"></link></item></list>"
        + "<image file=\"img\\" + lang + "\\picture" + n + ".png\" format=\"PNG\" scale=\"100\" transid=\"6trans\">"
          "Picture " + n + "</image>"
        + "<table border=\"all\" colnumber=\"2\" transid=\"7trans\"><col width=\"1\"></col><col width=\"2\"></col>"
          "<header><cell>Name</cell><cell>Value</cell></header>"
          "<row><cell align=\"left\">Width</cell><cell><p>in pixels</p></cell></row>"
          "<title>Table " + n + "</title></table>"
        + "</onelang>";
}

QString topicXml(int topic, const QStringList &languages)
{
    const QString n = QString::number(topic);
    QString out = "<topic id=" + q("topic" + n) + '>';
    for (const QString &lang : languages)
        out += "<title lang=" + q(lang) + " state=" + q(topic % 3 ? "uncomplete" : "complete")
            + " stamp=\"01.02.2024 10:00:00\">Topic " + n + " (" + lang + ")</title>";
    for (const QString &lang : languages)
        out += languageBlock(topic, lang);
    return out + "</topic>";
}

} // namespace

QString Book::largestChapterFile() const
{
    QString largest;
    for (const QString &file : chapterFiles)
        if (largest.isEmpty() || QFileInfo(file).size() > QFileInfo(largest).size())
            largest = file;
    return largest;
}

Book generate(const QString &folder, const Size &size)
{
    if (size.languages < 1 || size.languages > kAbbrevs.size() || size.chapters < 1)
        throw std::invalid_argument("unsupported book size");

    Book book;
    book.projectFile = QDir(folder).filePath(QStringLiteral("Bench.vlp"));
    book.projectFolder = QDir(folder).filePath(QStringLiteral("Bench")) + '/';
    book.bookFile = book.projectFolder + "book.xml";
    book.languages = kAbbrevs.mid(0, size.languages);
    for (const QString &lang : book.languages)
        QDir().mkpath(book.projectFolder + "img/" + lang);

    int topic = 0;
    int sub = 0;
    QString entities, references, projectChapters;
    const QList<int> counts = topicsPerChapter(size);
    for (int c = 1; c <= size.chapters; ++c) {
        const QString id = "chapter" + QString::number(c);
        QString text = "<chapter>" + titles(book.languages, "Chapter " + QString::number(c));
        book.chapterTopics << QStringList();
        // Groups of topics, every second group nested in the group before it.
        for (int group = 0, left = counts[c - 1]; left > 0; ++group) {
            const bool nested = group % 2 == 1;
            if (nested)
                text.chop(QStringLiteral("</subchapter>").size());
            const QString subNumber = QString::number(++sub);
            text += "<subchapter id=" + q("sub" + subNumber) + '>' + titles(book.languages, "Section " + subNumber);
            for (int i = 0; i < size.topicsPerSubchapter && left > 0; ++i, --left) {
                text += topicXml(++topic, book.languages);
                book.topicIds << "topic" + QString::number(topic);
                book.chapterTopics.last() << book.topicIds.last();
            }
            text += nested ? "</subchapter></subchapter>" : "</subchapter>";
        }
        text += "</chapter>";
        const QString file = book.projectFolder + id + ".xml";
        writeUtf16(file, text);
        book.chapterFiles << file;
        book.chapterBytes += QFileInfo(file).size();
        entities += "<!ENTITY " + id + " SYSTEM " + q(id + ".xml") + '>';
        references += '&' + id + ';';
        projectChapters += "<chapter><title>Chapter " + QString::number(c) + " (en)</title><id>" + id
            + "</id><file>" + id + ".xml</file></chapter>";
    }

    writeUtf16(book.bookFile,
               "<?xml version=\"1.0\"?><!DOCTYPE book [<!ELEMENT book (title*,author,version,date,time)>"
               "<!ELEMENT title (#PCDATA)><!ELEMENT author (#PCDATA)><!ELEMENT version (#PCDATA)>"
               "<!ELEMENT date (#PCDATA)><!ELEMENT time (#PCDATA)><!ATTLIST title lang CDATA #REQUIRED>"
               + entities + "]><book>" + titles(book.languages, "Benchmark Book")
               + "<author>Bench</author><version>1.0</version><date>01.02.2024</date><time>10:00</time>"
               + references + "</book>");

    QString languages = "<main><name>" + kNames[0] + "</name><abrev>" + kAbbrevs[0] + "</abrev></main>";
    for (int i = 1; i < size.languages; ++i)
        languages += "<language><name>" + kNames[i] + "</name><abrev>" + kAbbrevs[i] + "</abrev></language>";
    writeUtf16(book.projectFile,
               "<?xml version=\"1.0\"?><!DOCTYPE project [<!ELEMENT project (version, files, languages,topicid,"
               "subchapterid,chapterid,anchorid,lock?)><!ELEMENT version (#PCDATA)><!ELEMENT files (book, chapter*)>"
               "<!ELEMENT book (#PCDATA)><!ELEMENT chapter (title, id, file)><!ELEMENT title (#PCDATA)>"
               "<!ELEMENT id (#PCDATA)><!ELEMENT file (#PCDATA)><!ELEMENT languages (main, language*)>"
               "<!ELEMENT main (name, abrev)><!ELEMENT name (#PCDATA)><!ELEMENT abrev (#PCDATA)>"
               "<!ELEMENT language (name, abrev)><!ELEMENT topicid (#PCDATA)><!ELEMENT subchapterid (#PCDATA)>"
               "<!ELEMENT chapterid (#PCDATA)><!ELEMENT anchorid (#PCDATA)><!ELEMENT lock (id, stamp, description)>"
               "<!ELEMENT stamp (#PCDATA)><!ELEMENT description (#PCDATA)>]><project><version>1.0</version>"
               "<files><book>book.xml</book>" + projectChapters + "</files><languages>" + languages
               + "</languages><topicid>" + QString::number(topic) + "</topicid><subchapterid>" + QString::number(sub)
               + "</subchapterid><chapterid>" + QString::number(size.chapters) + "</chapterid><anchorid>"
               + QString::number(topic) + "</anchorid></project>");
    return book;
}

} // namespace BookGenerator
