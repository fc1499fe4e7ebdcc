#include "common/PageAnswer.h"
#include "common/TestSupport.h"
#include "platform/browser/ReportPages.h"
#include "platform/browser/WebBrowser.h"

#include <QDialog>
#include <QImage>
#include <QRegularExpression>
#include <QTcpServer>
#include <QWebEnginePage>
#include <QtTest>
#include <functional>

namespace {

// Runs a probe in the page's isolated world (the page's own scripts are off).
QVariant probe(QWebEnginePage *page, const QString &script)
{
    return PageAnswer::of(*page, script, TestSupport::WaitLimit).value_or(QVariant());
}

bool showAndWait(WebBrowser &browser, const QString &file)
{
    QSignalSpy shown(&browser, &WebBrowser::pageShown);
    browser.Navigate(file);
    return shown.wait(TestSupport::WaitLimit) && browser.shownFile() == file;
}

// Runs navigate and waits until the page has ended the load it asked for
// and settled; true when the page refused it (Qt WebEngine ends a refused
// navigation as a failed load). The end may come while navigate itself
// waits (a probe does), so the spy is looked at, not waited on.
bool refused(WebBrowser &browser, const std::function<void()> &navigate)
{
    QWebEnginePage *page = browser.page();
    QSignalSpy ended(page, &QWebEnginePage::loadFinished);
    navigate();
    return QTest::qWaitFor([&] { return !ended.isEmpty() && !page->isLoading(); }, TestSupport::WaitLimit)
           && !ended.first().first().toBool();
}

// The page the owner window keeps says it is emptied.
bool emptied(QWidget &owner)
{
    const ReportPages *pages = owner.findChild<ReportPages *>();
    return pages && QTest::qWaitFor([pages] { return pages->isEmpty(); }, TestSupport::WaitLimit);
}

// The page's document holds no text and no element of a report.
bool showsNothing(QWebEnginePage *page)
{
    return probe(page, QStringLiteral("document.documentElement ? document.documentElement.outerHTML : ''")).toString()
        .remove(QRegularExpression(QStringLiteral("<[^>]*>"))).isEmpty();
}

} // namespace

