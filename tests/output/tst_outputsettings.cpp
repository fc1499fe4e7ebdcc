/*
 * Checks the output settings model without running any build. It covers the number of controls of
 * each kind, the default values of every tab and the per-tab resets. It also covers how option
 * partners, check values, combo positions and fixed lists behave, and how colours convert to and
 * from hex. Most tests start from OutputTestSupport::defaultSettings(). A few use a
 * default-constructed OutputSettings to reach the raw model.
 */
#include "output/OutputColor.h"
#include "output/OutputControls.h"
#include "output/OutputKind.h"
#include "output/OutputSettings.h"
#include "support/OutputTestSupport.h"

#include <QGuiApplication>
#include <QPalette>
#include <QtTest>

using namespace Qt::StringLiterals;
using OutputControls::Control;
using OutputControls::Kind;

// Tab numbers follow OutputKind: PDF is tab 1 and HTMLFrames is tab 3, as propertiesKeys confirms.
class tst_OutputSettings : public QObject
{
    Q_OBJECT

private slots:
    void controlsOfEachKind();
    void defaultsOfEveryTab();
    void defaultColoursAsValues();
    void resetOfOneTabLeavesTheOthers();
    void resetOfFramedTabResetsLeftPane();
    void optionClearsPartner();
    void checkBoxHoldsThreeValues();
    void comboPositionFollowsText();
    void fixedListsRefuseOtherTexts();
    void lists();
    void colorToHex_data();
    void colorToHex();
    void systemColourFollowsDesktop();
    void propertiesKeys();
};

// 263 settings controls: 120 check boxes, 63 combo boxes, 55 colour boxes,
// 16 option buttons and 9 text boxes.
void tst_OutputSettings::controlsOfEachKind()
{
    QMap<Kind, int> counts;
    int total = 0;
    for (const OutputControls::Info &info : OutputControls::all()) {
        // An indexed control counts once per bit set in its tabs mask. A mask with three bits set
        // counts as three controls. A control with one copy counts once. With these counts, 120 +
        // 63 + 55 + 16 + 9 gives the 263 checked below.
        const int count = info.indexed ? std::popcount(unsigned(info.tabs)) : 1;
        counts[info.kind] += count;
        total += count;
    }
    QCOMPARE(total, 263);
    QCOMPARE(counts[Kind::Check], 120);
    QCOMPARE(counts[Kind::Combo], 63);
    QCOMPARE(counts[Kind::Colour], 55);
    QCOMPARE(counts[Kind::Option], 16);
    QCOMPARE(counts[Kind::Text], 9);
    // The defaults table must hold exactly one row per control.
    QCOMPARE(int(OutputTestSupport::defaults().size()), OutputControls::ControlCount);
}

void tst_OutputSettings::defaultsOfEveryTab()
{
    const OutputSettings settings = OutputTestSupport::defaultSettings();
    for (const OutputTestSupport::DefaultRow &row : OutputTestSupport::defaults()) {
        const std::optional<Control> control = OutputControls::find(QString::fromLatin1(row.name));
        QVERIFY2(control, row.name);
        for (int tab = 0; tab < OutputKind::Count; ++tab) {
            // Controls with one copy are read through Single, not through a tab number.
            const int index = OutputControls::info(*control).indexed ? tab : OutputSettings::Single;
            // An indexed control exists on the tabs has() reports. A control with one copy exists
            // only on the tab tabOf() names.
            const bool exists = OutputControls::info(*control).indexed ? OutputControls::has(*control, tab)
                                                                       : OutputControls::tabOf(*control) == tab;
            // A null entry in a row's tab column marks the control as absent on that tab. Any
            // other entry is the text shown by default.
            QCOMPARE(exists, row.values[tab] != nullptr);
            if (exists)
                QCOMPARE(OutputTestSupport::shown(settings, *control, index), QString::fromLatin1(row.values[tab]));
        }
    }
}

void tst_OutputSettings::defaultColoursAsValues()
{
    const OutputSettings settings = OutputTestSupport::defaultSettings();
    // Colours are stored as integers. The same values appear in colorToHex_data with their hex
    // forms.
    QCOMPARE(settings.colour(Control::picBodyColor, 0), 0);
    QCOMPARE(settings.colour(Control::picBodyBGColor, 0), 16777215);
    QCOMPARE(settings.colour(Control::picNoteBGColor, 0), 16568493);
    QCOMPARE(settings.colour(Control::picNoteBGColor, 1), 14211288);
    // The left pane's colour has a single copy, so no index is passed.
    QCOMPARE(settings.colour(Control::picToCColor), 8388608);
}

