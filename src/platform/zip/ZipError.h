#pragma once

#include <QString>
#include <stdexcept>

// Why an archive could not be listed, written or extracted; entry names
// the archive entry the message is about, when there is one.
class ZipError : public std::runtime_error
{
public:
    explicit ZipError(const QString &message, const QString &entry = QString())
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_entry(entry)
    {
    }

    QString message() const { return m_message; }
    QString entry() const { return m_entry; }

private:
    QString m_message;
    QString m_entry;
};
