#include "common/TestSupport.h"
#include "platform/browser/HelpWindow.h"
#include "platform/browser/QtHelpViewer.h"

#include <QApplication>
#include <QDialog>
#include <QScopeGuard>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Whether a modal window keeps the user's input from the help window, as Qt
// tells the window.
class HelpBlocked : public QObject
{
public:
    bool blocked = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (qobject_cast<HelpWindow *>(watched) && event->type() == QEvent::WindowBlocked)
            blocked = true;
        else if (qobject_cast<HelpWindow *>(watched) && event->type() == QEvent::WindowUnblocked)
            blocked = false;
        return false;
    }
};

} // namespace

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
        // With help already open, F1 in the dialog takes the open window.
        QTest::addColumn<bool>("shownBefore");
        QTest::addColumn<bool>("closedFirst");
        QTest::newRow("dialog closed, then deleted") << false << true;
        QTest::newRow("dialog deleted while shown") << false << false;
        QTest::newRow("help open before, dialog closed") << true << true;
    }

    // F1 in a modal dialog opens help that can be used beside the dialog;
    // when the dialog goes, the help stays where it was. The help's web view
    // never becomes one of the dialog's widgets: the dialog (a question's
    // box among them) would then compose its picture and, once the help
    // window closed, show what the help had covered until hovered.
    void outlivesModalDialog()
    {
        QFETCH(bool, shownBefore);
        QFETCH(bool, closedFirst);
        QtHelpViewer viewer;
        HelpBlocked help;
        qApp->installEventFilter(&help);
        if (shownBefore) {
            viewer.showPage(page());
            QSignalSpy loaded(viewer.window(), &HelpWindow::pageShown);
            QVERIFY(QTest::qWaitForWindowExposed(viewer.window()));
            QVERIFY(loaded.wait());
        }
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
            QCOMPARE(viewer.window()->windowHandle()->transientParent(), dialog.windowHandle());
            QVERIFY(!help.blocked);
            QCOMPARE(dialog.findChild<QWebEngineView *>(), nullptr);
            where = viewer.window()->geometry();
            if (closedFirst)
                dialog.accept();
        }
        QVERIFY(viewer.window());
        QVERIFY(viewer.window()->isVisible());
        QVERIFY(viewer.window()->isWindow());
        QCOMPARE(viewer.window()->parentWidget(), nullptr);
        QCOMPARE(viewer.window()->windowHandle()->transientParent(), nullptr);
        QCOMPARE(viewer.window()->geometry(), where);
        // Opened again from no dialog, it is the same window.
        HelpWindow *shown = viewer.window();
        viewer.showPage(page());
        QCOMPARE(viewer.window(), shown);
        QVERIFY(shown->isVisible());
    }

    // A page with no framed help beside it (a book made as one page) is
    // shown as it is; a page of framed help in its frames.
    void lonePageShownAsItIs()
    {
        QTemporaryDir lone;
        const QString book = lone.filePath(QStringLiteral("book_en.html"));
        QVERIFY(TestSupport::writeAll(book, "<html><body><p>The book</p></body></html>"));
        QtHelpViewer viewer;
        viewer.showPage(QUrl::fromLocalFile(book));
        QTRY_COMPARE(viewer.window()->view()->url(), QUrl::fromLocalFile(book));
        viewer.showPage(page());
        QTRY_COMPARE(viewer.window()->view()->url(), QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("index.html"))));
    }

    // The desktop opens a file only with a program it has for the file's
    // type, as xdg-mime tells it: with none, nothing is handed to xdg-open.
    // (The offscreen platform opens no file, so a program's run is not tried.)
    void desktopProgram()
    {
        QTemporaryDir tools;
        const QString opened = tools.filePath(QStringLiteral("opened"));
        const QString known = tools.filePath(QStringLiteral("known"));
        const QByteArray mime = "#!/bin/sh\n[ \"$3\" = \"$(cat '" + QFile::encodeName(known) + "')\" ] && echo viewer.desktop\nexit 0\n";
        const QByteArray open = "#!/bin/sh\nprintf '%s' \"$1\" > '" + QFile::encodeName(opened) + "'\n";
        for (const auto &[name, text] : {std::pair{QStringLiteral("xdg-mime"), mime}, std::pair{QStringLiteral("xdg-open"), open}}) {
            QVERIFY(TestSupport::writeAll(tools.filePath(name), text));
            QVERIFY(QFile::setPermissions(tools.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        const QByteArray path = qgetenv("PATH");
        const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
        qputenv("PATH", QFile::encodeName(tools.path()) + ':' + path);
        QTemporaryDir results;
        const QString help = results.filePath(QStringLiteral("book_en.chm"));
        QVERIFY(TestSupport::writeAll(help, "ITSF"));
        QtHelpViewer viewer;
        QVERIFY(TestSupport::writeAll(known, "application/pdf"));
        QVERIFY(!viewer.openWithDesktop(help));
        QVERIFY(!viewer.compiledViewerRegistered());
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(opened));
        QVERIFY(TestSupport::writeAll(known, "application/vnd.ms-htmlhelp"));
        QVERIFY(viewer.compiledViewerRegistered());
    }
};

QTEST_MAIN(tst_helpwindow)
#include "tst_helpwindow.moc"
