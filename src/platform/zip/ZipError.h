#pragma once

#include "platform/error/VellumorError.h"

// Why an archive could not be listed, written or extracted; entry names
// the archive entry the description is about, when there is one.
class ZipError : public VellumorError
{
public:
    explicit ZipError(const QString &description, const QString &entry = QString())
        : VellumorError(FileError, description)
        , m_entry(entry)
    {
    }

    QString entry() const { return m_entry; }

private:
    QString m_entry;
};
