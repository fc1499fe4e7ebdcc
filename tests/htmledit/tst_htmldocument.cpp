/*
 * Checks the tree the editing control keeps of its page: parsing text into nodes and writing them
 * back as the browser would, node properties and links, attributes and text, and the editing
 * operations with those they must refuse. Each test builds an HtmlDocument from text, reaches its
 * nodes from the body and compares the markup that html() or innerHTML() gives back. Table-driven
 * tests pair a source or an Operation with the markup expected. A refused operation must throw
 * HtmlDomError and leave both the page and the journal as they were, bar node creations. The last
 * tests pin down node ids, which outlive removal, and releaseDetached, which frees only nodes
 * outside the tree.
 */
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlDomError.h"

#include <QtTest>

#include <functional>

// An operation run on a parsed document; it finds its nodes from the body.
using Operation = std::function<void(HtmlDocument &, HtmlNode *body)>;
// Lets QTest columns carry Operation values; addColumn<Operation> and QFETCH need the type
// registered with the meta-type system.
Q_DECLARE_METATYPE(Operation)

class tst_HtmlDocument : public QObject
{
    Q_OBJECT

private slots:
    void emptyPage();
    void parse_data();
    void parse();
    void paragraphHoldsTableOnlyInQuirksMode_data();
    void paragraphHoldsTableOnlyInQuirksMode();
    void deepNestingFlattened();
    void nodeProperties();
    void navigation();
    void attributes();
    void innerText();
    void operations_data();
    void operations();
    void refusedOperations_data();
    void refusedOperations();
    void removedNodeKeepsIdentity();
    void releaseDetachedFreesOnlyWhatLeftTheTree();
    void serialiseNode();
};

void tst_HtmlDocument::emptyPage()
{
    // Even with no text the document has the whole skeleton, so body() and documentElement() are
    // never null on a fresh document.
    HtmlDocument document;
    QCOMPARE(document.html(), QStringLiteral("<html><head></head><body></body></html>"));
    HtmlNode *html = document.documentNode()->childAt(0);
    QCOMPARE(html, document.documentElement());
    // Index 1 because head comes first under html.
    QCOMPARE(html->childAt(1), document.body());
    QCOMPARE(document.body()->tagName(), QStringLiteral("BODY"));
    QVERIFY(!document.body()->hasChildNodes());
}

void tst_HtmlDocument::parse_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    // The one row that starts with "<html>", so it is compared as a whole page; the style text,
    // with its raw ">", must come back byte for byte.
    QTest::newRow("editor page")
        << "<html><head><style type=\"text/css\">u {display: block} .a > b {}</style></head><body><h1>T</h1></body></html>"
        << "<html><head><style type=\"text/css\">u {display: block} .a > b {}</style></head><body><h1>T</h1></body></html>";
    // Serialised names are lower case; tagName still gives them upper case, as nodeProperties
    // shows.
    QTest::newRow("tags and attribute names lower case")
        << "<P TITLE=\"image\"><IMG SRC=\"a.gif\"></P>" << "<p title=\"image\"><img src=\"a.gif\"></p>";
    // The non-breaking space is written back as &nbsp;, while &quot; in text comes back as a plain
    // quote, since text escapes only <, > and &.
    QTest::newRow("entities decoded and escaped again")
        << "<p>&nbsp;a &lt;b&gt; &amp; &quot;c&quot;</p>" << "<p>&nbsp;a &lt;b&gt; &amp; \"c\"</p>";
    // A single-quoted value is rewritten in double quotes, so its own quotes must become &quot;.
    QTest::newRow("attribute escaping")
        << "<a href='x?a=1&amp;b=\"2\"'>l</a>" << "<a href=\"x?a=1&amp;b=&quot;2&quot;\">l</a>";
    // A bare attribute is kept with an empty value, and the parser adds the tbody the table lacks.
    QTest::newRow("attribute without value") << "<table><tr><td nowrap>x</td></tr></table>"
                                             << "<table><tbody><tr><td nowrap=\"\">x</td></tr></tbody></table>";
    // The self-closing slash is dropped; void elements get no end tag.
    QTest::newRow("void elements") << "<p>a<br>b<br/></p>" << "<p>a<br>b<br></p>";
    // Implied end tags: each new li closes the one before, and the unclosed p is closed at the
    // end.
    QTest::newRow("unclosed elements closed") << "<ul><li>a<li>b</ul><p>c" << "<ul><li>a</li><li>b</li></ul><p>c</p>";
    QTest::newRow("unknown element kept") << "<my-tag x=\"1\">t</my-tag>" << "<my-tag x=\"1\">t</my-tag>";
    QTest::newRow("comment") << "<p><!-- note -->x</p>" << "<p><!-- note -->x</p>";
    QTest::newRow("table gets its tbody") << "<table><tr><td>1</td></tr></table>"
                                          << "<table><tbody><tr><td>1</td></tr></tbody></table>";
    // Text after the body's end tag is moved into the body by the parser.
    QTest::newRow("text after body end") << "<body><p>a</p></body>b" << "<p>a</p>b";
}

