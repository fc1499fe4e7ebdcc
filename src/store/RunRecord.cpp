#include "store/RunRecord.h"

#include "platform/fs/FileMessage.h"
#include "platform/fs/FolderListing.h"
#include "platform/fs/RecordFile.h"
#include "platform/fs/RunMark.h"
#include "platform/fs/WorkFileLock.h"
#include "store/ChangeJournal.h"
#include "store/ProjectLock.h"

#include <QFileInfo>
#include <QHash>
#include <unistd.h>
#include <utility>

namespace {

// A slot's record: the mark, then zero bytes; all zero for none.
constexpr qint64 RecordBytes = 16;
// Far more than the records of every program that ever holds a project at once.
constexpr qint64 MostBytes = 1024 * 1024;

qint64 offsetOf(qint64 slot)
{
    return slot * RecordBytes;
}

QByteArray recordOf(const QString &mark)
{
    QByteArray record = mark.toLatin1();
    record.resize(RecordBytes, '\0');
    return record;
}

// The mark a record keeps; "" for none, and for bytes no run wrote.
QString markIn(const QByteArray &record)
{
    const QByteArray mark = record.left(RunMark::Size);
    for (const char letter : mark)
        if (!((letter >= 'a' && letter <= 'z') || (letter >= '0' && letter <= '9')))
            return {};
    return mark.size() == RunMark::Size ? QString::fromLatin1(mark) : QString();
}

bool blank(const QByteArray &record)
{
    return record.count('\0') == record.size();
}

// Removes what the run of mark left in the project's folders, while no
// run holds it.
void removeMarked(const ProjectPath &project, const QString &mark)
{
    for (const QString &folder : project.workFolders())
        for (const QFileInfo &entry : folderListing().entries(folder))
            if (RunMark::carries(entry.fileName(), mark))
                WorkFileLock::removeLeftover(entry.absoluteFilePath(), [](const QString &path) {
                    ChangeJournal::removeWork(path);
                    return true;
                });
}

ByteLock::Made liveFileMade(const ProjectPath &project)
{
    return ProjectLock::liveFileMade(project.projectFile());
}

} // namespace

RunRecord::~RunRecord()
{
    release();
}

RunRecord::RunRecord(RunRecord &&other) noexcept
    : m_lock(std::move(other.m_lock))
    , m_slot(std::exchange(other.m_slot, 0))
    , m_live(std::move(other.m_live))
    , m_pid(std::exchange(other.m_pid, 0))
{
}

RunRecord &RunRecord::operator=(RunRecord &&other) noexcept
{
    if (this != &other) {
        release();
        m_lock = std::move(other.m_lock);
        m_slot = std::exchange(other.m_slot, 0);
        m_live = std::move(other.m_live);
        m_pid = std::exchange(other.m_pid, 0);
    }
    return *this;
}

RunRecord RunRecord::take(const ProjectPath &project, const std::function<bool(qint64 slot)> &listed, QString *error)
{
    const QString live = project.liveFile();
    const ByteLock::Made made = liveFileMade(project);
    const auto holding = [&](ByteLock lock, qint64 slot) {
        RunRecord record;
        record.m_lock = std::move(lock);
        record.m_slot = slot;
        record.m_live = live;
        record.m_pid = ::getpid();
        return record;
    };
    for (qint64 slot = ProjectLock::ChangeByte + 1;; ++slot) {
        if (listed && listed(slot))
            continue;
        // Alone first: no one else takes the slot while its record is written.
        ByteLock lock = ByteLock::exclusive(live, slot, false, made, {});
        if (lock.held()) {
            // A record of a run that ended waits there for removeEnded.
            if (!blank(lock.read(offsetOf(slot), RecordBytes)))
                continue;
            if (lock.write(offsetOf(slot), recordOf(RunMark::current())) && lock.share())
                return holding(std::move(lock), slot);
            // A live file this user may only read: held below, with no record.
            lock.release();
        } else if (!lock.unusable().isEmpty()) {
            if (error)
                *error = FileMessage::cannotUse(live, lock.unusable());
            return {};
        } else if (!lock.refused()) {
            continue;
        }
        // Locked only shared (a live file this user may only read): the slot
        // is held with no record, so what this run leaves stays.
        if (ByteLock::isHeld(live, slot))
            continue;
        lock = ByteLock::shared(live, slot, made);
        if (lock.held())
            return holding(std::move(lock), slot);
        if (error)
            *error = QStringLiteral("The file %1 cannot be locked.").arg(live);
        return {};
    }
}

void RunRecord::release()
{
    // A process forked from the taker holds nothing of its own there.
    const bool own = m_pid == ::getpid();
    if (own && m_lock.held())
        m_lock.write(offsetOf(m_slot), QByteArray(RecordBytes, '\0'));
    m_lock.release();
    if (own && !m_live.isEmpty())
        ByteLock::removeUnheld(m_live);
    m_slot = 0;
    m_live.clear();
    m_pid = 0;
}

RunRecord::Scope::Scope(const ProjectPath &project)
{
    if (ProjectLock::keep(project.projectFile()))
        return;
    struct Write
    {
        qint64 pid = 0;
        std::weak_ptr<RunRecord> record;
    };
    static QHash<QString, Write> writes;
    Write &write = writes[project.projectFile()];
    if (write.pid == ::getpid())
        m_own = write.record.lock();
    if (m_own && m_own->held() && m_own->onLiveFile(project))
        return;
    const QList<qint64> listed = ProjectLock::listedSlots(project.projectFile());
    m_own = std::make_shared<RunRecord>(take(project, [&](qint64 slot) { return listed.contains(slot); }));
    write = {::getpid(), m_own};
}

void RunRecord::removeEnded(const ProjectPath &project)
{
    if (QFileInfo::exists(project.journalFile()) || QFileInfo(project.journalFile()).isSymLink())
        return;
    const RecordFile::Content live = RecordFile::read(project.liveFile(), MostBytes);
    if (!live.refusal.isEmpty() || live.missing)
        return;
    const ByteLock::Made made = liveFileMade(project);
    for (qint64 slot = ProjectLock::ChangeByte + 1; offsetOf(slot + 1) <= live.bytes.size(); ++slot) {
        if (blank(live.bytes.mid(offsetOf(slot), RecordBytes)))
            continue;
        // Held alone while what it left goes: no run takes the slot meanwhile.
        const ByteLock ended = ByteLock::exclusive(project.liveFile(), slot, false, made, {});
        if (!ended.held())
            continue;
        if (const QString mark = markIn(ended.read(offsetOf(slot), RecordBytes)); !mark.isEmpty())
            removeMarked(project, mark);
        ended.write(offsetOf(slot), QByteArray(RecordBytes, '\0'));
    }
    ByteLock::removeUnheld(project.liveFile());
}
