// Numbering the main-language blocks of the generated 2,000-topic book,
// stripped of its translation identifiers, as the export does it, against
// the plain Xerces SAX2 reader reading every chapter file in the same run;
// one rewrite pass of every chapter file through the topic filter is shown
// beside them. Main-thread CPU time: the disk's waits for the syncs are
// left out.
#include "common/BookGenerator.h"
#include "common/Caches.h"
#include "common/TopicFilterPass.h"
#include "common/Turns.h"
#include "common/XercesBaseline.h"
#include "services/ExportNumbering.h"
#include "store/StagedRewrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int Rounds = 5;
// A few rewrite passes' worth: four, each held to 1.5x a plain parse
// (bench_filters).
constexpr double Target = 6;

void fail(const QString &what)
{
    qFatal("%s", qPrintable(what));
}

QByteArray read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read ") + path);
    return file.readAll();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write ") + path);
}

// The chapter file without any translation identifier.
QByteArray unnumbered(const QString &path)
{
    QString text = QStringDecoder(QStringDecoder::Utf16LE)(read(path));
    text.remove(QRegularExpression(QStringLiteral(" transid=\"[^\"]*\"")));
    return QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(text);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir folder;
    const BookGenerator::Book book = BookGenerator::generate(folder.path());

    QMap<QString, QByteArray> stripped;
    QList<ExportNumbering::Topic> topics;
    for (qsizetype c = 0; c < book.chapterFiles.size(); ++c) {
        const QString file = book.chapterFiles.at(c);
        stripped.insert(file, unnumbered(file));
        write(file, stripped.value(file));
        for (const QString &id : book.chapterTopics.at(c))
            topics << ExportNumbering::Topic{id, file};
    }
    const auto restore = [&] {
        for (auto it = stripped.cbegin(); it != stripped.cend(); ++it)
            write(it.key(), it.value());
    };

    int rewritten = 0;
    const auto numbering = [&] {
        StagedRewrite change(book.projectFile, QStringLiteral("Export"));
        ExportNumbering run(change, book.languages.first());
        run.run(topics);
        if (!change.commit())
            qFatal("commit failed: %s", qPrintable(change.errorString()));
        rewritten = run.rewrittenFiles();
    };
    const TopicFilterPass onePass(book);
    // Each starts from the unnumbered files, put back untimed.
    const QList<Turns::Figures> figures = Turns::measureCounted(Rounds, {
        [&] { return restore(), Turns::cpu([&] { XercesBaseline::parseEach(book.chapterFiles); }); },
        [&] { return restore(), Turns::cpu(numbering); },
        [&] { return restore(), Turns::cpu([&] { onePass.run(); }); },
    });

    qint64 bytes = 0;
    for (const QByteArray &file : std::as_const(stripped))
        bytes += file.size();
    out << QStringLiteral("book: %1 chapter files, %2 topics, %3 languages, %4 MB unnumbered; %5 files rewritten\n")
               .arg(book.chapterFiles.size())
               .arg(topics.size())
               .arg(book.languages.size())
               .arg(bytes / 1e6, 0, 'f', 1)
               .arg(rewritten);
    out << Turns::line(QStringLiteral("plain Xerces SAX2, every chapter file:"), figures[0]) << '\n';
    out << Turns::line(QStringLiteral("numbering (export, every topic):"), figures[1], figures[0], Target) << '\n';
    out << Turns::line(QStringLiteral("one topic-filter pass per chapter file:"), figures[2], figures[0]) << '\n';
    out << QStringLiteral("%1 rounds, the steps taking turns, main-thread CPU time\n").arg(Rounds);
    out << Caches::line(QStringLiteral("warm (each round's files were written just before it)")) << '\n';
    return 0;
}
