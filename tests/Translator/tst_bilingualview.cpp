/*
 * Tests of the bilingual view, which pairs source and target controls and places them in twips.
 * Each test builds its own ViewBench with a given frame width and height. It then adds text box
 * pairs, pictures, tables or the index heading, and reads positions back through the view's Twips.
 * Expected heights come from standalone boxes measured by rendered and oneLine. initTestCase
 * writes pictures into one temporary project folder, which picturePairs, widePicture and
 * buildBoxes share; buildBoxes first parses both languages of a topic with cXMLToTextTree and then
 * hands the two trees to the view. In the expected rows a 40-pixel picture shows as 600 twips, 15
 * twips to a pixel.
 */
#include "Translator/BoxStyle.h"
#include "Translator/MarkerLabel.h"
#include "Translator/PictureBox.h"
#include "Translator/TextBox.h"
#include "Translator/cXMLToTextTree.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "editor/mFreeImage.h"
#include "platform/ui/FormPlacement.h"
#include "support/BilingualSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace BilingualSupport;

namespace {

// The height in twips a box needs for all of its text at the width in twips.
int rendered(const TextBox &box, int width)
{
    // The width is turned into pixels, the box lays its text out at that width, and the height it
    // reports is turned back into twips; the tests compare the view's twips heights with this
    // figure.
    return FormPlacement::pixelsToTwips(box.HeightForWidth(FormPlacement::twipsToPixels(width)));
}

// The height of a box of the style holding one short line, at the width.
int oneLine(int width, const QString &style = QString())
{
    // A detached box with the style applied and one character of text. An empty style name gives
    // the plain box of the "none" style row. verticalScroll and indexHeading build their spacing
    // on this height plus the 200-twip gap.
    TextBox box;
    BoxStyle::Named(style).ApplyTo(box);
    box.SetMarkedText(QStringLiteral("x"));
    return rendered(box, width);
}

// Every box shows the whole of its text: its document fits its viewport.
void showsAllText(const QList<TextBox *> &boxes)
{
    // A document no higher than its viewport means nothing is cut off. The text width check makes
    // sure the document was wrapped at the viewport's present width, so the height compared is the
    // one shown. QVERIFY here returns only from this helper, so the calling test goes on after a
    // failure; the failure message is the box's plain text.
    for (const TextBox *box : boxes) {
        QVERIFY2(box->document()->size().height() <= box->viewport()->height(), qPrintable(box->toPlainText()));
        QCOMPARE(box->document()->textWidth(), qreal(box->viewport()->width()));
    }
}

// Rectangles in the boxes' order, so a whole column can be compared with a list of QRect in one
// QCOMPARE.
QList<QRect> twips(const translator::BilingualView &view, const QList<TextBox *> &boxes)
{
    QList<QRect> rects;
    for (const TextBox *box : boxes)
        rects << view.Twips(box);
    return rects;
}

// The table unit of a topic block holding only the table.
struct Table
{
    explicit Table(const QString &table)
    {
        // The block holds only the table, so the first child of the parsed tree's root is the
        // table unit that unit() returns. The tree is parsed as English with no node map, and the
        // tests give the same unit to AddTable for both sides.
        QVERIFY(cXMLToTextTree().StartParsing(englishBlock(table), QStringLiteral("en"), tree, nullptr));
    }
    const TextTreeNode &unit() const { return *tree.Root()->firstChild(); }
    TextTree tree;
};

} // namespace

// The bilingual view: making pairs and laying them out by the twips rules.
class tst_bilingualview : public QObject
{
    Q_OBJECT

    QTemporaryDir m_project;

