#pragma once

#include <QMap>
#include <QString>
#include <QUrl>

// The programs' help as the build lays it out beside a compiled help file
// ("author.chm"): the compiled file of the main language, one of each
// further language ("author_de.chm"), and in "help/" the context-help map
// of the documented windows and a framed HTML copy of each language
// ("help/en/index.html") with the page of each context number.
class InstalledHelp
{
public:
    // The language the help is written in first, the one shown when it has
    // none of the user's.
    static const QString MainLanguage;
    // Context number to page ("ch02s03.html#topic12") of one framed copy.
    using ContextPages = QMap<qint32, QString>;

    explicit InstalledHelp(const QString &compiledFile);

    // The user's language when the help has a framed copy in it, else the main language.
    QString language() const;
    QString framesFolder(const QString &language) const;
    // The framed copy's contents page in language().
    QString contentsPage() const;
    // The page mapped to the context number in language(); the contents
    // page for 0 and for a number the help does not map.
    QUrl page(qint32 contextId) const;
    // The compiled file in language(), the main language's when there is none.
    QString compiledFile() const;
    // The context-help map of the windows the help documents.
    QString formsMap() const;

    // The pages of a framed copy's context numbers; none when it has no list.
    static ContextPages readContextPages(const QString &framesFolder);
    // Writes the list of a framed copy whole; false when it could not.
    static bool writeContextPages(const QString &framesFolder, const ContextPages &pages);

private:
    QString m_folder;
    QString m_baseName;
};
