#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The base of every error the program's layers raise: the classic runtime
// error number its callers test and the message the user is shown. Commands
// and slots catch it and show description() through dialogs().
class VellumorError : public std::exception
{
public:
    // Classic runtime error numbers the layers share.
    enum Number {
        InvalidArgument = 5,
        Overflow = 6,
        SubscriptOutOfRange = 9,
        TypeMismatch = 13,
        FileError = 75,
        ObjectNotSet = 91
    };

    VellumorError(int number, const QString &description);

    int number() const { return m_number; }
    QString description() const { return m_description; }
    // Rewords the message on its way up (to say where it happened), the
    // error keeping its kind and number.
    void describeAs(const QString &description);
    // The message of any error: ours as it was raised, the library's others.
    static QString describe(const std::exception &error);
    // The description in UTF-8, for tools that only know std::exception.
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};
