#include "output/HtmlHelpSources.h"

#include "platform/error/VellumorError.h"
#include "platform/fs/FileMessage.h"
#include "platform/fs/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>

namespace {

// Where the raw text of an element whose start tag ends at `from` ends.
qsizetype rawTextEnd(const QByteArray &html, qsizetype tagStart, qsizetype from)
{
    for (const char *raw : {"style", "script"}) {
        const QByteArray name(raw);
        if (html.mid(tagStart + 1, name.size()) != name)
            continue;
        const qsizetype end = html.indexOf("</" + name, from);
        return end < 0 ? html.size() : end;
    }
    return from;
}

const QString LanguageOption = QStringLiteral("Language=");
const QString BinaryIndex = QStringLiteral("Binary Index=");
const QString TitleOption = QStringLiteral("Title=");

// The sources are the run's scratch files, which the help compiler reads
// next and the run then removes: each is rewritten in place, without the
// flush to disk that keeps a user's file whole (thousands of pages would
// wait for the disk twice each), and never through a link.
void writeSource(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    const int handle = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0)
        throw VellumorError(VellumorError::FileError, FileReplace::cannotWrite(path, FileMessage::systemReason()));
    if (!file.open(handle, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) || file.write(bytes) != bytes.size()
        || !file.flush())
        throw VellumorError(VellumorError::FileError, FileReplace::cannotWrite(path, file.errorString()));
}

QByteArray readSource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VellumorError(VellumorError::FileError, FileMessage::cannotRead(file));
    return file.readAll();
}

// The page's character set as its head declares it.
QString declaredIn(const QString &markup, const QByteArray &codePage)
{
    static const QString utf8 = QStringLiteral("charset=UTF-8");
    const qsizetype head = markup.indexOf(QLatin1String("</head>"), 0, Qt::CaseInsensitive);
    const qsizetype at = markup.indexOf(utf8, 0, Qt::CaseInsensitive);
    if (at < 0 || (head >= 0 && at > head))
        return markup;
    return QString(markup).replace(at, utf8.size(), QStringLiteral("charset=") + QString::fromLatin1(codePage));
}

// The text of a line of the help project or a header: the book title of
// its Title option, else the line.
QString lineText(const QString &line)
{
    return line.startsWith(TitleOption) ? line.mid(TitleOption.size()).trimmed() : line.trimmed();
}

// A line of a text without character references, as messages name it.
QString lineNamed(const QString &line, const QString &file)
{
    return line.startsWith(TitleOption) ? QStringLiteral("Book title \"") + lineText(line) + QLatin1Char('"')
                                        : QStringLiteral("Line \"") + lineText(line) + QStringLiteral("\" of \"") + file
                                              + QLatin1Char('"');
}

QString codePageOf(const HelpLocale &locale)
{
    return QString::fromLatin1(locale.codePage().name()) + QStringLiteral(", the code page of ") + locale.name()
           + QStringLiteral(" HTML Help,");
}

// Why a text without character references cannot be written in the code
// page: its first line with a character the code page lacks; "" when none has.
QString missingIn(const QString &text, const QString &file, const HelpLocale &locale)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const char32_t character = locale.codePage().missing(line);
        if (character != 0)
            return lineNamed(line, file) + QStringLiteral(" includes character ") + CodePage::shown(character)
                   + QStringLiteral(", which ") + codePageOf(locale) + QStringLiteral(" does not have! Output can not be created!");
    }
    return {};
}

// The text with the letters the code page holds in another form so, and
// for each line that changed a sentence that names the letters.
QString withStandIns(const QString &text, const QString &file, const HelpLocale &locale, QStringList *changed)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        const QString written = locale.codePage().withStandIns(line);
        if (written == line)
            continue;
        QStringList letters;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QString pair = CodePage::shown(line.at(i).unicode()) + QStringLiteral(" as ")
                                 + CodePage::shown(written.at(i).unicode());
            if (line.at(i) != written.at(i) && !letters.contains(pair))
                letters << pair;
        }
        if (changed)
            changed->append(lineNamed(line, file) + QStringLiteral(" is written \"") + lineText(written) + QStringLiteral("\": ")
                            + codePageOf(locale) + QStringLiteral(" has ") + letters.join(QStringLiteral(", "))
                            + QLatin1Char('.'));
        line = written;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

