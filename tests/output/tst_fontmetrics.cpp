// The FOP font set-up: the configuration it writes, byte for byte, and a
// real FOP run that embeds the faces it names.
#include "common/TestSupport.h"

#include "output/FontMetrics.h"
#include "platform/sys/ExternalProcess.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/error/VellumorError.h"

#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One call to the log callback as run records it; the defaulted equality lets QCOMPARE check a
// whole recorded log against expectedLog in one step.
struct Message
{
    QString text;
    bool red;
    bool newLine;
    bool operator==(const Message &other) const = default;
};

// The text each progress entry of the log is expected to carry, alone or with " Done." appended.
const QString Mark = QStringLiteral("\u007F\u007F");
// The four style and weight attribute pairs of an fo:block, one for each face of a family; both
// FOP tests make one block per pair.
const char *const Styles[] = {"font-style=\"normal\" font-weight=\"normal\"", "font-style=\"normal\" font-weight=\"bold\"",
                               "font-style=\"italic\" font-weight=\"normal\"", "font-style=\"italic\" font-weight=\"bold\""};
// The line that tells a configuration of this set-up from an earlier one's.
const QString Marker = QStringLiteral("<!-- Vellumor font set-up 3 -->\r\n");
// The fonts' end, and the streams FOP leaves uncompressed: the text layer's maps among them.
const QString Tail = QStringLiteral("</fonts><filterList type=\"default\"><value>null</value></filterList>"
                                    "<filterList type=\"content\"><value>flate</value></filterList>"
                                    "<filterList type=\"font\"><value>flate</value></filterList>"
                                    "<filterList type=\"image\"><value>flate</value></filterList>"
                                    "</renderer></renderers></fop>\r\n");

// A successful run's log: a first entry on a new line, ten more on the same line, the same text
// with " Done.", then an empty entry that ends the line, 13 entries in all, none red.
QList<Message> expectedLog()
{
    QList<Message> log{{Mark, false, true}};
    for (int i = 0; i < 10; ++i)
        log.append({Mark, false, false});
    log.append({Mark + QStringLiteral(" Done."), false, false});
    log.append({QString(), false, true});
    return log;
}

// Encodes as UTF-16 little-endian behind the FF FE byte order mark, low byte first; for example
// "A" (0x0041) becomes FF FE 41 00. A character outside the basic plane is already two QChars and
// is written as its two halves.
QByteArray utf16(const QString &text)
{
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// The font element written for a found face: kerning on, its embed URL, and two triplets of the
// same style and weight, one under the name and one under the name plus "MT", so "Arial" also
// answers to "ArialMT". Style and weight are joined in directly, so the only placeholder left for
// arg is the name.
QString fontLines(const QString &url, const QString &name, const QString &style, const QString &weight)
{
    const QString triplet = QStringLiteral("<font-triplet name=\"%1\" style=\"") + style + QStringLiteral("\" weight=\"")
        + weight + QStringLiteral("\"/>\r\n");
    return QStringLiteral("<font kerning=\"yes\" embed-url=\"") + url + QStringLiteral("\">\r\n") + triplet.arg(name)
        + triplet.arg(name + QStringLiteral("MT")) + QStringLiteral("</font>\r\n");
}

} // namespace

class tst_fontmetrics : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesConfigurationOfFoundFaces();
    void replacesOldConfiguration();
    void failedWriteLeavesNothingAndLogsNoDone();
    void configurationLivesInUserFolder();
    void fopEmbedsTheConfiguredFaces();
    void fallbacksServeEveryStyle();
    void currentConfiguration();

private:
    // Clears the log first so each test compares only its own run's entries, and hands back target
    // so runFop can pass it to FOP.
    QString run(const QString &target, const FontMetrics::FaceFinder &finder);
    ExternalProcess::Result runFop(const QString &folder, const QString &blocks);
    QStringList fonts(const QString &folder) const;

    // Shared by every test; each test works in its own subfolder of it.
    QTemporaryDir m_dir;
    QList<Message> m_log;
};

