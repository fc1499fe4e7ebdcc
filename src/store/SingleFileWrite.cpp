#include "store/SingleFileWrite.h"

#include "store/ChangeJournal.h"

namespace {

std::optional<RunRecord::Scope> runOf(const QString &projectFile)
{
    if (projectFile.isEmpty())
        return std::nullopt;
    return std::make_optional<RunRecord::Scope>(ProjectPath(projectFile));
}

} // namespace

SingleFileWrite::SingleFileWrite(const QString &projectFile, const QString &file)
    : m_projectFile(projectFile)
    , m_run(runOf(projectFile))
    , m_unsettled(projectFile.isEmpty() ? QString() : ChangeJournal::settle(projectFile))
    , m_lock(file)
{
}

QString SingleFileWrite::refusal() const
{
    // A record made while this write waited for its lock: a change that ended inside it.
    if (!m_unsettled.isEmpty() || m_projectFile.isEmpty())
        return m_unsettled;
    return ChangeJournal::pendingError(m_projectFile);
}
