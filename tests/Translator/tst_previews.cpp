/*
 * Checks the preview of one topic language in two ways. rendered() runs the XML-to-HTML builder
 * into a page with no browser and returns the markup of its body. The later tests drive
 * TopicPreviews on a shown EditPage control and read the page back by evaluating script in it.
 * germanTopic() wraps a German block in a fixed topic whose titles and English block never change,
 * so every German body starts with the German title as an h1. initTestCase() makes one control and
 * a temporary project folder holding two copies of a picture, and each later test shares them.
 */
#include "Translator/TopicPreviews.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "editor/cHTMLDoc.h"
#include "editor/cXMLDoc.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlNode.h"
#include "support/BilingualSupport.h"
#include "support/EditPage.h"

#include <QDir>
#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace BilingualSupport;

namespace {

// Opening of every test topic: an English title marked complete, a German one marked uncomplete
// and a context element. Callers append the language blocks and the closing topic tag themselves,
// so this string is not well-formed XML on its own.
const QString TopicStart = QStringLiteral(
    "<topic id=\"topic1\"><title lang=\"en\" state=\"complete\" stamp=\"s\">Title</title>"
    "<title lang=\"de\" state=\"uncomplete\" stamp=\"s\">Titel</title>"
    "<context><form>frmMain</form><id>10</id></context>");

XmlDocument germanTopic(const QString &block)
{
    // The English block always holds the single paragraph "English", so rendering the same
    // document in "en" gives a different body than in "de". The block is pasted between the German
    // onelang tags unescaped, so it must itself be XML.
    return topic(TopicStart + QStringLiteral("<onelang lang=\"en\"><p>English</p></onelang><onelang lang=\"de\">") + block
                 + QStringLiteral("</onelang></topic>"));
}

// The page body a preview of the topic builds, on a page without a browser.
QString rendered(const XmlDocument &document, const QString &language)
{
    // The builder writes into page through htmlDoc, so page must stay alive until the parse ends;
    // only the body's markup leaves the function.
    HtmlDocument page;
    cHTMLDoc htmlDoc;
    htmlDoc.SetDoc(&page);
    // A refused parse returns the literal "not shown". This lets languages() tell a rejected
    // document (empty, or not a topic) apart from one that built an empty body.
    if (!cXMLDoc().StartParsing(document, htmlDoc, language))
        return QStringLiteral("not shown");
    return page.body()->innerHTML();
}

} // namespace

// Previews of a topic language: the page built for each topic element, and
// the read-only control showing it.
class tst_previews : public QObject
{
    Q_OBJECT