// The body's content, unless the text is a whole page.
void tst_HtmlDocument::parse()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    HtmlDocument document(html);
    // Fragments are wrapped in a page by the parser, so for them only the body's content is
    // compared.
    QCOMPARE(html.startsWith(QStringLiteral("<html>")) ? document.html() : document.body()->innerHTML(), expected);
}

void tst_HtmlDocument::paragraphHoldsTableOnlyInQuirksMode_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    // With no doctype the page is in quirks mode, where a p may hold a table; the em after it
    // stays in the same paragraph.
    QTest::newRow("no doctype: quirks")
        << "<p title=\"table\"><table><tbody><tr><td>x</td></tr></tbody></table><em title=\"table\">c</em></p>"
        << "<p title=\"table\"><table><tbody><tr><td>x</td></tr></tbody></table><em title=\"table\">c</em></p>";
    // In standards mode the table start tag closes the open p, and the stray </p> after the table
    // opens and closes an empty one.
    QTest::newRow("html5 doctype: table closes the paragraph")
        << "<!DOCTYPE html><p title=\"table\"><table><tbody><tr><td>x</td></tr></tbody></table></p>"
        << "<p title=\"table\"></p><table><tbody><tr><td>x</td></tr></tbody></table><p></p>";
}

void tst_HtmlDocument::paragraphHoldsTableOnlyInQuirksMode()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QCOMPARE(HtmlDocument(html).body()->innerHTML(), expected);
}

// Like the browser's parser, nesting stops at 512 levels; deeper elements
// become siblings, and nothing is lost.
void tst_HtmlDocument::deepNestingFlattened()
{
    // 2000 div start tags with no end tags, then one text run, so an unbounded tree would be 2000
    // levels deep.
    const int levels = 2000;
    HtmlDocument document(QStringLiteral("<div>").repeated(levels) + QStringLiteral("x"));
    int divs = 0;
    int deepest = 0;
    // An explicit stack of node and depth walks the tree without recursion, whatever its depth;
    // the document node is depth 0.
    QList<QPair<HtmlNode *, int>> pending{{document.documentNode(), 0}};
    while (!pending.isEmpty()) {
        const auto [node, depth] = pending.takeLast();
        // tagName is empty for nodes that are not elements, so only DIV elements add one to the
        // count.
        divs += node->tagName() == QStringLiteral("DIV");
        deepest = std::max(deepest, depth);
        for (int i = 0; i < node->childCount(); ++i)
            pending.append({node->childAt(i), depth + 1});
    }
    QCOMPARE(divs, levels);
    // No node sits deeper than 513 from the document node, while all 2000 divs are still present:
    // past the cap they become siblings.
    QVERIFY(deepest <= 513);
    // The text also survives, once.
    QCOMPARE(document.body()->innerText(), QStringLiteral("x"));
}

