// Packing the generated 2,000-topic book with its images into a zip
// archive against "zip -r" of the same files, and extracting that archive
// against "unzip" into a fresh folder: CPU time, ours the main thread's,
// the tools' their processes'.
#include "common/BookGenerator.h"
#include "common/Caches.h"
#include "common/Turns.h"
#include "platform/zip/ZipArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

namespace {

// Both measurements run this many rounds, and `Target` is handed to `Turns::line` beside our
// figures and the tool's.
constexpr int Rounds = 5;
constexpr int Images = 2000;
// 2,000 images of 12,000 bytes each add 24 MB to the project before it is packed.
constexpr int ImageBytes = 12000;
constexpr double Target = 1.5;

void fail(const QString &what)
{
    qFatal("%s", qPrintable(what));
}

// One picture per topic in the main language: data that packs badly, as
// a real PNG does.
void addImages(const BookGenerator::Book &book)
{
    // The fixed seed writes the same bytes in every run, so runs stay comparable. The buffer is
    // refilled for each image, so no two images match and the packer finds no repeats between
    // them.
    QRandomGenerator generator(7);
    QByteArray bytes(ImageBytes, Qt::Uninitialized);
    for (int i = 1; i <= Images; ++i) {
        for (char &byte : bytes)
            byte = char(generator.bounded(256));
        // `QFile` does not create folders, so img/en must already exist under the project folder;
        // if it does not, the open fails and the run stops.
        QFile file(book.projectFolder + QStringLiteral("img/en/picture%1.png").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            fail(QStringLiteral("cannot write ") + file.fileName());
    }
}

// Every file of the project, named from the folder that holds the project file.
QList<ZipInput> inputsOf(const QString &folder)
{
    QList<ZipInput> inputs;
    // Only files are listed, and without `QDir::Hidden` hidden files are left out. Each name in
    // the archive is relative to the folder, such as img/en/picture1.png.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        inputs << ZipInput{QDir(folder).relativeFilePath(path), path};
    }
    return inputs;
}

// The CPU milliseconds of the ended child processes so far.
double childrenCpu()
{
    rusage usage{};
    // `RUSAGE_CHILDREN` counts only children that have ended and been waited for. User and system
    // time are added: 1 s 200,000 µs of user time plus 0 s 300,000 µs of system time gives 1,500
    // ms.
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The CPU milliseconds of the program's run.
double run(const QString &program, const QStringList &arguments, const QString &folder)
{
    // Earlier rounds' children are already in the count, so only the difference belongs to this
    // run. `waitForFinished` reaps the process, so its time is counted before the second reading.
    // A non-zero exit stops the run and prints the tool's error output.
    const double before = childrenCpu();
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        fail(program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError()));
    return childrenCpu() - before;
}

void remove(const QString &path)
{
    // A missing path is neither a folder nor a removable file, and the failed remove is ignored.
    QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir folder;
    // The project sits in its own subfolder, so the archives and the extraction folder beside it
    // never enter `inputsOf`.
    const QString source = folder.filePath(QStringLiteral("source"));
    QDir().mkpath(source);
    const BookGenerator::Book book = BookGenerator::generate(source);
    addImages(book);
    // Images are added first, so they are in the list that both packers get.
    const QList<ZipInput> inputs = inputsOf(source);
    qint64 bytes = 0;
    for (const ZipInput &input : inputs)
        bytes += QFileInfo(input.sourceFile).size();

    const QString ours = folder.filePath(QStringLiteral("ours.zip"));
    const QString theirs = folder.filePath(QStringLiteral("theirs.zip"));
    const QString extracted = folder.filePath(QStringLiteral("extracted"));
    QStringList sources;
    for (const ZipInput &input : inputs)
        sources << input.sourceFile;
    Caches::warm(sources);
    // What a round removes before it starts is not counted.
    const QList<Turns::Figures> write = Turns::measureCounted(Rounds, {
        [&] {
            // The old archive is removed outside the timed lambda, so every round writes a new
            // file and the delete is not counted.
            remove(ours);
            return Turns::cpu([&] {
                ZipArchive archive(ours);
                if (!archive.write(inputs, [](int, int) { return true; }))
                    fail(archive.errorString());
            });
        },
        [&] {
            remove(theirs);
            // The tool runs in source with relative names, so its archive paths match the names
            // `inputsOf` gives our archive.
            return run(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), theirs, QStringLiteral("Bench.vlp"),
                                               QStringLiteral("Bench")},
                       source);
        },
    });
    // Both extractors read our archive, the one left by the last write round.
    const QList<Turns::Figures> extract = Turns::measureCounted(Rounds, {
        [&] {
            remove(extracted);
            QDir().mkpath(extracted);
            return Turns::cpu([&] {
                ZipArchive archive(ours);
                // The folder was just made empty, so `Refuse` has nothing to refuse. The progress
                // callback always returns true.
                if (!archive.extract(extracted, ZipArchive::Overwrite::Refuse, [](int, int) { return true; }))
                    fail(archive.errorString());
            });
        },
        [&] {
            remove(extracted);
            QDir().mkpath(extracted);
            return run(QStringLiteral("unzip"), {QStringLiteral("-q"), ours, QStringLiteral("-d"), extracted}, folder.path());
        },
    });

    out << QStringLiteral("project: %1 files, %2 MB (%3 topics in %4 chapter files, %5 images of %6 bytes)\n")
               .arg(inputs.size())
               .arg(bytes / 1e6, 0, 'f', 1)
               .arg(book.topicIds.size())
               .arg(book.chapterFiles.size())
               .arg(Images)
               .arg(ImageBytes);
    // These are the sizes of the archives the last rounds wrote.
    out << QStringLiteral("archives: ours %1 MB, zip -r %2 MB\n")
               .arg(QFileInfo(ours).size() / 1e6, 0, 'f', 1)
               .arg(QFileInfo(theirs).size() / 1e6, 0, 'f', 1);
    out << Turns::line(QStringLiteral("zip -r:"), write[1]) << '\n';
    out << Turns::line(QStringLiteral("write (ZipArchive):"), write[0], write[1], Target) << '\n';
    out << Turns::line(QStringLiteral("unzip:"), extract[1]) << '\n';
    out << Turns::line(QStringLiteral("extract (ZipArchive):"), extract[0], extract[1], Target) << '\n';
    out << QStringLiteral("%1 rounds, ours and the tool taking turns, CPU time\n").arg(Rounds);
    out << Caches::line(QStringLiteral("warm (the project's files read once before the first round, the archive just written)")) << '\n';
    return 0;
}
