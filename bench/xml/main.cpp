// The XML layer on the generated book (20 chapters, 2,000 topics, 5
// languages) against plain Xerces doing the same work on the same files in
// the same run, main-thread CPU time: a streamed read of the whole book with
// a handler that does nothing, against the plain SAX2 reader; a DOM load
// and save of the largest chapter, against the plain DOM parser and
// serializer (the save's sync to disk waits outside the CPU time).
#include "common/Turns.h"
#include "common/BookGenerator.h"
#include "common/Caches.h"
#include "common/XercesBaseline.h"
#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxReader.h"
#include "platform/xml/XmlDocument.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Turns;

namespace {

constexpr int Rounds = 9;
constexpr double Target = 1.2;

void readWholeBook(const QString &bookFile)
{
    SaxContentHandler nothing;
    SaxReader reader;
    reader.setContentHandler(&nothing);
    reader.setExternalGeneralEntities(true);
    if (!reader.parseURL(bookFile))
        qFatal("%s", qPrintable(reader.lastError().reason));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir folder;
    const BookGenerator::Book book = BookGenerator::generate(folder.path());
    const QString chapter = book.largestChapterFile();
    out << QStringLiteral("book: %1 chapters, %2 topics, %3 languages, %4 MB of chapter files; largest chapter %5 MB\n")
               .arg(book.chapterFiles.size())
               .arg(book.topicIds.size())
               .arg(book.languages.size())
               .arg(double(book.chapterBytes) / 1e6, 0, 'f', 1)
               .arg(double(QFileInfo(chapter).size()) / 1e6, 0, 'f', 2);

    const QString plainCopy = chapter + QStringLiteral(".plain");
    Caches::warm(book.files());
    const QList<Figures> figures = measureCpu(Rounds, {
        [&] { XercesBaseline::parse(book.bookFile); },
        [&] { readWholeBook(book.bookFile); },
        [&] { XercesBaseline::loadAndSave(chapter, plainCopy); },
        [&] {
            XmlDocument document;
            document.setValidateOnParse(false);
            if (!document.load(chapter) || !document.save(chapter))
                qFatal("%s", qPrintable(document.parseError().reason));
        },
    });

    out << QStringLiteral("%1 rounds, the steps taking turns, main-thread CPU time\n").arg(Rounds);
    out << Caches::warmLine() << '\n';
    out << line(QStringLiteral("plain Xerces SAX2, whole book:"), figures[0]) << '\n';
    out << line(QStringLiteral("SaxReader, no-op handler, whole book:"), figures[1], figures[0], Target) << '\n';
    out << line(QStringLiteral("plain Xerces DOM load and save, chapter:"), figures[2]) << '\n';
    out << line(QStringLiteral("DOM load and save, largest chapter:"), figures[3], figures[2], Target) << '\n';
    return 0;
}
