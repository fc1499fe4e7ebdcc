/*
 * Checks that the Author and Translator main windows show their captions and close, and that each
 * built program, started as its own process, stays running. A root-only case removes the web
 * engine's sandbox settings from the environment, then checks that the program stays up and
 * reports once on standard error that the sandbox is off.
 */
#include "Author/frmMain.h"
#include "Translator/frmMain.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>
#include <unistd.h>

class tst_programs : public QObject
{
    Q_OBJECT
private slots:
    void windowsShowTheirCaptionAndClose()
    {
        author::frmMain author;
        translator::frmMain translator;
        QCOMPARE(author.windowTitle(), QStringLiteral("Vellumor Author"));
        QCOMPARE(translator.windowTitle(), QStringLiteral("Vellumor Translator"));
        author.show();
        translator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&author));
        QVERIFY(author.close());
        QVERIFY(translator.close());
    }

    void programsStartAndStayUp_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("Author") << "Author";
        QTest::newRow("Translator") << "Translator";
    }

    void programsStartAndStayUp()
    {
        QFETCH(QString, program);
        QProcess process;
        // The build folder is a compile-time string literal, so the path is the folder joined with
        // the row's name, e.g. ".../Author".
        process.start(QStringLiteral(VELLUMOR_BUILD_PROGRAM_DIR "/") + program, {});
        QVERIFY(process.waitForStarted());
        // Still running after start-up: it neither crashed nor quit on its own.
        QVERIFY(!process.waitForFinished(1500));
        // Ends the still-running child and waits, so the process is gone before QProcess is
        // destroyed.
        process.kill();
        process.waitForFinished(5000);
    }

    // Reuses the Author and Translator rows.
    void startedAsRoot_data() { programsStartAndStayUp_data(); }

    // Started as root with nothing set about the web engine's sandbox (from
    // a desktop entry, say): the program turns the sandbox off itself, stays
    // up, and says so once on its error channel.
    void startedAsRoot()
    {
        QFETCH(QString, program);
        if (::geteuid() != 0)
            QSKIP("Runs only as root.");
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        environment.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELLUMOR_BUILD_PROGRAM_DIR "/") + program, {});
        QVERIFY(process.waitForStarted());
        const bool stayedUp = !process.waitForFinished(5000);
        process.kill();
        process.waitForFinished(5000);
        // Read only after the process has ended, so everything it wrote is present.
        const QByteArray said = process.readAllStandardError();
        // If the program quit early, its error output becomes the failure message.
        QVERIFY2(stayedUp, said.constData());
        QCOMPARE(said.count("the web engine's sandbox is turned off"), 1);
        QVERIFY(!said.contains("without --no-sandbox is not supported"));
    }
};

QTEST_MAIN(tst_programs)
#include "tst_programs.moc"
