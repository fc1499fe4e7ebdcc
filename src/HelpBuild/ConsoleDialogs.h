#pragma once

#include "platform/dialogs/Dialogs.h"

// The dialogs of a run without a user: messages go to the error output,
// questions get their cancelling answer, no form is shown.
class ConsoleDialogs : public Dialogs
{
public:
    int msgBox(const QString &text, int style, const QString &caption) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &value) override;
    QString openFile(const FileRequest &request) override;
    QString saveFile(const FileRequest &request) override;
    std::optional<QColor> pickColor(const QColor &initial) override;
    QString browseFolder(const QString &title, const QString &folder) override;
    int showModal(QDialog &form) override;
    QAction *popupMenu(QMenu &menu, const QPoint &position) override;
};
