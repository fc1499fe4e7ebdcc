// The framed-HTML stylesheet of the program folder, run by the real Saxon
// over a small DocBook book the way the framed build runs it: in the frames
// folder, without an output argument.
#include "common/TestSupport.h"

#include "platform/sys/ExternalProcess.h"
#include "platform/sys/ProgramFolder.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The active pair is the inactive pair swapped, so only a value's place as colour or background
// tells the two rules apart; all four values lack "#", which the stylesheet's rules are checked to
// add.
const QString InactiveColor = QStringLiteral("102030");
const QString InactiveBackground = QStringLiteral("F0F0E0");
const QString ActiveColor = QStringLiteral("F0F0E0");
const QString ActiveBackground = QStringLiteral("102030");
// The head content tocHeadCarriesUserContentAndColours looks for verbatim; its "a" colour lacks
// "#" and so applies only in quirks mode.
const QString UserHead = QStringLiteral("a{color: 102030}div{margin-left: 10pt}");

// The select is a quoted string, so the value reaches the stylesheet as text rather than as an
// XPath path: param("toc.active.color", "F0F0E0") gives select="'F0F0E0'".
QString param(const QString &name, const QString &value)
{
    return QStringLiteral("<xsl:param name=\"%1\" select=\"'%2'\"/>").arg(name, value);
}

// A layer as the framed build writes it, reduced to what the stylesheet reads.
QString layer()
{
    return QStringLiteral("<?xml version=\"1.0\"?><xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                          "version=\"1.0\"><xsl:import href=\"file://%1\"/>"
                          "<xsl:param name=\"saxon.character.representation\" select=\"native\"/>"
                          "<xsl:param name=\"chunk.first.sections\" select=\"1\"/>"
                          "<xsl:param name=\"chunk.section.depth\" select=\"3\"/>"
                          "<xsl:template name=\"toc.user.head.content\"><style type=\"text/css\">%2</style></xsl:template>")
               .arg(ProgramFolder::file(QStringLiteral("xsl/docbook/webhelp/webhelp.xsl")), UserHead)
        + param(QStringLiteral("toc.inactive.color"), InactiveColor)
        + param(QStringLiteral("toc.inactive.bgcolor"), InactiveBackground)
        + param(QStringLiteral("toc.active.color"), ActiveColor)
        + param(QStringLiteral("toc.active.bgcolor"), ActiveBackground) + QStringLiteral("</xsl:stylesheet>");
}

QString readText(const QString &path)
{
    return QString::fromUtf8(TestSupport::readAll(path));
}

struct TocEntry
{
    QString kind;   // "chapter" or "topic"
    QString icon;
    QString href;
    QString text;
};

// The entries of "toc.html" in document order.
QList<TocEntry> tocEntries(const QString &toc)
{
    // Static, so it is compiled once for all rows. An entry must have its icon (inside a symbol
    // link when there is one), a space, then a link that opens in the content frame through
    // activate(this); an entry missing any part is not counted, so the check for seven entries
    // also checks the markup.
    static const QRegularExpression entry(QStringLiteral(
        "<div class=\"(chapter|topic)\"[^>]*>(?:<a class=\"symbol\"[^>]*>)?<img src=\"([^\"]+)\"[^>]*>(?:</a>)? "
        "<a class=\"entry\" target=\"content\" onclick=\"return activate\\(this\\)\" href=\"([^\"]+)\">([^<]+)</a>"));
    QList<TocEntry> entries;
    // globalMatch yields non-overlapping matches from the start on, which keeps document order.
    for (const QRegularExpressionMatch &match : entry.globalMatch(toc))
        entries.append({match.captured(1), match.captured(2), match.captured(3), match.captured(4)});
    return entries;
}

} // namespace

