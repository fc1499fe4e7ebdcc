#include "store/mCommon.h"

#include "platform/dialogs/Dialogs.h"
#include "store/StoreError.h"

#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTime>
#include <QUrl>

#include <fontconfig/fontconfig.h>

namespace mCommon {

QString CurrentLanguage;

namespace {

QString gHelpFile;

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The nearest folder that exists on the way up from path: a file that is
// still to be written lies on the file system of its folder.
QString existingAncestor(const QString &path)
{
    QFileInfo info(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    while (!info.exists() && !info.isRoot())
        info = QFileInfo(info.absolutePath());
    return info.exists() ? info.absoluteFilePath() : QString();
}

} // namespace

QString GetTempDir()
{
    // Created once per process with mode 0700 and removed at exit, so the
    // editor page never lies at a guessable name in the shared /tmp.
    static QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("vellumor-XXXXXX")));
    return folder.isValid() ? withSlash(folder.path()) : QString();
}

void WaitForProcess(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    while (process.state() != QProcess::NotRunning) {
        process.waitForFinished(1);
        QCoreApplication::processEvents();
    }
}

QString EscapeXml(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    escaped.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return escaped;
}

QString StripFileUrl(const QString &url, const QString &baseFolder)
{
    const QString prefix = QStringLiteral("file://") + baseFolder;
    return url.startsWith(prefix, Qt::CaseSensitive) ? url.mid(prefix.size()) : url;
}

void SetHelpFile(const QString &path)
{
    gHelpFile = path;
}

QString HelpFile()
{
    return gHelpFile;
}

void ShowHelp(quintptr windowHandle, qint32 contextId)
{
    Q_UNUSED(windowHandle);
    Q_UNUSED(contextId);
    QDesktopServices::openUrl(QUrl::fromLocalFile(gHelpFile));
}

QString GetShortPath(const QString &path)
{
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        throw StoreError(StoreError::FileError, QStringLiteral("Path not found: ") + path);
    return path;
}

bool CheckMarkupChars(const QString &text, const QString &label)
{
    static const QRegularExpression markup(QStringLiteral("[<&>]"));
    if (!text.contains(markup))
        return true;
    dialogs().msgBox(label + QStringLiteral(" may not include \"&\", \"<\", \">\" characters!"), Dialogs::Exclamation);
    return false;
}

QString GetPathPart2(const QString &path)
{
    const qsizetype first = path.indexOf(QLatin1Char('\\'));
    if (first < 0)
        throw StoreError(StoreError::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    const QString rest = path.mid(first + 1);
    return rest.section(QLatin1Char('\\'), 0, 0);
}

bool HasFreeSpace(const QString &path)
{
    const QString existing = path.isEmpty() ? QString() : existingAncestor(path);
    if (existing.isEmpty())
        return false;
    const QStorageInfo storage(existing);
    return storage.isValid() && storage.isReady() && storage.bytesAvailable() > FreeSpaceThreshold;
}

QString FreeSpaceMessage(const QString &path)
{
    const QString existing = existingAncestor(path);
    const QString mountPoint = existing.isEmpty() ? path : QStorageInfo(existing).rootPath();
    return QStringLiteral("There is not enough free space on the drive (") + mountPoint
        + QStringLiteral(")! Can not continue!");
}

QString FindHelpCompiler()
{
    return QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
}

QString FindFontFile(const QString &faceName)
{
    QString family = faceName;
    family.remove(QRegularExpression(QStringLiteral("\\s*\\(TrueType\\)\\s*$")));
    bool bold = false;
    bool italic = false;
    static const QRegularExpression styleWord(QStringLiteral("\\s+(Bold|Italic)$"));
    for (QRegularExpressionMatch match = styleWord.match(family); match.hasMatch(); match = styleWord.match(family)) {
        (match.captured(1) == QLatin1String("Bold") ? bold : italic) = true;
        family.truncate(match.capturedStart());
    }
    if (family.isEmpty())
        return QString();

    FcPattern *pattern = FcPatternCreate();
    const QByteArray familyName = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(familyName.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    QString file;
    FcChar8 *format = nullptr;
    FcChar8 *path = nullptr;
    if (match && FcPatternGetString(match, FC_FONTFORMAT, 0, &format) == FcResultMatch
        && qstrcmp(reinterpret_cast<const char *>(format), "TrueType") == 0
        && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = QString::fromUtf8(reinterpret_cast<const char *>(path));
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

QString GetFontsFolder()
{
    FcStrList *folders = FcConfigGetFontDirs(nullptr);
    QString found;
    while (FcChar8 *folder = folders ? FcStrListNext(folders) : nullptr) {
        const QString candidate = QString::fromUtf8(reinterpret_cast<const char *>(folder));
        if (QFileInfo(candidate).isDir()) {
            found = withSlash(candidate);
            break;
        }
    }
    if (folders)
        FcStrListDone(folders);
    return found;
}

QString CurrentStamp()
{
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t')); // no time zone
    return locale.toString(QDate::currentDate(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(QTime::currentTime(), timeFormat.trimmed());
}

} // namespace mCommon
