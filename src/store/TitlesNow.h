#pragma once

#include <QList>
#include <QString>
#include <optional>

class ElementNow;
class cProject;

// The titles beside which a title dialog's title is to stand, as the files
// hold them now: a command checks them again under the lock of its change,
// since another program may have added, moved or retitled an element
// there since its window looked.
namespace TitlesNow {

struct Title
{
    QString id; // the element's identifier (a top-level chapter's in the project file)
    QString title;
};

// What a window showed of an element when its user chose the title: the
// element's title there, and whether it stood where the title is to go.
struct Seen
{
    QString title;
    bool there = false;
};

// The subchapters and topics right inside the element (a "chapter" with an
// empty id, or a "subchapter") of chapterFile, titled in language (or, where
// they have none, in fallback), in the file's order. Raises
// StoreError::ParseErrorShown when the file does not parse.
QList<Title> inside(const QString &chapterFile, const QString &element, const QString &id, const QString &language,
                    const QString &fallback = {});
// The same, as now read them (in a pass of its own or of a rewrite).
QList<Title> of(const ElementNow &now);
// The book's top-level chapters as project lists them, titled in language
// (or fallback).
QList<Title> ofBook(const cProject &project, const QString &language, const QString &fallback = {});
// The first of titles other than the element except that bears title in
// any letter case.
std::optional<Title> taken(const QList<Title> &titles, const QString &title, const QString &except);
// Refuses a title that found bears in the files: StoreError::TitleTaken
// with the command's message taken where the window showed found there under
// that title (seen; none where it showed no such element), else
// StoreError::Refused with what another program did.
[[noreturn]] void refuse(const QString &taken, const Title &found, const std::optional<Seen> &seen);

} // namespace TitlesNow
