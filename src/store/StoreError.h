#pragma once

#include <QString>
#include <stdexcept>

// An error raised to the caller of a store operation, numbered as the
// classic runtime errors its callers expect (9 subscript out of range ...).
class StoreError : public std::runtime_error
{
public:
    enum Number {
        InvalidArgument = 5,
        Overflow = 6,
        SubscriptOutOfRange = 9,
        TypeMismatch = 13,
        FileError = 75,
        ObjectNotSet = 91,
        // A project may hold at most 20 top-level chapters and 20 languages.
        TooManyEntries = 1001,
        // A project's file or folder name that would reach outside its folder.
        BadName = 1002
    };

    StoreError(int number, const QString &description);

    int number() const { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};
