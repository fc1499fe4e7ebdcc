#pragma once

#include <QString>

class SaxAttributes;

// What the streaming readers of the whole book share.
namespace BookElements {

// "book", "chapter", "subchapter", "topic" or "onelang": the elements whose
// titles and blocks the readers tell apart.
bool isContainer(const QString &name);
// The attribute's value; a missing one raises StoreError and so ends the parse.
QString required(const SaxAttributes &attributes, const QString &name);

} // namespace BookElements
