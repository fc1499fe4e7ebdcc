#include "store/StagedRewrite.h"

#include "platform/fs/ExclusiveFileLock.h"
#include "platform/fs/FileAttributes.h"
#include "platform/fs/FileReplace.h"
#include "platform/xml/XmlDocument.h"
#include "store/ChangeJournal.h"
#include "store/ChangeLock.h"
#include "store/ProjectLock.h"
#include "store/cProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>

namespace {

// The open changes by the files whose saves they take.
QHash<QString, StagedRewrite *> &capturing()
{
    static QHash<QString, StagedRewrite *> changes;
    return changes;
}

QString key(const QString &file)
{
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

QString folderTaken(const QString &folder)
{
    return QStringLiteral("Folder \"%1/\" can not be created!").arg(folder);
}

} // namespace

StagedRewrite::StagedRewrite(const QString &projectFile, const QString &change)
    : m_projectFile(projectFile)
    , m_change(change)
    , m_run(std::in_place, ProjectPath(projectFile))
{
    // First of all files, so that two changes never wait for each other.
    hold(projectFile);
    // A change another run left unfinished is settled before anything is read.
    m_refusal = ChangeJournal::settle(projectFile);
}

StagedRewrite::~StagedRewrite()
{
    discard();
    if (m_captureStaged)
        undoCaptured();
    releaseCaptures();
}

template <typename Content>
WorkFile::Result StagedRewrite::stageContent(const QString &file, Content &&content)
{
    m_error.clear();
    hold(file);
    // The work file has the write bits of the project's files, never the
    // in-use mark's; a new file of the project is made as they are.
    const bool existing = QFileInfo::exists(file);
    const unsigned writeBits = existing && !FileAttributes::isReadOnly(file) ? FileAttributes::writeBits(file)
                                                                             : ProjectLock::writeBits(m_projectFile);
    WorkFileLock reserved = FileReplace::reserveBeside(file, existing ? file : m_projectFile, writeBits, &m_error);
    if (!reserved.held()) {
        discard();
        return WorkFile::Failed;
    }
    const QString workPath = reserved.path();
    // Held until the change ends: once renamed, it holds the file in place.
    m_workLocks.push_back(std::move(reserved));
    WorkFile work(workPath);
    work.showAs(file);
    const WorkFile::Result result = content(work);
    if (result != WorkFile::Staged) {
        m_error = work.errorString();
        discard();
        return result;
    }
    // Written: a file marked in use stays marked when its new content takes its place.
    if (FileAttributes::isReadOnly(file))
        FileAttributes::setReadOnly(workPath);
    if (Entry *staged = stagedEntry(file)) {
        QFile::remove(staged->work);
        staged->work = workPath;
        return result;
    }
    m_staged.push_back({file, workPath});
    return result;
}

WorkFile::Result StagedRewrite::stage(const QString &file, cSAXChapterFilter &filter)
{
    const QString from = current(file);
    return stageContent(file, [&](WorkFile &work) { return work.stage(from, filter); });
}

WorkFile::Result StagedRewrite::stage(const QString &bookFile, cSAXBookHandler &handler)
{
    const QString from = current(bookFile);
    return stageContent(bookFile, [&](WorkFile &work) { return work.stage(from, handler); });
}

WorkFile::Result StagedRewrite::stage(const QString &file, QStringView text)
{
    return stageContent(file, [&](WorkFile &work) { return work.stage(text); });
}

StagedRewrite::Entry *StagedRewrite::stagedEntry(const QString &file)
{
    for (Entry &entry : m_staged)
        if (key(entry.file) == key(file) && !entry.work.isEmpty())
            return &entry;
    return nullptr;
}

QString StagedRewrite::current(const QString &file)
{
    const Entry *staged = stagedEntry(file);
    return staged ? staged->work : file;
}

QString StagedRewrite::currentOf(const QString &file)
{
    StagedRewrite *change = capturing().value(key(file));
    return change ? change->current(file) : file;
}

void StagedRewrite::remove(const QString &file)
{
    hold(file);
    // A folder is held as a work file is: its old content, set aside, is no leftover.
    if (QFileInfo(file).isDir())
        m_workLocks.emplace_back(file);
    m_staged.push_back({file, QString()});
}

void StagedRewrite::hold(const QString &file)
{
    m_locks.push_back(std::make_unique<ExclusiveFileLock>(file));
}

QString StagedRewrite::stageFolder(const QString &folder)
{
    m_error.clear();
    if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink()) {
        m_error = folderTaken(folder);
        return {};
    }
    const QString staged = FileReplace::freeNameBeside(folder);
    // Made as the project's folder is, so the project's group may fill it too.
    if (!FileReplace::makeFolder(staged, cProject::ProjectFolderOf(m_projectFile))) {
        m_error = folderTaken(staged);
        return {};
    }
    m_workLocks.emplace_back(staged);
    m_staged.push_back({folder, staged});
    return staged + QLatin1Char('/');
}

