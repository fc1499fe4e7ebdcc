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

// A book property and the element that holds it.
struct Property
{
    QLatin1String element;
    QString (cBook::*get)() const;
    void (cBook::*set)(const QString &);
};

const Property Title{QLatin1String("title"), &cBook::Title, &cBook::setTitle};
const Property Shared[] = {
    {QLatin1String("author"), &cBook::Author, &cBook::setAuthor},
    {QLatin1String("version"), &cBook::Version, &cBook::setVersion},
    {QLatin1String("date"), &cBook::BookDate, &cBook::setBookDate},
    {QLatin1String("time"), &cBook::BookTime, &cBook::setBookTime},
};

// The property a child of the root holds: the title of language, or one of
// the values all languages share; null for anything else.
const Property *propertyOf(const XmlNode &child, const QString &language)
{
    if (isTitleOf(child, language))
        return &Title;
    for (const Property &property : Shared)
        if (child.nodeName() == property.element)
            return &property;
    return nullptr;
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
    for (const XmlNode &child : m_file.root().childNodes())
        if (const Property *property = propertyOf(child, language))
            (book.*property->set)(child.text());
    book.setBookFile(m_file.path());
}

void cBookFile::setProperties(const cBook &book, const QString &lang)
{
    if (!m_file.loaded())
        return;
    const QString language = languageOrCurrent(lang);
    for (XmlNode child : m_file.root().childNodes())
        if (const Property *property = propertyOf(child, language))
            child.setText((book.*property->get)());
    m_file.save();
}

void cBookFile::addLangTitle(const QString &abbreviation)
{
    if (!m_file.loaded())
        return;
    QString current;
    for (const XmlNode &child : m_file.root().childNodes())
        if (isTitleOf(child, mCommon::CurrentLanguage))
            current = child.text();
    insertTitle(current, abbreviation);
    m_file.save();
}

void cBookFile::insertTitle(const QString &title, const QString &lang)
{
    XmlNode root = m_file.root();
    for (const XmlNode &child : root.childNodes()) {
        // The titles stand before the values all languages share.
        if (child.nodeName() == QLatin1String("author")) {
            XmlNode added = m_file.document().createElement(QStringLiteral("title"));
            added.setText(title);
            added.setAttribute(QStringLiteral("lang"), lang);
            root.insertBefore(added, child);
            return;
        }
    }
}

bool cBookFile::moveChapter(const QString &entity, const QString &beforeEntity)
{
    if (!m_file.loaded() || entity == beforeEntity)
        return false;
    XmlNode root = m_file.root();
    const XmlNode moved = entityReference(root, entity);
    const XmlNode before = entityReference(root, beforeEntity);
    if (moved.isNull() || before.isNull())
        return false;
    root.removeChild(moved);
    root.insertBefore(m_file.document().createEntityReference(entity), before);
    m_file.save();
    return true;
}

void cBookFile::SetNewTitle(const QString &title, const QString &lang)
{
    if (!m_file.loaded())
        return;
    bool titled = false;
    for (XmlNode child : m_file.root().childNodes()) {
        if (isTitleOf(child, lang)) {
            child.setText(title);
            titled = true;
        }
    }
    if (!titled)
        insertTitle(title, lang);
    m_file.save();
}
