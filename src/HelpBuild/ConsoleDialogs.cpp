/*
 * Answers every dialog request without a user: message text goes to standard error, and each
 * question returns an empty, absent or rejecting result.
 */
#include "HelpBuild/ConsoleDialogs.h"

#include <QDialog>
#include <QTextStream>

int ConsoleDialogs::msgBox(const QString &text, int style, const QString &)
{
    QTextStream(stderr) << text << Qt::endl;
    // The low three bits of style pick the button set: a Yes/No question answers No, an OK box
    // answers OK, any other set answers Cancel.
    switch (style & 7) {
    case YesNo: return No;
    case OKOnly: return OK;
    default: return Cancel;
    }
}

QString ConsoleDialogs::inputBox(const QString &, const QString &, const QString &)
{
    return {};
}

QString ConsoleDialogs::openFile(const FileRequest &)
{
    return {};
}

QString ConsoleDialogs::saveFile(const FileRequest &)
{
    return {};
}

std::optional<QColor> ConsoleDialogs::pickColor(const QColor &)
{
    return std::nullopt;
}

QString ConsoleDialogs::browseFolder(const QString &, const QString &)
{
    return {};
}

int ConsoleDialogs::showModal(QDialog &)
{
    return QDialog::Rejected;
}

QAction *ConsoleDialogs::popupMenu(QMenu &, const QPoint &)
{
    return nullptr;
}
