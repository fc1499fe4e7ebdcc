/*
 * Inspects what an output run produced by running external tools and reading what they print or
 * extract. Those tools are xmllint, the chmLib utilities, pdftotext and pdffonts. Sitemap files
 * (.hhk index, .hhc contents) are parsed into nested name paths, and the CHM's #SYSTEM record into
 * its title and locale. The log checks match the closing lines a finished run writes.
 */
#include "support/OutputChecks.h"

#include "common/TestSupport.h"
#include "platform/sys/ExternalProcess.h"
#include "support/SampleProject.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocumentFragment>

namespace OutputChecks {

QStringList entries(const QString &folder)
{
    QStringList names;
    // Hidden and System flags list dotfiles too; directories appear as entries alongside files,
    // and sorting gives a stable order to compare.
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
    // A tool that did not start yields its error string, so the result is never empty then and
    // counts as invalid.
    if (!run.started)
        return run.errorString;
    return run.exitCode == 0 ? QString() : run.output;
}

QStringList chmFiles(const QString &chm)
{
    QStringList files;
    const ExternalProcess::Result run = ExternalProcess::run(QStringLiteral("enum_chmLib"), {chm});
    // Takes the last whitespace-led token starting with "/" on a line, e.g. "... /toc.hhc" gives
    // "/toc.hhc"; internal "/#" and "/$" entries are dropped.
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
    // Every .html file below folder is read, including any that were there before the extract.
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
    // Drops pdffonts' header line and its dashed separator line.
    return lines.mid(2);
}

QStringList fontsNotEmbedded(const QString &pdf)
{
    QStringList notEmbedded;
    for (const QString &font : pdfFonts(pdf)) {
        // The columns after the name and type: encoding, emb, sub, uni, object number, generation.
        const QStringList columns = font.simplified().split(QLatin1Char(' '));
        // Counting from the end keeps the emb column right when the name or type holds spaces.
        // E.g. "F TrueType WinAnsi yes no yes 12 0" has 8 columns, and index 3 is "yes". Shorter
        // lines count as not embedded.
        if (columns.size() < 7 || columns.at(columns.size() - 5) != u"yes")
            notEmbedded << font;
    }
    return notEmbedded;
}

namespace {

// The "Name" values of a sitemap's entries with their nesting: a value
// after the names of the entries around it and " / ".
QStringList sitemapNames(const QString &sitemap)
{
    // Matches either an <UL> or </UL> tag, capture 1 being "/" for the closing one, or a sitemap
    // OBJECT whose first param is Name, with its value in capture 2.
    static const QRegularExpression token(
        QStringLiteral("<(/?)UL>|<OBJECT type=\"text/sitemap\">\\s*<param name=\"Name\" value=\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    QStringList path;
    qsizetype depth = 0;
    for (QRegularExpressionMatchIterator it = token.globalMatch(sitemap); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart(2) < 0) {
            // A UL tag: an opening one goes one level deeper, a closing one comes back up.
            depth += match.capturedLength(1) == 0 ? 1 : -1;
            continue;
        }
        // Resizing keeps the names of enclosing entries and drops deeper ones. Example: UL A UL B
        // /UL C gives "A", then "A / B", then "C"; entries before any UL count as depth 1.
        path.resize(std::max<qsizetype>(depth, 1));
        // fromHtml resolves character references such as &amp; in the value.
        path.last() = QTextDocumentFragment::fromHtml(match.captured(2)).toPlainText();
        names << path.join(QStringLiteral(" / "));
    }
    return names;
}

QString decoded(const QByteArray &bytes, const QByteArray &codePage)
{
    QStringDecoder decoder(codePage.constData());
    return decoder.decode(bytes);
}

} // namespace

QStringList chmKeywords(const QString &chm, const QString &folder, const QByteArray &codePage)
{
    ExternalProcess::run(QStringLiteral("extract_chmLib"), {chm, folder});
    return sitemapNames(decoded(TestSupport::readAll(folder + QStringLiteral("/index.hhk")), codePage));
}

QStringList chmContents(const QString &folder, const QByteArray &codePage)
{
    QStringList entries;
    // Each entry by itself, as the tree shows it.
    for (const QString &path : sitemapNames(decoded(TestSupport::readAll(folder + QStringLiteral("/toc.hhc")), codePage)))
        entries << path.section(QStringLiteral(" / "), -1);
    return entries;
}

ChmSystem chmSystem(const QString &chm, const QString &folder)
{
    const QString file = folder + QStringLiteral("/system.bin");
    // test_chmLib copies the internal /#SYSTEM file out to system.bin for reading.
    ExternalProcess::run(QStringLiteral("test_chmLib"), {chm, QStringLiteral("/#SYSTEM"), file});
    const QByteArray bytes = TestSupport::readAll(file);
    // A version, then records of a code, a length and the data, all little-endian.
    const auto number = [&](qsizetype at, int size) {
        quint32 value = 0;
        // Little-endian: the bytes 03 00 read with size 2 give 3, since the loop starts at the
        // highest byte and shifts it up.
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | quint8(bytes.at(at + i));
        return value;
    };
    enum Code { Title = 3, Locale = 4 };
    ChmSystem system;
    // Skips the 4-byte version and needs 4 bytes for each record's code and length; a record whose
    // data would run past the end stops the loop.
    for (qsizetype at = 4; at + 4 <= bytes.size();) {
        const quint32 code = number(at, 2);
        const qsizetype length = number(at + 2, 2);
        if (at + 4 + length > bytes.size())
            break;
        if (code == Title && length > 0)
            system.title = bytes.mid(at + 4, length - 1); // it ends with NUL
        if (code == Locale && length >= 4)
            system.lcid = number(at + 4, 4);
        at += 4 + length;
    }
    return system;
}

QString htmlText(const QString &file)
{
    const QByteArray bytes = TestSupport::readAll(file);
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    return QTextDocumentFragment::fromHtml(decoder.decode(bytes)).toPlainText();
}

QString titleMismatch(const QString &text, const QString &projectFolder, const QString &language, const QString &out)
{
    for (const SampleProject::Topic &topic : SampleProject::topics(projectFolder, language)) {
        // A topic with no output set goes into every output, otherwise only into out; the first
        // title whose presence disagrees is reported.
        const bool wanted = topic.output.isEmpty() || topic.output == out;
        if (text.contains(topic.title) != wanted)
            return (wanted ? QStringLiteral("missing: ") : QStringLiteral("not wanted: ")) + topic.title;
    }
    return {};
}

bool endsAsDone(const QStringList &log, const QString &result)
{
    return endsAs(log, result, QStringLiteral("Done."));
}

bool endsAs(const QStringList &log, const QString &result, const QString &last)
{
    static const QRegularExpression time(QStringLiteral("^Time: \\d\\d+:\\d\\d$"));
    // Needs at least five lines, e.g. "OUTPUT: /x.chm", "", "Time: 00:05", "", "Done.". The time
    // must be two or more digits, a colon and two digits.
    return log.size() >= 5 && log.at(log.size() - 5) == QStringLiteral("OUTPUT: ") + result && log.at(log.size() - 4).isEmpty()
        && time.match(log.at(log.size() - 3)).hasMatch() && log.at(log.size() - 2).isEmpty() && log.last() == last;
}

} // namespace OutputChecks
