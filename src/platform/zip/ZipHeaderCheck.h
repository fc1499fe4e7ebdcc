#pragma once

#include <QString>

// libzip finds an archive whose local headers disagree with its central
// directory but does not say where; this names the first entry that does.
namespace ZipHeaderCheck {

// The name of the first entry whose local header differs from its central
// directory record (signature, name, method, time, and checksum and sizes
// where the header holds them); empty when none is found or the directory
// cannot be read.
QString firstMismatch(const QString &path);

} // namespace ZipHeaderCheck
