#include "output/HtmlHelpSources.h"

#include "platform/fs/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

bool escapeAttributesIn(const QString &folder, QString *error)
{
    for (const QString &path : present(folder)) {
        if (!path.endsWith(QLatin1String(".html")) && !path.endsWith(QLatin1String(".hhc")) && !path.endsWith(QLatin1String(".hhk")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = FileReplace::cannotWrite(path, file.errorString());
            return false;
        }
        const QByteArray html = file.readAll();
        file.close();
        const QByteArray escaped = escapeAttributes(html);
        if (escaped != html && !FileReplace::replace(path, escaped, error))
            return false;
    }
    return true;
}

} // namespace HtmlHelpSources