void tst_HtmlDocument::nodeProperties()
{
    // The doctype becomes the document node's first child, ahead of the html element.
    HtmlDocument document(QStringLiteral("<!DOCTYPE html><p class=\"x\">a<!--c--></p>"));
    HtmlNode *doctype = document.documentNode()->childAt(0);
    HtmlNode *paragraph = document.body()->firstChild();
    HtmlNode *text = paragraph->firstChild();
    HtmlNode *comment = paragraph->lastChild();

    // Every row checks the type and the three names; nodeValue is compared as a string, which the
    // element row passes with an empty one.
    struct Expected { HtmlNode *node; HtmlNode::Type type; QString name; QString tag; QString value; };
    const QList<Expected> rows = {
        {document.documentNode(), HtmlNode::Document, QStringLiteral("#document"), QStringLiteral(""), QStringLiteral("")},
        {doctype, HtmlNode::DocumentType, QStringLiteral("html"), QStringLiteral(""), QStringLiteral("")},
        {paragraph, HtmlNode::Element, QStringLiteral("P"), QStringLiteral("P"), QStringLiteral("")},
        {text, HtmlNode::Text, QStringLiteral("#text"), QStringLiteral(""), QStringLiteral("a")},
        {comment, HtmlNode::Comment, QStringLiteral("#comment"), QStringLiteral(""), QStringLiteral("c")},
    };
    for (const Expected &row : rows) {
        QCOMPARE(row.node->nodeType(), row.type);
        QCOMPARE(row.node->nodeName(), row.name);
        QCOMPARE(row.node->tagName(), row.tag);
        QCOMPARE(row.node->nodeValue(), row.value);
    }
    // A null and an empty QString compare equal, so the element's nodeValue is checked to be null
    // on its own.
    QVERIFY(paragraph->nodeValue().isNull());
    // localName keeps the lower case that tagName raises.
    QCOMPARE(paragraph->localName(), QStringLiteral("p"));
    // The doctype is written back in front of the html element.
    QCOMPARE(document.html(), QStringLiteral("<!DOCTYPE html><html><head></head><body><p class=\"x\">a<!--c--></p></body></html>"));
}

void tst_HtmlDocument::navigation()
{
    // The body gets two children, the p and the ul; the three li hold "1", "2" and "3".
    HtmlDocument document(QStringLiteral("<p>a</p><ul><li>1</li><li>2</li><li>3</li></ul>"));
    HtmlNode *body = document.body();
    HtmlNode *list = body->childAt(1);
    QCOMPARE(body->childCount(), 2);
    QCOMPARE(list->childCount(), 3);
    QCOMPARE(list->firstChild()->innerText(), QStringLiteral("1"));
    QCOMPARE(list->lastChild()->innerText(), QStringLiteral("3"));
    // The middle item's sibling links reach the first and last items.
    QCOMPARE(list->childAt(1)->previousSibling(), list->firstChild());
    QCOMPARE(list->childAt(1)->nextSibling(), list->lastChild());
    // Sibling links end in nullptr at both ends of a child list.
    QCOMPARE(list->firstChild()->previousSibling(), nullptr);
    QCOMPARE(list->lastChild()->nextSibling(), nullptr);
    // childAt gives nullptr for an index out of range on either side, rather than throwing.
    QCOMPARE(list->childAt(3), nullptr);
    QCOMPARE(list->childAt(-1), nullptr);
    QCOMPARE(list->childAt(0)->parentNode(), list);
    // A text node's parentElement is the element holding it.
    QCOMPARE(list->childAt(0)->firstChild()->parentElement(), list->childAt(0));
    QCOMPARE(document.documentElement()->parentNode(), document.documentNode());
    // The html element's parent is the document node, which is not an element, so parentElement is
    // null.
    QCOMPARE(document.documentElement()->parentElement(), nullptr);
    QCOMPARE(document.documentNode()->parentNode(), nullptr);
    // contains looks through descendants at any depth, here the text inside the last li.
    QVERIFY(body->contains(list->lastChild()->firstChild()));
    // The paragraph is the list's sibling, not its descendant.
    QVERIFY(!list->contains(body->firstChild()));
    // p, then its text node, which has no children.
    QCOMPARE(body->firstChild()->firstChild()->firstChild(), nullptr);
}

