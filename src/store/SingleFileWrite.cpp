#include "store/SingleFileWrite.h"

#include "store/ChangeJournal.h"

SingleFileWrite::SingleFileWrite(const QString &projectFile, const QString &file)
    : m_projectFile(projectFile)
    , m_lock(file)
{
}

QString SingleFileWrite::refusal() const
{
    return m_projectFile.isEmpty() ? QString() : ChangeJournal::pendingError(m_projectFile);
}
