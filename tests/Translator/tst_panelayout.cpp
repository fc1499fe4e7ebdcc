/*
 * Checks PaneLayout, which splits the window width in twips between the table of contents, the
 * source pane and the target pane. It also places the frames, previews and scroll bars inside
 * those panes. The layout is built once from an Input holding window width and height, whether the
 * ToC and source are shown, a scroll-bar width of 255 and one more size, and its rectangles are
 * read directly. The last two tests start the real window through TranslatorFixture and drive its
 * toolbar switches and resize handler.
 */
#include "Translator/PaneLayout.h"
#include "support/TranslatorFixture.h"

#include "platform/ui/FormPlacement.h"

#include <QStandardPaths>
#include <QTabWidget>
#include <QtTest>

using translator::PaneLayout;

// How Translator's three panes share the window.
class tst_panelayout : public QObject
{
    Q_OBJECT
private slots:
    // Test mode keeps whatever the window writes to standard locations apart from the user's own
    // files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void panes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("toc");
        QTest::addColumn<bool>("original");
        QTest::addColumn<int>("sourceLeft");
        QTest::addColumn<int>("sourceWidth");
        QTest::addColumn<int>("targetLeft");
        QTest::addColumn<int>("targetWidth");
        // Scroll bar 255 wide. Half widths: (width - ToC - 100 - 255) / 2, a half to the even neighbour.
        QTest::newRow("designed, all shown") << 12195 << true << true << 3615 << 4112 << 7727 << 4367;
        QTest::newRow("even half") << 12000 << true << true << 3615 << 4015 << 7630 << 4270;
        QTest::newRow("half up to even") << 12001 << true << true << 3615 << 4016 << 7631 << 4271;
        // 8033 / 2 = 4016.5 also rounds to the even 4016, so 12001 and 12003 lay out alike.
        QTest::newRow("half down to even") << 12003 << true << true << 3615 << 4016 << 7631 << 4271;
        // Widths under 8000 are laid out as 8000: 8000 - 3615 - 355 = 4030, half 2015.
        QTest::newRow("narrower than the floor") << 6000 << true << true << 3615 << 2015 << 5630 << 2270;
        QTest::newRow("the floor") << 8000 << true << true << 3615 << 2015 << 5630 << 2270;
        // Without the ToC the source starts at 0, and 11645 / 2 = 5822.5 rounds to 5822.
        QTest::newRow("ToC hidden") << 12000 << false << true << 0 << 5822 << 5822 << 6077;
        // With the source hidden the target takes both halves and the scroll bar, 2 × 4015 + 255 =
        // 8285, and starts where the source would.
        QTest::newRow("source hidden") << 12000 << true << false << 3615 << 4015 << 3615 << 8285;
        // Here the target is 2 × 5822 + 255 = 11899, while the hidden source keeps its computed
        // width.
        QTest::newRow("both hidden") << 12000 << false << false << 0 << 5822 << 0 << 11899;
    }

    void panes()
    {
        QFETCH(int, width);
        QFETCH(bool, toc);
        QFETCH(bool, original);
        QFETCH(int, sourceLeft);
        QFETCH(int, sourceWidth);
        QFETCH(int, targetLeft);
        QFETCH(int, targetWidth);
        // Input in order: window width and height, ToC shown, source shown, 255 and 315.
        const PaneLayout layout({width, 6000, toc, original, 255, 315});
        QCOMPARE(layout.tocVisible, toc);
        QCOMPARE(layout.sourceVisible, original);
        QCOMPARE(layout.toc.width(), PaneLayout::TocWidth);
        QCOMPARE(layout.source.left(), sourceLeft);
        QCOMPARE(layout.source.width(), sourceWidth);
        QCOMPARE(layout.target.left(), targetLeft);
        QCOMPARE(layout.target.width(), targetWidth);
        // The box pairs are sized from both frames: they are always equally wide.
        QCOMPARE(layout.sourceFrame.width(), layout.targetFrame.width());
        // A frame is the target pane less 200 and the scroll bar, 4270 - 200 - 255 = 3815 at width
        // 12000; the source frame follows it even when the source pane is hidden.
        QCOMPARE(layout.targetFrame.width(), targetWidth - 200 - 255);
        QCOMPARE(layout.verticalScroll.left(), layout.targetFrame.left() + layout.targetFrame.width());
        QCOMPARE(layout.horizontalScroll.top(), layout.targetFrame.top() + layout.targetFrame.height());
        QCOMPARE(layout.horizontalScroll.width(), layout.targetFrame.width());
    }

    void tocWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("toc");
        QTest::newRow("as designed") << 12000 << PaneLayout::TocWidth << PaneLayout::TocWidth;
        QTest::newRow("widened") << 12000 << 6000 << 6000;
        QTest::newRow("not narrower than the least") << 12000 << 100 << PaneLayout::TocMinimumWidth;
        // At width 9000 a ToC asked to be 8000 is cut to 5000, leaving 4000 to the text panes.
        QTest::newRow("the text panes keep their least") << 9000 << 8000 << 5000;
    }

    // The table of contents as wide as the user made it, within bounds;
    // the text panes share what is left.
    void tocWidth()
    {
        QFETCH(int, width);
        QFETCH(int, asked);
        QFETCH(int, toc);
        PaneLayout::Input input{width, 6000, true, true, 255, 315};
        input.tocWidth = asked;
        const PaneLayout layout(input);
        QCOMPARE(layout.toc.width(), toc);
        // 100 of margin on each side of the ToC content.
        QCOMPARE(layout.tocContent.width(), toc - 200);
        QCOMPARE(layout.source.left(), toc);
        QCOMPARE(layout.target.left(), toc + layout.source.width());
        QCOMPARE(layout.sourceFrame.width(), layout.targetFrame.width());
    }

    // Contents sit 100 in from a pane's sides and 120 below its top, 800 less high.
    void contents()
    {
        const PaneLayout layout({12000, 6000, true, true, 255, 315});
        // 3615 - 200 = 3415 wide and 6000 - 800 = 5200 high.
        QCOMPARE(layout.tocContent, QRect(100, 120, 3415, 5200));
        QCOMPARE(layout.sourcePreview, QRect(100, 120, 3815, 5200));
        QCOMPARE(layout.sourceFrame, QRect(100, 120, 3815, 5200));
        // The third preview starts lower, at 480, and is 5200 less the input's 315 and a further
        // 50 high, that is 4835.
        QCOMPARE(layout.thirdPreview, QRect(100, 480, 3815, 5200 - 315 - 50));
        QCOMPARE(layout.targetFrame, QRect(100, 120, 3815, 5200));
        QCOMPARE(layout.targetPreview, layout.targetFrame);
        // The vertical scroll bar starts at 100 + 3815 = 3915, just right of the target frame.
        QCOMPARE(layout.verticalScroll, QRect(3915, 120, 255, 5200));
    }

    // The window applies the layout; the pane switches of the toolbar lay it out again.
    void windowFollowsSwitches()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.start();
        // The window is shown and exposed so that isVisible and the geometry reflect the laid-out
        // panes.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTabWidget *toc = fixture.tabs(QStringLiteral("tabBook"));
        QTabWidget *source = fixture.tabs(QStringLiteral("tabEnglish"));
        QTabWidget *target = fixture.tabs(QStringLiteral("tabOther"));
        QWidget *sourceFrame = window.findChild<QWidget *>(QStringLiteral("picEnglishFrame"));
        QWidget *targetFrame = window.findChild<QWidget *>(QStringLiteral("picOtherFrame"));
        QVERIFY(toc->isVisible() && source->isVisible());
        QCOMPARE(source->x(), toc->width());
        QCOMPARE(target->x(), source->x() + source->width());

        // Triggering a switch clears the window's flag, hides the pane and moves the next one to
        // 0, and the tooltip and check state turn to offer the opposite action.
        fixture.button(QStringLiteral("ShowToC"))->trigger();
        QVERIFY(!window.ShowToC);
        QVERIFY(!toc->isVisible());
        QCOMPARE(source->x(), 0);
        QCOMPARE(fixture.button(QStringLiteral("ShowToC"))->toolTip(), QStringLiteral("Show ToC"));
        QVERIFY(!fixture.button(QStringLiteral("ShowToC"))->isChecked());

        fixture.button(QStringLiteral("ShowEnglish"))->trigger();
        QVERIFY(!source->isVisible());
        QCOMPARE(target->x(), 0);
        // The frames stay equally wide with the source hidden, as PaneLayout requires.
        QCOMPARE(sourceFrame->width(), targetFrame->width());
        QCOMPARE(fixture.button(QStringLiteral("ShowEnglish"))->toolTip(), QStringLiteral("Show Original"));
        // The target pane fills the window but for 100 twips.
        QVERIFY(qAbs(target->width() - (window.width() - FormPlacement::twipsToPixels(100))) <= 1);

        // Triggering both switches again brings both panes back, with the Hide tooltips.
        fixture.button(QStringLiteral("ShowToC"))->trigger();
        fixture.button(QStringLiteral("ShowEnglish"))->trigger();
        QVERIFY(toc->isVisible() && source->isVisible());
        QCOMPARE(fixture.button(QStringLiteral("ShowToC"))->toolTip(), QStringLiteral("Hide ToC"));
        QCOMPARE(fixture.button(QStringLiteral("ShowEnglish"))->toolTip(), QStringLiteral("Hide Original"));
    }

    // The window cannot be made smaller than 8000 x 4000 twips; a minimised
    // window keeps its layout.
    void floorAndMinimised()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.start();
        // The floor is given in twips and converted to pixels; it matches the 8000-twip width
        // below which the layout stops narrowing.
        QCOMPARE(window.minimumSize(), QSize(FormPlacement::twipsToPixels(8000), FormPlacement::twipsToPixels(4000)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTabWidget *source = fixture.tabs(QStringLiteral("tabEnglish"));
        const QRect before = source->geometry();
        window.showMinimized();
        // Hiding the ToC and running Form_Resize while minimised must leave the source pane where
        // it was; a new layout would have moved it to 0.
        window.ShowToC = false;
        window.Form_Resize();
        QCOMPARE(source->geometry(), before);
    }
};

QTEST_MAIN(tst_panelayout)
#include "tst_panelayout.moc"
