#pragma once

#include "platform/dialogs/Dialogs.h"

class QWidget;

// The real dialogs, parented to the program's active window.
class QtDialogs : public Dialogs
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

    // "Text|*.a;*.b|Other|*.c" in Qt's form "Text (*.a *.b);;Other (*.c)".
    static QString qtFilter(const QString &filter);
};