void tst_HtmlDocument::attributes()
{
    HtmlDocument document(QStringLiteral("<p class=\"print\" Title=\"image\">x</p>"));
    HtmlNode *paragraph = document.body()->firstChild();
    // "className" reads the class attribute, as in the browser's old object model.
    QCOMPARE(paragraph->getAttribute(QStringLiteral("className")), QStringLiteral("print"));
    QCOMPARE(paragraph->getAttribute(QStringLiteral("class")), QStringLiteral("print"));
    // Attribute names match in any case: "TITLE" finds the attribute written as "Title".
    QCOMPARE(paragraph->getAttribute(QStringLiteral("TITLE")), QStringLiteral("image"));
    // An absent attribute reads as empty; only hasAttribute tells it apart from an empty value.
    QVERIFY(paragraph->getAttribute(QStringLiteral("border")).isEmpty());
    QVERIFY(!paragraph->hasAttribute(QStringLiteral("border")));
    QVERIFY(paragraph->hasAttribute(QStringLiteral("className")));
    // attributes() lists them in source order, names in lower case.
    QCOMPARE(paragraph->attributes(), (QList<HtmlAttribute>{{QStringLiteral("class"), QStringLiteral("print")}, {QStringLiteral("title"), QStringLiteral("image")}}));
    // Reading an attribute of a text node gives a null string rather than throwing; setting one
    // does throw, as a refused operation below shows.
    QCOMPARE(paragraph->firstChild()->getAttribute(QStringLiteral("title")), QString());
}

void tst_HtmlDocument::innerText()
{
    HtmlDocument document(QStringLiteral("<dl><dd><strong>Note</strong> one <u>two</u></dd></dl>"));
    // innerText joins the text of all descendants in order: "Note", " one " and "two".
    QCOMPARE(document.body()->firstChild()->innerText(), QStringLiteral("Note one two"));
    // dl, dd, strong, then its text node, whose innerText is its own text.
    QCOMPARE(document.body()->firstChild()->firstChild()->firstChild()->firstChild()->innerText(), QStringLiteral("Note"));
    // An element with no text gives an empty string.
    QCOMPARE(HtmlDocument(QStringLiteral("<p></p>")).body()->firstChild()->innerText(), QString());
}

