#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// A program folder standing in for the build's, so a test can take an
// installed file away or spoil it without touching the build.
namespace ProgramMirror {

// Lays out target with a link to every entry of the build's program folder,
// except the paths in removed (left out) and in replaced (written with the
// given bytes); the folders along those paths are real folders. Paths are
// relative to the program folder ("fop/fop.jar").
bool make(const QString &target, const QStringList &removed, const QMap<QString, QByteArray> &replaced = {});

} // namespace ProgramMirror
