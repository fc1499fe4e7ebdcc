/*
 * Builds message strings by joining parts with CRLF breaks: one break before a reason, two (a
 * blank line) between paragraphs.
 */
#include "platform/dialogs/MessageText.h"

namespace MessageText {

QString withReason(const QString &text, const QString &reason)
{
    return text + QStringLiteral("\r\n") + reason;
}

QString unchanged(const QString &text, const QString &reason)
{
    // With an empty reason, no extra paragraph appears: unchanged("Save failed", "") gives "Save
    // failed\r\n\r\nNothing has been changed."
    const QString paragraph = QStringLiteral("\r\n\r\n");
    return text + (reason.isEmpty() ? QString() : paragraph + reason) + paragraph
           + QStringLiteral("Nothing has been changed.");
}

QString fileDoesNotExist(const QString &path)
{
    return withReason(QStringLiteral("File does not exist!"), path);
}

QString topicDeleted(const QString &title, bool changed)
{
    const QString deleted = QStringLiteral("Topic \"%1\" has been deleted by another program.").arg(title);
    // Without changes, only the sentence about the deletion is returned.
    if (!changed)
        return deleted;
    return deleted
           + QStringLiteral("\r\n\r\nYour changes are still shown, but the topic can not be saved any more: "
                            "copy what you want to keep before you leave it.");
}

} // namespace MessageText
