#pragma once

#include "platform/fs/ReplaceSteps.h"

// While the object lives, a work file is not renamed over a target whose
// path ends in the given text ("The disk refused the rename."); every
// other replace goes on as usual.
class FailingRename : public ReplaceSteps
{
public:
    explicit FailingRename(const QString &targetEnd);
    ~FailingRename() override;
    FailingRename(const FailingRename &) = delete;
    FailingRename &operator=(const FailingRename &) = delete;

    bool rename(const QString &from, const QString &to, QString *error) override;

private:
    QString m_targetEnd;
};
