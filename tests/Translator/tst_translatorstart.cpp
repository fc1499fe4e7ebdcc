#include "support/TranslatorFixture.h"

#include "Translator/PaneHandle.h"
#include "common/TestSupport.h"
#include "platform/fs/FileAttributes.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/TreeView.h"
#include "store/cConfigFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

// Translator's start-up: the settings file, the help compiler, the command
// line, the first activation and the close.
class tst_translatorstart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // Each start begins with the program folder's default settings.
        QFile::remove(ProgramProfile::translator().settingsPath());
    }

    void commandLines_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QStringList>("messages");
        // Placeholders: %1 the sample's project file, %2 the copy in a folder with blanks.
        // The program starts in the folder of %1.
        QTest::newRow("none") << QString() << QString() << QStringList();
        QTest::newRow("path") << QStringLiteral("%1") << QStringLiteral("%1") << QStringList();
        QTest::newRow("path with blanks") << QStringLiteral("%2") << QStringLiteral("%2") << QStringList();
        QTest::newRow("file name in the working folder") << QStringLiteral("Sample.vlp") << QStringLiteral("%1")
                                                         << QStringList();
        QTest::newRow("two paths") << QStringLiteral("%1\n%2") << QString() << QStringList();
        QTest::newRow("missing file") << QStringLiteral("%1.missing") << QString()
                                      << QStringList{QStringLiteral("File does not exist!\r\n%1.missing")};
    }

    // The program's arguments after its name: one is the path (the shell has
    // taken the quotes off a path with blanks), taken from the working folder
    // and held as a full path, which the caption and the previews' pictures
    // need; none or several open nothing and say nothing.
    void commandLines()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, project);
        QFETCH(QStringList, messages);
        TranslatorFixture fixture;
        const QString blanks = fixture.root() + QStringLiteral("/my help/Sample.vlp");
        QVERIFY(TestSupport::copyTree(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample"),
                                      fixture.root() + QStringLiteral("/my help")));
        const auto placed = [&](QString text) {
            return text.replace(QStringLiteral("%1"), fixture.projectFile()).replace(QStringLiteral("%2"), blanks);
        };
        const QStringList arguments = commandLine.isEmpty() ? QStringList() : placed(commandLine).split(QLatin1Char('\n'));
        const QString started = QDir::currentPath();
        QVERIFY(QDir::setCurrent(fixture.root()));
        translator::frmMain &window = fixture.start(arguments);
        QVERIFY(QDir::setCurrent(started));
        fixture.settle();
        const bool opened = !project.isEmpty();
        QCOMPARE(fixture.script().messages(), messages.replaceInStrings(QStringLiteral("%1"), fixture.projectFile()));
        QCOMPARE(window.ProjectIsOpen(), opened);
        QCOMPARE(window.windowTitle(), opened ? QStringLiteral("Vellumor Translator - ") + placed(project)
                                              : QStringLiteral("Vellumor Translator"));
        QCOMPARE(fixture.tree(QStringLiteral("trvEnglish"))->topLevelItemCount(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(window.findChild<HtmlEditControl *>(QStringLiteral("htmlEnglish"))->baseUrl(), QFileInfo(placed(project)).path() + QStringLiteral("/Sample/"));
    }

    // The window comes up before the book is read: the constructor leaves
    // the project to the event loop, which opens it; the busy cursor is gone
    // afterwards.
    void windowBeforeTheBook()
    {
        TranslatorFixture fixture;
        translator::frmMain window({fixture.projectFile()});
        QVERIFY(window.isVisible());
        QVERIFY(window.StartPending());
        QVERIFY(!window.ProjectIsOpen());
        WAIT_VERIFY(!window.StartPending(), TestSupport::WaitLimit);
        QVERIFY(window.ProjectIsOpen());
        QCOMPARE(window.windowTitle(), QStringLiteral("Vellumor Translator - ") + fixture.projectFile());
        QVERIFY(!QApplication::overrideCursor());
    }

    // Without "conf_trans.xml" the start shows the parse error once and finishes.
    void missingSettingsFile()
    {
        QTemporaryDir emptyProgramFolder;
        const QByteArray programFolder = qgetenv("VELLUMOR_PROGRAM_DIR");
        qputenv("VELLUMOR_PROGRAM_DIR", emptyProgramFolder.path().toUtf8());
        TranslatorFixture fixture;
        fixture.start({fixture.projectFile()});
        qputenv("VELLUMOR_PROGRAM_DIR", programFolder);
        const QList<ScriptedDialogs::Shown> &shown = fixture.script().shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().style & 0x70, int(Dialogs::Critical));
        QVERIFY(fixture.window().ProjectIsOpen());
    }

    void compilerFromPath_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("onPath");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none stored, found") << QString() << true << QStringLiteral("found");
        QTest::newRow("none stored, none found") << QString() << false << QString();
        QTest::newRow("stored kept") << QStringLiteral("/opt/help/chmcmd") << true << QStringLiteral("/opt/help/chmcmd");
    }

    // With no compiler named, chmcmd on the PATH is stored; a named one stays.
    void compilerFromPath()
    {
        QFETCH(QString, stored);
        QFETCH(bool, onPath);
        QFETCH(QString, expected);
        QTemporaryDir bin;
        const QString compiler = bin.filePath(QStringLiteral("chmcmd"));
        if (onPath) {
            QVERIFY(TestSupport::writeAll(compiler, "#!/bin/sh\n"));
            QFile::setPermissions(compiler, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        {
            cConfigFile settings;
            QVERIFY(settings.Load(ProgramProfile::translator().settingsPath()));
            settings.setHHWFile(stored);
        }
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8());
        TranslatorFixture fixture;
        fixture.start();
        qputenv("PATH", path);
        cConfigFile settings;
        QVERIFY(settings.Load(ProgramProfile::translator().settingsPath()));
        QCOMPARE(settings.getHHWFile(), expected == QLatin1String("found") ? compiler : expected);
        QVERIFY(fixture.script().messages().isEmpty());
    }

    // "Deleted Items" cannot be chosen before a topic dropped anything; the
    // window becoming active again does not take the list away.
    void deletedItemsOffAtStart()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.start();
        QTabWidget *tabBook = fixture.tabs(QStringLiteral("tabBook"));
        QVERIFY(!tabBook->isTabEnabled(2));
        tabBook->setTabEnabled(2, true);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(tabBook->isTabEnabled(2));
    }

    // The table of contents is widened by dragging its edge, and opens as
    // wide in the next run.
    void tocWidthKeptAcrossRuns()
    {
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                      + QStringLiteral("/translator-panes.ini"));
        int widened = 0;
        {
            TranslatorFixture fixture;
            translator::frmMain &window = fixture.start();
            window.resize(1300, 700);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTabWidget *tabBook = fixture.tabs(QStringLiteral("tabBook"));
            const int before = tabBook->width();
            auto *handle = window.findChild<translator::PaneHandle *>();
            QVERIFY(handle && handle->isVisible());
            const QPoint grip = handle->rect().center();
            QTest::mousePress(handle, Qt::LeftButton, {}, grip);
            QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(120, 0)), handle->mapToGlobal(QPointF(grip + QPoint(120, 0))),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(handle, &move);
            QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(120, 0));
            widened = tabBook->width();
            QVERIFY(widened >= before + 110);
            QCOMPARE(fixture.tabs(QStringLiteral("tabEnglish"))->x(), tabBook->x() + widened);
            QVERIFY(window.close());
        }
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.start();
        window.resize(1300, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(fixture.tabs(QStringLiteral("tabBook"))->width(), widened);
    }

    // Every button of the toolbar shows a picture of the icon theme beside its caption.
    void toolbarButtonsHavePictures()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.start();
        auto *toolBar = window.findChild<QToolBar *>(QStringLiteral("tlbCommon"));
        QVERIFY(toolBar);
        QStringList bare;
        for (QAction *button : toolBar->actions())
            if (!button->isSeparator() && !button->text().isEmpty() && button->icon().isNull())
                bare << button->objectName();
        QCOMPARE(bare, QStringList());
    }

    void closeClearsMarker_data()
    {
        QTest::addColumn<bool>("exitCommand");
        QTest::newRow("window closed") << false;
        QTest::newRow("File > Exit") << true;
    }

    // Closing the window and File > Exit clear the in-use marker of the open project.
    void closeClearsMarker()
    {
        QFETCH(bool, exitCommand);
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        QVERIFY(FileAttributes::isReadOnly(fixture.projectFile()));
        window.show();
        if (exitCommand)
            fixture.item(QStringLiteral("mnuExit"))->trigger();
        else
            QVERIFY(window.close());
        QVERIFY(!FileAttributes::isReadOnly(fixture.projectFile()));
        QVERIFY(!window.ProjectIsOpen());
    }
};

QTEST_MAIN(tst_translatorstart)
#include "tst_translatorstart.moc"