// Saxon runs once, in initTestCase; every other slot only reads what it left in m_frames, and the
// table of contents is read once into m_toc.
class tst_webhelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void indexIsFrameset();
    void tocLinksEveryTitle_data();
    void tocLinksEveryTitle();
    void chaptersNestTheirEntries();
    void tocHeadCarriesUserContentAndColours();
    void pagesKeepNonLatinText();
    void iconsAreInstalled_data();
    void iconsAreInstalled();

private:
    QTemporaryDir m_dir;
    QString m_frames;
    QString m_toc;
};

// Saxon runs with m_frames as its working folder and no output argument, so the pages land where
// the framed build finds them; when a check here fails, Qt Test runs none of the other slots.
void tst_webhelp::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_frames = m_dir.filePath(QStringLiteral("output/html_frames_en"));
    QVERIFY(QDir().mkpath(m_frames));
    const QString layerFile = m_dir.filePath(QStringLiteral("layer.xsl"));
    QVERIFY(TestSupport::writeAll(layerFile, layer().toUtf8()));
    // The source document comes first, then the stylesheet; every parameter comes from the layer.
    const ExternalProcess::Result result = ExternalProcess::run(
        QStringLiteral("java"),
        {QStringLiteral("-jar"), ProgramFolder::file(QStringLiteral("saxon/saxon.jar")),
         TestSupport::fixture(QStringLiteral("output/docbook/book.xml")), layerFile},
        m_frames);
    QVERIFY2(result.exitCode == 0, qPrintable(result.output));
    m_toc = readText(QDir(m_frames).filePath(QStringLiteral("toc.html")));
    QVERIFY(!m_toc.isEmpty());
}

void tst_webhelp::indexIsFrameset()
{
    const QString index = readText(QDir(m_frames).filePath(QStringLiteral("index.html")));
    QVERIFY2(index.contains(QLatin1String("<frameset cols=\"25%,*\"><frame name=\"toc\" src=\"toc.html\">"
                                          "<frame name=\"content\" src=\"start.html\">")),
             qPrintable(index));
    QVERIFY(index.contains(QLatin1String("<title>Sample Help</title>")));
    QVERIFY(readText(QDir(m_frames).filePath(QStringLiteral("start.html"))).contains(QLatin1String("Sample Help")));
}

void tst_webhelp::tocLinksEveryTitle_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("chapter") << "chapter" << "1. Getting Started";
    QTest::newRow("topic") << "topic" << "Welcome";
    QTest::newRow("second topic") << "topic" << "Installing";
    QTest::newRow("second chapter") << "chapter" << "2. Working with Accounts";
    QTest::newRow("subchapter") << "chapter" << "Accounts in Depth";
    QTest::newRow("topic of subchapter") << "topic" << "Creating an Account";
    QTest::newRow("last topic") << "topic" << "Closing an Account";
}

// Each title has one entry whose link opens, in the content frame, a page
// that holds the title.
void tst_webhelp::tocLinksEveryTitle()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    const QList<TocEntry> entries = tocEntries(m_toc);
    // One entry for each data row; the start.html link has its attributes in another order and so
    // is not matched.
    QCOMPARE(entries.size(), 7);
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const TocEntry &e) { return e.text == text; });
    QVERIFY2(found != entries.end(), qPrintable(m_toc));
    QCOMPARE(found->kind, kind);
    // A chapter starts closed, so its icon is chapter_c.gif until the toggle script swaps it.
    QCOMPARE(found->icon, kind == QLatin1String("chapter") ? QStringLiteral("img/chapter_c.gif")
                                                           : QStringLiteral("img/topic.gif"));
    // Drops any fragment: "ch01.html#id" gives "ch01.html", and a href without "#" stays whole.
    const QString page = found->href.section(QLatin1Char('#'), 0, 0);
    // Drops the chapter number: "1. Getting Started" gives "Getting Started", while "Welcome" has
    // no ". " and stays as it is.
    const QString title = text.section(QStringLiteral(". "), -1);
    QVERIFY2(readText(QDir(m_frames).filePath(page)).contains(title), qPrintable(page));
}