void tst_fontmetrics::initTestCase()
{
    // Must come before ConfigurationFile is called, so that QStandardPaths answers with its test
    // locations and the user's real configuration folder is never touched.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

QString tst_fontmetrics::run(const QString &target, const FontMetrics::FaceFinder &finder)
{
    m_log.clear();
    FontMetrics::CreateFontMetrics([this](const QString &text, bool red, bool newLine) { m_log.append({text, red, newLine}); },
                                   target, finder);
    return target;
}

// Faces the finder does not know, or whose file is missing, are left out;
// a file URL with blanks and "&" is encoded and escaped.
void tst_fontmetrics::writesConfigurationOfFoundFaces()
{
    // A folder name with blanks and an ampersand, so the URL check below sees both
    // percent-encoding and XML escaping: "My Fonts & More" becomes "My%20Fonts%20&amp;%20More".
    const QString fonts = m_dir.filePath(QStringLiteral("My Fonts & More"));
    QVERIFY(QDir().mkpath(fonts));
    const QString sans = fonts + QStringLiteral("/Sans Bold.ttf");
    const QString mono = fonts + QStringLiteral("/mono.ttf");
    QVERIFY(TestSupport::writeAll(sans, "font") && TestSupport::writeAll(mono, "font"));
    // Any name not in this table gets an empty string from value(), which counts as not found.
    // Times New Roman points at a file that was never written, so it must be left out like an
    // unknown face.
    const QHash<QString, QString> files{
        {QStringLiteral("Arial Bold (TrueType)"), sans},
        {QStringLiteral("Times New Roman (TrueType)"), fonts + QStringLiteral("/gone.ttf")},
        {QStringLiteral("Courier New Bold Italic (TrueType)"), mono},
        {QStringLiteral("DejaVu Sans Bold (TrueType)"), sans},
    };
    QStringList asked;
    const QString target = m_dir.filePath(QStringLiteral("config/fop/fonts/conf.xml"));
    run(target, [&](const QString &name) {
        asked.append(name);
        return files.value(name);
    });

    const QString folderUrl = QStringLiteral("file://") + m_dir.path() + QStringLiteral("/My%20Fonts%20&amp;%20More/");
    const QString expected = QStringLiteral("<fop version=\"1.0\"><renderers><renderer mime=\"application/pdf\"><fonts>\r\n")
        + Marker
        + fontLines(folderUrl + QStringLiteral("Sans%20Bold.ttf"), QStringLiteral("Arial"), QStringLiteral("normal"),
                    QStringLiteral("bold"))
        + fontLines(folderUrl + QStringLiteral("mono.ttf"), QStringLiteral("Courier"), QStringLiteral("italic"),
                    QStringLiteral("bold"))
        // A fallback face is known by its own name, and by a family of
        // upright faces that serves the slanted styles too.
        + QStringLiteral("<font kerning=\"yes\" embed-url=\"") + folderUrl
        + QStringLiteral("Sans%20Bold.ttf\">\r\n<font-triplet name=\"DejaVu Sans\" style=\"normal\" weight=\"bold\"/>\r\n"
                         "<font-triplet name=\"DejaVu Sans Upright\" style=\"normal\" weight=\"bold\"/>\r\n"
                         "<font-triplet name=\"DejaVu Sans Upright\" style=\"italic\" weight=\"bold\"/>\r\n</font>\r\n")
        + Tail;
    QCOMPARE(TestSupport::readAll(target), utf16(expected));
    // The twelve faces, then the fallback faces.
    QCOMPARE(asked.size(), 17);
    QCOMPARE(asked.first(), QStringLiteral("Arial (TrueType)"));
    QCOMPARE(asked.at(11), QStringLiteral("Courier New Bold Italic (TrueType)"));
    QCOMPARE(asked.mid(12), (QStringList{QStringLiteral("DejaVu Sans (TrueType)"), QStringLiteral("DejaVu Sans Bold (TrueType)"),
                                         QStringLiteral("DejaVu Sans Italic (TrueType)"),
                                         QStringLiteral("DejaVu Sans Bold Italic (TrueType)"),
                                         QStringLiteral("IPAGothic (TrueType)")}));
    QCOMPARE(m_log, expectedLog());
    // Nothing but the configuration is left in its folder.
    QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("conf.xml")});
}