void tst_HtmlDocument::operations_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("expected");

    // Each row parses body, runs the operation on the new document and compares the body's content
    // with expected.
    QTest::newRow("append created element and text")
        << "" << Operation([](HtmlDocument &d, HtmlNode *body) {
               // appendChild returns the node it appended, so a created element can be filled at
               // once.
               HtmlNode *heading = body->appendChild(d.createElement(QStringLiteral("h1")));
               heading->appendChild(d.createTextNode(QStringLiteral("Title")));
           })
        << "<h1>Title</h1>";
    // The name given in upper case is kept as "P" in tagName and written as "p".
    QTest::newRow("element name in any case")
        << "" << Operation([](HtmlDocument &d, HtmlNode *body) { QCOMPARE(body->appendChild(d.createElement(QStringLiteral("P")))->tagName(), QStringLiteral("P")); })
        << "<p></p>";
    // Appending a node that is already in the tree moves it: the first paragraph goes to the end.
    QTest::newRow("append moves an attached node")
        << "<p>a</p><p>b</p>" << Operation([](HtmlDocument &, HtmlNode *body) { body->appendChild(body->firstChild()); })
        << "<p>b</p><p>a</p>";
    QTest::newRow("insert before a child")
        << "<p>b</p>" << Operation([](HtmlDocument &d, HtmlNode *body) { body->insertBefore(d.createElement(QStringLiteral("hr")), body->firstChild()); })
        << "<hr><p>b</p>";
    // A null reference makes insertBefore append.
    QTest::newRow("insert before nothing appends")
        << "<p>b</p>" << Operation([](HtmlDocument &d, HtmlNode *body) { body->insertBefore(d.createElement(QStringLiteral("hr")), nullptr); })
        << "<p>b</p><hr>";
    // Inserting a node before itself leaves the order as it was.
    QTest::newRow("insert before itself changes nothing")
        << "<p>a</p><p>b</p>" << Operation([](HtmlDocument &, HtmlNode *body) { body->insertBefore(body->firstChild(), body->firstChild()); })
        << "<p>a</p><p>b</p>";
    QTest::newRow("replace by a new node")
        << "<p title=\"image\"><em title=\"image\">cap</em></p>"
        << Operation([](HtmlDocument &d, HtmlNode *body) {
               // The caption is the em inside the outer paragraph.
               HtmlNode *caption = body->firstChild()->firstChild();
               HtmlNode *paragraph = d.createElement(QStringLiteral("p"));
               // Appending the caption's text moves it out of the em into the new paragraph.
               paragraph->appendChild(caption->firstChild());
               // The outer paragraph, and the now empty em with it, give way to the new one.
               caption->parentNode()->replaceNode(paragraph);
           })
        << "<p>cap</p>";
    // The last paragraph moves into the first one's place, so three paragraphs become two: "c",
    // then "b".
    QTest::newRow("replace by a node from elsewhere moves it")
        << "<p>a</p><p>b</p><p>c</p>"
        << Operation([](HtmlDocument &, HtmlNode *body) { body->firstChild()->replaceNode(body->lastChild()); })
        << "<p>c</p><p>b</p>";
    // removeNode(true) takes the image out with all it holds.
    QTest::newRow("remove with content")
        << "<p>a<img src=\"x\">b</p>" << Operation([](HtmlDocument &, HtmlNode *body) { body->firstChild()->childAt(1)->removeNode(true); })
        << "<p>ab</p>";
    // removeNode(false) takes out only the font element; its text and its strong child stay in its
    // place.
    QTest::newRow("remove leaving content in place")
        << "<p>a<font color=\"red\">b<strong>c</strong></font>d</p>"
        << Operation([](HtmlDocument &, HtmlNode *body) { body->firstChild()->childAt(1)->removeNode(false); })
        << "<p>ab<strong>c</strong>d</p>";
    // A node never inserted has no place to leave: removeNode returns it and the page is
    // unchanged.
    QTest::newRow("remove a detached node does nothing")
        << "<p>a</p>"
        << Operation([](HtmlDocument &d, HtmlNode *) { HtmlNode *p = d.createElement(QStringLiteral("p")); QCOMPARE(p->removeNode(false), p); })
        << "<p>a</p>";
    // Setting "className" writes the class attribute.
    QTest::newRow("set class through className")
        << "<p>a</p>" << Operation([](HtmlDocument &, HtmlNode *body) { body->firstChild()->setAttribute(QStringLiteral("className"), QStringLiteral("online")); })
        << "<p class=\"online\">a</p>";
    // "CLASS" finds the attribute written as "class"; its value is replaced where it stands, so
    // the order of the attributes holds.
    QTest::newRow("set an existing attribute keeps its place")
        << "<p class=\"print\" title=\"image\">a</p>"
        << Operation([](HtmlDocument &, HtmlNode *body) { body->firstChild()->setAttribute(QStringLiteral("CLASS"), QStringLiteral("online")); })
        << "<p class=\"online\" title=\"image\">a</p>";
    QTest::newRow("set an attribute node")
        << "<table></table>"
        << Operation([](HtmlDocument &d, HtmlNode *body) {
               // createAttribute gives a free HtmlAttribute; its value is set before
               // setAttributeNode puts it on the table.
               HtmlAttribute attribute = d.createAttribute(QStringLiteral("cellspacing"));
               attribute.value = QStringLiteral("0");
               body->firstChild()->setAttributeNode(attribute);
           })
        << "<table cellspacing=\"0\"></table>";
    // In an attribute value the quote, & and the non-breaking space are escaped, while < and >
    // stay as they are.
    QTest::newRow("attribute value escaped")
        << "<a>x</a>" << Operation([](HtmlDocument &, HtmlNode *body) { body->firstChild()->setAttribute(QStringLiteral("href"), QStringLiteral("a\"&\u00a0<b>")); })
        << "<a href=\"a&quot;&amp;&nbsp;<b>\">x</a>";
    QTest::newRow("remove class through className")
        << "<p class=\"print\" title=\"t\">a</p>" << Operation([](HtmlDocument &, HtmlNode *body) { body->firstChild()->removeAttribute(QStringLiteral("className")); })
        << "<p title=\"t\">a</p>";
    // Removing an attribute the element lacks is not refused.
    QTest::newRow("remove an absent attribute")
        << "<p>a</p>" << Operation([](HtmlDocument &, HtmlNode *body) { body->firstChild()->removeAttribute(QStringLiteral("align")); })
        << "<p>a</p>";
    QTest::newRow("text after begin replaced")
        << "<p><u>head<strong>x</strong></u>rest</p>"
        << Operation([](HtmlDocument &, HtmlNode *body) {
               HtmlNode *header = body->firstChild()->firstChild();
               // afterBegin replaces the text run at the element's start and returns the old text
               // "head"; the new text is the u's innerText, which takes in the strong's "x" and so
               // is "headx".
               QCOMPARE(header->replaceAdjacentText(QStringLiteral("afterBegin"), header->innerText()), QStringLiteral("head"));
           })
        << "<p><u>headx<strong>x</strong></u>rest</p>";
    QTest::newRow("empty text after begin removes the run")
        << "<p><a name=\"a1\">desc</a>b</p>"
        << Operation([](HtmlDocument &, HtmlNode *body) {
               HtmlNode *anchor = body->firstChild()->firstChild();
               // Empty text removes the run, so the anchor is left empty and removeNode(false)
               // brings nothing back into its place.
               anchor->replaceAdjacentText(QStringLiteral("afterBegin"), QStringLiteral(""));
               anchor->removeNode(false);
           })
        << "<p>b</p>";
    QTest::newRow("text after begin before an element")
        << "<p><strong>x</strong></p>"
        << Operation([](HtmlDocument &, HtmlNode *body) { QCOMPARE(body->firstChild()->replaceAdjacentText(QStringLiteral("AfterBegin"), QStringLiteral("t")), QString()); })
        << "<p>t<strong>x</strong></p>";
    // The new value is escaped as text when written: < and & become entities, the non-breaking
    // space &nbsp;.
    QTest::newRow("text node value set and escaped")
        << "<p>a</p>" << Operation([](HtmlDocument &, HtmlNode *body) { body->firstChild()->firstChild()->setNodeValue(QStringLiteral("x < y & z\u00a0")); })
        << "<p>x &lt; y &amp; z&nbsp;</p>";
    // An element has no node value, so setting one changes nothing and is not refused.
    QTest::newRow("node value of an element unchanged")
        << "<p>a</p>" << Operation([](HtmlDocument &, HtmlNode *body) { body->firstChild()->setNodeValue(QStringLiteral("x")); })
        << "<p>a</p>";
    // The text appended to the br stays in the tree, but a void element is written without
    // content.
    QTest::newRow("children of a void element not written")
        << "" << Operation([](HtmlDocument &d, HtmlNode *body) { body->appendChild(d.createElement(QStringLiteral("br")))->appendChild(d.createTextNode(QStringLiteral("x"))); })
        << "<br>";
    // Text inside a style element is written raw, as parsed in the editor page row.
    QTest::newRow("style text unescaped")
        << "" << Operation([](HtmlDocument &d, HtmlNode *body) { body->appendChild(d.createElement(QStringLiteral("style")))->appendChild(d.createTextNode(QStringLiteral("a > b & c"))); })
        << "<style>a > b & c</style>";
}

