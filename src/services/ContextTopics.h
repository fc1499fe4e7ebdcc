#pragma once

#include <QMap>
#include <QString>
#include <optional>

// The topic each context-help number of a book is assigned to, read from
// the topics' context records (the last record of a number wins).
namespace ContextTopics {

using Topics = QMap<qint32, QString>;

// The book with its chapters; nothing when it could not be read (the
// parse error has been shown).
std::optional<Topics> read(const QString &bookFile);

} // namespace ContextTopics
