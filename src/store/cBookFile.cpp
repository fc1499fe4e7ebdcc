/*
 * Reads and changes a book file's properties, per-language titles and chapter order, all through
 * m_file. Each change is a callback passed to m_file.change(), and it returns false when it has
 * nothing to do. The callbacks search m_file.root() afresh instead of relying on what
 * getProperties read earlier. Only the title belongs to one language; author, version, date and
 * time are shared by all.
 */
#include "store/cBookFile.h"

#include "platform/xml/XmlDocument.h"
#include "store/cBook.h"
#include "store/mCommon.h"

#include <QList>
#include <QPair>

namespace {

QString languageOrCurrent(const QString &lang)
{
    // An empty language means mCommon::CurrentLanguage.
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
    // The title test comes first. A title of some other language returns null, because "title" is
    // not among the shared elements.
    if (isTitleOf(child, language))
        return &Title;
    for (const Property &property : Shared)
        if (child.nodeName() == property.element)
            return &property;
    return nullptr;
}

XmlNode entityReference(const XmlNode &root, const QString &name)
{
    // Only entity references directly under the root are searched, and the first with the name
    // wins.
    for (const XmlNode &child : root.childNodes())
        if (child.nodeType() == XmlNode::EntityReference && child.nodeName() == name)
            return child;
    return XmlNode();
}

} // namespace

bool cBookFile::Load(const QString &path, const QString &projectFile)
{
    return m_file.load(path, projectFile);
}

void cBookFile::getProperties(cBook &book, const QString &lang) const
{
    if (!m_file.loaded())
        return;
    const QString language = languageOrCurrent(lang);
    // When an element appears more than once, the last one's text is what the book keeps.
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
    // Only the values the user changed from those read: another program's
    // change of the others stays.
    QList<QPair<const Property *, QString>> changed;
    // Only properties whose element is in the file and whose value differs from it are recorded.
    // If the author read "A" and is still "A", it is left as the file holds it.
    for (const XmlNode &child : m_file.root().childNodes())
        if (const Property *property = propertyOf(child, language); property && child.text() != (book.*property->get)())
            changed.append({property, (book.*property->get)()});
    if (changed.isEmpty())
        return;
    m_file.change([&] {
        // Every child holding a changed property gets the new text, so duplicate titles of the
        // language all change.
        for (XmlNode child : m_file.root().childNodes())
            for (const auto &[property, text] : changed)
                if (propertyOf(child, language) == property)
                    child.setText(text);
        return true;
    });
}

void cBookFile::addLangTitle(const QString &abbreviation)
{
    if (!m_file.loaded())
        return;
    m_file.change([&] {
        // The new language's title starts as a copy of the current language's title, or empty when
        // there is none.
        QString current;
        for (const XmlNode &child : m_file.root().childNodes()) {
            // A language another program added meanwhile has its title.
            if (isTitleOf(child, abbreviation))
                return false;
            if (isTitleOf(child, mCommon::CurrentLanguage))
                current = child.text();
        }
        insertTitle(current, abbreviation);
        return true;
    });
}

void cBookFile::insertTitle(const QString &title, const QString &lang)
{
    // The title goes before the first "author" child; a root with no "author" child gets no title
    // at all.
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
    // Moving a chapter before itself, or on an unloaded file, reports false at once.
    if (!m_file.loaded() || entity == beforeEntity)
        return false;
    bool moved = false;
    m_file.change([&] {
        XmlNode root = m_file.root();
        const XmlNode chapter = entityReference(root, entity);
        const XmlNode before = entityReference(root, beforeEntity);
        // moved stays false when either reference is missing, and the file is left unchanged.
        if (chapter.isNull() || before.isNull())
            return false;
        // The old reference is removed and a newly created one with the same name is inserted
        // before the other chapter.
        root.removeChild(chapter);
        root.insertBefore(m_file.document().createEntityReference(entity), before);
        return moved = true;
    });
    return moved;
}

void cBookFile::SetNewTitle(const QString &title, const QString &lang)
{
    if (!m_file.loaded())
        return;
    m_file.change([&] {
        bool titled = false;
        // Every title of the language gets the text; a new title is inserted only when none
        // exists.
        for (XmlNode child : m_file.root().childNodes()) {
            if (isTitleOf(child, lang)) {
                child.setText(title);
                titled = true;
            }
        }
        if (!titled)
            insertTitle(title, lang);
        return true;
    });
}
