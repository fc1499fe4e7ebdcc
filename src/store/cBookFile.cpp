#include "store/cBookFile.h"

#include "platform/xml/XmlDocument.h"
#include "store/cBook.h"
#include "store/mCommon.h"

namespace {

QString languageOrCurrent(const QString &lang)
{
    return lang.isEmpty() ? mCommon::CurrentLanguage : lang;
}

bool isTitleOf(const XmlNode &node, const QString &lang)
{
    return node.nodeName() == QLatin1String("title") && node.getAttribute(QStringLiteral("lang")) == lang;
}

XmlNode entityReference(const XmlNode &root, const QString &name)
{
    for (const XmlNode &child : root.childNodes())
        if (child.nodeType() == XmlNode::EntityReference && child.nodeName() == name)
            return child;
    return XmlNode();
}

} // namespace

bool cBookFile::Load(const QString &path)
{
    return m_file.load(path);
}

void cBookFile::getProperties(cBook &book, const QString &lang) const
{
    if (!m_file.loaded())
        return;
    const QString language = languageOrCurrent(lang);
    for (const XmlNode &child : m_file.root().childNodes()) {
        const QString name = child.nodeName();
        if (isTitleOf(child, language))
            book.setTitle(child.text());
        else if (name == QLatin1String("author"))
            book.setAuthor(child.text());
        else if (name == QLatin1String("version"))
            book.setVersion(child.text());
        else if (name == QLatin1String("date"))
            book.setBookDate(child.text());
        else if (name == QLatin1String("time"))
            book.setBookTime(child.text());
    }
    book.setBookFile(m_file.path());
}

void cBookFile::setProperties(const cBook &book, const QString &lang)
{
    if (!m_file.loaded())
        return;
    const QString language = languageOrCurrent(lang);
    for (XmlNode child : m_file.root().childNodes()) {
        const QString name = child.nodeName();
        if (isTitleOf(child, language))
            child.setText(book.Title());
        else if (name == QLatin1String("author"))
            child.setText(book.Author());
        else if (name == QLatin1String("version"))
            child.setText(book.Version());
        else if (name == QLatin1String("date"))
            child.setText(book.BookDate());
        else if (name == QLatin1String("time"))
            child.setText(book.BookTime());
    }
    m_file.save();
}

void cBookFile::addLangTitle(const QString &abbreviation)
{
    if (!m_file.loaded())
        return;
    XmlNode root = m_file.root();
    QString current;
    for (const XmlNode &child : root.childNodes()) {
        if (isTitleOf(child, mCommon::CurrentLanguage))
            current = child.text();
        if (child.nodeName() == QLatin1String("author")) {
            XmlNode title = m_file.document().createElement(QStringLiteral("title"));
            title.setText(current);
            title.setAttribute(QStringLiteral("lang"), abbreviation);
            root.insertBefore(title, child);
            break;
        }
    }
    m_file.save();
}

void cBookFile::moveChapter(const QString &entity, const QString &beforeEntity)
{
    if (!m_file.loaded() || entity == beforeEntity)
        return;
    XmlNode root = m_file.root();
    const XmlNode moved = entityReference(root, entity);
    const XmlNode before = entityReference(root, beforeEntity);
    if (moved.isNull() || before.isNull())
        return;
    root.removeChild(moved);
    root.insertBefore(m_file.document().createEntityReference(entity), before);
    m_file.save();
}
