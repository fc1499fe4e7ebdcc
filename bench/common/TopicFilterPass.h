#pragma once

#include "common/BookGenerator.h"

#include <QStringList>

// The baseline of the benchmarks that rewrite chapter files: one pass of
// every chapter file of a book through the topic filter, each replacing its
// first topic by that topic's own text.
class TopicFilterPass
{
public:
    // Cuts the first topic of every chapter file.
    explicit TopicFilterPass(const BookGenerator::Book &book);

    void run() const;

private:
    const BookGenerator::Book &m_book;
    QStringList m_firstTopicXml;
};
