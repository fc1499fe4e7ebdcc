/*
 * Runs one test row again in a child copy of the test program under another user's ids, through
 * setpriv, and reports the child's verdict to the parent's row. The parent makes a private home in
 * a temporary folder and hands it to the user. It then starts the child with a marker variable and
 * a row selector, and afterwards reads the child's text log and error file. Steps travel as
 * percent-encoded lines on the child's standard input and output, and closing the parent's write
 * channel is what ends a serving child.
 */
#include "common/ChildAsUser.h"

#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// Only start sets this, in the child's environment; isChild checks that it is present, not its
// value.
const char *const ChildVariable = "VELLUMOR_CHILD_AS_USER";

// A step or answer travels as one line.
QByteArray encoded(const QString &text)
{
    // Percent-encoding turns any line break in text into %0A, so the appended newline is the only
    // one and marks the end of the message.
    return text.toUtf8().toPercentEncoding() + '\n';
}

QString decoded(const QByteArray &line)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(line.trimmed()));
}

QString joined(const QList<unsigned> &numbers)
{
    QStringList texts;
    for (const unsigned number : numbers)
        texts << QString::number(number);
    return texts.join(QLatin1Char(','));
}

} // namespace

ChildAsUser::User ChildAsUser::nobody()
{
    return {65534, 65534, {}};
}

bool ChildAsUser::handTo(const QString &path, const User &user)
{
    const std::filesystem::path root(QFile::encodeName(path).toStdString());
    std::error_code failed;
    if (::lchown(root.c_str(), user.uid, user.gid) != 0)
        return false;
    // symlink_status does not follow links, so a link to a folder counts as no folder and nothing
    // behind it is touched; an error here makes the result false.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(root, failed)))
        return !failed;
    for (std::filesystem::recursive_directory_iterator entry(root, failed), end; !failed && entry != end; entry.increment(failed))
        if (::lchown(entry->path().c_str(), user.uid, user.gid) != 0)
            return false;
    return !failed;
}

bool ChildAsUser::makeHome(const QString &home, const User &user)
{
    // The home comes first so that run and tmp are made inside it; each folder is made, handed to
    // the user and set to mode 0700, and any failing step returns false.
    for (const QString &folder : {home, home + QStringLiteral("/run"), home + QStringLiteral("/tmp")})
        if (!QDir().mkpath(folder) || !handTo(folder, user)
            || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
    return true;
}

QProcessEnvironment ChildAsUser::environmentIn(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    environment.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        environment.remove(QString::fromLatin1(variable));
    return environment;
}

QStringList ChildAsUser::commandAs(const User &user, const QStringList &command)
{
    const QString groups =
        user.groups.isEmpty() ? QStringLiteral("--clear-groups") : QStringLiteral("--groups=") + joined(user.groups);
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(user.uid),
                       QStringLiteral("--regid=%1").arg(user.gid), groups, QStringLiteral("--")}
        + command;
}

bool ChildAsUser::isChild()
{
    return qEnvironmentVariableIsSet(ChildVariable);
}

bool ChildAsUser::handedTo(const User &user)
{
    // qVerify returns true when the uid matches, so the caller gets false and goes on with the
    // row; a mismatch is recorded as a failure and returns true, so the row stops.
    if (isChild())
        return !QTest::qVerify(::geteuid() == user.uid, "::geteuid() == user.uid", "The child runs as the user", __FILE__,
                               __LINE__);
    ChildAsUser child(user);
    const bool passed = child.passes();
    // A failing child is recorded against the parent's row with the child's log as the message;
    // either way the parent returns true, since the child already ran the row.
    QTest::qVerify(passed, "child.passes()", qPrintable(child.log()), __FILE__, __LINE__);
    return true;
}

void ChildAsUser::serve(const std::function<QString(const QString &step)> &answer)
{
    std::string line;
    // The loop ends when standard input closes, which the parent causes with closeWriteChannel;
    // each reply is flushed so the parent sees it at once.
    while (std::getline(std::cin, line)) {
        const QByteArray reply = encoded(answer(decoded(QByteArray::fromStdString(line))));
        std::fwrite(reply.constData(), 1, size_t(reply.size()), stdout);
        std::fflush(stdout);
    }
}

ChildAsUser::ChildAsUser(const User &user)
    : m_user(user)
{
}

ChildAsUser::~ChildAsUser()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(TestSupport::ChildLimit))
        m_process.kill();
    m_process.waitForFinished(TestSupport::ChildLimit);
}

bool ChildAsUser::start()
{
    if (m_process.state() != QProcess::NotRunning)
        return true;
    // The home is the user's; the files of the run beside it are the parent's.
    const QString home = m_home.filePath(QStringLiteral("home"));
    // The temporary folder gets mode 0701: others may pass through it to reach the home but may
    // not list it, and makeHome then gives home, run and tmp to the user.
    if (!m_home.isValid() || !QFile::setPermissions(m_home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther)
        || !makeHome(home, m_user)) {
        m_note = QStringLiteral("The child's home could not be made in ") + m_home.path();
        return false;
    }
    QProcessEnvironment environment = environmentIn(home);
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    m_process.setProcessEnvironment(environment);
    m_process.setStandardErrorFile(m_home.filePath(QStringLiteral("errors.txt")));
    QString row = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *tag = QTest::currentDataTag())
        row += QLatin1Char(':') + QString::fromLocal8Bit(tag);
    // The function name and data tag, joined by a colon, select that one row; its txt log goes
    // into the home, where the user may write.
    QStringList line = commandAs(m_user, {QCoreApplication::applicationFilePath(), QStringLiteral("-o"),
                                          home + QStringLiteral("/log.txt,txt"), row});
    m_process.start(line.takeFirst(), line);
    if (!m_process.waitForStarted(TestSupport::ChildLimit)) {
        m_note = QStringLiteral("setpriv did not start: ") + m_process.errorString();
        return false;
    }
    return true;
}

bool ChildAsUser::passes()
{
    if (!start())
        return false;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(TestSupport::ChildLimit)) {
        m_note = QStringLiteral("The child did not end.");
        return false;
    }
    // The row ran there, as a row of its own, and passed.
    const QString row = QString::fromLatin1(QTest::currentTestFunction())
        + (QTest::currentDataTag() ? QLatin1Char('(') + QString::fromLocal8Bit(QTest::currentDataTag()) + QLatin1Char(')')
                                   : QStringLiteral("()"));
    // Exit code 0 alone is not enough: the log must also hold a PASS line and this very row, e.g.
    // "::commandAsUser(nobody)" for the tag nobody.
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0
        && log().contains(QStringLiteral("PASS   : ")) && log().contains(QStringLiteral("::") + row);
}

QString ChildAsUser::ask(const QString &step)
{
    if (!start())
        return {};
    m_process.write(encoded(step));
    // An answer may arrive in pieces, so this waits until a whole line is there; any wait that
    // times out ends with an empty answer and a note.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(TestSupport::ChildLimit)) {
            m_note = QStringLiteral("The child gave no answer to \"%1\".").arg(step);
            return {};
        }
    }
    return decoded(m_process.readLine());
}

QString ChildAsUser::log() const
{
    return m_note + QLatin1Char('\n') + QString::fromUtf8(TestSupport::readAll(m_home.filePath(QStringLiteral("home/log.txt"))))
        + QString::fromUtf8(TestSupport::readAll(m_home.filePath(QStringLiteral("errors.txt"))));
}
