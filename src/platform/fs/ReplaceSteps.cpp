#include "platform/fs/ReplaceSteps.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

ReplaceSteps *installed = nullptr;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool ReplaceSteps::sync(QFile &file, QString *error)
{
    if (!file.flush()) {
        *error = QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    if (::fsync(file.handle()) != 0) {
        *error = QStringLiteral("Cannot write %1: %2").arg(file.fileName(), systemError());
        return false;
    }
    return true;
}

bool ReplaceSteps::rename(const QString &from, const QString &to, QString *error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = QStringLiteral("Cannot replace %1: %2").arg(to, systemError());
    return false;
}

bool ReplaceSteps::keep(const QString &from, const QString &to, QString *error)
{
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (errno != EPERM && errno != EXDEV && errno != EOPNOTSUPP && errno != EMLINK) {
        *error = QStringLiteral("Cannot keep %1: %2").arg(from, systemError());
        return false;
    }
    return rename(from, to, error);
}

ReplaceSteps &replaceSteps()
{
    static ReplaceSteps plain;
    return installed ? *installed : plain;
}

void setReplaceSteps(ReplaceSteps *steps)
{
    installed = steps;
}