// The report view shows its page files and nothing else.
class tst_webbrowser : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTcpServer m_server;
    QString m_first;
    QString m_second;

    QString write(const QString &name, const QByteArray &html)
    {
        const QString path = m_dir.filePath(name);
        return TestSupport::writeAll(path, html) ? path : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(m_dir.filePath(QStringLiteral("other.png"))));
        const QByteArray address = "http://127.0.0.1:" + QByteArray::number(m_server.serverPort());
        m_first = write(QStringLiteral("first.html"),
                        "<html><head><title>quiet</title></head><body><p>Report</p>"
                        "<script>document.title = 'ran'; document.body.innerHTML = 'ran';</script>"
                        "<a id=\"next\" href=\"second.html\">next</a>"
                        "<img id=\"local\" src=\"other.png\"><img id=\"remote\" src=\"" + address + "/x.png\">"
                        "</body></html>");
        m_second = write(QStringLiteral("second.html"), "<html><body><p>Second</p></body></html>");
        write(QStringLiteral("third.html"), "<html><body><p>Third</p></body></html>");
    }

    // The first page a view shows is loaded; the next ones are put in
    // place of the page's document: both alike.
    static void byLoadOrInPlace()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("loaded") << false;
        QTest::newRow("put in place") << true;
    }

    // A page's script runs nothing; what it names elsewhere is not fetched.
    void showsPageWithoutItsScriptOrOtherFiles_data() { byLoadOrInPlace(); }

    void showsPageWithoutItsScriptOrOtherFiles()
    {
        QFETCH(bool, inPlace);
        WebBrowser browser;
        browser.setPages({m_first, m_second});
        browser.resize(400, 300);
        browser.show();
        if (inPlace)
            QVERIFY(showAndWait(browser, m_second));
        QVERIFY(showAndWait(browser, m_first));

        QCOMPARE(browser.page()->title(), QStringLiteral("quiet"));
        QVERIFY(probe(browser.page(), QStringLiteral("document.body.innerText")).toString().startsWith(QStringLiteral("Report")));
        // Each picture has had its answer: a fetch of the remote one would
        // have reached the server before.
        QVERIFY(QTest::qWaitFor([&] { return probe(browser.page(), QStringLiteral("[...document.images].every(i => i.complete)")).toBool(); },
                                TestSupport::WaitLimit));
        QCOMPARE(probe(browser.page(), QStringLiteral("document.getElementById('local').naturalWidth")).toInt(), 0);
        QCOMPARE(probe(browser.page(), QStringLiteral("document.getElementById('remote').naturalWidth")).toInt(), 0);
        QVERIFY(!m_server.hasPendingConnections() && !m_server.waitForNewConnection(0));
        // What the page names is taken from the page's own folder.
        QCOMPARE(probe(browser.page(), QStringLiteral("document.getElementById('next').href")).toUrl(),
                 QUrl::fromLocalFile(m_second));
    }

    // A link does nothing; Navigate goes to the pages and nowhere else.
    void goesOnlyWhereNavigateSends_data() { byLoadOrInPlace(); }

    void goesOnlyWhereNavigateSends()
    {
        QFETCH(bool, inPlace);
        WebBrowser browser;
        browser.setPages({m_first, m_second});
        browser.show();
        if (inPlace)
            QVERIFY(showAndWait(browser, m_second));
        QVERIFY(showAndWait(browser, m_first));
        QVERIFY(refused(browser, [&browser] { probe(browser.page(), QStringLiteral("document.getElementById('next').click()")); }));
        QCOMPARE(browser.shownFile(), m_first);
        QVERIFY(probe(browser.page(), QStringLiteral("document.body.innerText")).toString().startsWith(QStringLiteral("Report")));

        QVERIFY(showAndWait(browser, m_second));
        browser.Navigate(m_dir.filePath(QStringLiteral("third.html")));
        QCOMPARE(browser.shownFile(), m_second);
        QCOMPARE(probe(browser.page(), QStringLiteral("document.body.innerText")).toString(), QStringLiteral("Second"));
    }

    // A dialog's view shows the page its owner window keeps: the next view
    // of a dialog of that window shows the same page, emptied when the
    // earlier view went, and refuses the earlier view's files. A view
    // without an owner has a page of its own.
    void pageKeptByTheOwnerWindow()
    {
        QWidget owner;
        QDialog dialog(&owner);
        QWebEnginePage *kept = nullptr;
        {
            WebBrowser browser(&dialog);
            browser.setPages({m_first});
            QVERIFY(showAndWait(browser, m_first));
            kept = browser.page();
        }
        QVERIFY(emptied(owner));
        WebBrowser next(&dialog);
        QCOMPARE(next.page(), kept);
        // The earlier view's files are not shown: the page stays empty.
        next.Navigate(m_first);
        QVERIFY(next.shownFile().isEmpty());
        QVERIFY(showsNothing(kept));
        next.setPages({m_second});
        QVERIFY(showAndWait(next, m_second));
        QVERIFY(probe(kept, QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("Second")));

        WebBrowser alone;
        QVERIFY(alone.page() != kept);
    }

    // A view that goes while its page still loads leaves the empty page,
    // never the page it was loading; so does one that goes as it asks
    // for another page.
    void goesWhileLoading_data()
    {
        QTest::addColumn<bool>("loadedFirst");
        QTest::newRow("first page loading") << false;
        QTest::newRow("next page asked for") << true;
    }

    void goesWhileLoading()
    {
        QFETCH(bool, loadedFirst);
        QWidget owner;
        QDialog dialog(&owner);
        QWebEnginePage *kept = nullptr;
        {
            WebBrowser browser(&dialog);
            browser.setPages({m_first, m_second});
            if (loadedFirst)
                QVERIFY(showAndWait(browser, m_first));
            browser.Navigate(loadedFirst ? m_second : m_first);
            kept = browser.page();
        }
        QVERIFY(emptied(owner));
        QVERIFY(QTest::qWaitFor([&] { return !kept->isLoading(); }, TestSupport::WaitLimit));
        QVERIFY(showsNothing(kept));
    }
};

QTEST_MAIN(tst_webbrowser)
#include "tst_webbrowser.moc"
