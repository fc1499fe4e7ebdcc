#pragma once

#include <QByteArray>
#include <QString>

// Puts a file's new content in place in one step: the bytes go to a work
// file beside the target, are flushed to disk, and the work file is renamed
// over the target (a read-only target too). On any failure the target keeps
// its old content and the work file is removed. Sync and rename are the
// installed ReplaceSteps.
namespace FileReplace {

// Replaces (or creates) target with bytes.
bool replace(const QString &target, const QByteArray &bytes, QString *error = nullptr);
// Creates a new empty file of a unique name beside target, for a work file
// that is renamed over target later; its path, or "" with the reason in error.
QString reserveBeside(const QString &target, QString *error);

} // namespace FileReplace
