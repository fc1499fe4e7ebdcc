#pragma once

#include "platform/fs/ReplaceSteps.h"

// Replace steps whose sync fails, as on a disk that takes no more, while
// the object lives.
class FailingSync : public ReplaceSteps
{
public:
    FailingSync() { setReplaceSteps(this); }
    ~FailingSync() override { setReplaceSteps(nullptr); }
    bool sync(QFile &file, QString *error) override;
};
