/*
 * Builds DocBook XML from a book the way the output run does: it writes the parameter stylesheet
 * into a temp folder beside the book, then runs Saxon under Java. The stylesheet and the language,
 * output and cover values are passed as parameters. Success is judged only by whether the DocBook
 * file exists afterwards, and any failure is logged as a warning.
 */
#include "support/DocBookRun.h"

#include "output/JavaOptions.h"
#include "output/ParameterStylesheet.h"
#include "platform/sys/ExternalProcess.h"
#include "platform/sys/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace DocBookRun {

QString transform(const QString &bookFile, const QString &language, const QString &out, const QString &cover)
{
    const QString folder = QFileInfo(bookFile).absolutePath();
    const QString temp = folder + QStringLiteral("/temp");
    const QString stylesheet = temp + QStringLiteral("/vellumor_temp.xsl");
    const QString docBook = temp + QStringLiteral("/vellumor.xml");
    QString error;
    if (!QDir().mkpath(temp)
        || !ParameterStylesheet::write(ProgramFolder::file(QStringLiteral("xsl/vellumor.xsl")), stylesheet, &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    // Order: the Java options first, then classpath, main class, "-o" target, the source book, the
    // stylesheet and last the parameter values.
    const QStringList arguments = JavaOptions::ownBook() + QStringList{QStringLiteral("-cp"), ProgramFolder::file(QStringLiteral("saxon/saxon.jar")),
                                              QStringLiteral("com.icl.saxon.StyleSheet"), QStringLiteral("-o"), docBook,
                                              bookFile, stylesheet}
                                  + ParameterStylesheet::arguments(language, out, cover);
    const ExternalProcess::Result run = ExternalProcess::run(QStringLiteral("java"), arguments, folder);
    // Existence of the output decides, not the exit code; on failure the start error and the
    // tool's output are both logged.
    if (!QFile::exists(docBook)) {
        qWarning("Saxon: %s %s", qPrintable(run.errorString), qPrintable(run.output));
        return {};
    }
    return docBook;
}

} // namespace DocBookRun
