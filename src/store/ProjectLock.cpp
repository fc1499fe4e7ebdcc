#include "store/ProjectLock.h"

#include "platform/dialogs/MessageText.h"
#include "platform/fs/ExclusiveFileLock.h"
#include "platform/fs/FileAttributes.h"
#include "platform/fs/FileMessage.h"
#include "platform/fs/FileReplace.h"
#include "platform/fs/FileStamp.h"
#include "platform/fs/RecordFile.h"
#include "platform/fs/ReplacedFileLock.h"
#include "store/ProjectPath.h"
#include "store/RunRecord.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QHash>
#include <QSysInfo>
#include <algorithm>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace ProjectLock {

namespace {

const QChar Separator = QLatin1Char('\t');
// Far more than the entries of every program that ever holds a project at once.
constexpr qint64 MostBytes = 64 * 1024;

// What the lock file holds.
struct Record
{
    QList<Holder> holders;
    int writeBits = -1; // -1: not recorded
    QString unreadable; // why a lock file that is there could not be read
};

// What this process took a project as, by project file: the program, the
// write bits its marker took or found recorded (given back on close even
// where the lock file could not be written), and its slot with its record.
struct Taken
{
    QString program;
    int writeBits = -1;
    RunRecord hold;
    qint64 pid = QCoreApplication::applicationPid();
};

std::map<QString, Taken> &taken()
{
    static std::map<QString, Taken> projects;
    // A process forked from the one that took them holds none of them itself.
    std::erase_if(projects, [](const auto &project) { return project.second.pid != QCoreApplication::applicationPid(); });
    return projects;
}

QString key(const QString &projectFile)
{
    return ProjectPath(projectFile).projectFile();
}

// This process's slot of the project; 0 while it holds none.
qint64 ownSlot(const QString &projectFile)
{
    const auto own = taken().find(key(projectFile));
    return own == taken().end() ? 0 : own->second.hold.slot();
}

// "slot <slot> <pid> <host> <program> <archive>", followed by "live <slot>
// <identity>" naming the live file the slot is held in; an earlier
// version's entries are "holder <pid> <host> <program> <archive>", with no slot.
Holder parseHolder(const QStringList &fields, bool withSlot, const ProjectPath &project)
{
    const QStringList rest = fields.mid(withSlot ? 2 : 1);
    Holder holder;
    holder.slot = withSlot ? fields.value(1).toLongLong() : 0;
    holder.pid = rest.value(0).toLongLong();
    holder.host = rest.value(1);
    holder.program = rest.value(2);
    const QString archive = rest.mid(3).join(Separator);
    if (!archive.isEmpty()) {
        holder.archive = project.resolve(archive);
        if (holder.archive.isEmpty())
            holder.refusedArchive = archive;
    }
    return holder;
}

Record read(const ProjectPath &project)
{
    Record record;
    const RecordFile::Content content = RecordFile::read(project.lockFile(), MostBytes);
    if (!content.refusal.isEmpty()) {
        record.unreadable = content.unusable ? FileMessage::cannotUse(project.lockFile(), content.refusal)
                                             : QStringLiteral("Cannot read %1: %2").arg(project.lockFile(), content.refusal);
        return record;
    }
    QHash<qint64, QString> liveFiles;
    for (const QString &line : QString::fromUtf8(content.bytes).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(Separator);
        const bool slot = fields.first() == QLatin1String("slot");
        if (fields.first() == QLatin1String("writebits")) {
            bool number = false;
            const int bits = fields.value(1).toInt(&number, 8);
            if (number)
                record.writeBits = bits & 0222;
        } else if (fields.first() == QLatin1String("live")) {
            liveFiles.insert(fields.value(1).toLongLong(), fields.value(2));
        } else if (slot || fields.first() == QLatin1String("holder")) {
            const Holder holder = parseHolder(fields, slot, project);
            if (holder.pid > 0 && !holder.host.isEmpty() && (!slot || holder.slot > ChangeByte))
                record.holders << holder;
        }
    }
    for (Holder &holder : record.holders)
        holder.liveFile = holder.slot > 0 ? liveFiles.value(holder.slot) : QString();
    return record;
}

Record read(const QString &projectFile)
{
    return read(ProjectPath(projectFile));
}

bool write(const QString &projectFile, const Record &record, QString *error = nullptr)
{
    const ProjectPath project(projectFile);
    QString text;
    if (record.writeBits >= 0)
        text += QStringLiteral("writebits\t%1\n").arg(record.writeBits, 0, 8);
    for (const Holder &holder : record.holders) {
        text += QStringList{QStringLiteral("slot"), QString::number(holder.slot), QString::number(holder.pid), holder.host,
                            holder.program, holder.archive.isEmpty() ? holder.refusedArchive : project.relative(holder.archive)}
                    .join(Separator)
                + QLatin1Char('\n');
        if (!holder.liveFile.isEmpty())
            text += QStringList{QStringLiteral("live"), QString::number(holder.slot), holder.liveFile}.join(Separator)
                    + QLatin1Char('\n');
    }
    return FileReplace::replace(project.lockFile(), text.toUtf8(), error);
}

bool isOwn(const QString &projectFile, const Holder &holder)
{
    return holder.slot > 0 && holder.slot == ownSlot(projectFile);
}

// How an entry is judged.
enum class Judged { Live, Ended, Unjudged };

// By its slot, in the live file it names (liveFile: the one there now).
Judged judge(const QString &projectFile, const Holder &holder, const QString &liveFile)
{
    if (holder.slot == 0 || (!holder.liveFile.isEmpty() && holder.liveFile != liveFile))
        return Judged::Unjudged;
    return ByteLock::isHeld(livePathFor(projectFile), holder.slot) ? Judged::Live : Judged::Ended;
}

// The identity of the live file there now, as the entries name it; "" when
// there is none a slot could be held in.
QString liveFileNow(const QString &projectFile)
{
    const int file = RecordFile::open(livePathFor(projectFile), O_RDONLY);
    if (file < 0)
        return {};
    ::close(file);
    return FileStamp::identity(livePathFor(projectFile));
}

// Keeps the entries of the other holders that hold their slot, and at a
// release those nobody can judge for a live file that is gone: this
// process's own, ended holders' and (at a take) the others go.
void keepOthers(const QString &projectFile, Record &record, bool releasing)
{
    const QString liveFile = liveFileNow(projectFile);
    record.holders.removeIf([&](const Holder &holder) {
        if (isOwn(projectFile, holder))
            return true;
        const Judged judged = judge(projectFile, holder, liveFile);
        return judged == Judged::Ended || (judged == Judged::Unjudged && (!releasing || holder.slot == 0));
    });
}

Holder thisProcess(const QString &program, const RunRecord &hold)
{
    Holder holder;
    holder.pid = QCoreApplication::applicationPid();
    holder.host = QSysInfo::machineHostName();
    holder.program = program;
    holder.slot = hold.slot();
    holder.liveFile = hold.liveIdentity();
    return holder;
}

// The bits to give back: the first marker's record, else what this process
// took, else the owner's (also for a file that had no write bit at all).
unsigned bitsToGiveBack(const QString &projectFile, const Record &record)
{
    const auto own = taken().find(key(projectFile));
    const int bits = record.writeBits >= 0 ? record.writeBits : own == taken().end() ? -1 : own->second.writeBits;
    return bits > 0 ? unsigned(bits) : 0200u;
}

// Held for one update of the lock file. One made anew is made as the
// project's new files are, so every user who may write the project file
// may add to it too.
ReplacedFileLock guardOf(const QString &projectFile)
{
    return ReplacedFileLock(pathFor(projectFile), ReplacedFileLock::Create, projectFile, writeBits(projectFile));
}

// Where only the owner may change the file's mode (another user's write
// put a file of theirs in its place), a copy of it, made by this user with
// bits for its write bits, takes its place, under the file's lock.
bool replaceWithWriteBits(const QString &projectFile, unsigned bits)
{
    const ExclusiveFileLock lock(projectFile);
    QFile file(projectFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return file.error() == QFileDevice::NoError && FileReplace::replaceAs(projectFile, bytes, projectFile, bits);
}

// Holds a slot for this process, the one it holds already or a free one,
// with its record.
bool holdSlot(const QString &projectFile, const QString &program, const Record &record, QString *error)
{
    Taken &own = taken()[key(projectFile)];
    own.program = program;
    if (own.hold.held())
        return true;
    own.hold = RunRecord::take(ProjectPath(projectFile), [&](qint64 slot) {
        return std::any_of(record.holders.cbegin(), record.holders.cend(),
                           [slot](const Holder &holder) { return holder.slot == slot; });
    }, error);
    if (own.hold.held())
        return true;
    taken().erase(key(projectFile));
    return false;
}

// Lets go of this process's slot; the live file goes with the last hold.
void letGoOfSlot(const QString &projectFile)
{
    taken().erase(key(projectFile));
}

// Marks the file in use: its write bits go, by its mode where this user
// owns it, else by a copy of this user's own; what the user is told where
// neither can be done, "" when it was.
QString markInUse(const QString &projectFile)
{
    if (FileAttributes::setReadOnly(projectFile) || replaceWithWriteBits(projectFile, 0))
        return {};
    return QStringLiteral("The project file %1 can not be marked as in use: only its owner, user %2, can change it. "
                          "Other programs that open the project are told that you are using it.")
        .arg(projectFile, FileAttributes::owner(projectFile));
}

} // namespace

QString pathFor(const QString &projectFile)
{
    return ProjectPath(projectFile).lockFile();
}

QString livePathFor(const QString &projectFile)
{
    return ProjectPath(projectFile).liveFile();
}

QList<qint64> listedSlots(const QString &projectFile)
{
    QList<qint64> named;
    for (const Holder &holder : read(projectFile).holders)
        named << holder.slot;
    return named;
}

ByteLock::Made liveFileMade(const QString &projectFile)
{
    return {projectFile, writeBits(projectFile)};
}

Holders holdersOf(const QString &projectFile)
{
    // Judged while no take or release changes the slots.
    const ReplacedFileLock guard(pathFor(projectFile), ReplacedFileLock::Leave);
    Holders holders;
    holders.ownSlot = ownSlot(projectFile);
    const QString liveFile = liveFileNow(projectFile);
    for (const Holder &holder : read(projectFile).holders) {
        switch (judge(projectFile, holder, liveFile)) {
        case Judged::Live:
            holders.live << holder;
            break;
        case Judged::Ended:
            holders.ended << holder;
            break;
        case Judged::Unjudged:
            holders.unjudged << holder;
            break;
        }
    }
    return holders;
}

QString changeHolders(const QString &projectFile)
{
    const QList<Holder> others = holdersOf(projectFile).others();
    if (others.isEmpty())
        return QStringLiteral("Held by a program that does not hold the project open (one that is opening it)");
    QStringList lines;
    for (const Holder &holder : others)
        lines << describe(holder);
    return lines.join(QStringLiteral("\r\n"));
}

QList<Holder> Holders::others() const
{
    QList<Holder> listed = live;
    listed.removeIf([this](const Holder &holder) { return holder.slot == ownSlot; });
    return listed;
}

bool Holders::self() const
{
    return live.size() != others().size();
}

Holder self(const QString &projectFile)
{
    const auto own = taken().find(key(projectFile));
    Holder holder = own == taken().end() ? thisProcess(QCoreApplication::applicationName(), RunRecord())
                                         : thisProcess(own->second.program, own->second.hold);
    return holder;
}

QString describe(const Holder &holder)
{
    return QStringLiteral("Held by ") + named({holder});
}

QString named(const QList<Holder> &holders, const QString &separator)
{
    QStringList lines;
    for (const Holder &holder : holders)
        lines << QStringLiteral("%1 (process %2) on computer %3").arg(holder.program).arg(holder.pid).arg(holder.host);
    return lines.join(separator);
}

unsigned writeBits(const QString &projectFile)
{
    if (!FileAttributes::isReadOnly(projectFile))
        return FileAttributes::writeBits(projectFile);
    return bitsToGiveBack(projectFile, read(projectFile));
}

bool take(const QString &projectFile, const QString &program, QString *error, QString *markNote)
{
    // A project deleted meanwhile is not made anew by its lock.
    if (!QFileInfo::exists(projectFile)) {
        if (error)
            *error = QStringLiteral("The project file %1 is gone.").arg(projectFile);
        return false;
    }
    bool marked = false;
    {
        const ReplacedFileLock guard = guardOf(projectFile);
        Record record = read(projectFile);
        // Written over, the holders it lists would be lost to the others.
        if (!record.unreadable.isEmpty()) {
            if (error)
                *error = record.unreadable;
            return false;
        }
        keepOthers(projectFile, record, false);
        // Held already by another window of this process, it stays held for that one.
        const bool heldBefore = ownSlot(projectFile) != 0;
        if (!holdSlot(projectFile, program, record, error))
            return false;
        // A file marked already keeps the bits its first marker recorded.
        marked = FileAttributes::isReadOnly(projectFile);
        if (!marked)
            record.writeBits = int(FileAttributes::writeBits(projectFile));
        record.holders << thisProcess(program, taken()[key(projectFile)].hold);
        // Unlisted, this process would be no holder to the others: the last of
        // them to close would take the marker away while it works.
        if (!write(projectFile, record, error)) {
            // The empty one the guard made goes again.
            if (QFileInfo(pathFor(projectFile)).size() == 0)
                QFile::remove(pathFor(projectFile));
            if (!heldBefore)
                letGoOfSlot(projectFile);
            return false;
        }
        taken()[key(projectFile)].writeBits = record.writeBits;
    }
    // Marked once the lock lets go: a copy in its place waits for the project file's lock.
    const QString note = marked ? QString() : markInUse(projectFile);
    if (markNote && !note.isEmpty())
        *markNote = note;
    return true;
}

bool keep(const QString &projectFile)
{
    const auto own = taken().find(key(projectFile));
    if (own == taken().end())
        return false;
    const ProjectPath project(projectFile);
    const auto listsOwn = [&](const Record &record) {
        return std::any_of(record.holders.cbegin(), record.holders.cend(), [&](const Holder &holder) {
            return isOwn(projectFile, holder) && holder.liveFile == own->second.hold.liveIdentity();
        });
    };
    // A wait for the lock file's guard keeps the windows painting: a look
    // that comes meanwhile leaves the putting back to this one.
    static bool keeping = false;
    if (keeping || (own->second.hold.onLiveFile(project) && listsOwn(read(project))))
        return true;
    keeping = true;
    const auto kept = qScopeGuard([] { keeping = false; });
    const ReplacedFileLock guard = guardOf(projectFile);
    Record record = read(project);
    if (!record.unreadable.isEmpty())
        return true;
    if (!own->second.hold.onLiveFile(project)) {
        RunRecord hold = RunRecord::take(project, [&](qint64 slot) {
            return std::any_of(record.holders.cbegin(), record.holders.cend(),
                               [slot](const Holder &holder) { return holder.slot == slot; });
        });
        // Kept as it is where no slot can be had now: the next look tries again.
        if (!hold.held())
            return true;
        own->second.hold = std::move(hold);
    }
    record.holders.removeIf([&](const Holder &holder) { return holder.pid == QCoreApplication::applicationPid() && holder.host == QSysInfo::machineHostName(); });
    record.holders << thisProcess(own->second.program, own->second.hold);
    if (record.writeBits < 0)
        record.writeBits = own->second.writeBits;
    write(projectFile, record);
    return true;
}

QString notRegistered(const QString &projectFile, const QString &reason)
{
    return MessageText::withReason(
        QStringLiteral("The project %1 is not opened: this program cannot add itself to the project's lock file, so "
                       "the other programs would not know that it works on the project.")
            .arg(projectFile),
        reason);
}

QString release(const QString &projectFile)
{
    // First of the two, as every change of the project takes it: the copy
    // below replaces the file only as the last change left it.
    const ExclusiveFileLock project(projectFile);
    const ReplacedFileLock guard = guardOf(projectFile);
    Record record = read(projectFile);
    const unsigned bits = bitsToGiveBack(projectFile, record);
    const auto letGo = qScopeGuard([&] { letGoOfSlot(projectFile); });
    // Its holders stay, and the marker with them.
    if (!record.unreadable.isEmpty())
        return record.unreadable;
    keepOthers(projectFile, record, true);
    if (!record.holders.isEmpty()) {
        // Where this cannot be written, this process's entry stays until
        // the next take finds its slot free; the marker stays for the others.
        write(projectFile, record);
        return {};
    }
    if (!FileAttributes::isReadOnly(projectFile) || FileAttributes::setNormal(projectFile, bits)
        || replaceWithWriteBits(projectFile, bits)) {
        QFile::remove(pathFor(projectFile));
        return {};
    }
    // The bits wait in the lock for the next one who can give them back.
    record.writeBits = int(bits);
    write(projectFile, record);
    const QString owner = FileAttributes::owner(projectFile);
    return QStringLiteral("The in-use mark of the project file %1 can not be cleared: only its owner, user %2, can change it. "
                          "The project can still be opened; the mark is cleared when user %2 opens and closes it.")
        .arg(projectFile, owner);
}

bool isLeftMarked(const QString &projectFile)
{
    const Record record = read(projectFile);
    return record.holders.isEmpty() && record.writeBits >= 0;
}

void noteArchive(const QString &projectFile, const QString &archive)
{
    // A project this process does not hold has no entry to note it in.
    if (projectFile.isEmpty() || ownSlot(projectFile) == 0 || !QFileInfo::exists(pathFor(projectFile)))
        return;
    const ReplacedFileLock guard = guardOf(projectFile);
    Record record = read(projectFile);
    const auto own = std::find_if(record.holders.begin(), record.holders.end(),
                                  [&](const Holder &holder) { return isOwn(projectFile, holder); });
    if (own == record.holders.end())
        return;
    own->archive = ProjectPath(projectFile).contains(archive) ? archive : QString();
    write(projectFile, record);
}

} // namespace ProjectLock
