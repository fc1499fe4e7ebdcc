/*
 * Installs itself as the dialogs while it lives and restores the previous ones when destroyed.
 * Each message box is shown for real, answered with Return by a timer, then handed on to the
 * ScriptedDialogs base.
 */
#include "support/RealMessageBoxes.h"

#include "platform/ui/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

RealMessageBoxes::RealMessageBoxes(Dialogs &previous)
    : m_previous(previous)
{
    setDialogs(this);
}

RealMessageBoxes::~RealMessageBoxes()
{
    setDialogs(&m_previous);
}

int RealMessageBoxes::msgBox(const QString &text, int style, const QString &caption)
{
    QTimer answer;
    // Every 10 ms the timer presses Return on the modal message box, if one is up and active, so
    // the real box closes by itself.
    QObject::connect(&answer, &QTimer::timeout, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->isActiveWindow())
            QTest::keyClick(box, Qt::Key_Return);
    });
    answer.start(10);
    // The button comes from the real box; the scripted call's result is dropped.
    const int button = QtDialogs().msgBox(text, style, caption);
    ScriptedDialogs::msgBox(text, style, caption);
    return button;
}
