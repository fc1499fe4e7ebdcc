/*
 * Checks which help pages Translator asks for: F1 on the target tree, Help > Contents, and F1
 * inside the Create Output form. Each test points mCommon's help file at a fixture file and lets a
 * RecordingHelpViewer collect the URLs, in the order asked.
 */
#include "common/RecordingHelpViewer.h"
#include "common/TestSupport.h"
#include "platform/ui/TreeView.h"
#include "store/mCommon.h"
#include "support/TranslatorFixture.h"

#include <QAction>
#include <QDialog>
#include <QLocale>
#include <QtTest>

using namespace Qt::StringLiterals;

// Translator's help: F1 opens the page of the window in focus, Help >
// Contents the contents.
class tst_translatorhelp : public QObject
{
    Q_OBJECT


private slots:
    // An English default locale makes the pages asked for the help/en ones.
    void init() { QLocale::setDefault(QLocale(QLocale::English)); }

    void helpKeyAndContents()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        mCommon::SetHelpFile(TestSupport::fixture(QStringLiteral("help/author.chm")));
        RecordingHelpViewer viewer;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window, TestSupport::WaitLimit));
        TreeView *tree = fixture.tree(u"trvOther"_s);
        tree->setFocus();
        // F1 goes to the focused widget, so the tree must hold focus before the key.
        WAIT_VERIFY(tree->hasFocus(), TestSupport::WaitLimit);
        QTest::keyClick(tree, Qt::Key_F1);
        fixture.item(u"mnuContents"_s)->trigger();
        // F1 on the target tree asks for ch02.html, then Contents for index.html, and no dialog is
        // recorded.
        QCOMPARE(viewer.pages, (QList<QUrl>{RecordingHelpViewer::fixturePage(u"help/en/ch02.html"_s), RecordingHelpViewer::fixturePage(u"help/en/index.html"_s)}));
        QVERIFY(fixture.script().shown().isEmpty());
    }

    // Translator's variant of a shared dialog has a page of its own.
    void helpKeyInADialog()
    {
        TranslatorFixture fixture;
        fixture.startOnSample();
        mCommon::SetHelpFile(TestSupport::fixture(QStringLiteral("help/author.chm")));
        RecordingHelpViewer viewer;
        // The callback runs while frmOutput is up and presses F1 there; a pending count of 0 shows
        // it was used.
        fixture.script().onForm([](QDialog &form) {
            QCOMPARE(form.objectName(), u"frmOutput"_s);
            QTest::keyClick(&form, Qt::Key_F1);
        });
        fixture.item(u"mnuCreateOutput"_s)->trigger();
        QCOMPARE(fixture.script().pending(), 0);
        // The page carries the #topic4 anchor of Translator's own variant.
        QCOMPARE(viewer.pages, QList<QUrl>{RecordingHelpViewer::fixturePage(u"help/en/ch02.html#topic4"_s)});
    }
};

QTEST_MAIN(tst_translatorhelp)
#include "tst_translatorhelp.moc"
