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

// The subchapters and topics right inside the element (a "chapter" with an
// empty id, or a "subchapter") of chapterFile, titled in language, in the
// file's order. Raises StoreError::ParseErrorShown when the file does not parse.
QList<Title> inside(const QString &chapterFile, const QString &element, const QString &id, const QString &language);
// The same, as now read them (in a pass of its own or of a rewrite).
QList<Title> of(const ElementNow &now);
// The book's top-level chapters as project lists them, titled in language.
QList<Title> ofBook(const cProject &project, const QString &language);
// The first of titles other than the element except that bears title in
// any letter case.
std::optional<Title> taken(const QList<Title> &titles, const QString &title, const QString &except);
// What another program did that found bears its title: shownTitle is what
// the window shows for that element, none where it shows no such element.
QString givenBy(const Title &found, const std::optional<QString> &shownTitle);

} // namespace TitlesNow