void tst_HtmlDocument::operations()
{
    QFETCH(QString, body);
    QFETCH(Operation, operation);
    QFETCH(QString, expected);
    HtmlDocument document(body);
    // The operation gets the document and its body; any node it creates belongs to that document.
    operation(document, document.body());
    QCOMPARE(document.body()->innerHTML(), expected);
}

void tst_HtmlDocument::refusedOperations_data()
{
    QTest::addColumn<Operation>("operation");

    // Each row runs on the page "<p>a</p>": body's first child is that p, and its first child the
    // text "a".
    QTest::newRow("child of a text node") << Operation([](HtmlDocument &d, HtmlNode *body) { body->firstChild()->firstChild()->appendChild(d.createElement(QStringLiteral("b"))); });
    QTest::newRow("node into itself") << Operation([](HtmlDocument &, HtmlNode *body) { body->firstChild()->appendChild(body->firstChild()); });
    // Putting the body into its own paragraph would make a cycle.
    QTest::newRow("ancestor into descendant") << Operation([](HtmlDocument &, HtmlNode *body) { body->firstChild()->appendChild(body); });
    QTest::newRow("null child") << Operation([](HtmlDocument &, HtmlNode *body) { body->appendChild(nullptr); });
    // Nodes do not cross documents; other is destroyed when the operation leaves.
    QTest::newRow("node of another document") << Operation([](HtmlDocument &, HtmlNode *body) {
        HtmlDocument other;
        body->appendChild(other.createElement(QStringLiteral("p")));
    });
    // The document node does not take text children.
    QTest::newRow("text into the document") << Operation([](HtmlDocument &d, HtmlNode *) { d.documentNode()->appendChild(d.createTextNode(QStringLiteral("x"))); });
    // The reference is the text inside the p, not a child of the body.
    QTest::newRow("reference not a child") << Operation([](HtmlDocument &d, HtmlNode *body) { body->insertBefore(d.createElement(QStringLiteral("p")), body->firstChild()->firstChild()); });
    // A detached node has no place for a replacement to take.
    QTest::newRow("replace a detached node") << Operation([](HtmlDocument &d, HtmlNode *body) { d.createElement(QStringLiteral("p"))->replaceNode(body->firstChild()); });
    // Replacing the text by its own parent would put the paragraph inside itself.
    QTest::newRow("replace by its own parent") << Operation([](HtmlDocument &, HtmlNode *body) { body->firstChild()->firstChild()->replaceNode(body->firstChild()); });
    QTest::newRow("empty element name") << Operation([](HtmlDocument &d, HtmlNode *) { d.createElement(QStringLiteral("")); });
    // Markup characters are refused in element names, and in attribute names in the next row, so a
    // name cannot add tags or attributes when written.
    QTest::newRow("markup in element name") << Operation([](HtmlDocument &d, HtmlNode *) { d.createElement(QStringLiteral("p><script")); });
    QTest::newRow("markup in attribute name") << Operation([](HtmlDocument &, HtmlNode *body) { body->firstChild()->setAttribute(QStringLiteral("a=\"1\" onclick"), QStringLiteral("x")); });
    QTest::newRow("attribute on a text node") << Operation([](HtmlDocument &, HtmlNode *body) { body->firstChild()->firstChild()->setAttribute(QStringLiteral("title"), QStringLiteral("x")); });
    // beforeEnd is refused, while afterBegin, in any case, is taken.
    QTest::newRow("text before the end") << Operation([](HtmlDocument &, HtmlNode *body) { body->firstChild()->replaceAdjacentText(QStringLiteral("beforeEnd"), QStringLiteral("x")); });
}

