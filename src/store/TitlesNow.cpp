/*
 * Reads the titles a new title must stand beside straight from the chapter files, under the
 * command's lock. inside parses one element with ElementNow, and of pairs that element's content
 * ids with their titles. ofBook reads only the title of each top-level chapter the project lists.
 * taken looks for a clash in any letter case, and refuse turns a clash into the StoreError that
 * fits what the window had shown.
 */
#include "store/TitlesNow.h"

#include "platform/dialogs/MessageText.h"
#include "store/ElementNow.h"
#include "store/StoreError.h"
#include "store/cProject.h"
#include "store/cStack.h"

#include <QFileInfo>

namespace TitlesNow {

namespace {

// A false read becomes an exception, so callers need not test each read.
void check(bool read)
{
    if (!read)
        throw StoreError(StoreError::ParseErrorShown, QStringLiteral("The chapter file can not be read."));
}

} // namespace

QList<Title> inside(const QString &chapterFile, const QString &element, const QString &id, const QString &language,
                    const QString &fallback)
{
    ElementNow now(element, id, language, fallback);
    check(now.read(chapterFile));
    return of(now);
}

QList<Title> of(const ElementNow &now)
{
    QList<Title> titles;
    // contentIds() and contents() are read as parallel lists in the file's order: entry i of one
    // titles entry i of the other.
    for (qsizetype i = 0; i < now.contentIds().size(); ++i)
        titles << Title{now.contentIds().at(i), now.contents().at(i)};
    return titles;
}

QList<Title> ofBook(const cProject &project, const QString &language, const QString &fallback)
{
    QList<Title> titles;
    cStack chapters;
    project.getChapterIDs(chapters);
    while (chapters.Count() > 0) {
        const QString id = chapters.Pop();
        const QString file = project.getChapterFile(id);
        // A listed chapter whose file is missing is skipped rather than raising an error.
        if (!QFileInfo(file).isFile())
            continue;
        // Its title only: the rest of each chapter file is not read.
        ElementNow chapter(QStringLiteral("chapter"), QString(), language, fallback);
        check(chapter.readTitle(file));
        titles << Title{id, chapter.title()};
    }
    return titles;
}

std::optional<Title> taken(const QList<Title> &titles, const QString &title, const QString &except)
{
    // Example: "Intro" clashes with "intro". except skips the element being retitled, so keeping
    // its own title is no clash.
    for (const Title &other : titles)
        if (other.id != except && other.title.toLower() == title.toLower())
            return other;
    return std::nullopt;
}

void refuse(const QString &taken, const Title &found, const std::optional<Seen> &seen)
{
    const auto told = [&taken](const QString &what) {
        throw StoreError(StoreError::Refused, MessageText::withReason(taken, what));
    };
    // told always throws, so the first test that holds ends the call. The title test below is
    // case-sensitive: if the window showed "Notes" and the file now says "notes", it is reported
    // as retitled.
    if (!seen)
        told(QStringLiteral("Another program has added \"%1\" there meanwhile.").arg(found.title));
    if (!seen->there)
        told(QStringLiteral("Another program has moved \"%1\" there meanwhile.").arg(found.title));
    if (seen->title != found.title)
        told(QStringLiteral("Another program has retitled \"%1\" \"%2\" meanwhile.").arg(seen->title, found.title));
    // The window showed it so: the user saw the title taken.
    throw StoreError(StoreError::TitleTaken, taken);
}

} // namespace TitlesNow
