#include "store/ProjectLock.h"

#include "platform/dialogs/MessageText.h"
#include "platform/fs/ExclusiveFileLock.h"
#include "platform/fs/FileAttributes.h"
#include "platform/fs/FileMessage.h"
#include "platform/fs/FileReplace.h"
#include "platform/fs/ReplacedFileLock.h"
#include "platform/sys/ProcessSignal.h"
#include "store/ProjectPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>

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

// The write bits this process's marker took or found recorded, by project
// file: given back on close even where the lock file could not be written.
QHash<QString, int> &bitsTaken()
{
    static QHash<QString, int> bits;
    return bits;
}

// The program this process took each project as, by project file.
QHash<QString, QString> &programs()
{
    static QHash<QString, QString> taken;
    return taken;
}

QString key(const QString &projectFile)
{
    return QDir::cleanPath(QFileInfo(projectFile).absoluteFilePath());
}

Holder parseHolder(const QStringList &fields, const ProjectPath &project)
{
    Holder holder;
    holder.pid = fields.value(1).toLongLong();
    holder.host = fields.value(2);
    holder.program = fields.value(3);
    const QString archive = fields.mid(4).join(Separator);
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
        if (fields.first() == QLatin1String("writebits")) {
            bool number = false;
            const int bits = fields.value(1).toInt(&number, 8);
            if (number)
                record.writeBits = bits & 0222;
        } else if (fields.first() == QLatin1String("holder")) {
            const Holder holder = parseHolder(fields, ProjectPath(projectFile));
            if (holder.pid > 0 && !holder.host.isEmpty())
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
        text += QStringList{QStringLiteral("holder"), QString::number(holder.pid), holder.host, holder.program,
                     holder.archive.isEmpty() ? holder.refusedArchive : project.relative(holder.archive)}
                    .join(Separator)
                + QLatin1Char('\n');
    return FileReplace::replace(pathFor(projectFile), text.toUtf8(), error);
}

// Drops the entries of this process and of holders that are gone.
void dropEnded(Record &record)
{
    record.holders.removeIf([](const Holder &holder) { return isThisProcess(holder) || isGone(holder); });
}

Holder thisProcess(const QString &program)
{
    Holder holder;
    holder.pid = QCoreApplication::applicationPid();
    holder.host = QSysInfo::machineHostName();
    holder.program = program;
    return holder;
}

// The bits to give back: the first marker's record, else what this process
// took, else the owner's (also for a file that had no write bit at all).
unsigned bitsToGiveBack(const QString &projectFile, const Record &record)
{
    const int bits = record.writeBits >= 0 ? record.writeBits : bitsTaken().value(key(projectFile), -1);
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

} // namespace

QString pathFor(const QString &projectFile)
{
    const QFileInfo file(projectFile);
    return file.absolutePath() + QStringLiteral("/.") + file.fileName() + QStringLiteral(".lock");
}

QList<Holder> holdersOf(const QString &projectFile)
{
    return read(projectFile).holders;
}

bool isGone(const Holder &holder)
{
    // Only "no such process" ends a holder: EPERM is a process of another user.
    return holder.host == QSysInfo::machineHostName() && !isThisProcess(holder)
        && processSignal().probe(holder.pid) == ESRCH;
}

bool isThisProcess(const Holder &holder)
{
    return holder.host == QSysInfo::machineHostName() && holder.pid == QCoreApplication::applicationPid();
}

Holder self(const QString &projectFile)
{
    return thisProcess(programs().value(key(projectFile), QCoreApplication::applicationName()));
}

QString describe(const Holder &holder)
{
    return QStringLiteral("Held by %1 (process %2) on computer %3").arg(holder.program).arg(holder.pid).arg(holder.host);
}

unsigned writeBits(const QString &projectFile)
{
    if (!FileAttributes::isReadOnly(projectFile))
        return FileAttributes::writeBits(projectFile);
    return bitsToGiveBack(projectFile, read(projectFile));
}

bool take(const QString &projectFile, const QString &program, QString *error, QString *markNote)
{
    const ReplacedFileLock guard = guardOf(projectFile);
    Record record = read(projectFile);
    // Written over, the holders it lists would be lost to the others.
    if (!record.unreadable.isEmpty()) {
        if (error)
            *error = record.unreadable;
        return false;
    }
    dropEnded(record);
    // A file marked already keeps the bits its first marker recorded.
    const bool marked = FileAttributes::isReadOnly(projectFile);
    if (!marked)
        record.writeBits = int(FileAttributes::writeBits(projectFile));
    record.holders << thisProcess(program);
    // Unlisted, this process would be no holder to the others: the last of
    // them to close would take the marker away while it works.
    if (!write(projectFile, record, error)) {
        // The empty one the guard made goes again.
        if (QFileInfo(pathFor(projectFile)).size() == 0)
            QFile::remove(pathFor(projectFile));
        return false;
    }
    bitsTaken().insert(key(projectFile), record.writeBits);
    programs().insert(key(projectFile), program);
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
    // First of the two, as every change of the project takes it.
    const ExclusiveFileLock project(projectFile);
    const ReplacedFileLock guard = guardOf(projectFile);
    Record record = read(projectFile);
    // Its holders stay, and the marker with them.
    if (!record.unreadable.isEmpty())
        return record.unreadable;
    dropEnded(record);
    const unsigned bits = bitsToGiveBack(projectFile, record);
    bitsTaken().remove(key(projectFile));
    programs().remove(key(projectFile));
    if (!record.holders.isEmpty()) {
        // Where this cannot be written, this process's entry stays until
        // the next open finds it gone; the marker stays for the others.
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
    if (projectFile.isEmpty() || !QFileInfo::exists(pathFor(projectFile)))
        return;
    const ReplacedFileLock guard = guardOf(projectFile);
    Record record = read(projectFile);
    const auto own = std::find_if(record.holders.begin(), record.holders.end(), isThisProcess);
    if (own == record.holders.end())
        return;
    own->archive = ProjectPath(projectFile).contains(archive) ? archive : QString();
    write(projectFile, record);
}

} // namespace ProjectLock
