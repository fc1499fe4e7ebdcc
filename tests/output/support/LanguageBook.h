#pragma once

#include <QList>
#include <QString>

// A small project written from scratch in one language, its main one: a
// book title, one chapter and a few topics, each with a keyword and a
// paragraph, every title locked, no pictures. For runs that check how a
// language's text comes out.
struct LanguageBook
{
    struct Topic
    {
        QString title;
        QString keyword;
        QString paragraph;
    };

    QString languageName; // as the language list names it, "Russian"
    QString language;     // its abbreviation, "ru"
    QString title;
    QString chapter;
    QList<Topic> topics;

    // Writes the project file "Book.vlp" and its folder "Book" into folder;
    // the project file, or "" when a file could not be written.
    QString write(const QString &folder) const;
};
