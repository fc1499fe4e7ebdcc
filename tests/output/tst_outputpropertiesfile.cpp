/*
 * Tests for saving and loading output settings as a properties file. Such a file is one header
 * line followed by records of three CRLF-ended lines each: control name, value and index. The
 * helpers `loaded` and `roundTrip` write bytes or saved settings into a temporary folder and load
 * them into the default settings. While loading, a `ScriptedDialogs` object is installed so that
 * any error messages are captured for the tests to check. The tests cover the saved layout, header
 * acceptance, how records map to controls, values the controls refuse, quoting and encodings,
 * records cut short, and how saves behave when they fail.
 */
#include "common/TestSupport.h"
#include "output/OutputColor.h"
#include "output/OutputKind.h"
#include "output/OutputPropertiesFile.h"
#include "common/ScriptedDialogs.h"
#include "support/OutputTestSupport.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using OutputControls::Control;

namespace {

// Passed to LoadProperties; it reappears in the rejection message checked in `headers`.
const QString Author = u"Vellumor Author 1.0"_s;
// The exact first line SaveProperties writes, with the quotes and CRLF that `savedLayout` checks
// for.
const QByteArray HeaderLine = "\"Vellumor output properties file 1.0\"\r\n";

// Builds one record as three CRLF-ended lines, so that record("chkToC", "1", "2") gives
// "chkToC\r\n1\r\n2\r\n".
QByteArray record(const char *name, const char *value, const char *index)
{
    return QByteArray(name) + "\r\n" + value + "\r\n" + index + "\r\n";
}

// Loads bytes as a properties file into the default settings.
OutputSettings loaded(const QByteArray &bytes, ScriptedDialogs &dialogs)
{
    // The folder and its file are removed when this function returns, which is after
    // LoadProperties has read them.
    QTemporaryDir folder;
    const QString path = folder.filePath(u"test.vop"_s);
    TestSupport::writeAll(path, bytes);
    OutputSettings settings = OutputTestSupport::defaultSettings();
    // Dialogs are routed to the caller's object only for the load, then cleared so the global no
    // longer points at it.
    setDialogs(&dialogs);
    OutputPropertiesFile::LoadProperties(settings, path, Author);
    setDialogs(nullptr);
    return settings;
}

// Saves settings and loads the file into the default settings; the file's
// bytes go to bytes.
OutputSettings roundTrip(const OutputSettings &settings, QByteArray *bytes = nullptr)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"round.vop"_s);
    // Returns default-constructed settings when the save fails, and leaves `bytes` untouched.
    if (!OutputPropertiesFile::SaveProperties(settings, path, nullptr))
        return {};
    if (bytes)
        *bytes = TestSupport::readAll(path);
    ScriptedDialogs dialogs;
    return loaded(TestSupport::readAll(path), dialogs);
}

} // namespace

// Each slot below checks one rule of the properties file format or of saving.
class tst_OutputPropertiesFile : public QObject
{
    Q_OBJECT

private slots:
    void savedLayout();
    void saveThenLoadReproducesEveryControl();
    void headers_data();
    void headers();
    void missingFileChangesNothing();
    void recordsMatchControls_data();
    void recordsMatchControls();
    void refusedValuesPassedOver();
    void textsWithCommaAndQuoteSurvive();
    void typedSizeSurvives();
    void olderFiles();
    void recordCutShort();
    void readOnlyFileReplaced();
    void failedSaveKeepsOldFile();
    void saveIntoMissingFolderFails();
};

