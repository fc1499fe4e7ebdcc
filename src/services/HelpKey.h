#pragma once

#include <QObject>
#include <QString>

class QWidget;

// F1 in any window of the program: the help opens at the context number
// that the help's own context-help map gives the control with the focus or
// the nearest window around it, and at its contents when the map names
// none of them. The map names a window by its form name ("frmOutput"), or
// by the program's title, "_" and the form name where the two programs'
// windows of one name differ ("Translator_frmMain"); the latter is looked
// up first.
class HelpKey : public QObject
{
public:
    // Watches every key of the application for the program of that title;
    // the handler installed last sees a key first, so F1 reaches this one
    // ahead of a window's own handler.
    HelpKey(const QString &program, QObject *parent);

    // The context number for F1 pressed in widget; 0 for the contents.
    static qint32 contextOf(const QWidget *widget, const QString &program, const QString &formsMap);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_program;
};
