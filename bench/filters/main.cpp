// Saving one topic of the largest chapter file of the generated book (20
// chapters, 2,000 topics, 5 languages) against the plain Xerces SAX2 reader
// parsing that chapter in the same run. A save as Author makes it: the
// topic is cut out when it is shown, and the save puts the merged topic in
// its place through the work file, the text cut at showing standing for the
// stored topic while the chapter file is unchanged. The sync of the work
// file to disk is timed apart and left out of the save's figures.
#include "common/Turns.h"
#include "common/BookGenerator.h"
#include "common/TimedSync.h"
#include "common/XercesBaseline.h"
#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxReader.h"
#include "store/StoredTopic.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Turns;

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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir folder;
    const BookGenerator::Book book = BookGenerator::generate(folder.path());
    const QString file = book.largestChapterFile();

    TopicIds topics;
    SaxReader scan;
    scan.setContentHandler(&topics);
    if (!scan.parseURL(file) || topics.ids.isEmpty())
        qFatal("cannot read %s", qPrintable(file));
    StoredTopic stored(file, topics.ids.at(topics.ids.size() / 2));
    if (!stored.read() || stored.xml().isEmpty())
        qFatal("cannot cut the topic");
    // The merged topic: the main language's title changed.
    const QString merged = QString(stored.xml()).replace(QStringLiteral("(en)</title>"), QStringLiteral("(en) saved</title>"));

    TimedSync sync;
    setReplaceSteps(&sync);
    WorkFile work(book.projectFolder + QStringLiteral("vellumor.xml"));
    const QList<Figures> figures = measureCounted(Rounds, {
        timed([&] { XercesBaseline::parse(file); }),
        timed([&] {
            if (!stored.read())
                qFatal("cut failed");
        }),
        [&] {
            const double whole = timed([&] {
                if (!stored.update() || stored.replace(work, merged) != WorkFile::Replaced)
                    qFatal("save failed");
            })();
            return whole - sync.times.last();
        },
        [&] {
            // The chapter file changed since the cut: the save rewrites it.
            const double whole = timed([&] {
                if (StoredTopic(file, stored.id()).replace(work, merged) != WorkFile::Replaced)
                    qFatal("rewrite failed");
            })();
            return whole - sync.times.last();
        },
    });
    setReplaceSteps(nullptr);
    const Figures &plain = figures[0], &cut = figures[1], &save = figures[2], &rewrite = figures[3];

    out << QStringLiteral("book: %1 chapters, %2 topics, %3 languages, %4 MB of chapter files\n")
               .arg(book.chapterFiles.size())
               .arg(book.topicIds.size())
               .arg(book.languages.size())
               .arg(double(book.chapterBytes) / 1e6, 0, 'f', 1);
    out << QStringLiteral("largest chapter file: %1, %2 MB, %3 topics; topic saved: %4 (%5 characters)\n")
               .arg(QFileInfo(file).fileName())
               .arg(double(QFileInfo(file).size()) / 1e6, 0, 'f', 2)
               .arg(topics.ids.size())
               .arg(stored.id())
               .arg(merged.size());
    out << QStringLiteral("%1 rounds, the steps taking turns\n").arg(Rounds);
    out << line(QStringLiteral("plain Xerces SAX2, the chapter:"), plain) << '\n';
    out << line(QStringLiteral("show: cut the topic:"), cut, plain) << '\n';
    out << line(QStringLiteral("save, sync left out:"), save, plain, 1.5) << '\n';
    out << line(QStringLiteral("topic save, cut + save:"), sum(cut, save), plain, 2.5) << '\n';
    out << line(QStringLiteral("save after a change (rewrite):"), rewrite, plain) << '\n';
    out << line(QStringLiteral("sync of the work file (apart):"), Turns::figures(sync.times), plain) << '\n';
    return 0;
}
