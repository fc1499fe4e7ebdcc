#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlDomError.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"

#include <QtTest>

class tst_HtmlEditMirror : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void roundTrip();

private:
    std::unique_ptr<HtmlEditControl> control;
};

void tst_HtmlEditMirror::init()
{
    control = std::make_unique<HtmlEditControl>();
    control->resize(600, 400);
    control->show();
    control->waitWhileBusy();
}

void tst_HtmlEditMirror::cleanup()
{
    control.reset();
}

void tst_HtmlEditMirror::roundTrip()
{
    control->setDocumentHtml("<html><head></head><body><p>one</p><p title=\"x\">two</p></body></html>");
    HtmlDocument &document = control->document();
    HtmlNode *body = document.body();
    QVERIFY(body);
    QCOMPARE(body->childCount(), 2);
    QCOMPARE(body->childAt(1)->getAttribute("title"), QString("x"));

    HtmlNode *added = document.createElement("p");
    added->appendChild(document.createTextNode("three"));
    body->appendChild(added);
    body->childAt(0)->setAttribute("className", "print");
    body->childAt(1)->removeNode(true);
    const QString expected = document.html();
    QTRY_VERIFY(document.journal().isEmpty());

    document.markStale();
    QCOMPARE(control->document().html(), expected);
    QCOMPARE(control->document().body()->lastChild(), added);
}

QTEST_MAIN(tst_HtmlEditMirror)
#include "tst_htmleditmirror.moc"
