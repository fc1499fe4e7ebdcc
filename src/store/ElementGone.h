#pragma once

#include <QString>

class cProject;

// What another program did to an element a window shows: the refusal of a
// command that finds the element gone from its chapter file, or otherwise
// than the window shows it, says what changed instead of only that
// nothing was found.
namespace ElementGone {

// whereNow's word for an element no chapter file holds.
inline const QString Deleted = QStringLiteral("deleted");

// "deleted", or "moved to the chapter "T"" when a chapter file project
// lists holds element (a "topic" or "subchapter") of the identifier now,
// T being that chapter's title in language.
QString whereNow(const cProject &project, const QString &element, const QString &id, const QString &language);
// "retitled "T"".
QString retitled(const QString &title);
// named ("Topic "X"") and what happened to it: "... has been deleted by
// another program meanwhile!"
QString said(const QString &named, const QString &change);

} // namespace ElementGone
