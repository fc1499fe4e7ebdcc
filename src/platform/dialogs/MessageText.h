#pragma once

#include <QString>

// How messages about a file put what went wrong.
namespace MessageText {

// A message's own text with the reason (which value, and why) on a line of its own.
QString withReason(const QString &text, const QString &reason);
// A failed command's message: its own text, the reason (the file and the
// system's words) after a blank line, and that nothing has been changed.
QString unchanged(const QString &text, const QString &reason);
// "File does not exist!" with the path on the next line.
QString fileDoesNotExist(const QString &path);
// The shown topic titled title is gone from its file: another program
// deleted it. With changed, the user's changes still shown can not be
// saved, and are to be copied.
QString topicDeleted(const QString &title, bool changed);

} // namespace MessageText
