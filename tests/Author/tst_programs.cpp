#include "Author/frmMain.h"
#include "Translator/frmMain.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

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
        process.start(QStringLiteral(VELLUMOR_BUILD_PROGRAM_DIR "/") + program, {});
        QVERIFY(process.waitForStarted());
        // Still running after start-up: it neither crashed nor quit on its own.
        QVERIFY(!process.waitForFinished(1500));
        process.kill();
        process.waitForFinished(5000);
    }
};

QTEST_MAIN(tst_programs)
#include "tst_programs.moc"
