/*
 * Builds every help path from one compiled file's folder and base name. Each lookup first settles
 * the language: the user's locale when its framed copy has an index page, else the main language.
 * Context pages come from a tab-separated list beside each framed copy, which page() reads again
 * on each call.
 */
#include "platform/help/InstalledHelp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTextStream>

namespace {

const QString HelpFolder = QStringLiteral("help");
const QString ContentsName = QStringLiteral("index.html");
// One line a context number: the number, a tab, the page.
const QString ContextPagesName = QStringLiteral("contexts.txt");

} // namespace

const QString InstalledHelp::MainLanguage = QStringLiteral("en");

InstalledHelp::InstalledHelp(const QString &compiledFile)
    : m_folder(QFileInfo(compiledFile).absolutePath())
    , m_baseName(QFileInfo(compiledFile).completeBaseName())
{
}

QString InstalledHelp::language() const
{
    // Only the language part of the locale counts: "de_AT" gives "de", so a regional locale still
    // finds a "help/de" copy.
    const QString user = QLocale().name().section(QLatin1Char('_'), 0, 0);
    if (!user.isEmpty() && QFileInfo::exists(QDir(framesFolder(user)).filePath(ContentsName)))
        return user;
    return MainLanguage;
}

QString InstalledHelp::framesFolder(const QString &language) const
{
    return QDir(m_folder).filePath(HelpFolder + QLatin1Char('/') + language);
}

QString InstalledHelp::contentsPage() const
{
    return QDir(framesFolder(language())).filePath(ContentsName);
}

QUrl InstalledHelp::page(qint32 contextId) const
{
    const QString folder = framesFolder(language());
    // Context 0 skips the list; an unlisted number or an unreadable list gives an empty page, and
    // so the contents page.
    const QString page = contextId == 0 ? QString() : readContextPages(folder).value(contextId);
    if (page.isEmpty())
        return QUrl::fromLocalFile(QDir(folder).filePath(ContentsName));
    // The part before the first '#' names the file and the rest becomes the fragment, given
    // decoded so a '%' in it is taken literally.
    QUrl url = QUrl::fromLocalFile(QDir(folder).filePath(page.section(QLatin1Char('#'), 0, 0)));
    url.setFragment(page.section(QLatin1Char('#'), 1), QUrl::DecodedMode);
    return url;
}

QString InstalledHelp::compiledFile() const
{
    const QString main = QDir(m_folder).filePath(m_baseName + QStringLiteral(".chm"));
    const QString lang = language();
    if (lang == MainLanguage)
        return main;
    const QString translated = QDir(m_folder).filePath(m_baseName + QLatin1Char('_') + lang + QStringLiteral(".chm"));
    // A missing translated file falls back to the main language's, even when language() chose the
    // translation for its framed copy.
    return QFileInfo::exists(translated) ? translated : main;
}

QString InstalledHelp::formsMap() const
{
    return QDir(m_folder).filePath(HelpFolder + QStringLiteral("/helpcontextid.xml"));
}

InstalledHelp::ContextPages InstalledHelp::readContextPages(const QString &framesFolder)
{
    ContextPages pages;
    QFile file(QDir(framesFolder).filePath(ContextPagesName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return pages;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        bool number = false;
        // A line whose first field is no number, or with nothing after the tab, is skipped; a
        // repeated number keeps its last page.
        const qint32 id = line.section(QLatin1Char('\t'), 0, 0).toInt(&number);
        const QString page = line.section(QLatin1Char('\t'), 1);
        if (number && !page.isEmpty())
            pages.insert(id, page);
    }
    return pages;
}

bool InstalledHelp::writeContextPages(const QString &framesFolder, const ContextPages &pages)
{
    QSaveFile file(QDir(framesFolder).filePath(ContextPagesName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    for (auto page = pages.cbegin(); page != pages.cend(); ++page)
        out << page.key() << '\t' << page.value() << '\n';
    out.flush();
    return file.commit();
}
