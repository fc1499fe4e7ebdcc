#pragma once

#include <QByteArray>
#include <functional>

class StoreFixture;

// A write of one file of a project by a program, as each kind of file is
// written: "done", or why it was refused.
namespace ProjectWrites {

using Write = std::function<QByteArray(const StoreFixture &)>;

// German added to the project file.
Write projectFile();
// The book's German title set in the book file.
Write bookFile();
// French added to the chapter file "chapter1.xml", which the fixture must have.
Write chapterFile();

} // namespace ProjectWrites