void tst_OutputSettings::resetOfOneTabLeavesTheOthers()
{
    OutputSettings settings = OutputTestSupport::defaultSettings();
    for (int tab = 0; tab < OutputKind::Count; ++tab) {
        settings.setComboText(Control::cmbBodySize, tab, u"13"_s);
        settings.setCheck(Control::chkSameSize, tab, 1);
        settings.setText(Control::txtCoverImage, tab, u"/art/front.png"_s);
    }
    // The single chkRule is set to 0 so the PDF reset can be seen to restore it to 1.
    settings.setCheck(Control::chkRule, OutputSettings::Single, 0);
    // Only tab 1's copies go back to their defaults. The values written to tabs 0, 2 and 3 must
    // survive.
    settings.SetPDFDefaults();
    QCOMPARE(settings.comboText(Control::cmbBodySize, 1), u"10"_s);
    QCOMPARE(settings.check(Control::chkSameSize, 1), 0);
    QCOMPARE(settings.text(Control::txtCoverImage, 1), QString());
    QCOMPARE(settings.check(Control::chkRule), 1);
    for (int tab : {0, 2, 3}) {
        QCOMPARE(settings.comboText(Control::cmbBodySize, tab), u"13"_s);
        QCOMPARE(settings.check(Control::chkSameSize, tab), 1);
        QCOMPARE(settings.text(Control::txtCoverImage, tab), u"/art/front.png"_s);
    }
}

void tst_OutputSettings::resetOfFramedTabResetsLeftPane()
{
    OutputSettings settings = OutputTestSupport::defaultSettings();
    settings.setCheck(Control::chkToCUline, OutputSettings::Single, 1);
    settings.setColour(Control::picToCColor, OutputSettings::Single, 255);
    // Resetting tabs 0 to 2 must leave the left-pane underline that was set above.
    for (int tab : {0, 1, 2}) {
        settings.setDefaults(tab);
        QCOMPARE(settings.check(Control::chkToCUline), 1);
    }
    // Only the framed HTML reset restores the left pane. The underline goes back to 0, and the
    // colour goes from 255 back to 8388608, which colorToHex turns into 000080.
    settings.SetHTMLFramesDefaults();
    QCOMPARE(settings.check(Control::chkToCUline), 0);
    QCOMPARE(settings.colour(Control::picToCColor), 8388608);
}

void tst_OutputSettings::optionClearsPartner()
{
    OutputSettings settings = OutputTestSupport::defaultSettings();
    // Setting an option clears its partner only on the same tab. optDescrpAfter on tab 3 stays
    // set.
    settings.setOption(Control::optDescrpBefore, 2, true);
    QVERIFY(!settings.option(Control::optDescrpAfter, 2));
    QVERIFY(settings.option(Control::optDescrpAfter, 3));
    settings.setOption(Control::optPrinted, 0, true);
    QVERIFY(!settings.option(Control::optOnline, 0));
    // Clearing one leaves its partner as it is.
    settings.setOption(Control::optPrinted, 0, false);
    QVERIFY(!settings.option(Control::optOnline, 0));
    QVERIFY(!settings.option(Control::optPrinted, 0));
}

void tst_OutputSettings::checkBoxHoldsThreeValues()
{
    // A default-constructed model is used here, not the defaults.
    OutputSettings settings;
    // A check box accepts 0, 1 and 2. Here 2 still counts as set.
    QVERIFY(settings.setCheck(Control::chkToC, 0, 2));
    QVERIFY(settings.isSet(Control::chkToC, 0));
    // 3 and -1 are refused and leave the stored 2 unchanged.
    QVERIFY(!settings.setCheck(Control::chkToC, 0, 3));
    QVERIFY(!settings.setCheck(Control::chkToC, 0, -1));
    QCOMPARE(settings.check(Control::chkToC, 0), 2);
    // A single control is reached with any index.
    QVERIFY(settings.setCheck(Control::chkRule, 3, 1));
    QCOMPARE(settings.check(Control::chkRule), 1);
    // chkAutoNumber has no copy on tab 0, so reading it throws.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, settings.check(Control::chkAutoNumber, 0));
}

void tst_OutputSettings::comboPositionFollowsText()
{
    OutputSettings settings = OutputTestSupport::defaultSettings();
    // On tab 0 the default body size sits at list position 4.
    QCOMPARE(settings.comboPosition(Control::cmbBodySize, 0), 4);
    QVERIFY(settings.setComboText(Control::cmbBodySize, 0, u"13"_s));
    // A text that is not in the list is kept, but its position is -1.
    QCOMPARE(settings.comboPosition(Control::cmbBodySize, 0), -1);
    QVERIFY(settings.setComboPosition(Control::cmbBodySize, 0, 10));
    QCOMPARE(settings.comboText(Control::cmbBodySize, 0), u"24"_s);
    // Position 10 is the last one, so 11 is refused and the text stays "24".
    QVERIFY(!settings.setComboPosition(Control::cmbBodySize, 0, 11));
    QCOMPARE(settings.comboText(Control::cmbBodySize, 0), u"24"_s);
    // Position -1 is accepted and empties the text.
    QVERIFY(settings.setComboPosition(Control::cmbBodySize, 0, -1));
    QCOMPARE(settings.comboText(Control::cmbBodySize, 0), QString());
    // The default paper is at position 5, which is A4 in the list checked in lists().
    QCOMPARE(settings.comboPosition(Control::cmbPaperType), 5);
}

