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
// Adds the owner's write bit; false when the file is missing or the change failed.
bool setNormal(const QString &path);

} // namespace FileAttributes
