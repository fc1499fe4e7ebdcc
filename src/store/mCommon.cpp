/*
 * Holds the store layer's shared state and helpers: the current language and help settings as
 * namespace globals, path and text checks, free-space checks, and font lookups through fontconfig.
 * It also covers the project opening steps. MayOpenProject checks that the file exists, asks about
 * marks and lock holders, and clears partial archives, then ends with RecoverInterruptedChange.
 * TakeProject and ReleaseProject set and clear the lock and pass on any note about the mark.
 */
#include "store/mCommon.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/fs/FileAttributes.h"
#include "platform/fs/FolderWriteLock.h"
#include "platform/fs/FreeSpace.h"
#include "platform/fs/TempFolders.h"
#include "platform/help/HtmlHelp.h"
#include "platform/sys/ExternalProcess.h"
#include "platform/xml/XmlEcho.h"
#include "store/ChangeJournal.h"
#include "store/ProjectLock.h"
#include "store/ProjectPath.h"
#include "store/RunRecord.h"
#include "store/StoreError.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTime>

#include <algorithm>
#include <fontconfig/fontconfig.h>

namespace mCommon {

// The language whose blocks and titles cTopic's lookups match by their lang attribute.
QString CurrentLanguage;

namespace {

// Set by SetHelpFile and PreferCompiledHelp, and read by ShowHelp at each call.
QString gHelpFile;
bool gCompiledHelpPreferred = false;

// The metric-compatible faces that stand in for the Windows families.
QString metricAlias(const QString &family)
{
    // Keys are matched exactly. Any other family gets an empty alias, and then only the asked name
    // itself counts.
    static const QHash<QString, QString> aliases{
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
    };
    return aliases.value(family);
}

// True when fontconfig matched the asked family (or its metric-compatible
// alias) in the asked style: its last-resort fallbacks (another family, a
// regular face for a bold one) would print with other widths.
bool isFace(FcPattern *match, const QString &family, bool bold, bool italic)
{
    int weight = 0;
    int slant = 0;
    // A match without a weight or slant fails. Any weight from FC_WEIGHT_BOLD up counts as bold,
    // and any slant but roman, oblique included, counts as italic; each is compared with what was
    // asked.
    if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) != FcResultMatch
        || FcPatternGetInteger(match, FC_SLANT, 0, &slant) != FcResultMatch
        || (weight >= FC_WEIGHT_BOLD) != bold || (slant != FC_SLANT_ROMAN) != italic)
        return false;
    const QString alias = metricAlias(family);
    FcChar8 *name = nullptr;
    // Each family value the match lists is tried until fontconfig has no more. The asked name is
    // compared ignoring case and the alias exactly: for "Arial", "arial" and "Liberation Sans"
    // pass, but "liberation sans" does not.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        const QString matched = QString::fromUtf8(reinterpret_cast<const char *>(name));
        if (matched.compare(family, Qt::CaseInsensitive) == 0 || (!alias.isEmpty() && matched == alias))
            return true;
    }
    return false;
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString GetTempDir()
{
    return TempFolders::privateFolder();
}

void WaitForProcess(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    ExternalProcess::run(program, arguments, workingFolder);
}

