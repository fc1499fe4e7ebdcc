#include "store/ChangeJournal.h"

#include "platform/dialogs/AfterLocks.h"
#include "platform/fs/ExclusiveFileLock.h"
#include "platform/fs/FileReplace.h"
#include "platform/fs/FileStamp.h"
#include "platform/fs/OwnWrites.h"
#include "platform/fs/RecordFile.h"
#include "platform/fs/ReplaceSteps.h"
#include "store/ChangeLock.h"
#include "store/ProjectPath.h"
#include "store/RunRecord.h"
#include "store/cProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <functional>

namespace {

const QByteArray Heading = QByteArrayLiteral("Vellumor change journal 1");
const QChar Tab = QLatin1Char('\t');

bool exists(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// A failed step names the file of the project it was for.
bool failed(const QString &target, const QString &reason, QString *error)
{
    *error = QStringLiteral("The file %1 cannot be replaced: %2").arg(target, reason);
    return false;
}

// Puts from in the place of target.
bool renameStep(const QString &from, const QString &target, QString *error)
{
    QString reason;
    return replaceSteps().rename(from, target, &reason) || failed(target, reason, error);
}

// A work file or an old content sits hidden beside its target under the
// target's name.
bool besideTarget(const QString &path, const QString &target)
{
    const QFileInfo file(path);
    const QFileInfo of(target);
    return path.isEmpty()
        || (file.path() == of.path() && file.fileName().startsWith(QLatin1Char('.') + of.fileName() + QLatin1Char('.')));
}

// " (<change>)", where the record names it.
QString named(const QString &change)
{
    return change.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(change);
}

// A field of the record: one line, no tab.
QString field(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(Tab, QLatin1Char(' '));
}

} // namespace

ChangeJournal::ChangeJournal(const QString &projectFile, const QString &change, const QList<Entry> &entries)
    : m_projectFile(projectFile)
    , m_change(change)
    , m_entries(entries)
    , m_writer(ProjectLock::self(projectFile))
{
}

QString ChangeJournal::Recovery::interrupted() const
{
    return QStringLiteral("The last change of the project%1 was interrupted before it was complete.").arg(named(change));
}

QString ChangeJournal::Recovery::failure() const
{
    return interrupted() + QStringLiteral(" It can be neither finished nor undone!\r\n\r\n") + error;
}

QString ChangeJournal::Recovery::told() const
{
    if (outcome == Finished)
        return interrupted() + QStringLiteral(" It has been finished now.") + madeNote();
    return interrupted() + madeNote() + QStringLiteral(" It has been undone: the project is as it was before the change.");
}

QString ChangeJournal::Recovery::toldEarlier() const
{
    const QString by = writer.pid == 0 ? QString() : QStringLiteral(" by ") + ProjectLock::named({writer});
    const QString earlier = QStringLiteral("An earlier change of the project%1%2 was interrupted: the program that made "
                                           "it ended before it was complete.")
                                .arg(named(change), by);
    if (outcome == Finished)
        return earlier + QStringLiteral(" It was finished now.") + madeNote();
    return earlier + madeNote() + QStringLiteral(" It was undone: the project is as it was before that change.");
}

// What became of the file outside the project that an interrupted change
// was writing (the export's package).
QString ChangeJournal::Recovery::madeNote() const
{
    const QString file = QStringLiteral(" The file \"%1\" it was writing ").arg(made);
    switch (madeState) {
    case NoFile:
        break;
    case Complete:
        return file + QStringLiteral("is complete.");
    case NotWritten:
        return file + QStringLiteral("is missing.");
    case Left:
        // Whoever wrote it last, the change or the user: nothing outside the project is touched.
        return file + QStringLiteral("was left as it is: what it holds now may not fit the project.");
    }
    return {};
}

QString ChangeJournal::pathFor(const QString &projectFile)
{
    return ProjectPath(projectFile).journalFile();
}

QString ChangeJournal::pendingError(const QString &projectFile)
{
    const QString path = pathFor(projectFile);
    if (!exists(path))
        return {};
    ChangeJournal journal(QFileInfo(projectFile).absoluteFilePath(), {}, {});
    QString unread;
    const QString writer = read(journal.m_projectFile, journal, &unread) && journal.m_writer.pid != 0
        ? QStringLiteral(" by %1 (process %2) on computer %3")
              .arg(journal.m_writer.program)
              .arg(journal.m_writer.pid)
              .arg(journal.m_writer.host)
        : QString();
    return QStringLiteral("An earlier change of the project%1%2 is not complete (%3). It is finished or undone as soon as "
                          "the program that makes it has ended or let go of it.")
        .arg(named(journal.m_change), writer, path);
}

QString ChangeJournal::settle(const QString &projectFile)
{
    return settle(projectFile, true);
}

QString ChangeJournal::settleBeforeReading(const QString &projectFile)
{
    return settle(projectFile, false);
}

QString ChangeJournal::settle(const QString &projectFile, bool leftovers)
{
    // Looked for first: a write takes the project file's lock only for a record.
    const Recovery recovery = exists(pathFor(projectFile)) ? recover(projectFile) : Recovery();
    if (recovery.outcome == Failed)
        return recovery.failure();
    if (recovery.outcome == Pending)
        return pendingError(projectFile);
    // No record waits now whose old contents would go too.
    if (leftovers)
        RunRecord::removeEnded(ProjectPath(projectFile));
    if (recovery.outcome != NoChange)
        AfterLocks::msgBox(recovery.toldEarlier(), Dialogs::Exclamation);
    return {};
}

void ChangeJournal::makes(const QString &file)
{
    m_made = QFileInfo(file).absoluteFilePath();
    m_madeWas = FileStamp::identity(m_made);
}

bool ChangeJournal::madeWritten() const
{
    if (m_made.isEmpty())
        return true;
    const QString now = FileStamp::identity(m_made);
    return !now.isEmpty() && now != m_madeWas;
}

void ChangeJournal::removeMade() const
{
    if (!m_made.isEmpty() && madeWritten())
        QFile::remove(m_made);
}

bool ChangeJournal::write(QString *error)
{
    const QDir folder = QFileInfo(m_projectFile).absoluteDir();
    QString text = QString::fromLatin1(Heading) + QLatin1Char('\n');
    text += QStringLiteral("change") + Tab + field(m_change) + QLatin1Char('\n');
    text += QStringList{QStringLiteral("writer"), QString::number(m_writer.pid), field(m_writer.host), field(m_writer.program)}
                .join(Tab)
            + QLatin1Char('\n');
    const auto relative = [&](const QString &path) { return path.isEmpty() ? QString() : folder.relativeFilePath(path); };
    for (const Entry &entry : std::as_const(m_entries))
        text += QStringLiteral("file") + Tab + relative(entry.target) + Tab + relative(entry.work) + Tab
                + relative(entry.aside) + QLatin1Char('\n');
    // Outside the project, so named in full; any character may occur in it.
    if (!m_made.isEmpty())
        text += QStringLiteral("makes") + Tab + QString::fromLatin1(QUrl::toPercentEncoding(m_made)) + Tab + m_madeWas
                + QLatin1Char('\n');
    return FileReplace::replace(pathFor(m_projectFile), text.toUtf8(), error);
}

bool ChangeJournal::finish(QString *error)
{
    for (const Entry &entry : std::as_const(m_entries)) {
        const bool removal = entry.work.isEmpty();
        if (!removal && !exists(entry.work))
            continue;
        // The old content is kept under its second name first; a removal
        // takes the file away by that rename.
        if (!entry.aside.isEmpty() && !exists(entry.aside) && exists(entry.target)) {
            QString reason;
            const bool kept = removal ? replaceSteps().rename(entry.target, entry.aside, &reason)
                                      : replaceSteps().keep(entry.target, entry.aside, &reason);
            if (!kept)
                return failed(entry.target, reason, error);
        }
        if (!removal && !renameStep(entry.work, entry.target, error))
            return false;
    }
    return true;
}

bool ChangeJournal::rollBack(QString *error)
{
    for (auto entry = m_entries.crbegin(); entry != m_entries.crend(); ++entry) {
        // The new content took the target's place, or the target went aside.
        const bool replaced = entry->work.isEmpty() || !exists(entry->work) || !exists(entry->target);
        if (!entry->aside.isEmpty()) {
            if (replaced && exists(entry->aside) && !renameStep(entry->aside, entry->target, error))
                return false;
        } else if (replaced && exists(entry->target) && !removeNew(entry->target)) {
            return failed(entry->target, QStringLiteral("it cannot be removed"), error);
        }
    }
    return true;
}

void ChangeJournal::close()
{
    QFile::remove(pathFor(m_projectFile));
    for (const Entry &entry : std::as_const(m_entries))
        for (const QString &left : {entry.work, entry.aside})
            if (!left.isEmpty())
                removeWork(left);
}

// A new file or folder that was put in place goes again; a folder only
// while it is empty, as the change brought it.
bool ChangeJournal::removeNew(const QString &target)
{
    const QFileInfo put(target);
    return put.isDir() && !put.isSymLink() ? QDir().rmdir(target) : QFile::remove(target);
}

void ChangeJournal::removeWork(const QString &path)
{
    const QFileInfo work(path);
    if (work.isDir() && !work.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

void ChangeJournal::removeUnfinishedCreation(const QString &projectFile)
{
    const ProjectPath project(projectFile);
    if (exists(projectFile))
        return;
    // Its writer may still be about to remove the record.
    const ChangeLock change(projectFile, false);
    if (!change.held())
        return;
    if (exists(project.journalFile())) {
        ChangeJournal journal(project.projectFile(), {}, {});
        QString error;
        // A record that cannot be read stays, and with it what its change made.
        if (!read(journal.m_projectFile, journal, &error))
            return;
        // A deletion of the project that took its project file away was at
        // its last step; a creation that stands, even in part, is none to undo.
        if (!journal.removes(journal.m_projectFile) && exists(project.projectFolder()))
            return;
        journal.close();
    }
    // What the creation's run made before its record was written.
    RunRecord::removeEnded(project);
}

void ChangeJournal::removeUnfinishedCreations(const QString &folder)
{
    // The records beside a project file: its journal, its live file.
    static const QStringList records{QStringLiteral(".journal"), QStringLiteral(".live")};
    QSet<QString> projects;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString name = entry.fileName();
        for (const QString &record : records)
            if (name.startsWith(QLatin1Char('.')) && name.endsWith(QStringLiteral(".vlp") + record, Qt::CaseInsensitive))
                projects.insert(entry.absolutePath() + QLatin1Char('/') + name.mid(1, name.size() - 1 - record.size()));
    }
    for (const QString &project : std::as_const(projects))
        removeUnfinishedCreation(project);
}

// Each file has its new content in place, or its work file still waits.
// A file whose work file is gone though its old content was never set
// aside lost the work file: the change can only be undone. A removal can
// always be finished (its old content may have gone aside with the folder
// that held it).
bool ChangeJournal::canFinish() const
{
    for (const Entry &entry : m_entries) {
        const QString &done = entry.aside.isEmpty() ? entry.target : entry.aside;
        if (!entry.work.isEmpty() && !exists(entry.work) && !exists(done))
            return false;
    }
    return true;
}

bool ChangeJournal::removes(const QString &file) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [&](const Entry &entry) { return entry.target == file && entry.work.isEmpty(); });
}

