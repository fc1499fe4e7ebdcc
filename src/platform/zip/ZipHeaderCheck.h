#pragma once

#include <QString>

// Finds an archive whose local headers disagree with its central directory,
// which libzip reads past without a word, and names the entry.
namespace ZipHeaderCheck {

// The name of the first entry whose local header differs from its central
// directory record (signature, name, method, and checksum and sizes
// where the header holds them); empty when none is found or the directory
// cannot be read.
QString firstMismatch(const QString &path);

} // namespace ZipHeaderCheck