void tst_OutputSettings::fixedListsRefuseOtherTexts()
{
    OutputSettings settings = OutputTestSupport::defaultSettings();
    // The body font list is fixed on tab 1 but open on tab 2, so "Comic Sans" is refused on one
    // tab and accepted on the other.
    QVERIFY(!settings.setComboText(Control::cmbBodyFont, 1, u"Comic Sans"_s));
    QVERIFY(settings.setComboText(Control::cmbBodyFont, 2, u"Comic Sans"_s));
    QVERIFY(!settings.setComboText(Control::cmbPaperType, OutputSettings::Single, u"A11"_s));
    // Position 3 lies beyond tab 1's three fonts but exists on tab 0, where it is "Comic Sans".
    QVERIFY(!settings.setComboPosition(Control::cmbBodyFont, 1, 3));
    QVERIFY(settings.setComboPosition(Control::cmbBodyFont, 0, 3));
    QCOMPARE(settings.comboText(Control::cmbBodyFont, 0), u"Comic Sans"_s);
}

void tst_OutputSettings::lists()
{
    const OutputSettings settings;
    QCOMPARE(settings.comboEntries(Control::cmbHeaderFont, 1),
             QStringList({u"Times New Roman"_s, u"Arial"_s, u"Courier"_s}));
    QCOMPARE(settings.comboEntries(Control::cmbToCFont),
             QStringList({u"Times New Roman"_s, u"Arial"_s, u"Courier"_s, u"Comic Sans"_s}));
    QCOMPARE(settings.comboEntries(Control::cmbNoteTitleSize, 3).join(u','),
             u"8,9,10,11,12,14,16,18,20,22,24"_s);
    const QStringList papers = settings.comboEntries(Control::cmbPaperType);
    // The 34 papers are USletter followed by A0 to A10, B0 to B10 and C0 to C10, 11 of each
    // series.
    QCOMPARE(papers.size(), 34);
    QCOMPARE(papers.mid(0, 3), QStringList({u"USletter"_s, u"A0"_s, u"A1"_s}));
    QCOMPARE(papers.mid(10, 3), QStringList({u"A9"_s, u"A10"_s, u"B0"_s}));
    QCOMPARE(papers.last(), u"C10"_s);
}

void tst_OutputSettings::colorToHex_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("hex");
    QTest::newRow("light blue") << 16568493 << u"ADD0FC"_s;
    QTest::newRow("black") << 0 << u"000000"_s;
    QTest::newRow("pure red") << 255 << u"FF0000"_s;
    QTest::newRow("navy") << 8388608 << u"000080"_s;
    QTest::newRow("white") << 16777215 << u"FFFFFF"_s;
}

// Each row is checked in both directions. The integer holds red in its low byte: 255 gives FF0000,
// and 8388608 (0x800000) gives 000080.
void tst_OutputSettings::colorToHex()
{
    QFETCH(int, value);
    QFETCH(QString, hex);
    QCOMPARE(OutputColor::ColorToHex(value), hex);
    QCOMPARE(OutputColor::HexToColor(hex), value);
}

// The window background's system colour (index 5 with the top bit set).
void tst_OutputSettings::systemColourFollowsDesktop()
{
    // The expected text is the Base colour of the active palette, written as two uppercase hex
    // digits each for red, green and blue.
    const QColor base = QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
    const QString expected = QStringLiteral("%1%2%3")
                                 .arg(base.red(), 2, 16, QLatin1Char('0'))
                                 .arg(base.green(), 2, 16, QLatin1Char('0'))
                                 .arg(base.blue(), 2, 16, QLatin1Char('0'))
                                 .toUpper();
    // With the top bit set, the value names a system colour, so the result follows the desktop
    // rather than the number's bytes.
    QCOMPARE(OutputColor::ColorToHex(qint32(0x80000005)), expected);
}

void tst_OutputSettings::propertiesKeys()
{
    QCOMPARE(OutputKind::fromPropertiesKey(u"HTMLFrames"_s), 3);
    // A lower-case "pdf" and an empty string are not keys, and both give -1.
    QCOMPARE(OutputKind::fromPropertiesKey(u"pdf"_s), -1);
    QCOMPARE(OutputKind::fromPropertiesKey(QString()), -1);
    // The run kind and the properties key are separate names for the same output kind.
    QCOMPARE(OutputKind::runKind(OutputKind::HTMLFrames), u"htmlchunk"_s);
    QCOMPARE(OutputKind::propertiesKey(OutputKind::HTMLHelp), u"HH"_s);
}

QTEST_MAIN(tst_OutputSettings)
#include "tst_outputsettings.moc"