void tst_HtmlDocument::refusedOperations()
{
    QFETCH(Operation, operation);
    HtmlDocument document(QStringLiteral("<p>a</p>"));
    // The page is serialised before, and the journal emptied after the parse, so the journal then
    // holds only what the operation logged.
    const QString before = document.html();
    document.clearJournal();
    QVERIFY_THROWS_EXCEPTION(HtmlDomError, operation(document, document.body()));
    QCOMPARE(document.html(), before);
    // Create entries from nodes made before the throw are allowed; anything else in the journal
    // would mean a change was logged though refused.
    for (const HtmlMutation &mutation : document.journal())
        QCOMPARE(mutation.kind, HtmlMutation::Create);
}

void tst_HtmlDocument::removedNodeKeepsIdentity()
{
    HtmlDocument document(QStringLiteral("<p>a</p><p>b</p>"));
    HtmlNode *first = document.body()->firstChild();
    const int id = first->id();
    // The removed paragraph keeps its text and its id.
    first->removeNode(true);
    QCOMPARE(first->parentNode(), nullptr);
    QCOMPARE(first->innerText(), QStringLiteral("a"));
    QCOMPARE(document.body()->innerHTML(), QStringLiteral("<p>b</p>"));
    // Appended back, it is found under the same id.
    document.body()->appendChild(first);
    QCOMPARE(document.body()->lastChild(), first);
    QCOMPARE(first->id(), id);
    QCOMPARE(document.nodeById(id), first);
}