void tst_OutputPropertiesFile::savedLayout()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"last.vop"_s);
    QString error;
    QVERIFY(OutputPropertiesFile::SaveProperties(OutputTestSupport::defaultSettings(), path, &error));
    const QByteArray bytes = TestSupport::readAll(path);
    QVERIFY(bytes.startsWith(HeaderLine));
    QVERIFY(bytes.endsWith("\r\n"));
    // One header line plus 263 records of three lines each.
    QCOMPARE(bytes.count("\r\n"), 1 + 3 * 263);
    // Matching the CRLF count proves that no line ends in a bare LF.
    QCOMPARE(bytes.count("\n"), 1 + 3 * 263);
    // Each expected record is searched with a leading CRLF, so it must start a line rather than
    // end inside another record.
    QVERIFY(bytes.contains("\r\n" + record("chkToC", "1", "2")));
    QVERIFY(bytes.contains("\r\n" + record("optOnline", "#TRUE#", "0")));
    QVERIFY(bytes.contains("\r\n" + record("optPrinted", "#FALSE#", "0")));
    // A control without tabs is written with #NULL# as its index.
    QVERIFY(bytes.contains("\r\n" + record("cmbPaperType", "5", "#NULL#")));
    QVERIFY(bytes.contains("\r\n" + record("picNoteBGColor", "16568493", "0")));
    // Texts are written quoted, so an empty text becomes two quote characters.
    QVERIFY(bytes.contains("\r\n" + record("txtCoverImage", "\"\"", "3")));
    QVERIFY(bytes.contains("\r\n" + record("cmbBodySize", "4", "0")));
    QVERIFY(bytes.contains("\r\n" + record("txtToCDepth", "\"10\"", "1")));
    // chkAutoNumber has no index 0, so no record is written for it.
    QVERIFY(!bytes.contains("chkAutoNumber\r\n1\r\n0\r\n"));
}

void tst_OutputPropertiesFile::saveThenLoadReproducesEveryControl()
{
    OutputSettings saved = OutputTestSupport::defaultSettings();
    // Away from the defaults, so that every record must be read back.
    for (const OutputControls::Info &info : OutputControls::all()) {
        // Tries the Single index and tabs 0 to 3; `has` skips the pairs that the control lacks.
        for (int index : {OutputSettings::Single, 0, 1, 2, 3}) {
            if (!OutputControls::has(info.id, index))
                continue;
            switch (info.kind) {
            // 2 is the greyed check state, which `recordsMatchControls` also accepts.
            case OutputControls::Kind::Check: saved.setCheck(info.id, index, 2); break;
            // Options are flipped, so every option record must be read back to match.
            case OutputControls::Kind::Option: saved.setOption(info.id, index, !saved.option(info.id, index)); break;
            // Each text holds a comma and quotes and differs per index, so quoting and index
            // matching are both exercised.
            case OutputControls::Kind::Text: saved.setText(info.id, index, u"x, \"%1\""_s.arg(index)); break;
            case OutputControls::Kind::Combo: saved.setComboPosition(info.id, index, 1); break;
            // A negative colour that differs per index.
            case OutputControls::Kind::Colour: saved.setColour(info.id, index, -2147483643 + index); break;
            }
        }
    }
    QVERIFY(roundTrip(saved) == saved);

    // Saved right after the defaults and read into blank settings.
    QTemporaryDir folder;
    const QString path = folder.filePath(u"defaults.vop"_s);
    QVERIFY(OutputPropertiesFile::SaveProperties(OutputTestSupport::defaultSettings(), path, nullptr));
    ScopedScriptedDialogs dialogs;
    // Settings start blank here, so equality with the defaults shows the saved file carries every
    // value the defaults hold.
    OutputSettings blank;
    OutputPropertiesFile::LoadProperties(blank, path, Author);
    QVERIFY(blank == OutputTestSupport::defaultSettings());
}

void tst_OutputPropertiesFile::headers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    // The rows show what is accepted: quotes are optional, LF-only lines pass, and a UTF-8 byte
    // order mark is skipped. Case and version must match, and an empty file or a blank line is
    // rejected.
    QTest::newRow("quoted") << HeaderLine + record("chkRule", "0", "#NULL#") << true;
    QTest::newRow("unquoted") << "Vellumor output properties file 1.0\r\n" + record("chkRule", "0", "#NULL#") << true;
    QTest::newRow("line feeds only") << QByteArray("\"Vellumor output properties file 1.0\"\nchkRule\n0\n#NULL#\n") << true;
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + HeaderLine + record("chkRule", "0", "#NULL#") << true;
    QTest::newRow("other case") << "\"vellumor output properties file 1.0\"\r\n" + record("chkRule", "0", "#NULL#") << false;
    QTest::newRow("other version") << "\"Vellumor output properties file 2.0\"\r\n" + record("chkRule", "0", "#NULL#") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("empty line") << QByteArray("\r\n") << false;
}

