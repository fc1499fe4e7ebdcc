/*
 * Checks that the author window's help sends the right page to a recording viewer: the page of the
 * focused tree or editor, the page of an open dialog, or the contents, each in the default
 * locale's language folder. Each test starts a MainWindowFixture on its project file, sets the
 * help file with mCommon::SetHelpFile, and then creates a RecordingHelpViewer. The viewer's pages
 * list is compared with the requests in the order they were made. A help file inside an empty
 * temporary folder gives one message naming the path and no page.
 */
#include "common/RecordingHelpViewer.h"
#include "common/TestSupport.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "store/mCommon.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QDialog>
#include <QLocale>
#include <QtTest>

using namespace Qt::StringLiterals;

// Author's help: F1 opens the page of the window or control in focus,
// Help > Contents the contents, in the user's language.
class tst_mainhelp : public QObject
{
    Q_OBJECT

    static void focus(QWidget &window, QWidget *target)
    {
        window.show();
        window.activateWindow();
        // hasFocus is awaited rather than checked once, since the target only holds focus once its
        // window is active.
        QVERIFY(QTest::qWaitForWindowActive(&window, TestSupport::WaitLimit));
        target->setFocus();
        WAIT_VERIFY(target->hasFocus(), TestSupport::WaitLimit);
    }

private slots:
    // The German row changes the default locale, so each test starts again from English; the other
    // tests expect en pages.
    void init() { QLocale::setDefault(QLocale(QLocale::English)); }

    void helpKeyAndContents_data()
    {
        QTest::addColumn<QLocale::Language>("language");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("contents");
        QTest::newRow("English") << QLocale::English << u"help/en/ch01.html#topic1"_s << u"help/en/ch01.html#topic2"_s
                                 << u"help/en/index.html"_s;
        QTest::newRow("German") << QLocale::German << u"help/de/ch01.html#topic1"_s << u"help/de/ch01.html#topic2"_s
                                << u"help/de/index.html"_s;
    }
    void helpKeyAndContents()
    {
        QFETCH(QLocale::Language, language);
        QFETCH(QString, tree);
        QFETCH(QString, editor);
        QFETCH(QString, contents);
        // Set before the fixture starts the window, so the help pages come from this language's
        // folder, for example help/de for German.
        QLocale::setDefault(QLocale(language));
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        mCommon::SetHelpFile(TestSupport::fixture(QStringLiteral("help/author.chm")));
        // The viewer records the pages asked for from this point on; three are expected: tree,
        // editor, then contents.
        RecordingHelpViewer viewer;
        focus(window, fixture.tree());
        QTest::keyClick(fixture.tree(), Qt::Key_F1);
        focus(window, window.dEdit->inputTarget());
        QTest::keyClick(window.dEdit->inputTarget(), Qt::Key_F1);
        fixture.item(u"mnuContents"_s)->trigger();
        // fixturePage maps each row's relative path to its URL among the fixtures; the anchor
        // picks the topic of the focused tree or editor.
        QCOMPARE(viewer.pages, (QList<QUrl>{RecordingHelpViewer::fixturePage(tree), RecordingHelpViewer::fixturePage(editor), RecordingHelpViewer::fixturePage(contents)}));
        // No popup or dialog was shown along the way.
        QVERIFY(fixture.script().shown().isEmpty());
    }

    // F1 in a dialog the main window opens shows the dialog's page.
    void helpKeyInADialog()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        mCommon::SetHelpFile(TestSupport::fixture(QStringLiteral("help/author.chm")));
        RecordingHelpViewer viewer;
        // The handler runs while the output dialog is open and presses F1 inside it; pending() of
        // 0 below confirms that it ran.
        fixture.script().onForm([](QDialog &form) {
            QCOMPARE(form.objectName(), u"frmOutput"_s);
            QTest::keyClick(&form, Qt::Key_F1);
        });
        fixture.item(u"mnuOutput"_s)->trigger();
        QCOMPARE(fixture.script().pending(), 0);
        QCOMPARE(viewer.pages, QList<QUrl>{RecordingHelpViewer::fixturePage(u"help/en/ch02.html#topic3"_s)});
        Q_UNUSED(window);
    }

    // A help that is not installed is named, and the window carries on.
    void missingHelpIsNamed()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        QTemporaryDir empty;
        // The file named lies in an empty folder and does not exist; with the English locale from
        // init, the message names the en index page under that folder.
        mCommon::SetHelpFile(empty.filePath(u"author.chm"_s));
        RecordingHelpViewer viewer;
        focus(window, fixture.tree());
        QTest::keyClick(fixture.tree(), Qt::Key_F1);
        QVERIFY(viewer.pages.isEmpty());
        QCOMPARE(fixture.script().messages(),
                 QStringList{u"The help file \"%1\" does not exist!"_s.arg(empty.filePath(u"help/en/index.html"_s))});
    }
};

QTEST_MAIN(tst_mainhelp)
#include "tst_mainhelp.moc"
