/*
 * Writes a synthetic project to disk and returns a Book that records where everything went.
 * generate drives the work: it makes a picture folder for each language, splits the topics over
 * the chapters with topicsPerChapter, and builds each chapter's markup from titles, topicXml and
 * languageBlock. Each chapter goes to its own UTF-16 file, followed by a book file that pulls the
 * chapters in as external entities, then a project file listing chapters, languages and the last
 * ids used. withTopics and withPictures only choose a Size and a folder name. largestChapterFile
 * and editableTopic read the returned Book afterwards, and largestChapterFile measures the files
 * on disk, so they must still exist.
 */
#include "common/BookGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <stdexcept>

namespace BookGenerator {
namespace {

// kAbbrevs and kNames are parallel: index i holds one language's abbreviation and name, with index
// 0 as the main language. generate uses the first size.languages entries, which caps a book at 20
// languages.
const QStringList kAbbrevs = {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("es"), QStringLiteral("it"), QStringLiteral("nl"), QStringLiteral("pt"), QStringLiteral("sv"), QStringLiteral("fi"), QStringLiteral("da"),
                               QStringLiteral("cs"), QStringLiteral("sk"), QStringLiteral("pl"), QStringLiteral("hu"), QStringLiteral("ru"), QStringLiteral("no"), QStringLiteral("sl"), QStringLiteral("hr"), QStringLiteral("ro"), QStringLiteral("uk")};
const QStringList kNames = {QStringLiteral("English"), QStringLiteral("German"), QStringLiteral("French"), QStringLiteral("Spanish"), QStringLiteral("Italian"),
                            QStringLiteral("Dutch"), QStringLiteral("Portuguese"), QStringLiteral("Swedish"), QStringLiteral("Finnish"), QStringLiteral("Danish"),
                            QStringLiteral("Czech"), QStringLiteral("Slovak"), QStringLiteral("Polish"), QStringLiteral("Hungarian"), QStringLiteral("Russian"),
                            QStringLiteral("Norwegian"), QStringLiteral("Slovenian"), QStringLiteral("Croatian"), QStringLiteral("Romanian"), QStringLiteral("Ukrainian")};

// Truncates any existing file and writes the text plus a trailing CRLF as little-endian UTF-16.
// Throws std::runtime_error when the open fails or fewer bytes than encoded were written.
void writeUtf16(const QString &path, const QString &text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QFile file(path);
    // The encoder is created anew on each call, so the byte order mark comes once, at the start of
    // every file.
    const QByteArray bytes = encoder.encode(text + QStringLiteral("\r\n"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error((QStringLiteral("cannot write ") + path).toStdString());
}

// The smallest picture a viewer shows: one white pixel.
void writePicture(const QString &path)
{
    static const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8/5+hHgAHggJ/PchI7wAAAABJRU5ErkJggg==");
    QFile file(path);
    // A failed open or a short write throws, exactly as in writeUtf16.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(png) != png.size())
        throw std::runtime_error((QStringLiteral("cannot write ") + path).toStdString());
}

// Wraps value in double quotes for use as an attribute value. The value goes in as it is, without
// escaping.
QString q(const QString &value)
{
    return QLatin1Char('"') + value + QLatin1Char('"');
}

// Spreads the topics over the chapters with weights 1, 2, 3, 4, 1, 2, ...
// so the chapter files differ in size.
QList<int> topicsPerChapter(const Size &size)
{
    // Chapter i gets weight i % 4 + 1. The share is size.topics * weight / total, truncated, and
    // the last chapter takes whatever is left, so the counts always add up to size.topics. Example
    // with 10 topics over 3 chapters: the weights are 1, 2, 3 (total 6), so the counts are 10*1/6
    // = 1, 10*2/6 = 3, then 10 - 4 = 6. With fewer topics than chapters, some chapters get 0.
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

// Makes one title element per language, with the language added to the text. For example, "Chapter
// 3" with en and de gives <title lang="en">Chapter 3 (en)</title><title lang="de">Chapter 3
// (de)</title>.
QString titles(const QStringList &languages, const QString &text)
{
    QString out;
    for (const QString &lang : languages)
        out += QStringLiteral("<title lang=") + q(lang) + QLatin1Char('>') + text + QStringLiteral(" (") + lang + QStringLiteral(")</title>");
    return out;
}

// About a kilobyte of text with every kind of block.
QString languageBlock(int topic, const QString &lang)
{
    // other is topic % 7 + 1, so every internal link points at one of topic1 to topic7. Those ids
    // exist once the book has at least seven topics. The image path uses backslashes and the name
    // picture<topic>.png, which matches a file generate writes only when topic <= size.pictures.
    const QString n = QString::number(topic);
    const QString other = QString::number(topic % 7 + 1);
    return QStringLiteral("<onelang lang=") + q(lang) + QLatin1Char('>')
        + QStringLiteral("<index transid=\"1trans\"><primary>Keyword ") + n + QStringLiteral("</primary><secondary>detail</secondary></index>")
        + QStringLiteral("<p transid=\"2trans\">Paragraph ") + n + QStringLiteral(" (") + lang + QStringLiteral(") with <sign>bold words</sign>, a link"
          " <link ref=\"topic") + other + QStringLiteral("\"></link>, a web link <link ref=\"https://example.org/") + n
        + QStringLiteral("\" weblabel=\"site\"></link> and &amp;, &lt;, &gt; written as references.</p>")
        + QStringLiteral("<p output=\"online\" transid=\"3trans\"><title>Header ") + n + QStringLiteral("</title>Online only.<anchor id=\"anchor") + n
        + QStringLiteral("\" name=\"Anchor ") + n + QStringLiteral("\"></anchor></p>")
        + QStringLiteral("<notice output=\"print\" transid=\"4trans\"><title>Note</title><p>Save the project first.</p></notice>")
        + QStringLiteral("<list format=\"bullet\" transid=\"5trans\"><item>First</item><item>Second <sign>item</sign></item>"
          "<item>See <link ref=\"topic") + other + QStringLiteral("\"></link></item></list>")
        + QStringLiteral("<image file=\"img\\") + lang + QStringLiteral("\\picture") + n + QStringLiteral(".png\" format=\"PNG\" scale=\"100\" transid=\"6trans\">"
          "Picture ") + n + QStringLiteral("</image>")
        + QStringLiteral("<table border=\"all\" colnumber=\"2\" transid=\"7trans\"><col width=\"1\"></col><col width=\"2\"></col>"
          "<header><cell>Name</cell><cell>Value</cell></header>"
          "<row><cell align=\"left\">Width</cell><cell><p>in pixels</p></cell></row>"
          "<title>Table ") + n + QStringLiteral("</title></table>")
        + QStringLiteral("</onelang>");
}

// Builds the topic element with id "topic<n>". Its titles carry state "complete" when n is a
// multiple of 3 and "uncomplete" otherwise, plus a fixed stamp. After the titles comes one
// languageBlock per language. editableTopic relies on this state rule.
QString topicXml(int topic, const QStringList &languages)
{
    const QString n = QString::number(topic);
    QString out = QStringLiteral("<topic id=") + q(QStringLiteral("topic") + n) + QLatin1Char('>');
    for (const QString &lang : languages)
        out += QStringLiteral("<title lang=") + q(lang) + QStringLiteral(" state=") + q(topic % 3 ? QStringLiteral("uncomplete") : QStringLiteral("complete"))
            + QStringLiteral(" stamp=\"01.02.2024 10:00:00\">Topic ") + n + QStringLiteral(" (") + lang + QStringLiteral(")</title>");
    for (const QString &lang : languages)
        out += languageBlock(topic, lang);
    return out + QStringLiteral("</topic>");
}

} // namespace

// Reads each file's size from disk at every comparison. On a tie the earlier chapter wins, and an
// empty chapterFiles gives an empty string.
QString Book::largestChapterFile() const
{
    QString largest;
    for (const QString &file : chapterFiles)
        if (largest.isEmpty() || QFileInfo(file).size() > QFileInfo(largest).size())
            largest = file;
    return largest;
}

// The folder is named after the topic count, with "x<languages>" added only when the language
// count differs from the default. For example, 500 topics with 5 languages gives "500", and with 2
// languages "500x2".
Book withTopics(const QString &parent, int topics, int languages)
{
    Size size;
    size.topics = topics;
    size.languages = languages;
    QString name = QString::number(topics);
    if (languages != Size().languages)
        name += QLatin1Char('x') + QString::number(languages);
    return generate(parent + QLatin1Char('/') + name, size);
}

// The folder name joins the topics and the pictures, e.g. "2000-40". All other sizes stay at their
// defaults.
Book withPictures(const QString &parent, int topics, int pictures)
{
    Size size;
    size.topics = topics;
    size.pictures = pictures;
    return generate(parent + QStringLiteral("/%1-%2").arg(topics).arg(pictures), size);
}

// The first argument is skipped as the program name. A non-numeric argument counts as 0 topics,
// and with no further arguments the default list is returned.
QList<int> topicCounts(const QStringList &arguments)
{
    QList<int> counts;
    for (const QString &argument : arguments.mid(1))
        counts << argument.toInt();
    return counts.isEmpty() ? QList<int>{500, 2000, 8000} : counts;
}

// Takes the chapter with the most topics, the earliest one on a tie, then scans from its middle to
// its end for a topic whose number (after the five-character "topic" prefix) is not a multiple of
// 3. Example with the default size: chapter 4 holds topic241 to topic400. Index 80 is topic321,
// which is divisible by 3, so topic322 at index 81 is returned. Expects at least one chapter.
Book::Topic Book::editableTopic() const
{
    qsizetype largest = 0;
    for (qsizetype index = 1; index < chapterTopics.size(); ++index)
        if (chapterTopics[index].size() > chapterTopics[largest].size())
            largest = index;
    const QStringList &topics = chapterTopics[largest];
    for (qsizetype index = topics.size() / 2; index < topics.size(); ++index)
        if (topics[index].mid(5).toInt() % 3 != 0)
            return {topics[index], chapterFiles[largest]};
    // Reached when the second half of the chapter holds only multiples of 3, which includes a
    // chapter with no topics. qFatal ends the process.
    qFatal("The chapter has no editable topic.");
}

Book generate(const QString &folder, const Size &size)
{
    // Checked before anything is written, so a rejected size leaves the disk untouched.
    if (size.languages < 1 || size.languages > kAbbrevs.size() || size.chapters < 1)
        throw std::invalid_argument("unsupported book size");

    Book book;
    book.projectFile = QDir(folder).filePath(QStringLiteral("Bench.vlp"));
    // projectFolder ends with '/', so file names are appended to it directly. The project file
    // itself sits beside that folder.
    book.projectFolder = QDir(folder).filePath(QStringLiteral("Bench")) + QLatin1Char('/');
    book.bookFile = book.projectFolder + QStringLiteral("book.xml");
    book.languages = kAbbrevs.mid(0, size.languages);
    for (const QString &lang : book.languages) {
        const QString images = book.projectFolder + QStringLiteral("img/") + lang + QLatin1Char('/');
        // mkpath also creates projectFolder. There is always at least one language, so the folder
        // exists before the chapter files are written into it.
        QDir().mkpath(images);
        for (int picture = 1; picture <= size.pictures; ++picture)
            writePicture(images + QStringLiteral("picture%1.png").arg(picture));
    }

    // topic and sub keep counting across chapters, so every topic and subchapter id is unique in
    // the book. Their final values go into the project file's counters.
    int topic = 0;
    int sub = 0;
    QString entities, references, projectChapters;
    const QList<int> counts = topicsPerChapter(size);
    for (int c = 1; c <= size.chapters; ++c) {
        const QString id = QStringLiteral("chapter") + QString::number(c);
        QString text = QStringLiteral("<chapter>") + titles(book.languages, QStringLiteral("Chapter ") + QString::number(c));
        book.chapterTopics << QStringList();
        // Groups of topics, every second group nested in the group before it.
        for (int group = 0, left = counts[c - 1]; left > 0; ++group) {
            const bool nested = group % 2 == 1;
            if (nested)
                text.chop(QStringLiteral("</subchapter>").size());
            const QString subNumber = QString::number(++sub);
            text += QStringLiteral("<subchapter id=") + q(QStringLiteral("sub") + subNumber) + QLatin1Char('>') + titles(book.languages, QStringLiteral("Section ") + subNumber);
            // A group takes at most topicsPerSubchapter topics, so the chapter's last group may
            // have fewer.
            for (int i = 0; i < size.topicsPerSubchapter && left > 0; ++i, --left) {
                text += topicXml(++topic, book.languages);
                book.topicIds << QStringLiteral("topic") + QString::number(topic);
                book.chapterTopics.last() << book.topicIds.last();
            }
            text += nested ? QStringLiteral("</subchapter></subchapter>") : QStringLiteral("</subchapter>");
        }
        text += QStringLiteral("</chapter>");
        const QString file = book.projectFolder + id + QStringLiteral(".xml");
        writeUtf16(file, text);
        book.chapterFiles << file;
        // The size on disk includes the byte order mark and the trailing CRLF.
        book.chapterBytes += QFileInfo(file).size();
        // Each chapter is declared as an external entity in the book's DTD and referenced in
        // order, so parsing the book with entities expanded reads the chapters in book order.
        entities += QStringLiteral("<!ENTITY ") + id + QStringLiteral(" SYSTEM ") + q(id + QStringLiteral(".xml")) + QLatin1Char('>');
        references += QLatin1Char('&') + id + QLatin1Char(';');
        projectChapters += QStringLiteral("<chapter><title>Chapter ") + QString::number(c) + QStringLiteral(" (en)</title><id>") + id
            + QStringLiteral("</id><file>") + id + QStringLiteral(".xml</file></chapter>");
    }

    // The internal DTD declares the book's elements and the chapter entities. The references
    // follow the time element.
    writeUtf16(book.bookFile,
               QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE book [<!ELEMENT book (title*,author,version,date,time)>"
               "<!ELEMENT title (#PCDATA)><!ELEMENT author (#PCDATA)><!ELEMENT version (#PCDATA)>"
               "<!ELEMENT date (#PCDATA)><!ELEMENT time (#PCDATA)><!ATTLIST title lang CDATA #REQUIRED>")
               + entities + QStringLiteral("]><book>") + titles(book.languages, QStringLiteral("Benchmark Book"))
               + QStringLiteral("<author>Bench</author><version>1.0</version><date>01.02.2024</date><time>10:00</time>")
               + references + QStringLiteral("</book>"));

    // The main language comes first, as kNames[0] and kAbbrevs[0], and the others follow in the
    // same order as book.languages.
    QString languages = QStringLiteral("<main><name>") + kNames[0] + QStringLiteral("</name><abrev>") + kAbbrevs[0] + QStringLiteral("</abrev></main>");
    for (int i = 1; i < size.languages; ++i)
        languages += QStringLiteral("<language><name>") + kNames[i] + QStringLiteral("</name><abrev>") + kAbbrevs[i] + QStringLiteral("</abrev></language>");
    // Each chapter is listed with only its English title. topicid and anchorid both take the last
    // topic number, subchapterid the last subchapter number, and chapterid the chapter count.
    writeUtf16(book.projectFile,
               QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE project [<!ELEMENT project (version, files, languages,topicid,"
               "subchapterid,chapterid,anchorid,lock?)><!ELEMENT version (#PCDATA)><!ELEMENT files (book, chapter*)>"
               "<!ELEMENT book (#PCDATA)><!ELEMENT chapter (title, id, file)><!ELEMENT title (#PCDATA)>"
               "<!ELEMENT id (#PCDATA)><!ELEMENT file (#PCDATA)><!ELEMENT languages (main, language*)>"
               "<!ELEMENT main (name, abrev)><!ELEMENT name (#PCDATA)><!ELEMENT abrev (#PCDATA)>"
               "<!ELEMENT language (name, abrev)><!ELEMENT topicid (#PCDATA)><!ELEMENT subchapterid (#PCDATA)>"
               "<!ELEMENT chapterid (#PCDATA)><!ELEMENT anchorid (#PCDATA)><!ELEMENT lock (id, stamp, description)>"
               "<!ELEMENT stamp (#PCDATA)><!ELEMENT description (#PCDATA)>]><project><version>1.0</version>"
               "<files><book>book.xml</book>") + projectChapters + QStringLiteral("</files><languages>") + languages
               + QStringLiteral("</languages><topicid>") + QString::number(topic) + QStringLiteral("</topicid><subchapterid>") + QString::number(sub)
               + QStringLiteral("</subchapterid><chapterid>") + QString::number(size.chapters) + QStringLiteral("</chapterid><anchorid>")
               + QString::number(topic) + QStringLiteral("</anchorid></project>"));
    return book;
}

} // namespace BookGenerator