// Top-level chapters show; everything below a chapter is hidden until it
// opens, and lies inside the chapter's own element.
void tst_webhelp::chaptersNestTheirEntries()
{
    const int second = m_toc.indexOf(QLatin1String("2. Working with Accounts"));
    const int sub = m_toc.indexOf(QLatin1String("Accounts in Depth"));
    const int last = m_toc.indexOf(QLatin1String("Closing an Account"));
    // second > 0 also rejects a missing title, for which indexOf gives -1.
    QVERIFY(second > 0 && sub > second && last > sub);
    const QString between = m_toc.mid(second, last - second);
    // No chapter element closes and another opens between the second chapter and the last topic,
    // so "Accounts in Depth" and its topics lie inside the second chapter.
    QVERIFY(!between.contains(QLatin1String("</div><div class=\"chapter\"")));
    // Only the two top-level chapters have a bare div; the subchapter's div carries a further
    // attribute, which the entry pattern allows.
    QCOMPARE(m_toc.count(QLatin1String("<div class=\"chapter\">")), 2);
    // Five matches the entries that lie below a chapter: Welcome, Installing, Accounts in Depth,
    // Creating an Account and Closing an Account.
    QCOMPARE(m_toc.count(QLatin1String("style=\"display: none\"")), 5);
    QVERIFY(m_toc.contains(QLatin1String("icon.src = open ? \"img/chapter_e.gif\" : \"img/chapter_c.gif\"")));
    QVERIFY(m_toc.contains(QLatin1String("<a class=\"entry\" href=\"start.html\" target=\"content\"")));
}

void tst_webhelp::tocHeadCarriesUserContentAndColours()
{
    const int head = m_toc.indexOf(QLatin1String("</head>"));
    const int user = m_toc.indexOf(UserHead);
    const QString inactive = QStringLiteral("a.entry, a.entry:visited{color: #%1; background-color: #%2}")
                                 .arg(InactiveColor, InactiveBackground);
    const QString active = QStringLiteral("a.active, a.active:visited{color: #%1; background-color: #%2}")
                               .arg(ActiveColor, ActiveBackground);
    QVERIFY2(user > 0 && user < head, qPrintable(m_toc.left(head)));
    // The entry colours come after the user's rules, so they win over an "a" rule.
    QVERIFY(m_toc.indexOf(inactive) > user && m_toc.indexOf(inactive) < head);
    QVERIFY(m_toc.indexOf(active) > user && m_toc.indexOf(active) < head);
    // Marking the clicked link "entry active" makes the active rule apply to it.
    QVERIFY(m_toc.contains(QLatin1String("link.className = \"entry active\"")));
    // Quirks mode: the user's colours without "#" still apply.
    QVERIFY(!m_toc.startsWith(QLatin1String("<!DOCTYPE")));
}

void tst_webhelp::pagesKeepNonLatinText()
{
    const QString page = readText(QDir(m_frames).filePath(QStringLiteral("ch02s01s02.html")));
    // As characters or as references: either way the browser shows them.
    QVERIFY2(page.contains(QStringLiteral("Closing text with \u00FC and \u0416."))
                 || page.contains(QLatin1String("Closing text with &uuml; and &#1046;.")),
             qPrintable(page));
}

void tst_webhelp::iconsAreInstalled_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("closed chapter") << "chapter_c.gif";
    QTest::newRow("open chapter") << "chapter_e.gif";
    QTest::newRow("topic") << "topic.gif";
}

void tst_webhelp::iconsAreInstalled()
{
    QFETCH(QString, name);
    // A missing icon loads as a null image of size 0x0, so the size check fails before any pixel
    // is read.
    const QImage icon(ProgramFolder::file(QStringLiteral("xsl/docbook/webhelp/") + name));
    QCOMPARE(icon.size(), QSize(16, 16));
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(icon.pixelColor(3, 2).alpha(), 255);
}

QTEST_GUILESS_MAIN(tst_webhelp)
#include "tst_webhelp.moc"
