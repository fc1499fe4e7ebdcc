// Adding a language to every chapter file of the generated book (20
// chapters, 2,000 topics, 5 languages) as the Add New Language command
// does it: one filter streams each chapter file into a work file beside it,
// all staged before any is renamed. Measured against the plain Xerces SAX2
// reader parsing the same chapter files in the same run, in main-thread
// CPU time. Each round's work files are discarded, so every round reads the
// same files; the syncs of the work files are timed apart and left out, and
// the renames of a commit are timed on their own.
#include "common/BookGenerator.h"
#include "common/Caches.h"
#include "common/TimedSync.h"
#include "common/Turns.h"
#include "common/XercesBaseline.h"
#include "store/StagedRewrite.h"
#include "store/cSAXAddLanguage.h"
#include "store/mCommon.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <numeric>

using namespace Turns;

namespace {

constexpr int Rounds = 10;
// One streamed pass of each chapter file, as a rewrite through the topic
// filter is (bench_filters).
constexpr double Target = 1.5;

void stageAll(StagedRewrite &staged, const QStringList &files, cSAXAddLanguage &filter)
{
    for (const QString &file : files)
        if (staged.stage(file, filter) != WorkFile::Staged)
            qFatal("cannot rewrite %s", qPrintable(file));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir folder;
    const BookGenerator::Book book = BookGenerator::generate(folder.path());
    mCommon::CurrentLanguage = book.languages.first();
    cSAXAddLanguage filter;
    filter.Lang(QStringLiteral("zz"));

    TimedSync sync;
    setReplaceSteps(&sync);
    Caches::warm(book.files());
    const QList<Figures> figures = measureCounted(Rounds, {
        [&] {
            return cpu([&] { XercesBaseline::parseEach(book.chapterFiles); });
        },
        [&] {
            sync.cpuTimes.clear();
            StagedRewrite staged(book.projectFile, QStringLiteral("Language"));
            const double whole = cpu([&] { stageAll(staged, book.chapterFiles, filter); });
            return whole - std::accumulate(sync.cpuTimes.begin(), sync.cpuTimes.end(), 0.0);
        },
    });
    QList<double> renames;
    for (int round = 0; round < Rounds; ++round) {
        StagedRewrite staged(book.projectFile, QStringLiteral("Language"));
        stageAll(staged, book.chapterFiles, filter);
        renames << cpu([&] {
            if (!staged.commit())
                qFatal("commit failed: %s", qPrintable(staged.errorString()));
        });
    }
    setReplaceSteps(nullptr);
    const Figures &plain = figures[0], &staging = figures[1];

    out << QStringLiteral("book: %1 chapters, %2 topics, %3 languages, %4 MB of chapter files\n")
               .arg(book.chapterFiles.size())
               .arg(book.topicIds.size())
               .arg(book.languages.size())
               .arg(double(book.chapterBytes) / 1e6, 0, 'f', 1);
    out << QStringLiteral("%1 rounds, the steps taking turns, main-thread CPU time\n").arg(Rounds);
    out << Caches::warmLine() << '\n';
    out << line(QStringLiteral("plain Xerces SAX2, every chapter:"), plain) << '\n';
    out << line(QStringLiteral("new language staged, sync left out:"), staging, plain, Target) << '\n';
    out << line(QStringLiteral("commit: the renames (part):"), Turns::figures(renames), plain) << '\n';
    return 0;
}
