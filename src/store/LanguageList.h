#pragma once

#include "platform/xml/XmlDocument.h"

#include <QList>
#include <QString>
#include <QStringList>

// The installed language list "langs.xml" of the program folder (never
// written): a root "langs" whose child elements are the languages, each
// with the children "name", "abbrev" and "wordcode". Names are matched
// exactly as they stand in the file.
class LanguageList
{
public:
    // "File with available languages is missing! Please reinstall application."
    static const QString MissingMessage;
    // "File with available languages is damaged!"
    static const QString DamagedMessage;

    // The list of the program folder.
    static QString path();
    // Loads the file with validation; false (the list stays empty) when it
    // does not load or its root is not "langs".
    bool Load(const QString &path);
    // The language entries: the root's child elements, in file order.
    QList<XmlNode> entries() const;
    // Every "name" child's text, entry by entry in file order (an entry
    // with two names is listed twice); empty names are left out.
    QStringList names() const;
    // The abbreviation of the first entry whose first "name" is name and
    // that has an abbreviation; "" when there is none.
    QString abbreviation(const QString &name) const;
    // The first child element of node with that name; null when there is none.
    static XmlNode FindChild(const XmlNode &node, const QString &name);

private:
    XmlDocument m_document;
    bool m_loaded = false;
};
