#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

class MainWindowFixture;

// The other program of tests where two programs share a project: the test
// executable otherprogram, in a process of its own, as this user or as
// nobody.
namespace OtherProgram {

// What it did: its exit code (-1 when it did not end by itself) and the
// messages it was shown, one a line.
struct Run
{
    int exitCode = -1;
    QStringList messages;
};

// The fixture's project folder, and a home of its own in it, handed to
// nobody, who can then reach them; the home, "" when that failed.
QString handToNobody(const MainWindowFixture &fixture);
// Starts the executable with the arguments; with a home, as nobody there.
std::unique_ptr<QProcess> start(const QString &executable, QStringList arguments, const QString &home = {});
// Waits for it to end, with the event loop running as the windows of this
// process have it.
Run finished(QProcess &process);

} // namespace OtherProgram
