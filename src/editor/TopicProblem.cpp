#include "editor/TopicProblem.h"

#include "platform/xml/XmlDocument.h"
#include "store/mTemplates.h"

#include <QHash>
#include <QRegularExpression>

namespace TopicProblem {

namespace {

constexpr int ShownWords = 8;

bool valid(const XmlDocument &topic)
{
    XmlDocument validated;
    return mTemplates::ValidateTopic(topic.documentElement().xml(), validated);
}

// Whether the topic validates without the element, which is put back.
bool validWithout(const XmlDocument &topic, XmlNode element)
{
    XmlNode parent = element.parentNode();
    const XmlNode next = element.nextSibling();
    parent.removeChild(element);
    const bool fixed = valid(topic);
    if (next)
        parent.insertBefore(element, next);
    else
        parent.appendChild(element);
    return fixed;
}

QList<XmlNode> childElements(const XmlNode &node)
{
    QList<XmlNode> elements;
    for (const XmlNode &child : node.childNodes()) {
        if (child.nodeType() == XmlNode::Element)
            elements.append(child);
    }
    return elements;
}

// The smallest part inside element (itself when no child alone is to blame).
XmlNode narrowed(const XmlDocument &topic, const XmlNode &element)
{
    for (const XmlNode &child : childElements(element)) {
        if (validWithout(topic, child))
            return narrowed(topic, child);
    }
    return element;
}

// The first element in page order whose removal makes the topic valid.
XmlNode firstBlamed(const XmlDocument &topic, const XmlNode &node)
{
    for (const XmlNode &child : childElements(node)) {
        if (validWithout(topic, child))
            return narrowed(topic, child);
        if (const XmlNode inner = firstBlamed(topic, child))
            return inner;
    }
    return {};
}

// The part an element of the topic is to the writer, by its name and the
// name of the element that holds it.
QString kindOf(const QString &name, const QString &parent)
{
    static const QHash<QString, QString> kinds{
        {QStringLiteral("p"), QStringLiteral("paragraph")},      {QStringLiteral("image"), QStringLiteral("image")},
        {QStringLiteral("notice"), QStringLiteral("note")},      {QStringLiteral("list"), QStringLiteral("list")},
        {QStringLiteral("item"), QStringLiteral("list item")},   {QStringLiteral("table"), QStringLiteral("table")},
        {QStringLiteral("header"), QStringLiteral("table row")}, {QStringLiteral("row"), QStringLiteral("table row")},
        {QStringLiteral("cell"), QStringLiteral("table cell")},  {QStringLiteral("link"), QStringLiteral("link")},
        {QStringLiteral("anchor"), QStringLiteral("anchor")},    {QStringLiteral("sign"), QStringLiteral("bold text")},
        {QStringLiteral("index"), QStringLiteral("index entry")},
    };
    static const QHash<QString, QString> titles{
        {QStringLiteral("p"), QStringLiteral("paragraph header")},
        {QStringLiteral("table"), QStringLiteral("table caption")},
        {QStringLiteral("notice"), QStringLiteral("note title")},
    };
    if (name == QLatin1String("title"))
        return titles.value(parent, QStringLiteral("title"));
    return kinds.value(name, name);
}

QString kindOf(const XmlNode &element)
{
    return kindOf(element.localName(), element.parentNode().localName());
}

// The element of the topic's document type whose content model is the one
// given; none when elements the writer tells apart share it (the texts of
// a title, an index entry ...).
QString elementWithModel(const QString &model)
{
    static const QHash<QString, QString> elements = [] {
        static const QRegularExpression declaration(QStringLiteral("<!ELEMENT (\\w+) ([^>]+)>"));
        QHash<QString, QString> found;
        for (const QRegularExpressionMatch &match :
             declaration.globalMatch(mTemplates::TopicDocType1() + mTemplates::TopicDocType2())) {
            const QString key = match.captured(2).remove(QLatin1Char(' '));
            const QString name = match.captured(1);
            const bool shared = found.contains(key) && kindOf(found.value(key), {}) != kindOf(name, {});
            found.insert(key, shared ? QString() : name);
        }
        return found;
    }();
    return elements.value(QString(model).remove(QLatin1Char(' ')));
}

QString withArticle(const QString &kind)
{
    static const QString vowels = QStringLiteral("aeiou");
    return (vowels.contains(kind.at(0)) ? QStringLiteral("an ") : QStringLiteral("a ")) + kind;
}

// A link's words are its text or its target; an anchor's its description.
QString wordsOf(const XmlNode &element)
{
    QString text = element.text().simplified();
    for (const QString &attribute : {QStringLiteral("weblabel"), QStringLiteral("ref"), QStringLiteral("name")}) {
        if (text.isEmpty())
            text = element.getAttribute(attribute).simplified();
    }
    return quoted(text);
}

} // namespace

QString quoted(const QString &text)
{
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("(empty)");
    const QString shown = words.mid(0, ShownWords).join(QLatin1Char(' '));
    return QLatin1Char('"') + shown + (words.size() > ShownWords ? QStringLiteral(" ...\"") : QStringLiteral("\""));
}

QString message(const QString &part)
{
    return QStringLiteral("Topic is not valid! Please rewrite or delete problem part.\r\n\r\nProblem part: ") + part;
}

QString misplaced(const QString &reason)
{
    static const QRegularExpression notAllowed(QStringLiteral("element '(\\w+)' is not allowed for content model '([^']+)'"));
    const QRegularExpressionMatch match = notAllowed.match(reason);
    const QString parent = match.hasMatch() ? elementWithModel(match.captured(2)) : QString();
    if (parent.isEmpty())
        return {};
    // The topic's text is allowed there: what is missing before it is the title.
    if (parent == QLatin1String("topic"))
        return QStringLiteral("A topic always begins with its title: the title cannot become another kind of block. "
                              "Change its words instead.");
    const QString holder = kindOf(parent, {});
    QString text = QStringLiteral("%1 cannot go inside %2: put it before or after the %3 instead.")
                       .arg(withArticle(kindOf(match.captured(1), parent)), withArticle(holder), holder);
    text[0] = text[0].toUpper();
    return text;
}

QString describe(const QString &topic)
{
    XmlDocument document;
    document.setValidateOnParse(false);
    if (!document.loadXML(topic))
        return {};
    const XmlNode blamed = firstBlamed(document, document.documentElement());
    return blamed ? kindOf(blamed) + QLatin1Char(' ') + wordsOf(blamed) : QString();
}

} // namespace TopicProblem
