#pragma once

#include <QString>
#include <QStringList>

// Looks into what an output run made: listings and texts of its results,
// with the real tools that read them.
namespace OutputChecks {

// Every entry name below folder, relative, sorted ("img/en/a.png").
QStringList entries(const QString &folder);
// Validity by the DTD the document's DOCTYPE names, found through the XML
// catalog (the DocBook 4.5 DTD is installed): "" when valid, else the
// validator's messages.
QString docBookErrors(const QString &docBook);
// The files of a compiled help file, as enum_chmLib lists them ("/toc.hhc").
QStringList chmFiles(const QString &chm);
// The help file's pages extracted into folder; their text, joined.
QString chmText(const QString &chm, const QString &folder);
// The text pdftotext reads from a PDF.
QString pdfText(const QString &pdf);
// The fonts pdffonts lists in a PDF, a line each.
QStringList pdfFonts(const QString &pdf);
// The lines of pdfFonts whose font is not embedded.
QStringList fontsNotEmbedded(const QString &pdf);
// The keywords of a compiled help file's index, as its index file lists
// them: a main term alone, a sub-term after its main term and " / ".
QStringList chmKeywords(const QString &chm, const QString &folder);
// The text of a UTF-8 file with its character references resolved.
QString htmlText(const QString &file);
// "" when text holds the title of every topic of the project folder's
// language that goes into output out, and of none that goes only into the
// other output; else the first title found wrong.
QString titleMismatch(const QString &text, const QString &projectFolder, const QString &language, const QString &out);
// The log's last lines after "OUTPUT: ": true when they are the path, the
// time and "Done." as a finished run writes them.
bool endsAsDone(const QStringList &log, const QString &result);

} // namespace OutputChecks
