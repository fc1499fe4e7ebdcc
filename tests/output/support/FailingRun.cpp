/*
 * Sets up and checks one output run that must fail. The constructor copies the sample into a
 * temporary folder. When files are to be spoiled, it also builds a mirror program folder holding
 * them and points dialog runs at it, and the destructor points them back at the build's folder.
 * run then scripts the answers, optionally cancels at a log line, and asserts the shared failure
 * ending.
 */
#include "support/FailingRun.h"

#include "common/ScriptedDialogs.h"
#include "support/OutputDialogRun.h"
#include "support/ProgramMirror.h"
#include "support/SampleProject.h"

#include <QFileInfo>
#include <QtTest>

FailingRun::FailingRun(const Spoiled &spoiled, const QString &cancelAt, bool escape)
    : m_projectFile(SampleProject::copy(m_dir.path()))
    , m_cancelAt(cancelAt)
    , m_escape(escape)
{
    m_prepared = !m_projectFile.isEmpty();
    if (m_prepared && !spoiled.isEmpty()) {
        // Not prepared when the copy failed or the mirror could not be made.
        m_prepared = ProgramMirror::make(m_dir.filePath(QStringLiteral("program")), {}, spoiled);
        OutputDialogRun::useProgramFolder(m_dir.filePath(QStringLiteral("program")));
    }
}

FailingRun::~FailingRun()
{
    OutputDialogRun::useProgramFolder();
}

QString FailingRun::folder() const
{
    return m_dir.filePath(QStringLiteral("Sample/"));
}

void FailingRun::run(int kind, const QString &line)
{
    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes);
    // The second Yes confirms the cancel question; pending() below must then be zero, so each
    // scripted answer was used.
    if (!m_cancelAt.isEmpty())
        dialogs.answer(Dialogs::Yes);
    OutputDialogRun run(m_projectFile);
    if (!m_cancelAt.isEmpty())
        run.closeWhenLogged(m_cancelAt, m_escape);
    run.run(QStringLiteral("English"), kind);
    m_log = run.log();
    QCOMPARE(m_log.last(), line);
    // A cancel is the user's wish, not an error.
    QCOMPARE(run.logIsRed(), m_cancelAt.isEmpty());
    QVERIFY(run.closeEnabled());
    QVERIFY(!run.showResultEnabled());
    QCOMPARE(dialogs.pending(), 0);
    // The scratch temp/ folder must be gone even after a failed or cancelled run.
    QVERIFY(!QFileInfo::exists(folder() + QStringLiteral("temp")));
}
