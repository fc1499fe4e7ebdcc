#pragma once

#include <QString>

class cBook;
class cStack;
class XmlDocument;

// The texts of new project, book, chapter, subchapter and topic files and
// the topic document type. Values are escaped as element text, so an author
// or version holding "&" or "<" cannot break a new file.
namespace mTemplates {

// The project file: main language, then the further languages in the order
// they come off the book's language stacks (the stacks are left as they are).
// Raises StoreError::TooManyEntries for more than 20 languages and
// StoreError::BadName for a book file name or abbreviation that is not a
// single path component.
QString NewProjectText(const cBook &book);
// The book file: a title per language (main first), author, version, date, time.
QString NewBookText(const cBook &book);
// languages as cProject::getLanguages fills them (main language popped first).
QString NewChapterText(const QString &title, const cStack &languages);
QString NewSubchapterText(const QString &id, const QString &title, const cStack &languages);
// Each title "uncomplete" and stamped with the time it is written.
QString NewTopicText(const QString &id, const QString &title, const cStack &languages);
// Writes text as one line ended by CR LF, UTF-16 LE with a byte-order mark,
// replacing any file of that name in one step. Raises StoreError on failure.
void WriteNewFile(const QString &path, const QString &text);

// The topic document type, declarations 1 to 27 and 28 to 50.
QString TopicDocType1();
QString TopicDocType2();
// The validation document of a one-language topic: its document type names
// the topic's rules, which are read once and kept.
QString TopicValidationText(const QString &topic);
// Loads the validation document of topic into document with validation on;
// true when it has no parse error (the error stays in document otherwise).
bool ValidateTopic(const QString &topic, XmlDocument &document);

} // namespace mTemplates
