// Showing and saving the largest topic of the generated 2,000-topic book:
// topic XML -> editor page and editor page -> topic XML, without the browser,
// in CPU time. No plain library does this conversion: its targets are the
// time a writer does not notice.
#include "common/BookGenerator.h"
#include "common/Caches.h"
#include "common/Turns.h"
#include "support/ConverterSupport.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/xml/XmlDocument.h"
#include "store/cTopic.h"
#include "store/mCommon.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>


namespace {

constexpr int Rounds = 200;
constexpr double TargetMs = 5;

// Gathers each topic element's XML, depth first in document order. A topic's children are not
// searched, so a topic nested in another counts only as part of its parent's text.
void collectTopics(const XmlNode &node, QStringList &topics)
{
    for (XmlNode child = node.firstChild(); child; child = child.nextSibling()) {
        if (child.nodeName() == QLatin1String("topic"))
            topics << child.xml();
        else if (child.nodeType() == XmlNode::Element)
            collectTopics(child, topics);
    }
}

// The topic with the most characters of XML over all chapter files. On a tie the first found
// stays, because only a strictly larger size replaces it. A chapter that cannot be read ends the
// benchmark.
QString largestTopic(const BookGenerator::Book &book)
{
    QString largest;
    for (const QString &file : book.chapterFiles) {
        XmlDocument chapter;
        chapter.setValidateOnParse(false);
        if (!chapter.load(file))
            qFatal("cannot read %s", qPrintable(file));
        QStringList topics;
        collectTopics(chapter.documentElement(), topics);
        for (const QString &topic : topics) {
            if (topic.size() > largest.size())
                largest = topic;
        }
    }
    return largest;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir folder;
    const BookGenerator::Book book = BookGenerator::generate(folder.path());
    mCommon::CurrentLanguage = book.languages.first();

    const QString topicXml = largestTopic(book);
    XmlDocument topicDocument;
    topicDocument.setValidateOnParse(false);
    topicDocument.loadXML(topicXml);
    const cTopic topic = ConverterSupport::describe(topicXml);

    // The topic is shown once before the rounds, so every save round converts the same finished
    // page back rather than one still being built.
    HtmlDocument shown;
    ConverterSupport::show(topicDocument, shown);
    QString saved;
    // Each round makes its empty page untimed and counts the conversion alone.
    const QList<Turns::Figures> figures = Turns::measureCounted(Rounds, {
        [&] {
            HtmlDocument page;
            return Turns::cpu([&] { ConverterSupport::show(topicDocument, page); });
        },
        [&] { return Turns::cpu([&] { saved = ConverterSupport::save(shown, topic, book.projectFolder); }); },
    });
    // The figures come back in the order the steps were given, show first and save second.
    const Turns::Figures &show = figures[0], &save = figures[1];

    // saved holds the text of the last save round, and its size is printed as the size of a save.
    out << "largest topic: " << topic.ID() << ", " << topicXml.size() << " characters stored, "
        << saved.size() << " characters saved in one language\n";
    out << Caches::line(QStringLiteral("no files read in the rounds (the conversion works in memory)")) << '\n';
    // Median and worst are printed with three decimals, so a median of 1.23456 prints as 1.235.
    const auto row = [&](const QString &what, const Turns::Figures &figures) {
        out << QStringLiteral("%1: median %2 ms, worst %3 ms over %4 rounds, CPU (target < %5 ms)\n")
                   .arg(what)
                   .arg(figures.median, 0, 'f', 3)
                   .arg(figures.worst, 0, 'f', 3)
                   .arg(Rounds)
                   .arg(TargetMs);
    };
    row(QStringLiteral("show (topic XML -> page)"), show);
    row(QStringLiteral("save (page -> topic XML)"), save);
    return 0;
}