bool ChangeJournal::valid() const
{
    const QString project = QDir::cleanPath(m_projectFile);
    const QString projectFolder = QDir::cleanPath(cProject::ProjectFolderOf(project));
    for (const Entry &entry : m_entries) {
        // The project folder itself only comes new, from a folder staged
        // beside it, or goes whole, with the project.
        const bool wholeFolder = entry.target == projectFolder && entry.aside.isEmpty() != entry.work.isEmpty();
        const bool inProject =
            entry.target == project || entry.target.startsWith(projectFolder + QLatin1Char('/')) || wholeFolder;
        if (!inProject || !besideTarget(entry.work, entry.target) || !besideTarget(entry.aside, entry.target)
            || (entry.work.isEmpty() && entry.aside.isEmpty()))
            return false;
    }
    return true;
}

bool ChangeJournal::read(const QString &projectFile, ChangeJournal &journal, QString *error)
{
    const QString path = pathFor(projectFile);
    // Never followed through a link, waited on (a pipe) or read past the bound.
    const RecordFile::Content content = RecordFile::read(path, MaxBytes);
    if (content.tooLarge)
        return unreadable(path, QStringLiteral("it holds more than %1 bytes, far larger than any change writes, so it is damaged").arg(MaxBytes),
                          error);
    if (!content.refusal.isEmpty() || content.missing)
        return unreadable(path, content.missing ? QStringLiteral("it is gone") : content.refusal, error);
    const QStringList lines = QString::fromUtf8(content.bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const ProjectPath project(projectFile);
    QString outside;
    const auto absolute = [&](const QString &step) {
        if (step.isEmpty())
            return QString();
        QString refusal;
        const QString resolved = project.resolve(step, &refusal);
        if (resolved.isEmpty() && outside.isEmpty())
            outside = QStringLiteral("it names \"%1\", which is no file inside the project: %2").arg(step, refusal);
        return resolved;
    };
    bool ok = !lines.isEmpty() && lines.first().toUtf8() == Heading;
    // Records of an earlier version name no writer.
    journal.m_writer = {};
    for (const QString &line : lines.mid(1)) {
        const QStringList fields = line.split(Tab);
        if (fields.size() == 2 && fields.first() == QLatin1String("change")) {
            journal.m_change = fields.at(1);
        } else if (fields.size() == 4 && fields.first() == QLatin1String("writer")) {
            bool number = false;
            journal.m_writer.pid = fields.at(1).toLongLong(&number);
            journal.m_writer.host = fields.at(2);
            journal.m_writer.program = fields.at(3);
            ok = ok && number && journal.m_writer.pid > 0 && !journal.m_writer.host.isEmpty();
        } else if (fields.size() == 4 && fields.first() == QLatin1String("file")) {
            Entry entry;
            entry.target = absolute(fields.at(1));
            entry.work = absolute(fields.at(2));
            entry.aside = absolute(fields.at(3));
            ok = ok && !entry.target.isEmpty();
            journal.m_entries << entry;
        } else if (fields.size() == 3 && fields.first() == QLatin1String("makes")) {
            // Named for the messages only: a recovery never writes or removes it.
            journal.m_made = QString::fromUtf8(QByteArray::fromPercentEncoding(fields.at(1).toLatin1()));
            journal.m_madeWas = fields.at(2);
            ok = ok && QDir::isAbsolutePath(journal.m_made);
        } else {
            ok = false;
        }
    }
    if (!outside.isEmpty())
        return unreadable(path, outside, error);
    if (!ok || !journal.valid())
        return unreadable(path, QStringLiteral("it is damaged"), error);
    return true;
}

bool ChangeJournal::unreadable(const QString &path, const QString &reason, QString *error)
{
    *error = QStringLiteral("The journal %1 cannot be read: %2. Once no program is changing "
                            "the project, move the journal aside (out of the project's folder) and open the project "
                            "again: the files of the change it records then stay as they are.")
                 .arg(path, reason);
    return false;
}

ChangeJournal::Recovery ChangeJournal::recover(const QString &projectFile)
{
    Recovery recovery;
    // First of all locks, as every change takes it.
    const ExclusiveFileLock lock(projectFile);
    if (!exists(pathFor(projectFile)))
        return recovery;
    // Held by the record's writer until the record is gone, and by a
    // recovery until it is done: taken, nobody works on the record.
    recovery.outcome = Pending;
    const ChangeLock change(projectFile, true);
    if (!change.unusable().isEmpty()) {
        recovery.outcome = Failed;
        recovery.error = change.unusable();
        return recovery;
    }
    if (!change.held())
        return recovery;
    recovery.outcome = NoChange;
    if (!exists(pathFor(projectFile)))
        return recovery;
    ChangeJournal journal(QFileInfo(projectFile).absoluteFilePath(), {}, {});
    recovery.outcome = Failed;
    if (!read(journal.m_projectFile, journal, &recovery.error))
        return recovery;
    recovery.change = journal.m_change;
    recovery.made = journal.m_made;
    recovery.writer = journal.m_writer;
    // The files change as another program's change would have them.
    const OwnWrites::ForOthers forOthers;
    QString error;
    if (journal.madeWritten() && journal.canFinish() && journal.finish(&error))
        recovery.outcome = Finished;
    else if (journal.rollBack(&recovery.error))
        recovery.outcome = RolledBack;
    else
        return recovery;
    recovery.madeState = journal.settleMade(recovery.outcome);
    journal.close();
    // What else the change's run left, once its journal is gone.
    RunRecord::removeEnded(ProjectPath(projectFile));
    return recovery;
}

// A made file belongs to the change. Undone, it would hold what the
// project no longer has; but it lies outside the project, named by a file
// anyone may have written, so a recovery leaves it where it is and says so.
ChangeJournal::Made ChangeJournal::settleMade(Outcome outcome) const
{
    if (m_made.isEmpty())
        return NoFile;
    if (outcome == Finished)
        return Complete;
    return madeWritten() ? Left : NotWritten;
}
