/*
 * Builds the wording a refused command shows for an element another program changed: whereNow
 * searches the project's chapter files for the element, and retitled and said put together the
 * phrases of the message.
 */
#include "store/ElementGone.h"

#include "store/ElementNow.h"
#include "store/cProject.h"
#include "store/cStack.h"

#include <QFileInfo>

namespace ElementGone {

QString whereNow(const cProject &project, const QString &element, const QString &id, const QString &language)
{
    cStack chapters;
    project.getChapterIDs(chapters);
    // The first chapter file popped that holds the element decides; a listed file that is missing
    // or cannot be parsed is passed over.
    while (chapters.Count() > 0) {
        const QString file = project.getChapterFile(chapters.Pop());
        if (!QFileInfo(file).isFile())
            continue;
        ElementNow moved(element, id, language);
        if (!moved.read(file) || !moved.found())
            continue;
        // A second parse reads that chapter's own title, since the root chapter has an empty
        // identifier.
        ElementNow chapter(QStringLiteral("chapter"), QString(), language);
        chapter.read(file);
        return QStringLiteral("moved to the chapter \"%1\"").arg(chapter.title());
    }
    return Deleted;
}

QString retitled(const QString &title)
{
    return QStringLiteral("retitled \"%1\"").arg(title);
}

QString said(const QString &named, const QString &change)
{
    return named + QStringLiteral(" has been ") + change + QStringLiteral(" by another program meanwhile!");
}

} // namespace ElementGone
