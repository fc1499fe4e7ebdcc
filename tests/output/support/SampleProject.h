#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The sample project of examples/, copied for a test, and what its chapter
// files hold for one language.
namespace SampleProject {

struct Topic
{
    // The chapter file holding the topic.
    QString chapter;
    QString id;
    QString title;
    // "online", "print" or "" for both.
    QString output;
    bool complete = false;
    // The image references of the topic's block in the language, as written.
    QStringList images;
    // The text each paragraph of the block begins with, up to its first
    // element, of the paragraphs that go into print.
    QStringList printedParagraphs;
    // The index keywords of the block: "primary", or "primary / secondary".
    QStringList keywords;
};

// Copies the project file and its folder into folder; the project file.
QString copy(const QString &folder);
// Replaces the first match of pattern (a regular expression, "." matching
// line ends too) in a project file of UTF-16 text with replacement as it
// is; false when none matches.
bool edit(const QString &file, const QString &pattern, const QString &replacement);
// The topics of a project folder's chapter files, with their titles and
// images in language, in book order.
QList<Topic> topics(const QString &projectFolder, const QString &language);
// The topics that go into output out ("online" or "print").
QList<Topic> topics(const QString &projectFolder, const QString &language, const QString &out);
// The titles of the topics that go into output out.
QStringList titles(const QString &projectFolder, const QString &language, const QString &out);
// Per chapter file, the first words of the first printed paragraph of its
// first printed topic: text that a printed book of the language holds.
QStringList chapterOpenings(const QString &projectFolder, const QString &language);
// The index keywords of the topics that go into output out, in book order.
QStringList keywords(const QString &projectFolder, const QString &language, const QString &out);
// Every image file of the language's blocks, relative to the language's image folder.
QStringList imageFiles(const QString &projectFolder, const QString &language);

} // namespace SampleProject
