#include "store/TitlesNow.h"

#include "store/ElementNow.h"
#include "store/StoreError.h"
#include "store/cProject.h"
#include "store/cStack.h"

#include <QFileInfo>

namespace TitlesNow {

namespace {

void check(bool read)
{
    if (!read)
        throw StoreError(StoreError::ParseErrorShown, QStringLiteral("The chapter file can not be read."));
}

} // namespace

QList<Title> inside(const QString &chapterFile, const QString &element, const QString &id, const QString &language)
{
    ElementNow now(element, id, language);
    check(now.read(chapterFile));
    return of(now);
}

QList<Title> of(const ElementNow &now)
{
    QList<Title> titles;
    for (qsizetype i = 0; i < now.contentIds().size(); ++i)
        titles << Title{now.contentIds().at(i), now.contents().at(i)};
    return titles;
}

QList<Title> ofBook(const cProject &project, const QString &language)
{
    QList<Title> titles;
    cStack chapters;
    project.getChapterIDs(chapters);
    while (chapters.Count() > 0) {
        const QString id = chapters.Pop();
        const QString file = project.getChapterFile(id);
        if (!QFileInfo(file).isFile())
            continue;
        // Its title only: the rest of each chapter file is not read.
        ElementNow chapter(QStringLiteral("chapter"), QString(), language);
        check(chapter.readTitle(file));
        titles << Title{id, chapter.title()};
    }
    return titles;
}

std::optional<Title> taken(const QList<Title> &titles, const QString &title, const QString &except)
{
    for (const Title &other : titles)
        if (other.id != except && other.title.toLower() == title.toLower())
            return other;
    return std::nullopt;
}

QString givenBy(const Title &found, const std::optional<QString> &shownTitle)
{
    if (!shownTitle)
        return QStringLiteral("Another program has added \"%1\" there meanwhile.").arg(found.title);
    if (*shownTitle != found.title)
        return QStringLiteral("Another program has retitled \"%1\" \"%2\" meanwhile.").arg(*shownTitle, found.title);
    return QStringLiteral("Another program has moved \"%1\" there meanwhile.").arg(found.title);
}

} // namespace TitlesNow
