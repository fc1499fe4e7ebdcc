#include "support/OutputChecks.h"

#include "common/TestSupport.h"
#include "platform/sys/ExternalProcess.h"
#include "support/SampleProject.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace OutputChecks {

QStringList entries(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

QString docBookErrors(const QString &docBook)
{
    const ExternalProcess::Result run = ExternalProcess::run(
        QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--dtdvalid"),
                                    QStringLiteral("/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd"), docBook});
    if (!run.started)
        return run.errorString;
    return run.exitCode == 0 ? QString() : run.output;
}

QStringList chmFiles(const QString &chm)
{
    QStringList files;
    const ExternalProcess::Result run = ExternalProcess::run(QStringLiteral("enum_chmLib"), {chm});
    static const QRegularExpression path(QStringLiteral("\\s(/\\S*)$"));
    for (const QString &line : run.output.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = path.match(line);
        if (match.hasMatch() && !match.captured(1).startsWith(QLatin1String("/#")) && !match.captured(1).startsWith(QLatin1String("/$")))
            files << match.captured(1);
    }
    return files;
}

QString chmText(const QString &chm, const QString &folder)
{
    ExternalProcess::run(QStringLiteral("extract_chmLib"), {chm, folder});
    QString text;
    QDirIterator it(folder, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        text += htmlText(it.next()) + QLatin1Char('\n');
    return text;
}

QString pdfText(const QString &pdf)
{
    return ExternalProcess::run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
        .output;
}

QStringList pdfFonts(const QString &pdf)
{
    const QStringList lines = ExternalProcess::run(QStringLiteral("pdffonts"), {pdf}).output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.mid(2);
}

QString htmlText(const QString &file)
{
    return QTextDocumentFragment::fromHtml(QString::fromUtf8(TestSupport::readAll(file))).toPlainText();
}

QString titleMismatch(const QString &text, const QString &projectFolder, const QString &language, const QString &out)
{
    for (const SampleProject::Topic &topic : SampleProject::topics(projectFolder, language)) {
        const bool wanted = topic.output.isEmpty() || topic.output == out;
        if (text.contains(topic.title) != wanted)
            return (wanted ? QStringLiteral("missing: ") : QStringLiteral("not wanted: ")) + topic.title;
    }
    return {};
}

bool endsAsDone(const QStringList &log, const QString &result)
{
    static const QRegularExpression time(QStringLiteral("^Time: \\d\\d+:\\d\\d$"));
    return log.size() >= 5 && log.at(log.size() - 5) == QStringLiteral("OUTPUT: ") + result && log.at(log.size() - 4).isEmpty()
        && time.match(log.at(log.size() - 3)).hasMatch() && log.at(log.size() - 2).isEmpty()
        && log.last() == QStringLiteral("Done.");
}

} // namespace OutputChecks