void StagedRewrite::capture(const QString &file, const std::function<void()> &undo)
{
    hold(file);
    capturing().insert(key(file), this);
    m_captured.push_back({key(file), undo});
}

bool StagedRewrite::save(const XmlDocument &document, const QString &file, QString *error)
{
    StagedRewrite *change = capturing().value(key(file));
    if (!change)
        return document.save(file, error);
    change->m_captureStaged = true;
    if (change->stage(file, document.xml() + QStringLiteral("\r\n")) == WorkFile::Staged)
        return true;
    if (error)
        *error = change->errorString();
    return false;
}

bool StagedRewrite::prepare(const QString &madeFile)
{
    m_error.clear();
    releaseCaptures();
    return writeJournal(madeFile);
}

bool StagedRewrite::writeJournal(const QString &madeFile)
{
    // Held from before the journal is written until it is gone: no one
    // takes the journal for one its writer left.
    m_changeLock = std::make_unique<ChangeLock>(m_projectFile, true);
    // An earlier change another program works on still, or that can be
    // neither finished nor undone, keeps its journal.
    m_error = m_refusal.isEmpty() ? ChangeJournal::pendingError(m_projectFile) : m_refusal;
    if (m_error.isEmpty() && !m_changeLock->held())
        m_error = m_changeLock->unusable().isEmpty()
            ? QStringLiteral("Another change of the project %1 is being made.").arg(m_projectFile)
            : m_changeLock->unusable();
    if (!m_error.isEmpty()) {
        discard();
        return false;
    }
    QList<ChangeJournal::Entry> entries;
    for (const Entry &entry : m_staged) {
        const bool existing = QFileInfo::exists(entry.file);
        if (!existing && entry.work.isEmpty())
            continue;
        // A staged folder comes new: nothing may stand in its place.
        const bool folder = QFileInfo(entry.work).isDir();
        if (folder && existing) {
            m_error = folderTaken(entry.file);
            break;
        }
        if (!folder && !entry.work.isEmpty() && QFileInfo(entry.file).isDir()) {
            m_error = QStringLiteral("The file %1 cannot be replaced: a folder stands in its place.").arg(entry.file);
            break;
        }
        entries << ChangeJournal::Entry{entry.file, entry.work, existing ? FileReplace::freeNameBeside(entry.file) : QString()};
    }
    m_journal = std::make_unique<ChangeJournal>(m_projectFile, m_change, entries);
    if (!madeFile.isEmpty())
        m_journal->makes(madeFile);
    if (m_error.isEmpty() && m_journal->write(&m_error))
        return true;
    discard();
    return false;
}

bool StagedRewrite::commit()
{
    // The files are in place, or back as they were, when it ends.
    const auto unlock = qScopeGuard([this] { unlockAll(); });
    if (!m_journal) {
        m_error.clear();
        releaseCaptures();
        if (m_staged.empty())
            return true;
        if (!writeJournal(QString()))
            return false;
    }
    const std::unique_ptr<ChangeJournal> journal = std::move(m_journal);
    m_staged.clear();
    if (journal->finish(&m_error)) {
        journal->close();
        m_captureStaged = false;
        return true;
    }
    // Put back what was renamed; a journal that cannot be undone now stays
    // for the next open, which finishes the change when the made file is in place.
    QString error;
    if (journal->rollBack(&error)) {
        journal->removeMade();
        journal->close();
    } else {
        m_error += QStringLiteral("\r\n") + error;
    }
    return false;
}

void StagedRewrite::discard()
{
    // Nothing was renamed before the commit: the made file goes before the
    // journal that tells the next open it is no file of a finished change.
    if (m_journal) {
        m_journal->removeMade();
        m_journal->close();
        m_journal.reset();
    }
    for (const Entry &entry : m_staged)
        if (!entry.work.isEmpty())
            ChangeJournal::removeWork(entry.work);
    m_staged.clear();
    unlockAll();
}

void StagedRewrite::unlockAll()
{
    m_changeLock.reset();
    m_run.reset();
    m_locks.clear();
    m_workLocks.clear();
}

void StagedRewrite::undoCaptured()
{
    for (const Capture &captured : m_captured)
        if (captured.undo)
            captured.undo();
}

void StagedRewrite::releaseCaptures()
{
    for (const Capture &captured : m_captured)
        if (capturing().value(captured.file) == this)
            capturing().remove(captured.file);
}
