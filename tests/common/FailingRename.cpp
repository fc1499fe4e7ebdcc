/*
 * While alive as the replace-step hook, it fails only renames whose target ends in the given text
 * and passes every other rename on.
 */
#include "common/FailingRename.h"

FailingRename::FailingRename(const QString &targetEnd)
    : m_targetEnd(targetEnd)
{
    setReplaceSteps(this);
}

FailingRename::~FailingRename()
{
    setReplaceSteps(nullptr);
}

bool FailingRename::rename(const QString &from, const QString &to, QString *error)
{
    if (!to.endsWith(m_targetEnd))
        return ReplaceSteps::rename(from, to, error);
    if (error)
        *error = QStringLiteral("The disk refused the rename.");
    return false;
}