QString EscapeXml(const QString &text)
{
    return XmlEcho::escapeText(text);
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

void PreferCompiledHelp(bool preferred)
{
    gCompiledHelpPreferred = preferred;
}

void ShowHelp(quintptr windowHandle, qint32 contextId)
{
    Q_UNUSED(windowHandle);
    HtmlHelp::show(gHelpFile, contextId, gCompiledHelpPreferred);
}

QString GetShortPath(const QString &path)
{
    // Only the folder part must exist. The file itself need not, and the path comes back as given.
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

bool IsEmptyTitle(const QString &title)
{
    return title.trimmed().isEmpty();
}

QString GetPathPart2(const QString &path)
{
    // The second backslash-separated part: "a\b\c" and "a\b" give "b", "a\" gives "", and a path
    // without a backslash throws.
    const qsizetype first = path.indexOf(QLatin1Char('\\'));
    if (first < 0)
        throw StoreError(StoreError::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    const QString rest = path.mid(first + 1);
    return rest.section(QLatin1Char('\\'), 0, 0);
}

bool HasFreeSpace(const QString &path)
{
    // An empty path, or a drive whose space could not be read, counts as not enough. The space
    // must exceed FreeSpaceThreshold, not just equal it.
    if (path.isEmpty())
        return false;
    const FreeSpace space = FreeSpace::of(path);
    return space.valid && space.bytesAvailable > FreeSpaceThreshold;
}

QString FreeSpaceMessage(const QString &path)
{
    const QString mountPoint = FreeSpace::mountPoint(path);
    return QStringLiteral("There is not enough free space on the drive (") + (mountPoint.isEmpty() ? path : mountPoint)
        + QStringLiteral(")! Can not continue!");
}

QString FindHelpCompiler()
{
    return QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
}

QString FindFontFile(const QString &faceName)
{
    QString family = faceName;
    // " (TrueType)" is dropped, then trailing Bold and Italic words are peeled off one by one.
    // "Arial Bold Italic (TrueType)" thus gives "Arial" with bold and italic both set.
    family.remove(QRegularExpression(QStringLiteral("\\s*\\(TrueType\\)\\s*$")));
    bool bold = false;
    bool italic = false;
    static const QRegularExpression styleWord(QStringLiteral("\\s+(Bold|Italic)$"));
    for (QRegularExpressionMatch match = styleWord.match(family); match.hasMatch(); match = styleWord.match(family)) {
        (match.captured(1) == QLatin1String("Bold") ? bold : italic) = true;
        family.truncate(match.capturedStart());
    }
    // A name made only of style words leaves no family to look up.
    if (family.isEmpty())
        return QString();

    FcPattern *pattern = FcPatternCreate();
    const QByteArray familyName = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(familyName.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // fontconfig needs the configuration and default substitutions applied to the pattern before
    // FcFontMatch uses it.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    QString file;
    FcChar8 *format = nullptr;
    FcChar8 *path = nullptr;
    // A file is taken only from a TrueType match of the asked family and style; any other match
    // leaves the empty string. path points into match, so it is copied before match is destroyed.
    if (match && FcPatternGetString(match, FC_FONTFORMAT, 0, &format) == FcResultMatch
        && qstrcmp(reinterpret_cast<const char *>(format), "TrueType") == 0 && isFace(match, family, bold, italic)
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
    // Takes the first font folder from fontconfig that exists and holds anything, ending in "/".
    // The result is empty when there is none or fontconfig gives no list.
    while (FcChar8 *folder = folders ? FcStrListNext(folders) : nullptr) {
        const QString candidate = QString::fromUtf8(reinterpret_cast<const char *>(folder));
        if (QFileInfo(candidate).isDir() && !QDir(candidate).isEmpty()) {
            found = withSlash(candidate);
            break;
        }
    }
    if (folders)
        FcStrListDone(folders);
    return found;
}

namespace {

// The in-use question for a marked project, naming the holders that may
// still use it; a mark whose holders have all ended is taken over with a
// note. Holders nobody can judge (listed by an earlier version, or by a live
// file that is gone) may still run: asked.
bool MayTakeMarked(const ProjectLock::Holders &holders)
{
    // Holders still running and those nobody can judge are both treated as possible users.
    const QList<ProjectLock::Holder> live = holders.live + holders.unjudged;
    // When there are only ended holders, the user is told and the project is taken without a
    // question.
    if (!holders.ended.isEmpty() && live.isEmpty()) {
        dialogs().msgBox(QStringLiteral("Project was left open by %1, which has ended. The project is taken over.")
                             .arg(ProjectLock::named(holders.ended, QStringLiteral(", "))),
                         Dialogs::Exclamation);
        return true;
    }
    // Otherwise the question lists each live or unjudged holder after a blank line; with none, it
    // is asked bare. The second button, No, is the default, and only Yes takes the project.
    QString question = QStringLiteral("Project is used by other application or has not been closed correctly. "
                                      "Are you sure, that project is not used by any application?");
    if (!live.isEmpty())
        question += QStringLiteral("\r\n");
    for (const ProjectLock::Holder &holder : live)
        question += QStringLiteral("\r\n") + ProjectLock::describe(holder);
    return dialogs().msgBox(question, Dialogs::YesNo | Dialogs::Exclamation | Dialogs::DefaultButton2) == Dialogs::Yes;
}

} // namespace

bool MayOpenProject(const QString &path)
{
    if (!QFile::exists(path)) {
        dialogs().msgBox(MessageText::fileDoesNotExist(path), Dialogs::Exclamation);
        return false;
    }
    const ProjectLock::Holders holders = ProjectLock::holdersOf(path);
    // Asked while the lock lists another program that may still use the
    // project, whether it could mark the file or not, and for a mark no
    // lock explains.
    const bool marked = FileAttributes::isReadOnly(path) && !ProjectLock::isLeftMarked(path);
    // Any holder in others() or any unjudged one also leads to the question, and declining it
    // stops the opening.
    const bool othersHold = !holders.others().isEmpty() || !holders.unjudged.isEmpty();
    if ((marked || othersHold) && !MayTakeMarked(holders))
        return false;
    // A holder still writing an archive holds its folder: what it writes stays.
    for (const QList<ProjectLock::Holder> &listed : {holders.live, holders.ended, holders.unjudged}) {
        for (const ProjectLock::Holder &holder : listed) {
            // A holder's archive is handled before its refused archive. A refused one is only told
            // about, and its file is left as it is.
            if (!holder.archive.isEmpty())
                FolderWriteLock(holder.archive).removePartials();
            else if (!holder.refusedArchive.isEmpty())
                dialogs().msgBox(QStringLiteral("The lock file %1 names the archive \"%2\", which is no file inside the "
                                                "project's folder %3. It is left alone.")
                                     .arg(ProjectLock::pathFor(path), holder.refusedArchive, ProjectPath(path).folder()),
                                 Dialogs::Exclamation);
        }
    }
    // The opening ends with recovery of an interrupted change, whose answer decides.
    return RecoverInterruptedChange(path);
}

namespace {

// A mark this user may not set or clear is said, not ignored.
void tellAboutMark(const QString &note)
{
    if (!note.isEmpty())
        dialogs().msgBox(note, Dialogs::Exclamation);
}

} // namespace

bool TakeProject(const QString &path, const QString &program)
{
    QString unregistered;
    QString markNote;
    // On refusal, the message is built from what take put into unregistered. A mark note is shown
    // only after a successful take.
    if (!ProjectLock::take(path, program, &unregistered, &markNote)) {
        dialogs().msgBox(ProjectLock::notRegistered(path, unregistered), Dialogs::Exclamation);
        return false;
    }
    tellAboutMark(markNote);
    return true;
}

void ReleaseProject(const QString &path)
{
    tellAboutMark(ProjectLock::release(path));
}

bool RecoverInterruptedChange(const QString &path)
{
    const ChangeJournal::Recovery recovery = ChangeJournal::recover(path);
    // A failed recovery stops the opening before anything beside the project is removed.
    if (recovery.outcome == ChangeJournal::Failed) {
        dialogs().msgBox(recovery.failure() + QStringLiteral("\r\n\r\nThe project is not opened."), Dialogs::Critical);
        return false;
    }
    // This process works on it still: what is beside the project stays, and
    // the project's writes are refused until then, as the user is told.
    if (recovery.outcome == ChangeJournal::Pending) {
        dialogs().msgBox(ChangeJournal::pendingError(path), Dialogs::Exclamation);
        return true;
    }
    // From here the change is settled: ended run records are removed. Unfinished creations in the
    // project's folder go only when its write lock could be held.
    RunRecord::removeEnded(ProjectPath(path));
    // Creations of other projects in the folder that were cut short.
    const FolderWriteLock folder(path);
    if (folder.held())
        ChangeJournal::removeUnfinishedCreations(QFileInfo(path).absolutePath());
    if (recovery.outcome != ChangeJournal::NoChange)
        dialogs().msgBox(recovery.told(), Dialogs::Exclamation);
    // A deletion of the project, finished: there is nothing to open.
    return QFileInfo::exists(path);
}

QString CommandLineProject(const QStringList &commandLine)
{
    // Exactly one non-empty argument names a project: ["a.xml"] run in /w gives "/w/a.xml". No
    // argument, two arguments or an empty one give the empty string.
    if (commandLine.size() != 1 || commandLine.first().isEmpty())
        return {};
    return QFileInfo(commandLine.first()).absoluteFilePath();
}

QString CurrentDate()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

QString CurrentTime()
{
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Every 't' is taken out of the long format, so "HH:mm:ss t" becomes "HH:mm:ss" once trimmed
    // of the space left behind.
    timeFormat.remove(QLatin1Char('t')); // no time zone
    return locale.toString(QTime::currentTime(), timeFormat.trimmed());
}

QString CurrentStamp()
{
    return CurrentDate() + QLatin1Char(' ') + CurrentTime();
}

} // namespace mCommon