    std::unique_ptr<EditPage::Control> m_control;
    // Created with the test object and removed with it; initTestCase() puts the picture files the
    // preview tests load into it.
    QTemporaryDir m_project;

private slots:
    void initTestCase()
    {
        // One shown control serves messagePage, preview and linksGoNowhere, so each of them
        // replaces whatever page the test before it left.
        m_control = EditPage::shownControl();
        QVERIFY(QDir(m_project.path()).mkpath(QStringLiteral("img/de")));
        // The red 20×10 picture is saved twice. One copy goes in img/de, where the topic's
        // relative image path points. The other goes at the project's top as secret.png, which a
        // topic can reach only through a ".." path. preview() checks the width of 20 against the
        // first copy.
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(m_project.filePath(QStringLiteral("img/de/a.png"))));
        QVERIFY(picture.save(m_project.filePath(QStringLiteral("secret.png"))));
    }
    void cleanupTestCase() { m_control.reset(); }

    void elements_data()
    {
        // Each row pairs a German block with the exact body markup rendered() must return; every
        // expected body opens with the h1 built from the German title in TopicStart.
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("body");

        QTest::newRow("title and paragraph") << "<p>Hallo</p>" << "<h1>Titel</h1><p>Hallo</p>";
        // The output attribute becomes a class of the same name, which the message page's style
        // sheet shades; transid is copied across unchanged.
        QTest::newRow("online and print")
            << "<p output=\"online\" transid=\"1trans\">a</p><p output=\"print\">b</p>"
            << "<h1>Titel</h1><p class=\"online\" transid=\"1trans\">a</p><p class=\"print\">b</p>";
        // A paragraph title becomes underlined text, and sign becomes strong.
        QTest::newRow("paragraph title and sign") << "<p><title>Kopf</title>a <sign>fett</sign></p>"
                                                  << "<h1>Titel</h1><p><u>Kopf</u>a <strong>fett</strong></p>";
        // A link with a weblabel shows that label and opens target web. A link without one shows
        // "link to" followed by its ref and opens target local.
        QTest::newRow("web and local links")
            << "<p><link ref=\"http://example.org\" weblabel=\"hier\"></link> <link ref=\"topic2\"></link></p>"
            << "<h1>Titel</h1><p><a href=\"http://example.org\" target=\"web\">hier</a> "
               "<a href=\"topic2\" target=\"local\">link to topic2</a></p>";
        QTest::newRow("anchor") << "<p>a<anchor id=\"anchor1\" name=\"Ende\"></anchor></p>"
                                << "<h1>Titel</h1><p>a<a class=\"anchor\" name=\"anchor1\">Ende</a></p>";
        // An image becomes a paragraph titled image. format goes into alt and output into the
        // paragraph's class. The file path keeps its backslashes, and the element's text follows a
        // line break as an em caption.
        QTest::newRow("image")
            << "<image file=\"img\\de\\a.png\" format=\"PNG\" scale=\"100\" output=\"print\" transid=\"2trans\">Bild</image>"
            << "<h1>Titel</h1><p title=\"image\" class=\"print\"><img src=\"img\\de\\a.png\" alt=\"PNG\" scale=\"100\" "
               "transid=\"2trans\"><br><em title=\"image\">Bild</em></p>";
        QTest::newRow("notice") << "<notice output=\"online\"><title>Achtung</title><p>heiss</p></notice>"
                                << "<h1>Titel</h1><dl class=\"online\"><dd><strong>Achtung</strong></dd><dd>heiss</dd></dl>";
        QTest::newRow("lists")
            << "<list format=\"number\" transid=\"3trans\"><item>eins</item></list><list format=\"bullet\"><item>zwei</item></list>"
            << "<h1>Titel</h1><ol transid=\"3trans\"><li>eins</li></ol><ul><li>zwei</li></ul>";
        // A table becomes a paragraph titled table with fixed cellspacing 0 and cellpadding 5.
        // border none gives border 0 and a dottedBorder class on each cell. The col widths are
        // joined into colwidths, header rows get class header, and the table title becomes an em
        // caption after the table.
        QTest::newRow("table without border")
            << "<table border=\"none\" transid=\"4trans\"><col width=\"1*\"></col><header><cell>K</cell></header>"
               "<row><cell align=\"right\">Z</cell></row><title>Tabelle</title></table>"
            << "<h1>Titel</h1><p title=\"table\"><table cellspacing=\"0\" cellpadding=\"5\" transid=\"4trans\" border=\"0\" colwidths=\"1*\"><tbody>"
               "<tr class=\"header\"><td class=\"dottedBorder\">K</td></tr><tr><td class=\"dottedBorder\" align=\"right\">Z</td></tr>"
               "</tbody></table><em title=\"table\">Tabelle</em></p>";
        // With border all, the table has border 1 and the cells get no dotted class. The table
        // title stays outside the table, while the image's own text stays inside its cell, so each
        // caption sits under its own element.
        QTest::newRow("caption under the table, not the image")
            << "<table border=\"all\"><row><cell><image file=\"f.gif\" format=\"GIF\" scale=\"100\">B</image></cell></row>"
               "<title>T</title></table>"
            << "<h1>Titel</h1><p title=\"table\"><table cellspacing=\"0\" cellpadding=\"5\" border=\"1\"><tbody><tr><td>"
               "<p title=\"image\"><img src=\"f.gif\" alt=\"GIF\" scale=\"100\"><br><em title=\"image\">B</em></p></td></tr>"
               "</tbody></table><em title=\"table\">T</em></p>";
        // Index entries produce nothing on the page, and neither does the context element of
        // TopicStart.
        QTest::newRow("no index words, context or columns")
            << "<index><primary>Druck</primary><secondary>Seite</secondary></index><p>x</p>"
            << "<h1>Titel</h1><p>x</p>";
        // An image with no file attribute is dropped, and the paragraphs on either side of it are
        // kept.
        QTest::newRow("element lacking an attribute left out alone")
            << "<p>a</p><image format=\"PNG\" scale=\"1\">c</image><p>b</p>"
            << "<h1>Titel</h1><p>a</p><p>b</p>";
        // Entities in the source come out escaped again, so text that looks like a script or bold
        // tag is never turned into elements.
        QTest::newRow("markup in the text stays text")
            << "<p>&lt;script&gt;alert(1)&lt;/script&gt; &lt;b&gt;x&amp;y</p>"
            << "<h1>Titel</h1><p>&lt;script&gt;alert(1)&lt;/script&gt; &lt;b&gt;x&amp;y</p>";
    }

    void elements()
    {
        QFETCH(QString, block);
        QFETCH(QString, body);
        // Every row is rendered in German, the language of the block.
        QCOMPARE(rendered(germanTopic(block), QStringLiteral("de")), body);
    }

    void languages()
    {
        const XmlDocument document = germanTopic(QStringLiteral("<p>Hallo</p>"));
        // With "en" the English title and English block show, because each language has its own
        // title and onelang.
        QCOMPARE(rendered(document, QStringLiteral("en")), QStringLiteral("<h1>Title</h1><p>English</p>"));
        // A language without a block shows its title only, or nothing.
        const XmlDocument titled = topic(TopicStart + QStringLiteral("<onelang lang=\"en\"><p>x</p></onelang></topic>"));
        // Without a German block, only the German title's h1 appears. "fr" has neither a title nor
        // a block, so the parse succeeds with an empty body. The empty document and the chapter
        // root both fail instead and give "not shown".
        QCOMPARE(rendered(titled, QStringLiteral("de")), QStringLiteral("<h1>Titel</h1>"));
        QCOMPARE(rendered(titled, QStringLiteral("fr")), QString());
        QCOMPARE(rendered(XmlDocument(), QStringLiteral("de")), QStringLiteral("not shown"));
        QCOMPARE(rendered(topic(QStringLiteral("<chapter><p>x</p></chapter>")), QStringLiteral("de")), QStringLiteral("not shown"));
    }

    void messagePage()
    {
        // An empty message still installs the page's style sheet and leaves the body empty; the
        // checks below read the first style element in the head.
        translator::TopicPreviews::ShowMessagePage(*m_control, QString());
        QCOMPARE(EditPage::body(*m_control), QString());
        const QString style = EditPage::evaluate(*m_control, QStringLiteral("document.head.querySelector('style').textContent"));
        // h1 and h4 share one blue shade. The anchor, online and print classes that the builder
        // puts on elements each get their own background.
        QVERIFY2(style.startsWith(QStringLiteral("h1 {background-color: #ADD0FC}h4 {background-color: #ADD0FC}")), qPrintable(style));
        QVERIFY(style.contains(QStringLiteral(".anchor {background-color: #CCFFCC} ")));
        QVERIFY(style.contains(QStringLiteral(".online {background-color: #FFFFB0} .print {background-color: #FEDFA5} ")));
        // A non-empty message becomes a single paragraph, which is the whole body.
        translator::TopicPreviews::ShowMessagePage(*m_control, QStringLiteral("Preview is not available!"));
        QCOMPARE(EditPage::body(*m_control), QStringLiteral("<p>Preview is not available!</p>"));
    }

    void preview()
    {
        // The scripted dialogs record any message box the preview raises; the test expects none at
        // all.
        ScopedScriptedDialogs script;
        // Only the second of the five slots is set. findTarget() fills the same five slots in
        // order with a tab widget, two controls, a tab widget and a control.
        translator::TopicPreviews previews({nullptr, m_control.get(), nullptr, nullptr, nullptr});
        // Constructing TopicPreviews leaves the control in browse mode.
        QVERIFY(m_control->browseMode());
        // Three images are built. The one inside img/de keeps its src. The one that climbs out
        // through ".." and the absolute one are built with no src at all, keeping only alt and
        // scale. The paragraph's escaped angle brackets must stay text.
        const XmlDocument document = germanTopic(QStringLiteral(
            "<p output=\"online\">a &lt;b&gt;</p><image file=\"img\\de\\a.png\" format=\"PNG\" scale=\"100\">in</image>"
            "<image file=\"img\\..\\secret.png\" format=\"PNG\" scale=\"100\">out</image>"
            "<image file=\"/etc/passwd\" format=\"PNG\" scale=\"100\">abs</image>"));
        // The project path, ending in a slash, comes back as the control's base URL; the loaded
        // image's natural width of 20 then shows that the relative source resolved in the project
        // folder.
        translator::TopicPreviews::ShowPreview(*m_control, document, QStringLiteral("de"), m_project.path() + QLatin1Char('/'));
        QCOMPARE(m_control->baseUrl(), m_project.path() + QLatin1Char('/'));
        // The page takes the built nodes when the event loop runs.
        WAIT_COMPARE(EditPage::body(*m_control),
                 QStringLiteral("<h1>Titel</h1><p class=\"online\">a &lt;b&gt;</p><p title=\"image\"><img src=\"img\\de\\a.png\" alt=\"PNG\" "
                                "scale=\"100\"><br><em title=\"image\">in</em></p><p title=\"image\"><img alt=\"PNG\" scale=\"100\"><br>"
                                "<em title=\"image\">out</em></p><p title=\"image\"><img alt=\"PNG\" scale=\"100\"><br>"
                                "<em title=\"image\">abs</em></p>"), TestSupport::WaitLimit);
        // The image of the project's folder is shown; the shading follows the style sheet.
        WAIT_COMPARE(EditPage::evaluate(*m_control, QStringLiteral("String(document.images[0].naturalWidth)")), QStringLiteral("20"), TestSupport::WaitLimit);
        // The online paragraph's background is #FFFFB0 from the style sheet. In rgb form, FF is
        // 255 and B0 is 176.
        QCOMPARE(EditPage::evaluate(*m_control, QStringLiteral("getComputedStyle(document.querySelector('p.online')).backgroundColor")),
                 QStringLiteral("rgb(255, 255, 176)"));
        // Not even the two image paths that lead out of img/de raised a message box; they were
        // just built without a source.
        QCOMPARE(script.messages(), QStringList());

        // An empty document cannot be previewed. The message page is checked straight away, with
        // no wait for the event loop.
        translator::TopicPreviews::ShowPreview(*m_control, XmlDocument(), QStringLiteral("de"), m_project.path());
        QCOMPARE(EditPage::body(*m_control), QStringLiteral("<p>Preview is not available!</p>"));
    }

    void linksGoNowhere()
    {
        // The previews object lives for the whole test, as it does in preview().
        translator::TopicPreviews previews({nullptr, m_control.get(), nullptr, nullptr, nullptr});
        // Three links are built: a javascript one that would replace the body, a web link and a
        // local topic link. Clicking any of them must leave the page as it was.
        const XmlDocument document = germanTopic(QStringLiteral(
            "<p><link ref=\"javascript:document.body.innerHTML='gone'\" weblabel=\"los\"></link> "
            "<link ref=\"http://example.org/\" weblabel=\"web\"></link> <link ref=\"topic2\"></link></p>"));
        translator::TopicPreviews::ShowPreview(*m_control, document, QStringLiteral("de"), m_project.path());
        // Waits until the built page has replaced the one the previous test left.
        WAIT_VERIFY(EditPage::body(*m_control).contains(QStringLiteral("link to topic2")), TestSupport::WaitLimit);
        const QString before = EditPage::body(*m_control);
        const QString location = EditPage::evaluate(*m_control, QStringLiteral("location.href"));
        // A link's navigation is asked for inside the click, before the page
        // answers it: by then the page has refused it or not.
        for (int link = 0; link < 3; ++link) {
            // The trailing '' makes the evaluated comma expression yield a string, since click()
            // itself returns nothing.
            EditPage::evaluate(*m_control, QStringLiteral("document.querySelectorAll('a')[%1].click(), ''").arg(link));
            // The body and the address must both be unchanged after each click, so no link
            // navigated or ran its script.
            QCOMPARE(EditPage::body(*m_control), before);
            QCOMPARE(EditPage::evaluate(*m_control, QStringLiteral("location.href")), location);
        }
    }

    void findTarget()
    {
        // The window owns both tab widgets and, through them, every page and control, so all of
        // them are deleted when it goes out of scope.
        QWidget window;
        auto *tabEnglish = new QTabWidget(&window);
        auto *tabOther = new QTabWidget(&window);
        auto *boxes = new QWidget;
        auto *htmlEnglish = new QWidget;
        auto *third = new QWidget;
        // English side: tab 0 Boxes, tab 1 Preview holding the English control, tab 2 holding the
        // reference control.
        tabEnglish->addTab(boxes, QStringLiteral("Boxes"));
        tabEnglish->addTab(htmlEnglish, QStringLiteral("Preview"));
        tabEnglish->addTab(third, QStringLiteral("Other"));
        auto *targetBoxes = new QWidget;
        tabOther->addTab(targetBoxes, QStringLiteral("Boxes"));
        tabOther->addTab(new QWidget, QStringLiteral("Preview"));
        // Preview controls stand in their tabs.
        auto *english = new HtmlEditControl(htmlEnglish);
        auto *other = new HtmlEditControl(tabOther->widget(1));
        auto *reference = new HtmlEditControl(third);
        // The slot order is English tab widget, English control, reference control, other tab
        // widget, other control.
        translator::TopicPreviews previews({tabEnglish, english, reference, tabOther, other});
        // A control's inputTarget leads back to its own control, on either side.
        QCOMPARE(previews.FindTarget(english->inputTarget()), english);
        QCOMPARE(previews.FindTarget(reference), reference);
        QCOMPARE(previews.FindTarget(other->inputTarget()), other);
        // A tab bar gives a control only when its current tab holds one. At index 0 (Boxes) it
        // gives null; after switching to index 1 it gives the English control.
        QCOMPARE(previews.FindTarget(tabEnglish->tabBar()), nullptr);
        tabEnglish->setCurrentIndex(1);
        QCOMPARE(previews.FindTarget(tabEnglish->tabBar()), english);
        tabEnglish->setCurrentIndex(2);
        // The tab widget itself also resolves through its current page, which is now the third tab
        // and so the reference control.
        QCOMPARE(previews.FindTarget(tabEnglish), reference);
        QCOMPARE(previews.FindTarget(tabOther->tabBar()), nullptr);
        tabOther->setCurrentIndex(1);
        QCOMPARE(previews.FindTarget(tabOther->tabBar()), other);
        // The Boxes pages on both sides give no target, and FindText finds nothing for them
        // either.
        QCOMPARE(previews.FindTarget(boxes), nullptr);
        QCOMPARE(previews.FindTarget(targetBoxes), nullptr);
        QVERIFY(!previews.FindText(boxes));
    }
};

QTEST_MAIN(tst_previews)
#include "tst_previews.moc"