void tst_OutputPropertiesFile::headers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    ScriptedDialogs dialogs;
    const OutputSettings settings = loaded(bytes, dialogs);
    // The single record sets chkRule to 0; a rejected file leaves the default of 1 in place.
    QCOMPARE(settings.check(Control::chkRule), accepted ? 0 : 1);
    if (accepted) {
        QVERIFY(dialogs.shown().isEmpty());
    } else {
        // A rejection shows exactly one OK-only exclamation box naming Author.
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().text, u"File is not a Vellumor Author 1.0 Data File"_s);
        QCOMPARE(dialogs.shown().first().caption, u"Error reading file"_s);
        QCOMPARE(dialogs.shown().first().style, int(Dialogs::OKOnly | Dialogs::Exclamation));
    }
}

void tst_OutputPropertiesFile::missingFileChangesNothing()
{
    ScopedScriptedDialogs dialogs;
    OutputSettings settings = OutputTestSupport::defaultSettings();
    // A missing file changes nothing and raises no message.
    OutputPropertiesFile::LoadProperties(settings, u"/nonexistent/last.vop"_s, Author);
    QVERIFY(settings == OutputTestSupport::defaultSettings());
    QVERIFY(dialogs.shown().isEmpty());

    // A header alone changes nothing either.
    ScriptedDialogs quiet;
    QVERIFY(loaded(HeaderLine, quiet) == OutputTestSupport::defaultSettings());
    QVERIFY(quiet.shown().isEmpty());
}

void tst_OutputPropertiesFile::recordsMatchControls_data()
{
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("value");
    // An index of -1 stands for Single. A single control ignores the record's index, and position
    // 0 of cmbPaperType shows as "USletter".
    QTest::newRow("single control with an index") << record("chkRule", "0", "3") << u"chkRule"_s << -1 << u"0"_s;
    QTest::newRow("single control with #NULL#") << record("cmbPaperType", "0", "#NULL#") << u"cmbPaperType"_s << -1 << u"USletter"_s;
    // An indexed control ignores records with #NULL# or an index it lacks, so index 1 keeps its
    // default of 1.
    QTest::newRow("indexed control with #NULL#") << record("chkToC", "0", "#NULL#") << u"chkToC"_s << 1 << u"1"_s;
    QTest::newRow("indexed control, no such index") << record("chkToC", "0", "7") << u"chkToC"_s << 1 << u"1"_s;
    QTest::newRow("index the tab lacks") << record("chkAutoNumber", "0", "0") << u"chkAutoNumber"_s << 1 << u"1"_s;
    QTest::newRow("indexed") << record("chkToC", "0", "1") << u"chkToC"_s << 1 << u"0"_s;
    // Names are matched case-sensitively, so "CHKTOC" is ignored.
    QTest::newRow("name in other case") << record("CHKTOC", "0", "1") << u"chkToC"_s << 1 << u"1"_s;
    // A value of -1 empties the combo box or font list rather than selecting a position.
    QTest::newRow("-1 empties a combo box") << record("cmbBodySize", "-1", "0") << u"cmbBodySize"_s << 0 << QString();
    QTest::newRow("-1 empties a font list") << record("cmbBodyFont", "-1", "1") << u"cmbBodyFont"_s << 1 << QString();
    QTest::newRow("position") << record("cmbBodySize", "10", "2") << u"cmbBodySize"_s << 2 << u"24"_s;
    // The colour 255 shows as "FF0000", so the low byte of the stored number is shown first.
    QTest::newRow("colour") << record("picBodyColor", "255", "3") << u"picBodyColor"_s << 3 << u"FF0000"_s;
    QTest::newRow("greyed") << record("chkBodyBold", "2", "0") << u"chkBodyBold"_s << 0 << u"2"_s;
    // Setting optDescrpBefore to #TRUE# clears its partner optDescrpAfter on the same tab.
    QTest::newRow("option") << record("optDescrpBefore", "#TRUE#", "2") << u"optDescrpAfter"_s << 2 << u"false"_s;
    // Text records are accepted without quotes.
    QTest::newRow("number as text") << record("txtToCDepth", "7", "3") << u"txtToCDepth"_s << 3 << u"7"_s;
    QTest::newRow("bare text") << record("txtToCDepth", "abc", "3") << u"txtToCDepth"_s << 3 << u"abc"_s;
}

