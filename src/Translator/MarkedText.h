#pragma once

#include "Translator/TextRun.h"

#include <QList>
#include <QString>

class TextTreeNode;

// Marked text: the text of one translation unit as one string, its runs
// between literal marks ("<BOLD_mark>" ... "</BOLD_mark>", "<LINK_mark>" ...
// "</LINK_mark>", "<ILINK_mark>" ... "</ILINK_mark>"). The run texts are
// escaped for "&", "<" and ">", so a run that reads like a mark stays text.
namespace MarkedText {

// The runs of a unit's pieces in order: "text" plain, "boldtext" bold,
// "linktext" a link label, "internallink" an internal link; pieces of any
// other kind give nothing.
QList<TextRun> PieceRuns(const TextTreeNode &unit);
// The marked text of a unit's pieces.
QString FromPieces(const TextTreeNode &unit);

QString FromRuns(const QList<TextRun> &runs);
// The runs of marked text; adjacent runs of a link kind stay apart, empty
// runs are dropped.
QList<TextRun> ToRuns(const QString &marked);

} // namespace MarkedText
