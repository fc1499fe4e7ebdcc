#pragma once

#include <QString>

// The read-only attribute (the project file's in-use marker) as the file's
// write bits: read-only means no write bit for anyone; normal means
// writable by its owner. Judged on the bits alone, never by trying
// access(): the answer is the same for root.
namespace FileAttributes {

// True when the file exists and has no write bit.
bool isReadOnly(const QString &path);
// Removes every write bit; false when the file is missing or the change failed.
bool setReadOnly(const QString &path);
// Adds writeBits (the owner's write bit by default: the write bits a
// marker took away, where they are known); false when the file is missing
// or the change failed.
bool setNormal(const QString &path, unsigned writeBits = 0200);
// The file's write bits (0222 at most); 0 for a missing file.
unsigned writeBits(const QString &path);
// The user the file belongs to, who alone (besides the administrator) may
// change its mode: by name where the system knows one, else by number.
QString owner(const QString &path);

} // namespace FileAttributes
