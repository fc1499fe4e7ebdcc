/*
 * Builds a four-row table and checks that an event posted before a blocking wait stays held back
 * until that wait returns.
 */
#include "common/PostedDuringWait.h"

#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/sys/ExternalProcess.h"

#include <QAction>
#include <QDialog>
#include <QWidget>
#include <QtTest>

void PostedDuringWait::addRows()
{
    QTest::addColumn<int>("wait");
    QTest::addColumn<int>("posted");
    // Each wait kind is paired with each posted kind; the table stores both as ints.
    QTest::newRow("menu command during a page load") << int(PageLoad) << int(MenuCommand);
    QTest::newRow("window close during a page load") << int(PageLoad) << int(WindowClose);
    QTest::newRow("menu command during a program run") << int(Process) << int(MenuCommand);
    QTest::newRow("window close during a program run") << int(Process) << int(WindowClose);
}

void PostedDuringWait::verify(Wait wait, Posted posted, const Window &target)
{
    ScriptedDialogs &script = target.script;
    const qsizetype shownBefore = script.shown().size();
    // An About command counts as run once a new dialog has been shown; a close counts once the
    // window is hidden.
    const auto ran = [&] {
        return posted == MenuCommand ? script.shown().size() > shownBefore : !target.window.isVisible();
    };
    if (posted == MenuCommand) {
        // The About form is accepted as soon as it appears, so nothing stays pending in the
        // script.
        script.onForm([](QDialog &form) { form.accept(); });
        QMetaObject::invokeMethod(&target.about, &QAction::trigger, Qt::QueuedConnection);
    } else {
        QMetaObject::invokeMethod(&target.window, &QWidget::close, Qt::QueuedConnection);
    }
    // Posted behind it: shows that the wait delivered what was queued.
    bool delivered = false;
    QObject marker;
    QMetaObject::invokeMethod(&marker, [&delivered] { delivered = true; }, Qt::QueuedConnection);

    if (wait == PageLoad)
        target.loadPage();
    else
        QCOMPARE(ExternalProcess::run(QStringLiteral("/bin/true"), {}).exitCode, 0);
    // The marker proves the wait ran queued events, so the posted event was held back and not
    // merely left unreached.
    QVERIFY(delivered);
    QVERIFY(!ran());

    // Once control is back in the event loop, the posted event must run within the limit.
    WAIT_VERIFY(ran(), TestSupport::WaitLimit);
    QCOMPARE(script.pending(), 0);
    if (posted == MenuCommand)
        QVERIFY(script.shown().last().text.endsWith(QLatin1String("frmAbout")));
    QVERIFY(script.unanswered().isEmpty());
}
