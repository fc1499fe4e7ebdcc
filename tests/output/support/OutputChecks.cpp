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
        QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--valid"), docBook});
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

QStringList fontsNotEmbedded(const QString &pdf)
{
    QStringList notEmbedded;
    for (const QString &font : pdfFonts(pdf)) {
        // The columns after the name and type: encoding, emb, sub, uni, object number, generation.
        const QStringList columns = font.simplified().split(QLatin1Char(' '));
        if (columns.size() < 7 || columns.at(columns.size() - 5) != u"yes")
            notEmbedded << font;
    }
    return notEmbedded;
}

QStringList chmKeywords(const QString &chm, const QString &folder)
{
    ExternalProcess::run(QStringLiteral("extract_chmLib"), {chm, folder});
    // The index file is written in the help's single-byte encoding.
    const QString index = QString::fromLatin1(TestSupport::readAll(folder + QStringLiteral("/index.hhk")));
    static const QRegularExpression token(
        QStringLiteral("<(/?)UL>|<OBJECT type=\"text/sitemap\">\\s*<param name=\"Name\" value=\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    QStringList keywords;
    QStringList path;
    qsizetype depth = 0;
    for (QRegularExpressionMatchIterator it = token.globalMatch(index); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart(2) < 0) {
            depth += match.capturedLength(1) == 0 ? 1 : -1;
            continue;
        }
        path.resize(std::max<qsizetype>(depth, 1));
        path.last() = QTextDocumentFragment::fromHtml(match.captured(2)).toPlainText();
        keywords << path.join(QStringLiteral(" / "));
    }
    return keywords;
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
