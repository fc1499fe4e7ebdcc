#include "platform/htmledit/HtmlDocument.h"

#include <QtTest>

class tst_HtmlDocument : public QObject
{
    Q_OBJECT

private slots:
    void emptyPage();
    void quirksParagraphHoldsTable();
};

void tst_HtmlDocument::emptyPage()
{
    HtmlDocument document;
    QCOMPARE(document.html(), QStringLiteral("<html><head></head><body></body></html>"));
    QCOMPARE(document.documentNode()->childAt(0)->childAt(1), document.body());
    QCOMPARE(document.body()->tagName(), QStringLiteral("BODY"));
}

void tst_HtmlDocument::quirksParagraphHoldsTable()
{
    HtmlDocument document("<p title=\"table\"><table><tbody><tr><td>x</td></tr></tbody></table></p>");
    HtmlNode *paragraph = document.body()->firstChild();
    QCOMPARE(paragraph->tagName(), QStringLiteral("P"));
    QCOMPARE(paragraph->firstChild()->tagName(), QStringLiteral("TABLE"));
}

QTEST_GUILESS_MAIN(tst_HtmlDocument)
#include "tst_htmldocument.moc"
