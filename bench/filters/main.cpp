// A bare SAX parse of the largest chapter file of the generated 2,000-topic
// book against cutting one topic out of it and saving it back (replace
// through the work file, with the final rename).
#include "common/BookGenerator.h"
#include "common/Turns.h"
#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxReader.h"
#include "store/StructureCommand.h"
#include "store/WorkFile.h"
#include "store/cSAXFileChangeTopic.h"
#include "store/cSAXTopicExtractor.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int Rounds = 30;

// Collects the topic identifiers of a chapter file (untimed set-up).
class TopicIds : public SaxContentHandler
{
public:
    QStringList ids;
    void startElement(const QString &, const QString &localName, const QString &,
                      const SaxAttributes &attributes) override
    {
        if (localName == QLatin1String("topic"))
            ids << attributes.value(u"id").toString();
    }
};

void fail(const char *what)
{
    qFatal("%s failed", what);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir folder;
    const BookGenerator::Book book = BookGenerator::generate(folder.path());
    const QString file = book.largestChapterFile();
    const double megabytes = QFileInfo(file).size() / 1e6;

    TopicIds topics;
    SaxReader scan;
    scan.setContentHandler(&topics);
    if (!scan.parseURL(file) || topics.ids.isEmpty())
        fail("reading the chapter file");
    const QString topicId = topics.ids.at(topics.ids.size() / 2);

    cSAXTopicExtractor first;
    first.TopicID(topicId);
    first.CutElement(QStringLiteral("topic"));
    if (!first.Parse(file) || first.xmlOutput().isEmpty())
        fail("cut");
    const QString topicXml = first.xmlOutput();

    WorkFile work = WorkFile::inProjectFolder(book.projectFolder);
    const QList<Turns::Figures> figures = Turns::measure(Rounds, {
        [&] {
            SaxContentHandler nothing;
            SaxReader reader;
            reader.setContentHandler(&nothing);
            if (!reader.parseURL(file))
                fail("bare parse");
        },
        [&] {
            cSAXTopicExtractor extractor;
            extractor.TopicID(topicId);
            extractor.CutElement(QStringLiteral("topic"));
            if (!extractor.Parse(file))
                fail("cut");
        },
        [&] {
            cSAXFileChangeTopic filter;
            filter.TopicID(topicId);
            filter.xmlIn(topicXml);
            filter.Action(SaveTopic);
            filter.CutElement(QStringLiteral("topic"));
            if (work.rewrite(file, filter) != WorkFile::Replaced)
                fail("rewrite");
        },
    });
    const Turns::Figures bare = figures[0], cut = figures[1], rewrite = figures[2];

    out << QStringLiteral("book: %1 chapters, %2 topics, %3 languages, %4 MB of chapter files\n")
               .arg(book.chapterFiles.size())
               .arg(book.topicIds.size())
               .arg(book.languages.size())
               .arg(book.chapterBytes / 1e6, 0, 'f', 1);
    out << QStringLiteral("largest chapter file: %1, %2 MB, %3 topics; topic replaced: %4 (%5 characters)\n")
               .arg(QFileInfo(file).fileName())
               .arg(megabytes, 0, 'f', 2)
               .arg(topics.ids.size())
               .arg(topicId)
               .arg(topicXml.size());
    const auto line = [&](const QString &what, const Turns::Figures &ms) {
        out << QStringLiteral("%1 best %2 ms  %3 MB/s   median %4 ms  %5 MB/s\n")
                   .arg(what, -34)
                   .arg(ms.best, 7, 'f', 2)
                   .arg(megabytes / (ms.best / 1e3), 6, 'f', 1)
                   .arg(ms.median, 7, 'f', 2)
                   .arg(megabytes / (ms.median / 1e3), 6, 'f', 1);
    };
    line(QStringLiteral("bare SAX parse (no-op handler):"), bare);
    line(QStringLiteral("cut (topic extractor):"), cut);
    line(QStringLiteral("rewrite (replace via work file):"), rewrite);
    out << QStringLiteral("ratio rewrite / bare parse: best %1, median %2 (target <= 1.5)\n")
               .arg(rewrite.best / bare.best, 0, 'f', 2)
               .arg(rewrite.median / bare.median, 0, 'f', 2);
    out << QStringLiteral("ratio cut + rewrite / bare parse: best %1, median %2\n")
               .arg((cut.best + rewrite.best) / bare.best, 0, 'f', 2)
               .arg((cut.median + rewrite.median) / bare.median, 0, 'f', 2);
    out << QStringLiteral("%1 rounds, the three runs taking turns\n").arg(Rounds);
    return 0;
}