void tst_fontmetrics::replacesOldConfiguration()
{
    const QString target = m_dir.filePath(QStringLiteral("old/conf.xml"));
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    // Five thousand bytes is far longer than the empty configuration written next, so trailing 'x'
    // bytes would remain if the old file were written over in place rather than replaced.
    QVERIFY(TestSupport::writeAll(target, QByteArray(5000, 'x')));
    // A finder that knows no face, so the file holds only the opening elements, the marker and the
    // tail.
    run(target, [](const QString &) { return QString(); });
    QCOMPARE(TestSupport::readAll(target),
             utf16(QStringLiteral("<fop version=\"1.0\"><renderers><renderer mime=\"application/pdf\"><fonts>\r\n") + Marker + Tail));
    QCOMPARE(m_log, expectedLog());
}

// A folder that cannot be made: an error for the run, no "Done." in the log.
void tst_fontmetrics::failedWriteLeavesNothingAndLogsNoDone()
{
    // A plain file standing where a folder is needed, so the configuration's folder below it
    // cannot be made.
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    QVERIFY(TestSupport::writeAll(blocker, "file"));
    const QString target = blocker + QStringLiteral("/fonts/conf.xml");
    QVERIFY_THROWS_EXCEPTION(VellumorError, run(target, [](const QString &) { return QString(); }));
    // Eleven entries are the expected log without its " Done." entry and the closing empty entry.
    QCOMPARE(m_log.size(), 11);
    QVERIFY(!m_log.last().text.contains(QLatin1String("Done.")));
    QVERIFY(!QFileInfo::exists(target));
}

void tst_fontmetrics::configurationLivesInUserFolder()
{
    const QString file = FontMetrics::ConfigurationFile();
    QCOMPARE(file, QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                       .filePath(QStringLiteral("fop/fonts/conf.xml")));
    // The configuration must be writable by the user, so it may not sit below the program's own
    // folder.
    QVERIFY(!file.startsWith(ProgramFolder::path()));
}

// The set-up over the installed fonts, then FOP 2.8 as the PDF build runs
// it: every face of the three families is embedded.
void tst_fontmetrics::fopEmbedsTheConfiguredFaces()
{
    QString blocks;
    // Twelve blocks, every style of each family, with umlauts and the euro sign so each face must
    // supply glyphs beyond ASCII.
    for (const char *family : {"Arial", "Times", "Courier"}) {
        for (const char *style : Styles)
            blocks += QStringLiteral("<fo:block font-family=\"%1\" %2>%1 \u00E4\u00F6\u00FC \u20AC</fo:block>")
                          .arg(QLatin1String(family), QLatin1String(style));
    }
    const ExternalProcess::Result result = runFop(QStringLiteral("fop run"), blocks);
    // Any FOP warning, such as a font substitution, fails the test and shows FOP's output.
    QVERIFY2(!result.output.contains(QLatin1String("WARN")), qPrintable(result.output));
    const QStringList lines = fonts(QStringLiteral("fop run"));
    QCOMPARE(lines.size(), 12);
    for (const QString &line : lines) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        // The first column is the font name behind its subset prefix; the test expects the three
        // families to resolve to Liberation faces.
        QVERIFY2(columns.first().contains(QLatin1String("+Liberation")), qPrintable(line));
        // The type column can hold blanks, so the column is counted from the end: object
        // generation, object number, uni, sub, then emb at size minus 5.
        QVERIFY2(columns.at(columns.size() - 5) == QLatin1String("yes"), qPrintable(line)); // embedded
    }
}

// Arabic, Japanese and Hebrew in every style, after a family that has none
// of them: a fallback serves each, and FOP names no glyph it lacks.
void tst_fontmetrics::fallbacksServeEveryStyle()
{
    // Times has none of these scripts, so every character must come from the fallback families
    // listed after it.
    const QString families = QStringLiteral("Times,") + FontMetrics::fallbackFamilies();
    QString blocks;
    for (const char *style : Styles)
        blocks += QStringLiteral("<fo:block font-family=\"%1\" %2>\u0645\u0631\u062D\u0628\u0627 \u753B\u9762 "
                                 "\u05E9\u05DC\u05D5\u05DD</fo:block>")
                      .arg(families, QLatin1String(style));
    const ExternalProcess::Result result = runFop(QStringLiteral("fallbacks"), blocks);
    QVERIFY2(!result.output.contains(QLatin1String("not available")), qPrintable(result.output));
    QVERIFY2(!result.output.contains(QLatin1String("not found")), qPrintable(result.output));
    const QString faces = fonts(QStringLiteral("fallbacks")).join(QLatin1Char('\n'));
    // The trailing blank keeps "+DejaVuSans " from also matching "+DejaVuSans-Bold".
    for (const char *face : {"+DejaVuSans ", "+DejaVuSans-Bold ", "+IPAGothic "})
        QVERIFY2(faces.contains(QLatin1String(face)), qPrintable(faces));
}

