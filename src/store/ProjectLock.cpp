#include "store/ProjectLock.h"

#include "platform/dialogs/MessageText.h"
#include "platform/fs/ExclusiveFileLock.h"
#include "platform/fs/FileAttributes.h"
#include "platform/fs/FileMessage.h"
#include "platform/fs/FileReplace.h"
#include "platform/fs/ReplacedFileLock.h"
#include "store/ProjectPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSysInfo>
#include <algorithm>
#include <map>

namespace ProjectLock {

namespace {

const QChar Separator = QLatin1Char('\t');

// What the lock file holds.
struct Record
{
    QList<Holder> holders;
    int writeBits = -1; // -1: not recorded
    QString unreadable; // why a lock file that is there could not be read
};

// What this process took a project as, by project file: the program, the
// write bits its marker took or found recorded (given back on close even
// where the lock file could not be written), and its slot.
struct Taken
{
    QString program;
    int writeBits = -1;
    qint64 slot = 0;
    ByteLock hold;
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
    return QDir::cleanPath(QFileInfo(projectFile).absoluteFilePath());
}

// This process's slot of the project; 0 while it holds none.
qint64 ownSlot(const QString &projectFile)
{
    const auto own = taken().find(key(projectFile));
    return own == taken().end() ? 0 : own->second.slot;
}

// "slot <slot> <pid> <host> <program> <archive>"; an earlier version's
// entries are "holder <pid> <host> <program> <archive>", with no slot.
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

Record read(const QString &projectFile)
{
    Record record;
    QFile file(pathFor(projectFile));
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            record.unreadable = FileMessage::cannotRead(file);
        return record;
    }
    for (const QString &line : QString::fromUtf8(file.read(64 * 1024)).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(Separator);
        const bool slot = fields.first() == QLatin1String("slot");
        if (fields.first() == QLatin1String("writebits")) {
            bool number = false;
            const int bits = fields.value(1).toInt(&number, 8);
            if (number)
                record.writeBits = bits & 0222;
        } else if (slot || fields.first() == QLatin1String("holder")) {
            const Holder holder = parseHolder(fields, slot, ProjectPath(projectFile));
            if (holder.pid > 0 && !holder.host.isEmpty() && (!slot || holder.slot > ChangeByte))
                record.holders << holder;
        }
    }
    return record;
}

bool write(const QString &projectFile, const Record &record, QString *error = nullptr)
{
    const ProjectPath project(projectFile);
    QString text;
    if (record.writeBits >= 0)
        text += QStringLiteral("writebits\t%1\n").arg(record.writeBits, 0, 8);
    for (const Holder &holder : record.holders)
        text += QStringList{QStringLiteral("slot"), QString::number(holder.slot), QString::number(holder.pid), holder.host,
                            holder.program, holder.archive.isEmpty() ? holder.refusedArchive : project.relative(holder.archive)}
                    .join(Separator)
                + QLatin1Char('\n');
    return FileReplace::replace(pathFor(projectFile), text.toUtf8(), error);
}

bool isOwn(const QString &projectFile, const Holder &holder)
{
    return holder.slot > 0 && holder.slot == ownSlot(projectFile);
}

// Whether the holder still holds its slot.
bool holdsSlot(const QString &projectFile, const Holder &holder)
{
    return holder.slot > 0 && ByteLock::isHeld(livePathFor(projectFile), holder.slot);
}

// Keeps the entries of the other holders that hold their slot: this
// process's own, ended holders' and an earlier version's go.
void keepOthers(const QString &projectFile, Record &record)
{
    record.holders.removeIf([&](const Holder &holder) {
        return isOwn(projectFile, holder) || !holdsSlot(projectFile, holder);
    });
}

// The first slot no entry names and nobody holds.
qint64 freeSlot(const QString &projectFile, const Record &record)
{
    for (qint64 slot = ChangeByte + 1;; ++slot) {
        const bool listed = std::any_of(record.holders.cbegin(), record.holders.cend(),
                                        [slot](const Holder &holder) { return holder.slot == slot; });
        if (!listed && !ByteLock::isHeld(livePathFor(projectFile), slot))
            return slot;
    }
}

Holder thisProcess(const QString &program, qint64 slot)
{
    Holder holder;
    holder.pid = QCoreApplication::applicationPid();
    holder.host = QSysInfo::machineHostName();
    holder.program = program;
    holder.slot = slot;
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

// Where only the owner may give the file its write bits back (another
// user's write put a file of theirs in its place), a copy of it, made by
// this user with those bits, takes its place.
bool replaceWithWriteBits(const QString &projectFile, unsigned bits)
{
    QFile file(projectFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return file.error() == QFileDevice::NoError && FileReplace::replaceAs(projectFile, bytes, projectFile, bits);
}

// Holds a slot for this process, the one it holds already or a free one.
bool holdSlot(const QString &projectFile, const QString &program, const Record &record, QString *error)
{
    Taken &own = taken()[key(projectFile)];
    own.program = program;
    if (own.hold.held())
        return true;
    own.slot = freeSlot(projectFile, record);
    own.hold = ByteLock::shared(livePathFor(projectFile), own.slot, liveFileMade(projectFile));
    if (own.hold.held())
        return true;
    taken().erase(key(projectFile));
    if (error)
        *error = QStringLiteral("The file %1 cannot be locked.").arg(livePathFor(projectFile));
    return false;
}

// Lets go of this process's slot; the live file goes with the last hold.
void letGoOfSlot(const QString &projectFile)
{
    taken().erase(key(projectFile));
    ByteLock::removeUnheld(livePathFor(projectFile));
}

} // namespace

QString pathFor(const QString &projectFile)
{
    const QFileInfo file(projectFile);
    return file.absolutePath() + QStringLiteral("/.") + file.fileName() + QStringLiteral(".lock");
}

QString livePathFor(const QString &projectFile)
{
    const QFileInfo file(projectFile);
    return file.absolutePath() + QStringLiteral("/.") + file.fileName() + QStringLiteral(".live");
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
    for (const Holder &holder : read(projectFile).holders) {
        if (holder.slot == 0)
            holders.earlier << holder;
        else if (!holdsSlot(projectFile, holder))
            holders.ended << holder;
        else
            holders.live << holder;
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
    return thisProcess(own == taken().end() ? QCoreApplication::applicationName() : own->second.program,
                       ownSlot(projectFile));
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
    const ReplacedFileLock guard = guardOf(projectFile);
    Record record = read(projectFile);
    // Written over, the holders it lists would be lost to the others.
    if (!record.unreadable.isEmpty()) {
        if (error)
            *error = record.unreadable;
        return false;
    }
    keepOthers(projectFile, record);
    // Held already by another window of this process, it stays held for that one.
    const bool heldBefore = ownSlot(projectFile) != 0;
    if (!holdSlot(projectFile, program, record, error))
        return false;
    // A file marked already keeps the bits its first marker recorded.
    const bool marked = FileAttributes::isReadOnly(projectFile);
    if (!marked)
        record.writeBits = int(FileAttributes::writeBits(projectFile));
    record.holders << thisProcess(program, ownSlot(projectFile));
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
    if (!marked && !FileAttributes::setReadOnly(projectFile) && markNote)
        *markNote = QStringLiteral("The project file %1 can not be marked as in use: only its owner, user %2, can change it. "
                                   "Other programs that open the project are told that you are using it.")
                        .arg(projectFile, FileAttributes::owner(projectFile));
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
    keepOthers(projectFile, record);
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
