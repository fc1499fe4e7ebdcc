// The XML layer on the generated 2,000-topic book: a streamed read of the
// whole book, a streamed echo of the largest chapter into a work file that
// replaces it, and a DOM load and save of that chapter.
#include "common/BookGenerator.h"
#include "platform/fs/Utf16Writer.h"
#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxReader.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEcho.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

constexpr int Rounds = 5;

// The echo every chapter filter writes.
class Echo : public SaxContentHandler
{
public:
    explicit Echo(Utf16Writer &out)
        : m_out(out)
    {
    }
    void startElement(const QString &, const QString &localName, const QString &, const SaxAttributes &attributes) override
    {
        m_out.write(XmlEcho::startTag(localName, attributes));
    }
    void endElement(const QString &, const QString &localName, const QString &) override
    {
        m_out.write(XmlEcho::endTag(localName));
    }
    void characters(QStringView chars) override { m_out.write(XmlEcho::text(chars)); }

private:
    Utf16Writer &m_out;
};

// Best of the rounds, in milliseconds.
double best(const std::function<void()> &run)
{
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        run();
        fastest = std::min(fastest, timer.nsecsElapsed());
    }
    return double(fastest) / 1e6;
}

void report(QTextStream &out, const char *what, double ms, qint64 bytes)
{
    out << qSetFieldWidth(44) << Qt::left << what << qSetFieldWidth(0) << QString::number(ms, 'f', 1) << " ms  "
        << QString::number(double(bytes) / 1048576.0 / (ms / 1000.0), 'f', 1) << " MiB/s\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir folder;
    const BookGenerator::Book book = BookGenerator::generate(folder.path());
    const QString chapter = book.largestChapterFile();
    const qint64 chapterBytes = QFileInfo(chapter).size();
    out << "book: " << book.topicIds.size() << " topics, " << book.chapterFiles.size() << " chapter files, "
        << book.chapterBytes / 1024 << " KiB; largest chapter " << chapterBytes / 1024 << " KiB (best of " << Rounds
        << ")\n";

    report(out, "read the whole book, entities expanded", best([&] {
               SaxContentHandler nothing;
               SaxReader reader;
               reader.setContentHandler(&nothing);
               reader.setExternalGeneralEntities(true);
               if (!reader.parseURL(book.bookFile))
                   qFatal("%s", qPrintable(reader.lastError().reason));
           }),
           book.chapterBytes);

    report(out, "echo the largest chapter into a work file", best([&] {
               Utf16Writer work(book.projectFolder + QStringLiteral("vellumor.xml"));
               work.open();
               Echo echo(work);
               SaxReader reader;
               reader.setContentHandler(&echo);
               if (!reader.parseURL(chapter) || !work.commitTo(chapter))
                   qFatal("rewrite failed");
           }),
           chapterBytes);

    report(out, "load and save the largest chapter (DOM)", best([&] {
               XmlDocument document;
               document.setValidateOnParse(false);
               if (!document.load(chapter) || !document.save(chapter))
                   qFatal("%s", qPrintable(document.parseError().reason));
           }),
           chapterBytes);
    return 0;
}
