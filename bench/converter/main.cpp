// Showing and saving the largest topic of the generated 2,000-topic book:
// topic XML -> editor page and editor page -> topic XML, without the browser.
#include "common/BookGenerator.h"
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

void collectTopics(const XmlNode &node, QStringList &topics)
{
    for (XmlNode child = node.firstChild(); child; child = child.nextSibling()) {
        if (child.nodeName() == QLatin1String("topic"))
            topics << child.xml();
        else if (child.nodeType() == XmlNode::Element)
            collectTopics(child, topics);
    }
}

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

    HtmlDocument shown;
    ConverterSupport::show(topicDocument, shown);
    QString saved;
    // Each round makes its empty page untimed and counts the conversion alone.
    const QList<Turns::Figures> figures = Turns::measureCounted(Rounds, {
        [&] {
            HtmlDocument page;
            return Turns::timed([&] { ConverterSupport::show(topicDocument, page); })();
        },
        Turns::timed([&] { saved = ConverterSupport::save(shown, topic, book.projectFolder); }),
    });
    const Turns::Figures &show = figures[0], &save = figures[1];

    out << "largest topic: " << topic.ID() << ", " << topicXml.size() << " characters stored, "
        << saved.size() << " characters saved in one language\n";
    out << QStringLiteral("show (topic XML -> page): median %1 ms, worst %2 ms over %3 rounds (target < 5 ms)\n")
               .arg(show.median, 0, 'f', 3)
               .arg(show.worst, 0, 'f', 3)
               .arg(Rounds);
    out << QStringLiteral("save (page -> topic XML): median %1 ms, worst %2 ms over %3 rounds (target < 5 ms)\n")
               .arg(save.median, 0, 'f', 3)
               .arg(save.worst, 0, 'f', 3)
               .arg(Rounds);
    return 0;
}
