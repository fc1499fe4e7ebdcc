/*
 * Reads the sample project's chapter files with a streaming XML reader and turns them into Topic
 * records for one language. The titles, index keywords, chapter openings and image lists are all
 * derived from those records. topics walks every chapter*.xml file, appends a Topic at each topic
 * element and fills the last one from the title, image, index and paragraph elements that follow.
 * The per-output overload filters that list, and each helper reruns it. copy and edit prepare the
 * project a test works on.
 */
#include "support/SampleProject.h"

#include "common/ProjectFiles.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace SampleProject {

namespace {

// The text of the element the reader stands on, up to its first child element.
QString leadingText(QXmlStreamReader &reader)
{
    QString text;
    // Collects consecutive character tokens and stops at the first token that is not text, such as
    // a child start element or the element's end, so text after a child is left out. simplified()
    // collapses whitespace runs to single spaces, which chapterOpenings relies on when it splits
    // on spaces.
    while (reader.readNext() == QXmlStreamReader::Characters)
        text += reader.text();
    return text.simplified();
}

// The keyword of the index element the reader stands on, its terms joined
// as the help's index nests them.
QString indexKeyword(QXmlStreamReader &reader)
{
    QStringList terms;
    // Each child element's text becomes one term. Empty terms are dropped, so a primary "A" with
    // an empty secondary gives "A" rather than "A / ".
    while (reader.readNextStartElement())
        terms << reader.readElementText().trimmed();
    terms.removeAll(QString());
    return terms.join(QStringLiteral(" / "));
}

} // namespace

QString copy(const QString &folder)
{
    const QString source = QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample");
    if (!TestSupport::copyTree(source, folder))
        return {};
    return QDir(folder).filePath(QStringLiteral("Sample.vlp"));
}

bool edit(const QString &file, const QString &pattern, const QString &replacement)
{
    QString text = ProjectFiles::utf16Text(file);
    const QRegularExpressionMatch found =
        QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(text);
    if (!found.hasMatch())
        return false;
    // Only the first match is replaced. The text is read with utf16Text and written back with
    // utf16Bytes.
    text.replace(found.capturedStart(), found.capturedLength(), replacement);
    return TestSupport::writeAll(file, ProjectFiles::utf16Bytes(text));
}

QList<Topic> topics(const QString &projectFolder, const QString &language)
{
    QList<Topic> found;
    const QDir folder(projectFolder);
    // Chapter files are read in plain name order, and each file name becomes the chapter field of
    // its topics.
    for (const QString &name : folder.entryList({QStringLiteral("chapter*.xml")}, QDir::Files, QDir::Name)) {
        QXmlStreamReader reader(TestSupport::readAll(folder.filePath(name)));
        QString block;
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            // Leaving a onelang element clears the current block language, so images, index terms
            // and paragraphs between blocks are credited to no language.
            if (token == QXmlStreamReader::EndElement && reader.name() == u"onelang")
                block.clear();
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes attributes = reader.attributes();
            if (reader.name() == u"topic") {
                // A new Topic starts with only its file, id and output. The title, images,
                // paragraphs and keywords are filled by the elements that follow, until the next
                // topic starts a new record.
                found.append({name, attributes.value(QLatin1String("id")).toString(), {},
                              attributes.value(QLatin1String("output")).toString(), false, {}, {}, {}});
            } else if (reader.name() == u"onelang") {
                block = attributes.value(QLatin1String("lang")).toString();
            } else if (reader.name() == u"title" && attributes.value(QLatin1String("lang")) == language && !found.isEmpty()
                       && found.last().title.isEmpty() && attributes.hasAttribute(QLatin1String("state"))) {
                found.last().complete = attributes.value(QLatin1String("state")) == u"complete";
                found.last().title = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (reader.name() == u"image" && block == language && !found.isEmpty()) {
                found.last().images << attributes.value(QLatin1String("file")).toString();
            } else if (reader.name() == u"index" && block == language && !found.isEmpty()) {
                found.last().keywords << indexKeyword(reader);
            } else if (reader.name() == u"p" && block == language && !found.isEmpty()
                       && attributes.value(QLatin1String("output")) != u"online") {
                found.last().printedParagraphs << leadingText(reader);
            }
        }
    }
    return found;
}

QList<Topic> topics(const QString &projectFolder, const QString &language, const QString &out)
{
    QList<Topic> list = topics(projectFolder, language);
    // Topics with no output mark go into both outputs. For example, with out "print", topics
    // marked "" and "print" stay and those marked "online" are removed.
    list.removeIf([&](const Topic &topic) { return !topic.output.isEmpty() && topic.output != out; });
    return list;
}

QStringList titles(const QString &projectFolder, const QString &language, const QString &out)
{
    QStringList list;
    for (const Topic &topic : topics(projectFolder, language, out))
        list << topic.title;
    return list;
}

QStringList keywords(const QString &projectFolder, const QString &language, const QString &out)
{
    QStringList list;
    for (const Topic &topic : topics(projectFolder, language, out))
        list << topic.keywords;
    return list;
}

QStringList chapterOpenings(const QString &projectFolder, const QString &language)
{
    QStringList openings;
    QString chapter;
    for (const Topic &topic : topics(projectFolder, language)) {
        // chapter holds the file whose opening was already taken, so each chapter file contributes
        // at most one opening. That opening comes from its first topic that is not online-only and
        // has a printed paragraph.
        if (topic.chapter == chapter || topic.output == u"online" || topic.printedParagraphs.isEmpty())
            continue;
        const QStringList words = topic.printedParagraphs.first().split(QLatin1Char(' '));
        // A first paragraph of under five words is skipped without marking the chapter, so a later
        // topic of the same file can still supply the opening.
        if (words.size() < 5)
            continue;
        chapter = topic.chapter;
        // The opening is the first five words. For example, "Open the main window to begin" gives
        // "Open the main window to".
        openings << words.mid(0, 5).join(QLatin1Char(' '));
    }
    return openings;
}

QStringList imageFiles(const QString &projectFolder, const QString &language)
{
    QStringList files;
    const QString prefix = QStringLiteral("img/") + language + QLatin1Char('/');
    for (const Topic &topic : topics(projectFolder, language)) {
        for (QString image : topic.images) {
            // Backslashes are turned into slashes before the prefix test. With language "en",
            // "img\en\a.png" yields "a.png". References outside img/en/ are ignored, and a file
            // named twice is listed once.
            image.replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (image.startsWith(prefix) && !files.contains(image.mid(prefix.size())))
                files << image.mid(prefix.size());
        }
    }
    files.sort();
    return files;
}

} // namespace SampleProject
