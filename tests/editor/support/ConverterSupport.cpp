/*
 * Runs the editor's topic converters without the editing control. To show a topic, cXMLDoc walks
 * the parsed XML into an HtmlDocument through cHTMLDoc. To save, cHTMLDoc walks the page back into
 * cXMLDoc, whose output is the topic XML. Parses here turn validation off, so topics are read as
 * written.
 */
#include "support/ConverterSupport.h"

#include "editor/cHTMLDoc.h"
#include "editor/cXMLDoc.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/xml/XmlDocument.h"
#include "store/cTopic.h"
#include "store/mTemplates.h"

namespace ConverterSupport {

cTopic describe(const QString &topicXml)
{
    XmlDocument document;
    document.setValidateOnParse(false);
    document.loadXML(topicXml);
    cTopic topic;
    // The id comes from the root element's id attribute; state, stamp and indexes are taken from
    // the raw text by cTopic's own extractors.
    topic.setID(document.documentElement().getAttribute(QStringLiteral("id")));
    topic.setState(topic.ExtractState(topicXml));
    topic.setStamp(topic.ExtractStamp(topicXml));
    topic.setIndex(topic.ExtractIndexes(topicXml));
    return topic;
}

bool show(const QString &topicXml, HtmlDocument &page)
{
    XmlDocument document;
    document.setValidateOnParse(false);
    document.loadXML(topicXml);
    return show(document, page);
}

bool show(const XmlDocument &topic, HtmlDocument &page)
{
    cXMLDoc xmlDoc;
    xmlDoc.SetDOM(topic);
    cHTMLDoc htmlDoc;
    htmlDoc.SetDoc(&page);
    return xmlDoc.StartParsing(htmlDoc);
}

QString save(HtmlDocument &page, const cTopic &topic, const QString &baseUrl)
{
    cXMLDoc xmlDoc;
    // cXMLDoc receives the descriptor's address; topic is used only during this call.
    xmlDoc.setTopicInfo(&topic);
    cHTMLDoc htmlDoc;
    htmlDoc.SetDoc(&page);
    htmlDoc.setBaseDocURL(baseUrl);
    // An empty string marks a failed walk.
    return htmlDoc.StartParsing(xmlDoc) ? xmlDoc.xmlOutput() : QString();
}

QString canonical(const QString &xml)
{
    XmlDocument document;
    document.setValidateOnParse(false);
    // Malformed XML yields a message instead of XML, so a failed comparison still shows the
    // parser's reason.
    if (!document.loadXML(xml))
        return QStringLiteral("not well-formed: ") + document.parseError().reason;
    return document.documentElement().xml();
}

QString validationError(const QString &topicXml)
{
    XmlDocument document;
    // ValidateTopic fills document, whose parseError supplies the reason when validation fails.
    return mTemplates::ValidateTopic(topicXml, document) ? QString() : document.parseError().reason;
}

QString bodyHtml(const HtmlDocument &page)
{
    return page.body()->innerHTML();
}

} // namespace ConverterSupport
