/*
 * Reruns a single test function of the current test binary under user and group 65534 through
 * setpriv, with a scratch folder given to that user as its temporary, home and settings location.
 * The constructor prepares the folder, run starts the child and judges it from its exit and
 * output, and inChild lets the rerun recognise itself.
 */
#include "common/AsNobody.h"

#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <unistd.h>

AsNobody::AsNobody()
{
    // No group bits are set; once giveAway succeeds, the owner bits apply to nobody.
    QFile::setPermissions(m_scratch.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                | QFile::ExeOther);
    giveAway(m_scratch.path());
}

bool AsNobody::run(const QString &function)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // RUN_AS_NOBODY in the child sees this variable through inChild and runs the function body
    // instead of spawning again.
    environment.insert(QStringLiteral("VELLUMOR_AS_NOBODY"), QStringLiteral("1"));
    environment.insert(QStringLiteral("TMPDIR"), m_scratch.path());
    environment.insert(QStringLiteral("HOME"), m_scratch.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_scratch.filePath(QStringLiteral(".config")));
    child.setProcessEnvironment(environment);
    const QString id = QString::number(Id);
    // The function name is the only argument to this binary, so QTest runs just that function.
    child.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                                            QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(), function});
    const bool ended = child.waitForFinished(TestSupport::WaitLimit);
    m_output = child.readAllStandardOutput();
    bool passed = false;
    // A zero exit is not enough: a PASS line ending in this function's name must appear, so a run
    // that matched no function does not count as passing.
    for (const QByteArray &line : m_output.split('\n'))
        passed = passed || (line.startsWith("PASS   : ") && line.endsWith("::" + function.toUtf8() + "()"));
    return ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && passed;
}

bool AsNobody::inChild()
{
    return !qEnvironmentVariableIsEmpty("VELLUMOR_AS_NOBODY");
}

bool AsNobody::giveAway(const QString &path)
{
    // Both owner and group become 65534; true only when chown returns 0.
    return ::chown(QFile::encodeName(path).constData(), Id, Id) == 0;
}
