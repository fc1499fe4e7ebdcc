/*
 * Reads a topic's XML text into a throwaway XmlDocument, then looks up the topic element and its
 * current-language onelang block or title through FindChild. ExtractIndexes rebuilds the block's
 * index entries as XML text. The title lookups return one attribute and turn a StoreError into an
 * empty answer.
 */
#include "store/cTopic.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEcho.h"
#include "store/StoreError.h"
#include "store/mCommon.h"

namespace {

const QString Topic = QStringLiteral("topic");

// The topic text as a document of its own; text that does not parse leaves
// it empty, and the lookups then report the missing topic.
XmlDocument load(const QString &topicXml)
{
    XmlDocument document;
    // No validation and no external resolution: the topic text is parsed on its own, as given.
    document.setValidateOnParse(false);
    document.setResolveExternals(false);
    document.loadXML(topicXml);
    return document;
}

// The document node, parent of the topic element.
XmlNode documentNode(const XmlDocument &document)
{
    return document.documentElement().parentNode();
}

StoreError notFound(const QString &name)
{
    return StoreError(StoreError::ObjectNotSet, QStringLiteral("Child <%1> element not found").arg(name));
}

// "<name>text</name>"; an empty element reads as empty text. The text stays
// escaped: the index text is XML that the save and the index dialog parse.
QString keyword(const XmlNode &element)
{
    const QString name = element.nodeName();
    return QLatin1Char('<') + name + QLatin1Char('>') + mCommon::EscapeXml(element.text()) + QStringLiteral("</") + name + QLatin1Char('>');
}

QString indexEntry(const XmlNode &index)
{
    // transid is copied only when present, escaped as an attribute. Of the children only primary
    // and secondary are kept, in document order, so <index
    // transid="7"><primary>a&amp;b</primary><see/></index> becomes <index
    // transid="7"><primary>a&amp;b</primary></index>.
    QString entry = QStringLiteral("<index");
    if (index.hasAttribute(QStringLiteral("transid")))
        entry += QStringLiteral(" transid=\"") + XmlEcho::escapeAttribute(index.getAttribute(QStringLiteral("transid")))
            + QLatin1Char('"');
    entry += QLatin1Char('>');
    for (const XmlNode &child : index.childNodes()) {
        const QString name = child.nodeName();
        if (name == QLatin1String("primary") || name == QLatin1String("secondary"))
            entry += keyword(child);
    }
    return entry + QStringLiteral("</index>");
}

} // namespace

QString cTopic::ExtractIndexes(const QString &topicXml) const
{
    const XmlDocument document = load(topicXml);
    const XmlNode topic = FindChild(documentNode(document), Topic);
    if (topic.isNull())
        throw notFound(Topic);
    // FindChild reports a block missing in the current language with a message box and a null
    // node. The null node then raises notFound, so the user sees the message before the error.
    const XmlNode block = FindChild(topic, QStringLiteral("onelang"), QStringLiteral("lang"), mCommon::CurrentLanguage);
    if (block.isNull())
        throw notFound(QStringLiteral("onelang"));
    QString text;
    // Only index children of the block are read; a block without any gives the empty string.
    for (const XmlNode &child : block.childNodes()) {
        if (child.nodeName() == QLatin1String("index"))
            text += indexEntry(child);
    }
    return text;
}

QString cTopic::ExtractState(const QString &topicXml) const
{
    return TitleAttribute(topicXml, QStringLiteral("state"));
}

QString cTopic::ExtractStamp(const QString &topicXml) const
{
    return TitleAttribute(topicXml, QStringLiteral("stamp"));
}

QString cTopic::TitleAttribute(const QString &topicXml, const QString &attribute) const
{
    // Only StoreError is caught: a topic child of that name lacking lang makes FindChild throw,
    // and that reads as empty.
    try {
        const XmlDocument document = load(topicXml);
        const XmlNode topic = FindChild(documentNode(document), Topic);
        // A missing topic has already been reported by FindChild's message box.
        if (topic.isNull())
            return {};
        const XmlNode title = FindChild(topic, QStringLiteral("title"), QStringLiteral("lang"), mCommon::CurrentLanguage);
        return title.getAttribute(attribute);
    } catch (const StoreError &) {
        return {};
    }
}

XmlNode cTopic::FindChild(const XmlNode &parent, const QString &name, const QString &attributeName,
                          const QString &attributeValue)
{
    // Children are checked in order and the first decision wins. With <title lang="en"/><title/>,
    // a lookup for "en" returns the first, while one for "de" passes the first and throws at the
    // second.
    for (const XmlNode &child : parent.childNodes()) {
        if (child.nodeName() != name)
            continue;
        if (attributeName.isEmpty())
            return child;
        if (!child.hasAttribute(attributeName))
            throw StoreError(StoreError::ObjectNotSet, QStringLiteral("Attribute %1 of <%2> not found").arg(attributeName, name));
        if (child.getAttribute(attributeName) == attributeValue)
            return child;
    }
    // Reached only when no child matched: the message is shown each time, then the null node is
    // returned.
    dialogs().msgBox(QStringLiteral("Error (class \"cTopic\"): Child <") + name + QStringLiteral("> element not found!"),
                     Dialogs::Critical);
    return {};
}