    void image(const QString &file, int width, int height)
    {
        // Solid RGB32 pictures. QImage::save picks the format from the file's extension, so the
        // jpg, bmp and png files all come from here.
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(m_project.filePath(file)));
    }

    // A picture written by the image library, for kinds Qt does not write (or read).
    void libraryImage(const QString &file, FREE_IMAGE_FORMAT format, int width, int height)
    {
        using namespace mFreeImage;
        // The same fill as the Qt pictures, handed to the image library and saved in a kind Qt
        // does not write here.
        QImage picture(width, height, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        InitImageLibrary();
        // The scope guard deinitialises the library whenever the function leaves, including when a
        // QVERIFY below returns early.
        const auto release = qScopeGuard([] { FreeImage_DeInitialise(); });
        LibraryImage image;
        QVERIFY(FreeImage_DIB_From_BMP(&picture, image));
        // The 24-bit copy is what gets saved. For GIF it is replaced by a palette copy quantized
        // with the Wu method, since GIF holds palette images.
        LibraryImage saved(FreeImage_ConvertTo24Bits(image.get()));
        if (format == FIF_GIF)
            saved.reset(FreeImage_ColorQuantize(saved.get(), FIQ_WUQUANT));
        // Checks that the conversion, and for GIF the quantizing too, gave a picture.
        QVERIFY(saved);
        // The path goes through QFile::encodeName because the library takes an 8-bit file name.
        QVERIFY(FreeImage_Save(format, saved.get(), QFile::encodeName(m_project.filePath(file)).constData(), 0));
    }

    // How a box's style shows: bold, italic, its shade, and its left edge
    // where the style moves it.
    static QString appearance(const translator::BilingualView &view, const TextBox &box)
    {
        // Marks come in a fixed order: bold, italic, the shade's name when the Base colour differs
        // from a fresh TextBox's, then the left edge when it is not the usual 100 twips. An
        // unstyled box gives an empty string, and buildBoxes trims its join, so such a box reads
        // "id1 eins" and a secondary index word reads "id2 Seite #ffffb7 500".
        QStringList marks;
        if (box.font().bold())
            marks << QStringLiteral("bold");
        if (box.font().italic())
            marks << QStringLiteral("italic");
        const QColor shade = box.palette().color(QPalette::Base);
        if (shade != TextBox().palette().color(QPalette::Base))
            marks << shade.name();
        if (view.Twips(&box).left() != 100)
            marks << QString::number(view.Twips(&box).left());
        return marks.join(QLatin1Char(' '));
    }

    // Picture boxes of a fresh view: sizes in twips and what they show.
    QStringList pictures(const QString &sourceFile, const QString &targetFile)
    {
        // A frame of 6000 by 4000 twips. The project folder ends in a slash here, while
        // widePicture sets it without one.
        ViewBench bench(6000, 4000);
        bench.view->ProjectFolder = m_project.path() + QLatin1Char('/');
        bench.view->AddPicturePair(sourceFile, targetFile);
        QStringList shown;
        // Only the first control on each side is read, because AddPicturePair in a fresh view
        // makes the picture box first.
        for (QWidget *control : {bench.view->SourceControls.first(), bench.view->TargetControls.first()}) {
            auto *box = qobject_cast<PictureBox *>(control);
            const QRect place = bench.view->Twips(box);
            // Position and size in twips, then either "picture" or the printed lines joined with
            // '|'. A missing picture therefore reads "Image||\path||is missing!", with empty lines
            // between its texts.
            shown << QStringLiteral("%1,%2 %3x%4 ").arg(place.left()).arg(place.top()).arg(place.width()).arg(place.height())
                         + (box->HasPicture() ? QStringLiteral("picture") : box->PrintedLines().join(QLatin1Char('|')));
        }
        return shown;
    }

private slots:
    void initTestCase()
    {
        // The pixel sizes fix the twips sizes of the expected rows: 40 by 20 pixels is 600 by 300
        // twips, and 40 by 30 is 600 by 450.
        QVERIFY(QDir(m_project.path()).mkpath(QStringLiteral("img/en")));
        QVERIFY(QDir(m_project.path()).mkpath(QStringLiteral("img/de")));
        image(QStringLiteral("img/en/shot.jpg"), 40, 20);
        image(QStringLiteral("img/de/shot.jpg"), 40, 30);
        image(QStringLiteral("img/en/wide.bmp"), 600, 30);
        // Lies in the project's root, outside img, for the row whose paths lead up to it with
        // "..".
        image(QStringLiteral("secret.jpg"), 40, 20);
        // Files named as pictures but holding text, so they exist and cannot be read.
        QVERIFY(TestSupport::writeAll(m_project.filePath(QStringLiteral("img/de/broken.jpg")), "not a picture"));
        QVERIFY(TestSupport::writeAll(m_project.filePath(QStringLiteral("img/de/broken.png")), "not a picture"));
        image(QStringLiteral("img/en/shot.png"), 40, 20);
        // A GIF and two TIFFs written through the library, for the rows that read pictures through
        // it.
        libraryImage(QStringLiteral("img/de/shot.gif"), FIF_GIF, 40, 30);
        // Qt here has no reader for tif: only the library shows it.
        libraryImage(QStringLiteral("img/en/shot.tif"), FIF_TIFF, 20, 40);
        libraryImage(QStringLiteral("img/de/shot.tif"), FIF_TIFF, 20, 40);
    }

    void picturePairs_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("shown");

        // What a box shows for a picture it cannot show: 3375 by 2175 twips at the first place,
        // with the row's path after a backslash.
        const QString missing = QStringLiteral("100,200 3375x2175 Image||\\%1||is missing!");
        QTest::newRow("both missing") << "img\\en\\gone.jpg" << "img\\de\\gone.jpg"
                                      << QStringList{missing.arg(QStringLiteral("img\\en\\gone.jpg")),
                                                     missing.arg(QStringLiteral("img\\de\\gone.jpg"))};
        // The lower box takes the height of the higher one.
        QTest::newRow("both read") << "img\\en\\shot.jpg" << "img\\de\\shot.jpg"
                                   << QStringList{QStringLiteral("100,200 600x450 picture"), QStringLiteral("100,200 600x450 picture")};
        // The source picture is 600 wide and 300 high and takes the 2175 height of the message box
        // beside it; its width stays its own.
        QTest::newRow("target missing") << "img\\en\\shot.jpg" << "img\\de\\gone.jpg"
                                        << QStringList{QStringLiteral("100,200 600x2175 picture"),
                                                       QStringLiteral("100,200 3375x2175 Image||\\img\\de\\gone.jpg||is missing!")};
        // A target file that exists but cannot be read is shown as missing, and the source again
        // takes the message box's height.
        QTest::newRow("unreadable target") << "img\\en\\shot.jpg" << "img\\de\\broken.jpg"
                                           << QStringList{QStringLiteral("100,200 600x2175 picture"),
                                                          QStringLiteral("100,200 3375x2175 Image||\\img\\de\\broken.jpg||is missing!")};
        // The source's kind chooses the library for both.
        QTest::newRow("png source, gif target through the library")
            << "img\\en\\shot.png" << "img\\de\\shot.gif"
            << QStringList{QStringLiteral("100,200 600x450 picture"), QStringLiteral("100,200 600x450 picture")};
        // 20 by 40 pixels gives 300 by 600 twips on both sides, so neither side needs the other's
        // height.
        QTest::newRow("tif through the library") << "img\\en\\shot.tif" << "img\\de\\shot.tif"
                                                 << QStringList{QStringLiteral("100,200 300x600 picture"),
                                                                QStringLiteral("100,200 300x600 picture")};
        // Read through the library too, an unreadable target counts as missing.
        QTest::newRow("unreadable png target")
            << "img\\en\\shot.png" << "img\\de\\broken.png"
            << QStringList{QStringLiteral("100,200 600x2175 picture"),
                           QStringLiteral("100,200 3375x2175 Image||\\img\\de\\broken.png||is missing!")};
        // Neither path is followed, with either kind of separator, though secret.jpg exists where
        // both lead.
        QTest::newRow("paths leading outside")
            << "img\\..\\secret.jpg" << "../secret.jpg"
            << QStringList{QStringLiteral("100,200 3375x2175 Image||\\img\\..\\secret.jpg||is missing!"),
                           QStringLiteral("100,200 3375x2175 Image||\\../secret.jpg||is missing!")};
        // An unknown source kind leaves both sides missing, even the target, which exists and is a
        // readable JPEG.
        QTest::newRow("unknown kind") << "img\\en\\shot.xyz" << "img\\de\\shot.jpg"
                                      << QStringList{missing.arg(QStringLiteral("img\\en\\shot.xyz")),
                                                     missing.arg(QStringLiteral("img\\de\\shot.jpg"))};
    }

    void picturePairs()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QStringList, shown);
        // Installed for this row only. Missing and unreadable pictures are shown in their boxes,
        // so no row may bring up a message.
        ScopedScriptedDialogs script;
        QCOMPARE(pictures(source, target), shown);
        QCOMPARE(script.messages(), QStringList());
    }

    void widePicture()
    {
        // The bmp is 600 pixels wide, so the picture is 9000 twips, wider than the 6000 frame. The
        // box pair below it checks that sideways scrolling moves pictures only.
        ViewBench bench(6000, 4000);
        bench.view->ProjectFolder = m_project.path();
        bench.view->AddPicturePair(QStringLiteral("img\\en\\wide.bmp"), QStringLiteral("img\\en\\wide.bmp"));
        bench.view->AddBoxPair(QStringLiteral("below"), QString(), QStringLiteral("id1"), QString());
        QCOMPARE(bench.view->WidestPicture, 9000);
        bench.view->SetHorizontalScroll();
        QVERIFY(bench.scbPicture->isVisibleTo(&bench.window));
        // (9000 - 6000) / 500 = 6, and one more.
        QCOMPARE(bench.scbPicture->maximum(), 7);
        // Two steps of 500 twips from the left margin of 100: 100 - 2 * 500 = -900, on both sides.
        bench.scbPicture->setValue(2);
        QWidget *picture = bench.view->SourceControls.first();
        QCOMPARE(bench.view->Twips(picture).left(), -900);
        QCOMPARE(bench.view->Twips(bench.view->TargetControls.first()).left(), -900);
        // Laid out again (scrolled down), the pictures keep their shift; boxes do not move sideways.
        bench.scbMain->setMaximum(5);
        // One step down moves everything up 500 from the top of 200, to -300. The box below starts
        // after the 450-twip picture and the 200 gap.
        bench.scbMain->setValue(1);
        QCOMPARE(bench.view->Twips(picture), QRect(-900, -300, 9000, 450));
        QCOMPARE(bench.view->Twips(bench.view->SourceBoxes().first()).topLeft(), QPoint(100, -300 + 450 + 200));

        // Clearing also forgets the widest picture. A saved sideways position of 3 then does not
        // bring the bar back while nothing is wider than the frame.
        bench.view->ClearBoxes();
        QCOMPARE(bench.view->WidestPicture, 0);
        bench.view->SavedPictureScroll = 3;
        bench.view->SetHorizontalScroll();
        QVERIFY(!bench.scbPicture->isVisibleTo(&bench.window));
        QCOMPARE(bench.scbPicture->maximum(), 0);
    }

    void buildBoxes_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::addColumn<bool>("built");
        QTest::addColumn<QStringList>("pairs");

        // Index words come first in the XML but last in the view, while the ids follow the XML's
        // order. The index words take id1 and id2, the paragraph id3, and the anchor's paragraph
        // id4, which gives no pair. The anchor takes id5, the picture's text id6, the cell id7,
        // the table title id8 and the list item id9.
        const QString english = QStringLiteral(
            "<index><primary>Print</primary><secondary>page</secondary></index>"
            "<p>Press <sign>OK</sign></p><p><anchor id=\"anchor1\" name=\"end\"></anchor></p>"
            "<image file=\"img\\en\\shot.jpg\" format=\"JPG\" scale=\"100\">Shot</image>"
            "<table border=\"all\"><row><cell>a</cell></row><title>Cap</title></table><list format=\"bullet\"><item>one</item></list>");
        // The escaped ampersand stays escaped in the expected marked text, and the sign element
        // shows as a BOLD_mark span.
        const QString german = QStringLiteral(
            "<index><primary>Druck &amp; mehr</primary><secondary>Seite</secondary></index>"
            "<p>Dr\u00fccke <sign>OK</sign></p><p><anchor id=\"anchor1\" name=\"Ende\"></anchor></p>"
            "<image file=\"img\\de\\shot.jpg\" format=\"JPG\" scale=\"100\">Bild</image>"
            "<table border=\"all\"><row><cell>b</cell></row><title>Titel</title></table><list format=\"bullet\"><item>eins</item></list>");
        // Index words come last, under the heading; a paragraph holding only
        // an anchor gives no pair, its anchor one of its own.
        QTest::newRow("every kind of unit")
            << english << german << true
            << QStringList{QStringLiteral("id3 Dr\u00fccke <BOLD_mark>OK</BOLD_mark>"), QStringLiteral("id5 Ende #ccffcc"), QStringLiteral("picture"), QStringLiteral("id6 Bild italic"),
                           QStringLiteral("table"), QStringLiteral("row"), QStringLiteral("cell"), QStringLiteral("id7 b"), QStringLiteral("endcell"), QStringLiteral("endrow"), QStringLiteral("endtable"), QStringLiteral("id8 Titel italic"),
                           QStringLiteral("id9 eins 500"), QStringLiteral("line"), QStringLiteral("Topic index words"), QStringLiteral("id1 Druck &amp; mehr #ffffb7"),
                           QStringLiteral("id2 Seite #ffffb7 500")};
        // With nothing but index words, the view starts with the line and the heading.
        QTest::newRow("only index words") << "<index><primary>Print</primary></index>"
                                          << "<index><primary>Druck</primary></index>" << true
                                          << QStringList{QStringLiteral("line"), QStringLiteral("Topic index words"), QStringLiteral("id1 Druck #ffffb7")};
        // A target with fewer units is not built: only the pairs up to the mismatch are made, and
        // none of them is shown.
        QTest::newRow("target with fewer units") << "<p>one</p><p>two</p>" << "<p>eins</p>" << false
                                                 << QStringList{QStringLiteral("id1 eins")};
        // An empty target paragraph fails the same way as a missing one.
        QTest::newRow("target unit without pieces") << "<p>one</p><p>two</p>" << "<p>eins</p><p></p>" << false
                                                    << QStringList{QStringLiteral("id1 eins")};
    }

    void buildBoxes()
    {
        QFETCH(QString, english);
        QFETCH(QString, german);
        QFETCH(bool, built);
        QFETCH(QStringList, pairs);
        // One topic holding both languages, parsed once for each; only the target's parse fills
        // the node map.
        const XmlDocument document = topic(QStringLiteral("<topic id=\"topic1\"><onelang lang=\"en\">") + english
                                           + QStringLiteral("</onelang><onelang lang=\"de\">") + german
                                           + QStringLiteral("</onelang></topic>"));
        TextTree source;
        TextTree target;
        TextNodeMap map;
        cXMLToTextTree builder;
        QVERIFY(builder.StartParsing(document, QStringLiteral("en"), source, nullptr));
        QVERIFY(builder.StartParsing(document, QStringLiteral("de"), target, &map));
        ViewBench bench(6000, 2000);
        bench.view->ProjectFolder = m_project.path();
        // A pair left from an earlier topic. It is absent from every expected list, which shows
        // that BuildBoxes starts from empty.
        bench.view->AddBoxPair(QStringLiteral("left from before"), QString(), QStringLiteral("id1"), QString());
        QCOMPARE(bench.view->BuildBoxes(source, target), built);
        QStringList made;
        // Controls are named by kind. Text boxes give their tag, text and appearance, and pictures
        // the word "picture". Other labels, the heading and the table's markers, give their text,
        // and anything else, the separator line, gives "line".
        for (qsizetype pair = 0; pair < bench.view->TargetControls.size(); ++pair) {
            QWidget *control = bench.view->TargetControls.at(pair);
            if (auto *box = qobject_cast<TextBox *>(control)) {
                made << QStringList{box->Tag, box->MarkedText(), appearance(*bench.view, *box)}.join(QLatin1Char(' ')).trimmed();
            } else if (qobject_cast<PictureBox *>(control)) {
                made << QStringLiteral("picture");
            } else if (auto *label = qobject_cast<QLabel *>(control)) {
                made << label->text();
            } else {
                made << QStringLiteral("line");
            }
            // Shown, except the table's markers, once the whole topic is made.
            QCOMPARE(control->isVisibleTo(&bench.window), built && !qobject_cast<MarkerLabel *>(control));
        }
        QCOMPARE(made, pairs);
        // The scroll bar is set up for what was made.
        if (built)
            QCOMPARE(bench.scbMain->maximum() > 0, bench.view->LayoutTop > 2000);
    }

    void boxHeights_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("lines");

        // Long enough, with one very long compound word, to wrap to several lines in a 1000-twip
        // box.
        const QString longGerman = QStringLiteral(
            "Die Kontoverwaltung zeigt f\u00fcr jedes Konto den Kontostand, die letzten Buchungen und die "
            "geplanten Zahlungen der n\u00e4chsten Wochen; Donaudampfschifffahrtsgesellschaftskapit\u00e4n.");
        // lines is a lower bound on the lines the higher box of the pair needs.
        QTest::newRow("one line") << "short" << "" << 1;
        QTest::newRow("long German target, short source") << "Short." << longGerman << 4;
        QTest::newRow("long source, empty target") << longGerman << "" << 4;
        // Line breaks count as lines, though the text is short.
        QTest::newRow("line breaks") << "a\nb\nc" << "a" << 3;
        // An empty pair is still one line high.
        QTest::newRow("empty text") << "" << "" << 1;
    }

    // A pair is as high as the longer of its two texts as the boxes lay them
    // out, at least one line; nothing of either text is cut off.
    void boxHeights()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(int, lines);
        // Boxes 1000 wide.
        ViewBench bench(1200, 8000);
        // The pair's tag goes to the target box only. The second pair gives the first a successor
        // to measure the gap against.
        bench.view->AddBoxPair(source, target, QStringLiteral("id1"), QString());
        bench.view->AddBoxPair(QStringLiteral("next"), QString(), QStringLiteral("id2"), QString());
        bench.view->ShowControls();
        const QList<TextBox *> sources = bench.view->SourceBoxes();
        const QList<TextBox *> targets = bench.view->TargetBoxes();
        // The pair's height is that of the higher of its two texts, laid out at 1000 twips.
        const int height = qMax(rendered(*sources.first(), 1000), rendered(*targets.first(), 1000));
        QCOMPARE(twips(*bench.view, sources).first(), QRect(100, 200, 1000, height));
        QCOMPARE(twips(*bench.view, targets).first(), QRect(100, 200, 1000, height));
        // A lower bound only: each expected line counts 60 twips less than a one-line box.
        QVERIFY(height >= lines * (oneLine(1000) - 60));
        showsAllText(sources + targets);
        // The next pair stands 200 below the first.
        QCOMPARE(twips(*bench.view, sources).last().top(), 200 + height + 200);
        // LayoutTop ends at the last pair's bottom, with no gap after it.
        QCOMPARE(bench.view->LayoutTop, 200 + height + 200 + oneLine(1000));
        QCOMPARE(targets.first()->Tag, QStringLiteral("id1"));
        QVERIFY(sources.first()->Tag.isEmpty());
    }

    // Made hidden; shown together.
    void boxesShownTogether()
    {
        ViewBench bench(1200, 4000);
        bench.view->AddBoxPair(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("id1"), QString());
        QVERIFY(!bench.view->TargetBoxes().first()->isVisibleTo(&bench.window));
        bench.view->ShowControls();
        QVERIFY(bench.view->TargetBoxes().first()->isVisibleTo(&bench.window));
    }

    void heightsFollowWidth_data()
    {
        QTest::addColumn<int>("width");
        // Frame widths in twips; 1200 leaves a single box 1000.
        QTest::newRow("narrow") << 1200;
        QTest::newRow("middle") << 4000;
        QTest::newRow("wide") << 12000;
    }

    // Laid out again at another width, every box shows all of its text, and
    // the pairs stand one below the other.
    void heightsFollowWidth()
    {
        QFETCH(int, width);
        // Laid out first at 6000 wide and then again at the row's width, so the heights have to
        // follow a change and not just a first layout.
        ViewBench bench(6000, 8000);
        const QString text = QStringLiteral("Ein l\u00e4ngerer Satz, der bei schmalen Spalten umbricht. ").repeated(6);
        bench.view->AddBoxPair(QStringLiteral("Short."), text, QStringLiteral("id1"), QString());
        // The second pair has the long text on the source side, so the source can be the higher
        // box; the table puts the long text in a cell.
        bench.view->AddBoxPair(text, QStringLiteral("kurz"), QStringLiteral("id2"), QStringLiteral("listitem"));
        const Table table(QStringLiteral("<table border=\"all\"><row><cell>") + text + QStringLiteral("</cell><cell>b</cell></row></table>"));
        bench.view->AddTable(table.unit(), table.unit());
        bench.view->ShowControls();
        // The frame gets its new size, then ArrangeBoxes from the top lays every control out again
        // for it.
        bench.view->SetFrame(width, 8000);
        bench.view->ArrangeBoxes(0);
        const QList<TextBox *> boxes = bench.view->SourceBoxes() + bench.view->TargetBoxes();
        showsAllText(boxes);
        const QList<QRect> places = twips(*bench.view, bench.view->TargetBoxes());
        // QRect::bottom is one less than top plus height, so boxes that touch pass. The last
        // target box is the table's second cell, in the same row as the box before it, so the loop
        // stops short of comparing those two.
        for (qsizetype i = 1; i < places.size() - 1; ++i)
            QVERIFY(places.at(i).top() >= places.at(i - 1).bottom());
    }

    // A box grows while text is typed into it and shrinks when text goes;
    // the pairs below move with it.
    void heightFollowsTyping()
    {
        // Boxes 2000 twips wide here.
        ViewBench bench(2200, 8000);
        bench.view->AddBoxPair(QStringLiteral("Source"), QStringLiteral("Ziel"), QStringLiteral("id1"), QString());
        bench.view->AddBoxPair(QStringLiteral("next"), QStringLiteral("weiter"), QStringLiteral("id2"), QString());
        bench.view->ShowControls();
        TextBox *box = bench.view->TargetBoxes().first();
        const int before = bench.view->Twips(box).height();
        // Typing at the end goes through the box's own editing, so any growth follows the box's
        // change of text, not a call to the view.
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        QTest::keyClicks(box, QStringLiteral(" und noch viel mehr Text, der umbrechen muss").repeated(4));
        QVERIFY(bench.view->Twips(box).height() > before);
        // The source box takes the new height too, since a pair is as high as its higher box.
        QCOMPARE(bench.view->Twips(bench.view->SourceBoxes().first()).height(), bench.view->Twips(box).height());
        showsAllText(bench.view->TargetBoxes());
        // bottom is inclusive, hence the 1 before the 200 gap.
        QCOMPARE(bench.view->Twips(bench.view->TargetBoxes().last()).top(), bench.view->Twips(box).bottom() + 1 + 200);
        // Selecting all and deleting empties the target, and the pair's height goes back to what
        // it was before typing, when both texts fit one line.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(bench.view->Twips(box).height(), before);
    }

    void styles_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("left");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");

        // An invalid colour means the plain Base colour of a fresh TextBox. Indented styles start
        // at 500 instead of 100.
        QTest::newRow("none") << "" << 100 << QColor() << false << false;
        QTest::newRow("anchor") << "anchor" << 100 << QColor(0xCC, 0xFF, 0xCC) << false << false;
        QTest::newRow("description") << "description" << 100 << QColor() << false << true;
        QTest::newRow("header") << "header" << 100 << QColor(0xAD, 0xD0, 0xFC) << true << false;
        QTest::newRow("listitem") << "listitem" << 500 << QColor() << false << false;
        QTest::newRow("paratitle") << "paratitle" << 100 << QColor() << true << false;
        QTest::newRow("notetitle") << "notetitle" << 500 << QColor(0xAD, 0xD0, 0xFC) << true << false;
        QTest::newRow("notebody") << "notebody" << 500 << QColor(0xAD, 0xD0, 0xFC) << false << false;
        QTest::newRow("primaryindex") << "primaryindex" << 100 << QColor(0xFF, 0xFF, 0xB7) << false << false;
        QTest::newRow("secondaryindex") << "secondaryindex" << 500 << QColor(0xFF, 0xFF, 0xB7) << false << false;
    }

    void styles()
    {
        QFETCH(QString, style);
        QFETCH(int, left);
        QFETCH(QColor, background);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        ViewBench bench(1200, 4000);
        const QColor plain = TextBox().palette().color(QPalette::Base);
        bench.view->AddBoxPair(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("id1"), style);
        for (TextBox *box : {bench.view->SourceBoxes().first(), bench.view->TargetBoxes().first()}) {
            // The right margin is 100, so a box spans from its left edge to 100 short of the
            // frame; listitem gives 1200 - 600 = 600. The height is that of a standalone box of
            // the same style.
            QCOMPARE(bench.view->Twips(box), QRect(left, 200, 1200 - (left + 100), oneLine(1200 - 200, style)));
            QCOMPARE(box->palette().color(QPalette::Base), background.isValid() ? background : plain);
            QCOMPARE(box->font().bold(), bold);
            QCOMPARE(box->font().italic(), italic);
            // Both the widget's font and the document's default font are 8.5 points.
            QCOMPARE(box->font().pointSizeF(), 8.5);
            QCOMPARE(box->document()->defaultFont().pointSizeF(), 8.5);
        }
    }

    void tableColumns()
    {
        // Three columns share the 3000 twips between the margins, 1000 each, starting at 100, 1100
        // and 2100.
        ViewBench bench(3200, 4000);
        const Table table(QStringLiteral("<table border=\"all\"><header><cell>h1</cell><cell>h2</cell><cell>h3</cell></header>"
                                         "<row><cell>a</cell><cell>b</cell><cell>c</cell></row></table>"));
        bench.view->AddTable(table.unit(), table.unit());
        // Every cell holds one short word, so all six boxes share the one height h.
        const int h = bench.view->Twips(bench.view->SourceBoxes().first()).height();
        QCOMPARE(h, rendered(*bench.view->SourceBoxes().first(), 1000));
        // Rows follow with no gap between them, and the table ends at 200 + 2 * h.
        QCOMPARE(twips(*bench.view, bench.view->SourceBoxes()),
                 (QList<QRect>{{100, 200, 1000, h}, {1100, 200, 1000, h}, {2100, 200, 1000, h},
                               {100, 200 + h, 1000, h}, {1100, 200 + h, 1000, h}, {2100, 200 + h, 1000, h}}));
        QCOMPARE(bench.view->LayoutTop, 200 + 2 * h);
        QCOMPARE(bench.view->TargetBoxes().first()->Tag, QStringLiteral("id1"));
        // The table's "all" border shows as a box frame; the header row's text is bold and the
        // body's is not.
        QVERIFY(bench.view->TargetBoxes().first()->frameShape() == QFrame::Box);
        QCOMPARE(bench.view->TargetBoxes().first()->font().bold(), true);
        QCOMPARE(bench.view->TargetBoxes().last()->font().bold(), false);
        // The markers of the table's structure stand between the boxes and are never shown.
        QStringList marks;
        for (QWidget *control : bench.view->SourceControls) {
            if (auto *marker = qobject_cast<MarkerLabel *>(control))
                marks << marker->text() + (marker->Tag.isValid() ? marker->Tag.toString() : QString());
            else
                marks << QStringLiteral("box");
        }
        QCOMPARE(marks.join(QLatin1Char(' ')),
                 QStringLiteral("table row3 cell box endcell cell box endcell cell box endcell endrow "
                                "row3 cell box endcell cell box endcell cell box endcell endrow endtable"));
        bench.view->ShowControls();
        // The first source control is the table's marker, and ShowControls leaves it hidden.
        QVERIFY(!bench.view->SourceControls.first()->isVisibleTo(&bench.window));
    }

    void tableCells()
    {
        // Columns of 1500 twips.
        ViewBench bench(3200, 4000);
        // A box above, so the table's start is measured from a real box rather than from the top.
        bench.view->AddBoxPair(QStringLiteral("above"), QString(), QStringLiteral("id0"), QString());
        // The first cell has two paragraphs, the second of 45 short words that wrap in 1500 twips.
        // The middle row has no cells.
        const Table table(QStringLiteral("<table border=\"none\"><row><cell><p>one</p><p>") + QStringLiteral("a ").repeated(45)
                          + QStringLiteral("</p></cell><cell>b</cell></row><row></row><row><cell>c</cell><cell>d</cell></row>"
                                           "</table>"));
        bench.view->AddTable(table.unit(), table.unit());
        const QList<TextBox *> sources = bench.view->SourceBoxes();
        const QList<QRect> boxes = twips(*bench.view, sources);
        // bottom is inclusive, so the box above ends one twip further down.
        const int above = boxes.at(0).bottom() + 1;
        const int line = rendered(*sources.at(1), 1500);
        const int tall = rendered(*sources.at(2), 1500);
        QVERIFY(tall > line);
        // The table starts 200 below the box above it; the paragraphs of a cell
        // stack without a gap and the row is as high as its highest cell.
        QCOMPARE(boxes.at(1), QRect(100, above + 200, 1500, line));
        QCOMPARE(boxes.at(2), QRect(100, above + 200 + line, 1500, tall));
        // The second cell of the first row starts one column to the right, at 1600, at the row's
        // top.
        QCOMPARE(boxes.at(3), QRect(1600, above + 200, 1500, line));
        // A row without cells is passed over.
        QCOMPARE(boxes.at(4), QRect(100, above + 200 + line + tall, 1500, line));
        // The first row is as high as its taller cell, line + tall, and the last row adds one more
        // line.
        QCOMPARE(bench.view->LayoutTop, above + 200 + line + tall + line);
        bench.view->ShowControls();
        showsAllText(sources);
        // A box after the table comes 200 below it.
        bench.view->AddBoxPair(QStringLiteral("below"), QString(), QStringLiteral("id9"), QString());
        QCOMPARE(twips(*bench.view, bench.view->SourceBoxes()).last().top(), above + 200 + line + tall + line + 200);
    }

    void nestedParagraphOfCell()
    {
        ViewBench bench(3200, 4000);
        const Table table(QStringLiteral("<table border=\"all\"><row><cell>a<p>b</p>c</cell></row></table>"));
        bench.view->AddTable(table.unit(), table.unit());
        QStringList texts;
        for (TextBox *box : bench.view->TargetBoxes())
            texts << box->Tag + QLatin1Char('=') + box->toPlainText();
        // The loose texts before and after the paragraph join in one box, id1 "ac"; the paragraph
        // gets the next box, id2.
        QCOMPARE(texts, (QStringList{QStringLiteral("id1=ac"), QStringLiteral("id2=b")}));
    }

    void indexHeading()
    {
        ViewBench bench(1200, 4000);
        bench.view->AddBoxPair(QStringLiteral("text"), QString(), QStringLiteral("id1"), QString());
        bench.view->AddIndexHeading();
        bench.view->AddBoxPair(QStringLiteral("word"), QString(), QStringLiteral("id2"), QStringLiteral("primaryindex"));
        const int labelHeight = bench.view->Twips(bench.labEnglishIndex).height();
        QVERIFY(labelHeight > 0);
        QCOMPARE(bench.view->SourceControls.size(), 4);
        const QWidget *line = bench.view->SourceControls.at(1);
        // The lines 400 below the box above, the labels 200 below the lines
        // (one twip high), the first index word 400 below the labels.
        const int above = oneLine(1000) + 200;
        // above is the first box's bottom, 200 + oneLine. The line lies 400 below it, 900 wide
        // (the frame less 300), and one twip high; so the labels stand at above + 401 + 200, and
        // the first word at above + 601 + labelHeight + 400.
        QCOMPARE(bench.view->Twips(line), QRect(100, above + 400, 1200 - 300, 1));
        QCOMPARE(bench.view->Twips(bench.labEnglishIndex).top(), above + 401 + 200);
        QCOMPARE(bench.view->Twips(bench.labOtherIndex), bench.view->Twips(bench.labEnglishIndex));
        QCOMPARE(bench.view->Twips(bench.view->SourceBoxes().last()).top(), above + 601 + labelHeight + 400);
        QVERIFY(line->isVisibleTo(&bench.window));
        QVERIFY(bench.labOtherIndex->isVisibleTo(&bench.window));

        // Laid out again from the top, everything lands where it was.
        const int layoutTop = bench.view->LayoutTop;
        // Laying out again from the top has to reproduce the heading's spacing, not only the
        // spacing given when it was added.
        bench.view->ArrangeBoxes(0);
        QCOMPARE(bench.view->LayoutTop, layoutTop);
        QCOMPARE(bench.view->Twips(bench.view->SourceBoxes().last()).top(), above + 601 + labelHeight + 400);

        // Clearing empties both control lists, sets LayoutTop back to 0, and hides the line and
        // the labels.
        bench.view->ClearBoxes();
        QVERIFY(bench.view->SourceControls.isEmpty() && bench.view->TargetControls.isEmpty());
        QCOMPARE(bench.view->LayoutTop, 0);
        QVERIFY(!line->isVisibleTo(&bench.window));
        QVERIFY(!bench.labEnglishIndex->isVisibleTo(&bench.window));
    }

    void verticalScroll_data()
    {
        QTest::addColumn<int>("pairs");
        QTest::addColumn<int>("saved");
        QTest::addColumn<int>("value");

        // The frame holds four pairs exactly.
        QTest::newRow("fits the frame") << 3 << 0 << 0;
        QTest::newRow("fits exactly") << 4 << 0 << 0;
        // One pair more needs a range, but the bar still opens at the top.
        QTest::newRow("one pair more") << 5 << 0 << 0;
        QTest::newRow("restored position") << 20 << 3 << 3;
        // A saved position past the range is lowered to the maximum; -1 in this column stands for
        // that maximum.
        QTest::newRow("restored position lowered") << 20 << 300 << -1;
    }

    // The scroll bar reaches the bottom of the last pair in steps of 500 twips.
    void verticalScroll()
    {
        QFETCH(int, pairs);
        QFETCH(int, saved);
        QFETCH(int, value);
        const int pairHeight = oneLine(1000) + 200;
        ViewBench bench(1200, 4 * pairHeight);
        for (int pair = 0; pair < pairs; ++pair)
            bench.view->AddBoxPair(QStringLiteral("x"), QString(), QStringLiteral("id%1").arg(pair), QString());
        bench.view->SavedScroll = saved;
        bench.view->SetVerticalScroll();
        // How far the layout reaches past the frame: 0 with four pairs, one pairHeight with five.
        const int beyond = pairs * pairHeight - 4 * pairHeight;
        const int maximum = bench.scbMain->maximum();
        QCOMPARE(maximum > 0, beyond > 0);
        // Steps of 500 twips have to cover what lies beyond, so the last pair's bottom can be
        // scrolled into view.
        QVERIFY(maximum * 500 >= beyond);
        QCOMPARE(bench.scbMain->value(), value < 0 ? maximum : value);
        // SetVerticalScroll uses the saved position once and sets it back to 0.
        QCOMPARE(bench.view->SavedScroll, 0);
        // The panes follow the scroll bar.
        QCOMPARE(bench.view->Twips(bench.view->SourceBoxes().first()).top(), 200 - bench.scbMain->value() * 500);
    }
};

// QtTest runs the class's private slots as tests, each _data slot feeding its test one row at a
// time.
QTEST_MAIN(tst_bilingualview)
#include "tst_bilingualview.moc"
