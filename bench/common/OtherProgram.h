#pragma once

#include <QByteArray>
#include <QString>

// Writes as another program does, for benchmarks of what follows it.
namespace OtherProgram {

// The file as another program writes it: a work file renamed over it, which
// this process's own writes (OwnWrites) and stamps know nothing of.
void write(const QString &path, const QByteArray &bytes);
// The file's bytes, ending the benchmark when it cannot be read.
QByteArray bytesOf(const QString &path);

} // namespace OtherProgram
