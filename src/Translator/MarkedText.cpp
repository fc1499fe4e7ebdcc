/*
 * Converts a unit's runs to and from marked text. PieceRuns reads the unit's piece nodes into
 * runs. FromRuns escapes each run and wraps every non-plain run in its marks, and ToRuns scans for
 * marks to cut the string back into runs, unescaping each one. Both directions read one mark
 * table, so changing a mark pair changes writing and reading together.
 */
#include "Translator/MarkedText.h"

#include "Translator/TextTreeNode.h"
#include "store/mCommon.h"

#include <array>

namespace MarkedText {

namespace {

struct Marks
{
    TextRun::Kind kind;
    QString open;
    QString close;
};

const std::array<Marks, 3> &allMarks()
{
    // Static local, built on first use; writing and scanning both walk it in this order.
    static const std::array<Marks, 3> marks{{
        {TextRun::Bold, QStringLiteral("<BOLD_mark>"), QStringLiteral("</BOLD_mark>")},
        {TextRun::Link, QStringLiteral("<LINK_mark>"), QStringLiteral("</LINK_mark>")},
        {TextRun::InternalLink, QStringLiteral("<ILINK_mark>"), QStringLiteral("</ILINK_mark>")},
    }};
    return marks;
}

QString unescaped(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    // "&amp;" is undone last, so "&amp;lt;" becomes "&lt;" and not "<".
    return text.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// Plain and bold text join the run before them of their kind: only links
// are told apart from their neighbours.
void append(QList<TextRun> &runs, TextRun::Kind kind, QStringView escaped)
{
    if (escaped.isEmpty())
        return;
    // Two bold runs in a row, "<BOLD_mark>a</BOLD_mark><BOLD_mark>b</BOLD_mark>", give one Bold
    // "ab"; the same with LINK marks gives two Link runs.
    const bool joins = !runs.isEmpty() && runs.last().kind == kind && (kind == TextRun::Plain || kind == TextRun::Bold);
    if (joins)
        runs.last().text += unescaped(escaped.toString());
    else
        runs.append({kind, unescaped(escaped.toString())});
}

} // namespace

QList<TextRun> PieceRuns(const TextTreeNode &unit)
{
    QList<TextRun> runs;
    // Piece texts are taken as they stand; a piece of an unlisted tag is skipped.
    for (const TextTreeNode *piece = unit.firstChild(); piece; piece = piece->nextSibling()) {
        const QString tag = piece->Tag.toString();
        if (tag == QLatin1String("text"))
            runs.append({TextRun::Plain, piece->Text});
        else if (tag == QLatin1String("boldtext"))
            runs.append({TextRun::Bold, piece->Text});
        else if (tag == QLatin1String("linktext"))
            runs.append({TextRun::Link, piece->Text});
        else if (tag == QLatin1String("internallink"))
            runs.append({TextRun::InternalLink, piece->Text});
    }
    return runs;
}

QString FromPieces(const TextTreeNode &unit)
{
    return FromRuns(PieceRuns(unit));
}

QString FromRuns(const QList<TextRun> &runs)
{
    QString marked;
    for (const TextRun &run : runs) {
        // Escaping comes first, so a literal "<BOLD_mark>" inside a run is written as
        // "&lt;BOLD_mark&gt;" and is not read back as a mark.
        const QString text = mCommon::EscapeXml(run.text);
        if (run.kind == TextRun::Plain) {
            marked += text;
            continue;
        }
        for (const Marks &marks : allMarks()) {
            if (marks.kind == run.kind)
                marked += marks.open + text + marks.close;
        }
    }
    return marked;
}

QList<TextRun> ToRuns(const QString &marked)
{
    QList<TextRun> runs;
    TextRun::Kind kind = TextRun::Plain;
    qsizetype runStart = 0;
    qsizetype position = 0;
    // Only "<" can start a mark, so the scan jumps from one "<" to the next; a "<" that starts no
    // mark is stepped over by one character.
    while ((position = marked.indexOf(QLatin1Char('<'), position)) >= 0) {
        const Marks *found = nullptr;
        bool opening = false;
        const QStringView rest = QStringView(marked).mid(position);
        for (const Marks &marks : allMarks()) {
            // No mark is a prefix of another, so at most one entry and one direction match here.
            if (rest.startsWith(marks.open) || rest.startsWith(marks.close)) {
                found = &marks;
                opening = rest.startsWith(marks.open);
            }
        }
        if (!found) {
            ++position;
            continue;
        }
        append(runs, kind, QStringView(marked).mid(runStart, position - runStart));
        // Any close mark returns to plain text, whichever mark was open; marks do not nest.
        kind = opening ? found->kind : TextRun::Plain;
        position += opening ? found->open.size() : found->close.size();
        runStart = position;
    }
    // The tail after the last mark; after an open mark with no close it keeps that mark's kind.
    append(runs, kind, QStringView(marked).mid(runStart));
    return runs;
}

} // namespace MarkedText
