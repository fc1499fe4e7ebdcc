#pragma once

#include <QString>

class QFileDevice;

// How a message names a file that could not be used.
namespace FileMessage {

// "Cannot read <file>: <reason>", with the name the file was opened by
// and the system's reason of its last failure.
QString cannotRead(const QFileDevice &file);
// "The file <file> cannot be used: <reason>." and what to do: a file the
// programs keep beside a project (its journal's kin: the lock file, the
// live file) that is no regular file, or damaged, is moved aside by hand.
QString cannotUse(const QString &file, const QString &reason);
// The system's reason of the last failed call (errno), as the system words it.
QString systemReason();

} // namespace FileMessage
