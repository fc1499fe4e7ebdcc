#include "store/cSAXAddLanguage.h"

#include "platform/xml/XmlEcho.h"
#include "store/mCommon.h"

namespace {

bool isOwner(const QString &name)
{
    return name == QLatin1String("chapter") || name == QLatin1String("subchapter") || name == QLatin1String("topic");
}

} // namespace

void cSAXAddLanguage::startDocument()
{
    // A file whose parse failed must not leave anything for the next one.
    m_ownerStack.clear();
    m_awaitingTitle = false;
    m_capturing = false;
    m_pending.clear();
}

void cSAXAddLanguage::startElement(const QString &, const QString &localName, const QString &,
                                   const SaxAttributes &attributes)
{
    const bool childOfOwner = !m_ownerStack.isEmpty() && m_ownerStack.last();
    if (isOwner(localName))
        m_awaitingTitle = true;
    if (localName == QLatin1String("title") && childOfOwner && m_awaitingTitle
        && attributes.value(u"lang") == mCommon::CurrentLanguage) {
        m_capturing = true;
        m_awaitingTitle = false;
    }
    if (!m_pending.isEmpty()) {
        // The first child of an owner that is not a title: its copy goes before it.
        if (localName == QLatin1String("context") || localName == QLatin1String("onelang"))
            writeCopy(TopicForm);
        else if (localName == QLatin1String("topic") || localName == QLatin1String("subchapter"))
            writeCopy(ChapterForm);
    }
    echoStartTag(localName, attributes);
    m_ownerStack.append(isOwner(localName));
}

void cSAXAddLanguage::endElement(const QString &, const QString &localName, const QString &)
{
    m_ownerStack.removeLast();
    if (localName == QLatin1String("title"))
        m_capturing = false;
    if (isOwner(localName) && !m_pending.isEmpty())
        writeCopy(localName == QLatin1String("topic") ? TopicForm : ChapterForm);
    if (localName == QLatin1String("topic"))
        write(QLatin1String("<onelang lang=\"") + XmlEcho::escapeAttribute(m_language)
              + QLatin1String("\"></onelang>"));
    echoEndTag(localName);
}

void cSAXAddLanguage::characters(QStringView chars)
{
    const QStringView text = XmlEcho::trimmedView(chars);
    if (text.isEmpty())
        return;
    if (m_capturing) {
        m_pending = text.toString();
        m_capturing = false;
    }
    echoText(chars);
}

// The copied title is escaped like every other text, so a title that holds
// a markup character still gives a well-formed file.
void cSAXAddLanguage::writeCopy(Form form)
{
    QString copy = QLatin1String("<title lang=\"") + XmlEcho::escapeAttribute(m_language) + QLatin1Char('"');
    if (form == TopicForm)
        copy += QLatin1String(" state=\"uncomplete\" stamp=\"") + XmlEcho::escapeAttribute(mCommon::CurrentStamp())
            + QLatin1Char('"');
    write(copy + QLatin1Char('>') + XmlEcho::escapeText(m_pending) + QLatin1String("</title>"));
    m_pending.clear();
}
