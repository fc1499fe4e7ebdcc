#pragma once

#include <QString>
#include <QStringList>

// Writes a whole project (project file, book file, chapter files, image
// folders) in the stored formats, for benchmarks that need a big book.
// The same parameters give the same bytes, so figures stay comparable.
namespace BookGenerator {

struct Size
{
    int chapters = 20;
    int topics = 2000;
    int languages = 5;
    int topicsPerSubchapter = 10;
    // Pictures in each language's image folder: the first ones those the
    // topics show ("picture<topic>.png"), as real books have them.
    int pictures = 0;
};

struct Book
{
    QString projectFile;   // <folder>/Bench.vlp
    QString projectFolder; // <folder>/Bench/
    QString bookFile;
    QStringList chapterFiles; // in book order
    QList<QStringList> chapterTopics; // the topic identifiers of each chapter file
    QStringList languages;    // main language first
    QStringList topicIds;     // in book order
    qint64 chapterBytes = 0;  // all chapter files together

    QString largestChapterFile() const;

    // A topic Author shows editable (every third topic is complete), from
    // the middle of the chapter with the most topics, and its chapter file.
    struct Topic
    {
        QString id;
        QString chapterFile;
    };
    Topic editableTopic() const;
};

// The standard benchmark book: 20 chapters, 2,000 topics, 5 languages.
Book generate(const QString &folder, const Size &size = Size());
// The standard book with another number of topics (and languages, at most
// 20), in a folder of parent named after it.
Book withTopics(const QString &parent, int topics, int languages = Size().languages);
// The same with pictures in each language's image folder, in a folder of parent named after both.
Book withPictures(const QString &parent, int topics, int pictures);
// The numbers of topics a benchmark that shows growth with the book runs
// with: those named on its command line (to profile one), else 500, 2,000
// and 8,000.
QList<int> topicCounts(const QStringList &arguments);

} // namespace BookGenerator
