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
// them: a main term alone, a sub-term after its main term and " / ". The
// index file is read in the code page given.
QStringList chmKeywords(const QString &chm, const QString &folder, const QByteArray &codePage = "windows-1252");
// The entries of the help's contents file (extracted into folder before),
// as the tree shows them, read in the code page given.
QStringList chmContents(const QString &folder, const QByteArray &codePage);
// What the help file's system record says: the locale it is made for and
// the title bytes (in the locale's code page), as test_chmLib extracts it.
struct ChmSystem
{
    quint32 lcid = 0;
    QByteArray title;
};
ChmSystem chmSystem(const QString &chm, const QString &folder);
// The text of a page with its character references resolved, read in the
// character set its head declares (UTF-8 when it declares none).
QString htmlText(const QString &file);
// "" when text holds the title of every topic of the project folder's
// language that goes into output out, and of none that goes only into the
// other output; else the first title found wrong.
QString titleMismatch(const QString &text, const QString &projectFolder, const QString &language, const QString &out);
// The log's last lines after "OUTPUT: ": true when they are the path, the
// time and "Done." as a finished run writes them.
bool endsAsDone(const QStringList &log, const QString &result);
// The same with the last line given ("Done with warnings: ...").
bool endsAs(const QStringList &log, const QString &result, const QString &last);

} // namespace OutputChecks
