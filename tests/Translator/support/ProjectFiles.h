#pragma once

#include "common/ProjectFiles.h"

#include <QString>
#include <QStringList>

// The text of the sample's files as a test reads and writes them.
namespace ProjectFiles {

// A file's text (UTF-16 LE after its byte-order mark). The sample's files
// end in a line break after the root, which no rewrite keeps: it is left out.
QString textOf(const QString &path);
// Writes text as UTF-16 LE with a byte-order mark.
void writeText(const QString &path, const QString &text);
// The chapter text with the stamp of the topic's title in language replaced.
QString withStamp(QString text, const QString &id, const QString &language, const QString &stamp);

} // namespace ProjectFiles
