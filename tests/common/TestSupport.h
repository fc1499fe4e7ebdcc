#pragma once

#include <QByteArray>
#include <QString>

// Test helpers shared by every test folder.
namespace TestSupport {

// A file or folder under tests/fixtures.
QString fixture(const QString &relative);
// Copies a fixture folder (recursively) into target; false on any failure.
bool copyTree(const QString &source, const QString &target);
QByteArray readAll(const QString &path);
// The text of a UTF-16 LE file with a byte-order mark, as the project files are written.
QString readUtf16(const QString &path);
bool writeAll(const QString &path, const QByteArray &bytes);

} // namespace TestSupport