namespace HtmlHelpSources {

QStringList fixedNames()
{
    return {QStringLiteral("alias.h"), QStringLiteral("context.h"), QStringLiteral("toc.hhc"), QStringLiteral("htmlhelp.hhp"),
            QStringLiteral("index.hhk"), QStringLiteral("index.html"), QStringLiteral("index-toc.html")};
}

bool isChapterPage(const QString &name)
{
    return name.startsWith(QLatin1String("ch")) && QFileInfo(name).suffix() == QLatin1String("html");
}

QStringList present(const QString &folder)
{
    QStringList files;
    for (const QString &name : fixedNames())
        if (QFileInfo::exists(folder + name))
            files << folder + name;
    const QDir sources(folder);
    for (const QString &name : sources.entryList(QDir::Files | QDir::System | QDir::Hidden))
        if (isChapterPage(name))
            files << sources.filePath(name);
    return files;
}

QByteArray escapeAttributes(const QByteArray &html)
{
    QByteArray out;
    out.reserve(html.size());
    qsizetype at = 0;
    while (at < html.size()) {
        const qsizetype tag = html.indexOf('<', at);
        if (tag < 0) {
            out += html.mid(at);
            break;
        }
        out += html.mid(at, tag - at);
        if (html.mid(tag, 4) == "<!--") {
            const qsizetype end = html.indexOf("-->", tag);
            at = end < 0 ? html.size() : end + 3;
            out += html.mid(tag, at - tag);
            continue;
        }
        bool quoted = false;
        qsizetype end = tag + 1;
        out += '<';
        for (; end < html.size(); ++end) {
            const char c = html.at(end);
            if (c == '"')
                quoted = !quoted;
            if (c == '<' && quoted) {
                out += "&lt;";
                continue;
            }
            out += c;
            if (c == '>' && !quoted)
                break;
        }
        at = rawTextEnd(html, tag, end + 1);
        out += html.mid(end + 1, at - end - 1);
    }
    return out;
}

QStringList saxonParameters()
{
    return {QStringLiteral("htmlhelp.encoding=UTF-8"), QStringLiteral("chunker.output.encoding=UTF-8"),
            QStringLiteral("saxon.character.representation=native"), QStringLiteral("htmlhelp.enumerate.images=1")};
}

QString projectOptions(const QString &project, const HelpLocale &locale)
{
    QStringList lines = project.split(QLatin1Char('\n'));
    lines.removeIf([](const QString &line) { return line.startsWith(BinaryIndex); });
    for (QString &line : lines) {
        if (line.startsWith(LanguageOption))
            line = LanguageOption + locale.projectLanguage();
    }
    const qsizetype options = lines.indexOf(QStringLiteral("[OPTIONS]"));
    lines.insert(options + 1, BinaryIndex + QStringLiteral("No"));
    return lines.join(QLatin1Char('\n'));
}

QString writeInCodePage(const QString &folder, const HelpLocale &locale, QStringList *changed)
{
    const CodePage &codePage = locale.codePage();
    // Without a converter every letter would be lost, not only those the code page lacks.
    if (!codePage.isValid())
        throw VellumorError(VellumorError::FileError, QStringLiteral("There is no converter for the code page ")
                                                          + QString::fromLatin1(codePage.name()) + QStringLiteral(" of ")
                                                          + locale.name() + QStringLiteral(" HTML Help"));
    for (const QString &path : present(folder)) {
        const QByteArray source = readSource(path);
        const QString suffix = QFileInfo(path).suffix();
        QString text;
        if (suffix == QLatin1String("hhp") || suffix == QLatin1String("h")) {
            text = withStandIns(QString::fromUtf8(source), QFileInfo(path).fileName(), locale, changed);
            if (suffix == QLatin1String("hhp"))
                text = projectOptions(text, locale);
            const QString unwritable = missingIn(text, QFileInfo(path).fileName(), locale);
            if (!unwritable.isEmpty())
                return unwritable;
        } else {
            text = declaredIn(QString::fromUtf8(escapeAttributes(source)), codePage.name());
        }
        writeSource(path, codePage.withReferences(text));
    }
    return {};
}

} // namespace HtmlHelpSources
