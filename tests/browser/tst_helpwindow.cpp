#include "common/TestSupport.h"
#include "platform/browser/HelpWindow.h"
#include "platform/browser/QtHelpViewer.h"

#include <QApplication>
#include <QDialog>
#include <QtTest>

// The program's help window beside the windows it is opened from.
class tst_helpwindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QUrl page() const { return QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("page.html"))); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(TestSupport::writeAll(m_dir.filePath(QStringLiteral("index.html")),
                                      "<html><frameset cols=\"30%,70%\"><frame name=\"toc\" src=\"page.html\">"
                                      "<frame name=\"content\" src=\"page.html\"></frameset></html>"));
        QVERIFY(TestSupport::writeAll(m_dir.filePath(QStringLiteral("page.html")), "<html><body><p>Help</p></body></html>"));
    }

    void outlivesModalDialog_data()
    {
        QTest::addColumn<bool>("closedFirst");
        QTest::newRow("dialog closed, then deleted") << true;
        QTest::newRow("dialog deleted while shown") << false;
    }

    // F1 in a modal dialog opens help that can be used beside the dialog;
    // when the dialog goes, the help stays where it was.
    void outlivesModalDialog()
    {
        QFETCH(bool, closedFirst);
        QtHelpViewer viewer;
        QRect where;
        {
            QDialog dialog;
            dialog.setWindowModality(Qt::ApplicationModal);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QCOMPARE(QApplication::activeModalWidget(), &dialog);
            viewer.showPage(page());
            QVERIFY(viewer.window());
            QVERIFY(viewer.window()->isVisible());
            QCOMPARE(viewer.window()->parentWidget(), &dialog);
            where = viewer.window()->geometry();
            if (closedFirst)
                dialog.accept();
        }
        QVERIFY(viewer.window());
        QVERIFY(viewer.window()->isVisible());
        QVERIFY(viewer.window()->isWindow());
        QCOMPARE(viewer.window()->parentWidget(), nullptr);
        QCOMPARE(viewer.window()->geometry(), where);
        // Opened again from no dialog, it is the same window.
        HelpWindow *shown = viewer.window();
        viewer.showPage(page());
        QCOMPARE(viewer.window(), shown);
        QVERIFY(shown->isVisible());
    }
};

QTEST_MAIN(tst_helpwindow)
#include "tst_helpwindow.moc"