void tst_OutputPropertiesFile::recordsMatchControls()
{
    QFETCH(QByteArray, records);
    QFETCH(QString, control);
    QFETCH(int, index);
    QFETCH(QString, value);
    ScriptedDialogs dialogs;
    const OutputSettings settings = loaded(HeaderLine + records, dialogs);
    // `shown` gives the control's displayed value for that index, so both position and text cases
    // compare as strings.
    QCOMPARE(OutputTestSupport::shown(settings, *OutputControls::find(control), index), value);
    QVERIFY(dialogs.shown().isEmpty());
}

// Values the controls refuse leave them as they were; the next records still apply.
void tst_OutputPropertiesFile::refusedValuesPassedOver()
{
    // Every record but the last holds a value its control refuses or names an unknown control;
    // 4294967296 is 2^32, beyond any 32-bit colour. The final chkToC record must still apply.
    const QByteArray bytes = HeaderLine + record("chkBodyBold", "5", "0") + record("chkBodyBold", "#TRUE#", "2")
                             + record("optOnline", "1", "0") + record("cmbBodyFont", "9", "0")
                             + record("cmbBodyFont", "3", "1") + record("cmbBodyFont", "\"Arial\"", "2")
                             + record("cmbPaperType", "\"A3\"", "#NULL#") + record("picBodyColor", "abc", "0")
                             + record("picBodyColor", "4294967296", "1") + record("txtCoverImage", "#NULL#", "0")
                             + record("lblUnknown", "1", "0") + record("chkToC", "1", "0");
    ScriptedDialogs dialogs;
    OutputSettings settings = loaded(bytes, dialogs);
    QCOMPARE(settings.check(Control::chkToC, 0), 1);
    // Undoing the one accepted change must give the defaults exactly, which proves that no refused
    // record changed anything.
    settings.setCheck(Control::chkToC, 0, 0);
    QVERIFY(settings == OutputTestSupport::defaultSettings());
}

void tst_OutputPropertiesFile::textsWithCommaAndQuoteSurvive()
{
    // A path containing a comma and quotes, the characters that quoting must protect.
    const QString cover = u"/home/ann/art, \"new\"/front \"1\".png"_s;
    OutputSettings saved = OutputTestSupport::defaultSettings();
    saved.setText(Control::txtCoverImage, 1, cover);
    saved.setText(Control::txtToCDepth, 2, u"\""_s);
    const OutputSettings read = roundTrip(saved);
    QCOMPARE(read.text(Control::txtCoverImage, 1), cover);
    QCOMPARE(read.text(Control::txtToCDepth, 2), u"\""_s);
}

// A size typed by hand is written as its text and read back; list entries
// keep their positions.
void tst_OutputPropertiesFile::typedSizeSurvives()
{
    OutputSettings saved = OutputTestSupport::defaultSettings();
    // Sizes typed by hand that are not list entries, "9,5" with a comma among them, are saved as
    // quoted text. "16" is a list entry and is saved as its position, 6.
    saved.setComboText(Control::cmbBodySize, 0, u"13"_s);
    saved.setComboText(Control::cmbToCSize, OutputSettings::Single, u"9,5"_s);
    saved.setComboText(Control::cmbNoteTitleSize, 2, u"16"_s);
    QByteArray bytes;
    QVERIFY(roundTrip(saved, &bytes) == saved);
    QVERIFY(bytes.contains(record("cmbBodySize", "\"13\"", "0")));
    QVERIFY(bytes.contains(record("cmbToCSize", "\"9,5\"", "#NULL#")));
    QVERIFY(bytes.contains(record("cmbNoteTitleSize", "6", "2")));
}