// Removed subtrees, nodes never inserted and the nodes of a replaced page go;
// the tree and the ids of its nodes stay.
void tst_HtmlDocument::releaseDetachedFreesOnlyWhatLeftTheTree()
{
    // Five nodes leave the tree below: the removed p with its text, strong and the strong's text,
    // plus the em that is never inserted.
    HtmlDocument document(QStringLiteral("<p>a<strong>b</strong></p><p>c</p>"));
    const int inTree = document.nodeCount();
    HtmlNode *second = document.body()->lastChild();
    const int secondText = second->firstChild()->id();
    document.body()->firstChild()->removeNode(true);
    document.createElement(QStringLiteral("em"));
    // nodeCount counts detached nodes too: the four removed still count, and the new em adds one.
    QCOMPARE(document.nodeCount(), inTree + 1);
    QCOMPARE(document.releaseDetached(), 5);
    // Four fewer than the parsed tree: the removed subtree is gone, and the em, counted in the
    // five, was never part of it.
    QCOMPARE(document.nodeCount(), inTree - 4);
    QCOMPARE(document.body()->innerHTML(), QStringLiteral("<p>c</p>"));
    // The nodes left in the tree keep their ids.
    QCOMPARE(document.nodeById(secondText), second->firstChild());
    // A second release finds nothing to free.
    QCOMPARE(document.releaseDetached(), 0);
    document.setHtml(QStringLiteral("<p>d</p>"));
    document.releaseDetached();
    // After setHtml and a release, the count matches a fresh document parsed from the same text,
    // so the old page's nodes are freed.
    QCOMPARE(document.nodeCount(), HtmlDocument(QStringLiteral("<p>d</p>")).nodeCount());
}

void tst_HtmlDocument::serialiseNode()
{
    HtmlDocument document(QStringLiteral("<p title=\"image\"><img src=\"a.gif\" alt=\"GIF\"><br><em title=\"image\">Caption</em></p>"));
    HtmlNode *paragraph = document.body()->firstChild();
    // outerHTML includes the element itself and its attributes in source order.
    QCOMPARE(paragraph->outerHTML(),
             QStringLiteral("<p title=\"image\"><img src=\"a.gif\" alt=\"GIF\"><br><em title=\"image\">Caption</em></p>"));
    QCOMPARE(paragraph->innerHTML(), QStringLiteral("<img src=\"a.gif\" alt=\"GIF\"><br><em title=\"image\">Caption</em>"));
    // A text node's outerHTML is its escaped text.
    QCOMPARE(paragraph->lastChild()->firstChild()->outerHTML(), QStringLiteral("Caption"));
    // A void element has no content, so its innerHTML is a null string.
    QCOMPARE(paragraph->firstChild()->innerHTML(), QString());
}

// The document is plain data, so no GUI application is made.
QTEST_GUILESS_MAIN(tst_HtmlDocument)
#include "tst_htmldocument.moc"
