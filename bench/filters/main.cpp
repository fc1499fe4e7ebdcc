// Saving one topic of the largest chapter file of the generated book (20
// chapters, 2,000 topics, 5 languages) against the plain Xerces SAX2 reader
// parsing that chapter in the same run, in main-thread CPU time. A save as
// Author makes it: the topic is cut out when it is shown, and the save puts
// the merged topic in its place through the work file, spliced between the
// file's own bytes while the file is unchanged since the cut, or cut again
// first when another program wrote the file meanwhile. The rewrite is the
// one pass of the chapter through the topic filter that a save falls back
// to (and the topic commands make). Every save and rewrite writes: the
// merged texts take turns. The sync of the work file is left out.
#include "common/BookGenerator.h"
#include "common/Caches.h"
#include "common/OtherProgram.h"
#include "common/TimedSync.h"
#include "common/Turns.h"
#include "common/XercesBaseline.h"
#include "store/StoredTopic.h"
#include "store/StructureCommand.h"
#include "store/cSAXFileChangeTopic.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>


using namespace Turns;

namespace {

constexpr int Rounds = 30;
constexpr double SaveTarget = 1.5;
constexpr double TopicSaveTarget = 2.5;
constexpr double RewriteTarget = 1.5;

// The CPU time of a step that writes the chapter once, its sync left out;
// a step that syncs nothing wrote nothing, and ends the benchmark.
double written(TimedSync &sync, const char *what, const std::function<void()> &step)
{
    const qsizetype syncs = sync.cpuTimes.size();
    const double spent = cpu(step);
    if (sync.cpuTimes.size() != syncs + 1)
        qFatal("%s wrote nothing", what);
    return spent - sync.cpuTimes.last();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir folder;
    const BookGenerator::Book book = BookGenerator::generate(folder.path());
    const QString file = book.largestChapterFile();
    const QStringList topics = book.chapterTopics.at(book.chapterFiles.indexOf(file));
    StoredTopic stored(file, topics.at(topics.size() / 2));
    if (!stored.read() || stored.xml().isEmpty())
        qFatal("cannot cut the topic");
    // The merged topics, taking turns: the main language's title changed.
    const QString title = QStringLiteral("(en)</title>");
    const QStringList merged{QString(stored.xml()).replace(title, QStringLiteral("(en) saved</title>")),
                             QString(stored.xml()).replace(title, QStringLiteral("(en) saved again</title>"))};
    WorkFile work(book.projectFolder + QStringLiteral("vellumor.xml"));
    int saves = 0;
    const auto save = [&] {
        if (stored.replace(work, merged.at(saves++ % 2)) != WorkFile::Replaced)
            qFatal("save failed");
    };

    TimedSync sync;
    setReplaceSteps(&sync);
    Caches::warm(book.files());
    const QList<Figures> figures = measureCounted(Rounds, {
        [&] { return cpu([&] { XercesBaseline::parse(file); }); },
        [&] {
            return cpu([&] {
                if (!stored.read())
                    qFatal("cut failed");
            });
        },
        [&] {
            return written(sync, "the save", [&] {
                if (!stored.update())
                    qFatal("update failed");
                save();
            });
        },
        [&] {
            // Another program's write: the file's bytes again, its stamp no longer this one's.
            OtherProgram::write(file, OtherProgram::bytesOf(file));
            return written(sync, "the save after another program's write", [&] {
                if (stored.isCurrent() || !stored.update())
                    qFatal("the file was not cut again");
                save();
            });
        },
        [&] {
            return written(sync, "the rewrite", [&] {
                cSAXFileChangeTopic filter;
                filter.TopicID(stored.id());
                filter.xmlIn(merged.at(saves++ % 2));
                filter.Action(SaveTopic);
                filter.CutElement(QStringLiteral("topic"));
                if (work.rewrite(file, filter) != WorkFile::Replaced)
                    qFatal("rewrite failed");
            });
        },
    });
    setReplaceSteps(nullptr);
    const Figures &plain = figures[0], &cut = figures[1], &saved = figures[2], &afterChange = figures[3], &rewrite = figures[4];

    out << QStringLiteral("book: %1 chapters, %2 topics, %3 languages, %4 MB of chapter files\n")
               .arg(book.chapterFiles.size())
               .arg(book.topicIds.size())
               .arg(book.languages.size())
               .arg(double(book.chapterBytes) / 1e6, 0, 'f', 1);
    out << QStringLiteral("largest chapter file: %1, %2 MB, %3 topics; topic saved: %4 (%5 characters)\n")
               .arg(QFileInfo(file).fileName())
               .arg(double(QFileInfo(file).size()) / 1e6, 0, 'f', 2)
               .arg(topics.size())
               .arg(stored.id())
               .arg(merged.first().size());
    out << QStringLiteral("%1 rounds, the steps taking turns, main-thread CPU time; every save writes the file\n").arg(Rounds);
    out << Caches::warmLine() << '\n';
    out << line(QStringLiteral("plain Xerces SAX2, the chapter:"), plain) << '\n';
    out << line(QStringLiteral("show: cut the topic (part):"), cut, plain) << '\n';
    out << line(QStringLiteral("save, sync left out:"), saved, plain, SaveTarget) << '\n';
    out << line(QStringLiteral("topic save, cut + save:"), sum(cut, saved), plain, TopicSaveTarget) << '\n';
    out << line(QStringLiteral("save after another program's write:"), afterChange, plain, TopicSaveTarget) << '\n';
    out << line(QStringLiteral("rewrite through the topic filter:"), rewrite, plain, RewriteTarget) << '\n';
    out << line(QStringLiteral("sync of the work file (part, CPU):"), Turns::figures(sync.cpuTimes), plain) << '\n';
    out << line(QStringLiteral("sync of the work file (part, wall):"), Turns::figures(sync.times), plain) << '\n';
    return 0;
}
