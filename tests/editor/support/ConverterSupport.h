#pragma once

#include <QString>

class HtmlDocument;
class XmlDocument;
class cTopic;

// Conversions of a topic as the editor makes them, without the editing control.
namespace ConverterSupport {

// The descriptor the main window fills when it shows topicXml.
cTopic describe(const QString &topicXml);
// Shows topicXml in page (whose body must be empty); the walker's answer.
bool show(const QString &topicXml, HtmlDocument &page);
bool show(const XmlDocument &topic, HtmlDocument &page);
// Turns page back into topic XML (empty when the walker failed).
QString save(HtmlDocument &page, const cTopic &topic, const QString &baseUrl = {});
// The same XML text as the converter writes it, for comparisons.
QString canonical(const QString &xml);
// Empty when topicXml passes the topic document type, else the parser's reason.
QString validationError(const QString &topicXml);
// The body of a page as HTML text.
QString bodyHtml(const HtmlDocument &page);

} // namespace ConverterSupport
