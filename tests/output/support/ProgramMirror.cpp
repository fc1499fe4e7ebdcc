/*
 * Builds a copy of the build's program folder out of links, with some paths left out and others
 * written with given bytes. make starts mirror at the program folder with an empty prefix. mirror
 * handles one folder level at a time: it links each untouched entry and recurses into a real
 * folder only where a removed or replaced path lies below that entry.
 */
#include "support/ProgramMirror.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace ProgramMirror {

namespace {

bool mirror(const QString &source, const QString &target, const QString &prefix, const QStringList &removed,
            const QMap<QString, QByteArray> &replaced)
{
    if (!QDir().mkpath(target))
        return false;
    const QStringList changed = removed + replaced.keys();
    for (const QString &name : QDir(source).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString relative = prefix + name;
        const QString from = source + QLatin1Char('/') + name;
        const QString to = target + QLatin1Char('/') + name;
        if (removed.contains(relative))
            continue;
        if (replaced.contains(relative)) {
            if (!TestSupport::writeAll(to, replaced.value(relative)))
                return false;
            continue;
        }
        // An entry must be a real folder whenever any changed path lies beneath it. For example,
        // with "fop/fop.jar" changed, the entry "fop" recurses with prefix "fop/", while its
        // siblings stay single links.
        const bool inside = std::any_of(changed.begin(), changed.end(),
                                        [&](const QString &path) { return path.startsWith(relative + QLatin1Char('/')); });
        // A failed link, write or mkpath aborts the whole mirror with false, leaving whatever was
        // already laid out in place.
        if (inside ? !mirror(from, to, relative + QLatin1Char('/'), removed, replaced) : !QFile::link(from, to))
            return false;
    }
    return true;
}

} // namespace

bool make(const QString &target, const QStringList &removed, const QMap<QString, QByteArray> &replaced)
{
    return mirror(QStringLiteral(VELLUMOR_BUILD_PROGRAM_DIR), target, QString(), removed, replaced);
}

} // namespace ProgramMirror
