#include "store/ProjectPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <sys/stat.h>

namespace {

// Plain steps, "/" between them.
bool plainSteps(const QString &path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path) || path.contains(QChar()) || path.contains(QLatin1Char('\\')))
        return false;
    const QStringList steps = path.split(QLatin1Char('/'));
    for (const QString &step : steps)
        if (step.isEmpty() || step == QLatin1String(".") || step == QLatin1String(".."))
            return false;
    return true;
}

} // namespace

ProjectPath::ProjectPath(const QString &projectFile)
    : m_folder(QDir::cleanPath(QFileInfo(projectFile).absolutePath()))
{
}

QString ProjectPath::resolve(const QString &relative) const
{
    if (!plainSteps(relative) || !withoutLinks(relative))
        return {};
    return m_folder + QLatin1Char('/') + relative;
}

bool ProjectPath::contains(const QString &absolute) const
{
    return !relative(absolute).isEmpty();
}

QString ProjectPath::relative(const QString &absolute) const
{
    const QString prefix = m_folder == QLatin1String("/") ? m_folder : m_folder + QLatin1Char('/');
    if (!QDir::isAbsolutePath(absolute) || !absolute.startsWith(prefix))
        return {};
    const QString rest = absolute.mid(prefix.size());
    return plainSteps(rest) && withoutLinks(rest) ? rest : QString();
}

bool ProjectPath::withoutLinks(const QString &relative) const
{
    QString path = m_folder;
    for (const QString &step : relative.split(QLatin1Char('/'))) {
        path += QLatin1Char('/') + step;
        struct stat entry;
        if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
            // What is not there leads nowhere, nor does anything below it.
            return errno == ENOENT || errno == ENOTDIR;
        if (S_ISLNK(entry.st_mode))
            return false;
    }
    return true;
}
