/*
 * Keeps window geometry, splitter states and last-used dialog folders in one INI file in the user
 * folder, each under a key made from the window's class name, the splitter's object name or the
 * dialog's name. Each call opens the file anew, so nothing is held between calls.
 */
#include "platform/ui/UserState.h"

#include "platform/sys/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSplitter>
#include <QWidget>

namespace UserState {

namespace {

QSettings settings()
{
    // A fresh QSettings for each call; what is set on it is written out when it is destroyed.
    return QSettings(filePath(), QSettings::IniFormat);
}

QString windowKey(const QWidget &window)
{
    // A class "ui::MainWindow" gives "windows/ui.MainWindow".
    return QStringLiteral("windows/") + QString::fromLatin1(window.metaObject()->className()).replace(QStringLiteral("::"), QStringLiteral("."));
}

QString splitterKey(const QSplitter &splitter)
{
    return windowKey(*splitter.window()) + QLatin1Char('.') + splitter.objectName();
}

QString folderKey(const QString &dialog)
{
    return QStringLiteral("folders/") + dialog;
}

} // namespace

QString filePath()
{
    return ProgramFolder::userFolder() + QStringLiteral("/state.ini");
}

void saveWindow(const QWidget &window)
{
    settings().setValue(windowKey(window), window.saveGeometry());
}

bool restoreWindow(QWidget &window)
{
    const QByteArray geometry = settings().value(windowKey(window)).toByteArray();
    // Empty means nothing was kept; restoreGeometry also answers false for data it cannot read.
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

void saveSplitter(const QSplitter &splitter)
{
    settings().setValue(splitterKey(splitter), splitter.saveState());
}

bool restoreSplitter(QSplitter &splitter)
{
    const QByteArray state = settings().value(splitterKey(splitter)).toByteArray();
    return !state.isEmpty() && splitter.restoreState(state);
}

QString startFolder(const QString &dialog, const QString &fallback)
{
    const QString last = settings().value(folderKey(dialog)).toString();
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : fallback;
}

void rememberFolder(const QString &dialog, const QString &chosen)
{
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    // A chosen file keeps its folder, a chosen folder itself.
    settings().setValue(folderKey(dialog), info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

} // namespace UserState