// Files of older versions: any code page, lines in Windows-1252.
void tst_OutputPropertiesFile::olderFiles()
{
    // The first value is in Windows-1252 (0xE9 is é, 0x80 is €) and the second is valid UTF-8; the
    // loader must decode each correctly.
    const QByteArray bytes = HeaderLine + record("txtCoverImage", "\"C:\\Bilder\\\xe9t\xe9 \x80.png\"", "0")
                             + record("txtCoverImage", "\"/bilder/\xc3\xa9t\xc3\xa9.png\"", "1");
    ScriptedDialogs dialogs;
    const OutputSettings settings = loaded(bytes, dialogs);
    QCOMPARE(settings.text(Control::txtCoverImage, 0), u"C:\\Bilder\\\u00e9t\u00e9 \u20ac.png"_s);
    QCOMPARE(settings.text(Control::txtCoverImage, 1), u"/bilder/\u00e9t\u00e9.png"_s);

    QByteArray written;
    QVERIFY(roundTrip(settings, &written) == settings);
    // Saving writes the same text as UTF-8.
    QVERIFY(written.contains("\"C:\\Bilder\\\xc3\xa9t\xc3\xa9 \xe2\x82\xac.png\""));
}

void tst_OutputPropertiesFile::recordCutShort()
{
    ScriptedDialogs dialogs;
    // A trailing record with no index line is dropped without a message, and the complete record
    // before it still applies.
    const OutputSettings settings = loaded(HeaderLine + record("chkToC", "0", "1") + "chkToC\r\n0", dialogs);
    QCOMPARE(settings.check(Control::chkToC, 1), 0);
    // Index 2 had no record and keeps its default of 1.
    QCOMPARE(settings.check(Control::chkToC, 2), 1);
    QVERIFY(dialogs.shown().isEmpty());
}

void tst_OutputPropertiesFile::readOnlyFileReplaced()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"last.vop"_s);
    QVERIFY(TestSupport::writeAll(path, "old"));
    // The existing file is read-only, yet the save must still replace it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QVERIFY(OutputPropertiesFile::SaveProperties(OutputTestSupport::defaultSettings(), path, nullptr));
    QVERIFY(TestSupport::readAll(path).startsWith(HeaderLine));
    // Listing hidden files too shows that the save left no temporary file behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList(u"last.vop"_s));
}

void tst_OutputPropertiesFile::failedSaveKeepsOldFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"last.vop"_s);
    const QByteArray old = HeaderLine + record("chkToC", "0", "1");
    QVERIFY(TestSupport::writeAll(path, old));
    QString error;
    {
        // The size limit applies only inside this block, so the later reads are not affected by
        // it.
        const OutputTestSupport::FileSizeLimit limit(100);
        QVERIFY(!OutputPropertiesFile::SaveProperties(OutputTestSupport::defaultSettings(), path, &error));
    }
    QVERIFY(!error.isEmpty());
    // A failed save leaves the old file byte for byte and no leftover files.
    QCOMPARE(TestSupport::readAll(path), old);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList(u"last.vop"_s));
}

void tst_OutputPropertiesFile::saveIntoMissingFolderFails()
{
    QTemporaryDir folder;
    QString error;
    // The save does not create the missing folder; it fails and reports an error.
    QVERIFY(!OutputPropertiesFile::SaveProperties(OutputTestSupport::defaultSettings(),
                                                  folder.filePath(u"missing/last.vop"_s), &error));
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(tst_OutputPropertiesFile)
#include "tst_outputpropertiesfile.moc"