// The set-up's configuration is current; one an earlier set-up wrote, or none, is not.
void tst_fontmetrics::currentConfiguration()
{
    const QString target = m_dir.filePath(QStringLiteral("current/conf.xml"));
    run(target, [](const QString &) { return QString(); });
    QVERIFY(FontMetrics::isCurrent(target));
    // A configuration without the marker line, as an earlier set-up wrote it.
    QVERIFY(TestSupport::writeAll(target, utf16(QStringLiteral("<fop version=\"1.0\"><renderers><renderer mime=\"application/pdf\">"
                                                                "<fonts>\r\n</fonts></renderer></renderers></fop>\r\n"))));
    QVERIFY(!FontMetrics::isCurrent(target));
    // A file that does not exist is not current either.
    QVERIFY(!FontMetrics::isCurrent(m_dir.filePath(QStringLiteral("none/conf.xml"))));
}

// The set-up over the installed fonts into folder (below the test's), and
// FOP over a page of the blocks, as the PDF build runs it.
ExternalProcess::Result tst_fontmetrics::runFop(const QString &folder, const QString &blocks)
{
    const QString work = m_dir.filePath(folder);
    // The result is not checked; a failure would surface when the configuration or the FO file is
    // written.
    QDir().mkpath(work);
    // Uses the real finder, so the configuration names the faces installed on this machine.
    const QString configuration = run(work + QStringLiteral("/fonts/conf.xml"), FontMetrics::GetFontFile);
    const QString fo = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                      "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"><fo:layout-master-set>"
                                      "<fo:simple-page-master master-name=\"p\" page-width=\"210mm\" page-height=\"297mm\">"
                                      "<fo:region-body margin=\"20mm\"/></fo:simple-page-master></fo:layout-master-set>"
                                      "<fo:page-sequence master-reference=\"p\"><fo:flow flow-name=\"xsl-region-body\">")
        + blocks + QStringLiteral("</fo:flow></fo:page-sequence></fo:root>");
    // Written as UTF-8 to agree with the encoding the XML declaration names.
    TestSupport::writeAll(work + QStringLiteral("/vellumor.fo"), fo.toUtf8());

    // FOP's jars are looked up under the program folder and joined with ':' into a Java class
    // path; FOP runs with that folder as its working directory.
    const QDir fop(ProgramFolder::file(QStringLiteral("fop")));
    QStringList jars;
    for (const QString &jar : fop.entryList({QStringLiteral("*.jar")}, QDir::Files))
        jars.append(fop.filePath(jar));
    return ExternalProcess::run(QStringLiteral("java"),
                                {QStringLiteral("-Xmx256m"), QStringLiteral("-Djava.awt.headless=true"), QStringLiteral("-cp"),
                                 jars.join(QLatin1Char(':')), QStringLiteral("org.apache.fop.cli.Main"), QStringLiteral("-c"),
                                 configuration, QStringLiteral("-fo"), work + QStringLiteral("/vellumor.fo"),
                                 QStringLiteral("-pdf"), work + QStringLiteral("/vellumor.pdf")},
                                fop.path());
}

// The fonts pdffonts lists in the PDF made in folder, a line each.
QStringList tst_fontmetrics::fonts(const QString &folder) const
{
    const ExternalProcess::Result listed =
        ExternalProcess::run(QStringLiteral("pdffonts"), {m_dir.filePath(folder) + QStringLiteral("/vellumor.pdf")});
    // Drops the two heading lines pdffonts prints, its column titles and the dashes under them,
    // leaving one line per font.
    return listed.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
}

QTEST_GUILESS_MAIN(tst_fontmetrics)
#include "tst_fontmetrics.moc"
