/*
 * Checks the filter that adds the language "fr" to chapter files. Each row takes a fixture, sets
 * mCommon::CurrentLanguage to the language whose titles get copied, and rewrites the file through
 * WorkFile with a cSAXAddLanguage. The result is then compared with text built from the fixture's
 * pieces (Head, T1, Sub1 and so on). New topic titles carry a time stamp. withStampsMarked checks
 * each one against the stamps read just before and after the rewrite, then swaps it for a fixed
 * marker so whole texts compare. A second test runs one filter over several files, one of which
 * does not parse.
 */
#include "common/TestSupport.h"
#include "common/ScriptedDialogs.h"
#include "store/WorkFile.h"
#include "store/cSAXAddLanguage.h"
#include "store/mCommon.h"
#include "support/FilterFixture.h"

#include <QRegularExpression>
#include <QtTest>

using namespace ChapterEcho;

namespace {

// Stands for any stamp that withStampsMarked accepted; it is not a real stamp value.
const QString Stamp = QStringLiteral("<stamp>");

// The copies of a title for the new language "fr".
QString chapterCopy(const QString &text)
{
    // Chapter copies carry only the lang attribute, with no state or stamp.
    return QStringLiteral("<title lang=\"fr\">") + text + QStringLiteral("</title>");
}

QString topicCopy(const QString &text)
{
    // Must match the pattern in withStampsMarked character for character, or marked stamps would
    // not line up with the expected text.
    return QStringLiteral("<title lang=\"fr\" state=\"uncomplete\" stamp=\"") + Stamp + QStringLiteral("\">") + text + QStringLiteral("</title>");
}

// A topic echo with its copy after the title that ends with lastTitle, and
// the new empty block before its end tag.
QString withLanguage(const QString &topic, const QString &lastTitle, const QString &copy)
{
    QString out = topic;
    // An empty lastTitle means there is nothing to copy, so only the empty block is added. With
    // "Anfang", the copy goes right after "Anfang</title>", at every place that text occurs.
    if (!lastTitle.isEmpty())
        out.replace(lastTitle + QStringLiteral("</title>"), lastTitle + QStringLiteral("</title>") + copy);
    // Each "</topic>" in the fragment gets the empty "fr" block just before it.
    return out.replace(QStringLiteral("</topic>"), QStringLiteral("<onelang lang=\"fr\"></onelang></topic>"));
}

} // namespace

class tst_languagefilter : public QObject
{
    Q_OBJECT
private slots:
    // CurrentLanguage is global, so it is cleared after each row to keep the next row or test from
    // inheriting it.
    void cleanup() { mCommon::CurrentLanguage.clear(); }

    void addsLanguage_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("expected");

        // In the English row, Sub4 gets a copy of its title just before its closing tag, so Sub4
        // is cut before its End. The German row keeps Sub4 whole because its German title is empty
        // and gets no copy.
        const QString sub4Open = Sub4.chopped(End.size());
        QTest::newRow("copies of the English titles")
            << "chapter.xml" << "en"
            << Head + chapterCopy(QStringLiteral("Guide")) + withLanguage(T1, QStringLiteral("Anfang"), topicCopy(QStringLiteral("Start"))) + Sub1 + chapterCopy(QStringLiteral("Part"))
                   + Sub2 + chapterCopy(QStringLiteral("Deep")) + withLanguage(T3, QStringLiteral("Einzig"), topicCopy(QStringLiteral("Only"))) + End
                   + withLanguage(T5, QStringLiteral("Letzt"), topicCopy(QStringLiteral("Last"))) + End
                   + withLanguage(T2, QStringLiteral("Mitte"), topicCopy(QStringLiteral("Middle"))) + Sub3 + chapterCopy(QStringLiteral("Tail")) + sub4Open
                   + chapterCopy(QStringLiteral("Guide")) + End + End + Tail;
        QTest::newRow("copies of the German titles, none of an empty one")
            << "chapter.xml" << "de"
            << Head + chapterCopy(QStringLiteral("Handbuch")) + withLanguage(T1, QStringLiteral("Anfang"), topicCopy(QStringLiteral("Anfang"))) + Sub1
                   + chapterCopy(QStringLiteral("Teil")) + Sub2 + chapterCopy(QStringLiteral("Tief")) + withLanguage(T3, QStringLiteral("Einzig"), topicCopy(QStringLiteral("Einzig")))
                   + End + withLanguage(T5, QStringLiteral("Letzt"), topicCopy(QStringLiteral("Letzt"))) + End
                   + withLanguage(T2, QStringLiteral("Mitte"), topicCopy(QStringLiteral("Mitte"))) + Sub3 + chapterCopy(QStringLiteral("Ende")) + Sub4 + End + Tail;
        // The fixture has no "xx" titles, so each topic gains only its empty block.
        QTest::newRow("no title to copy: blocks only")
            << "chapter.xml" << "xx"
            << Head + withLanguage(T1, {}, {}) + Sub1 + Sub2 + withLanguage(T3, {}, {}) + End + withLanguage(T5, {}, {})
                   + End + withLanguage(T2, {}, {}) + Sub3 + Sub4 + End + Tail;
        // The copy keeps "&amp;" escaped and follows the last title (the English one after the
        // German one). Titles nested inside onelang content are not copied.
        QTest::newRow("escaped copy, after every title, titles of blocks ignored")
            << "language.xml" << "en"
            << QStringLiteral(R"(<chapter><title lang="en">Tools &amp; Tips</title>)") + chapterCopy(QStringLiteral("Tools &amp; Tips"))
                   + QStringLiteral(R"(<topic id="t1"><title lang="de" state="" stamp="x">Zwei</title>)"
                     R"(<title lang="en" state="complete" stamp="x">Two</title>)")
                   + topicCopy(QStringLiteral("Two"))
                   + QStringLiteral(R"(<onelang lang="en"><p><title>Header</title>text</p></onelang><onelang lang="fr"></onelang></topic>)"
                     R"(<topic id="t2"><onelang lang="en"><notice><title>Note</title><p>n</p></notice></onelang>)"
                     R"(<onelang lang="fr"></onelang></topic></chapter>)");
    }

    void addsLanguage()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, current);
        QFETCH(QString, expected);
        FilterFixture project;
        const QString file = project.file(fixture);
        // Set before the rewrite: the filter reads it to choose which titles to copy.
        mCommon::CurrentLanguage = current;

        cSAXAddLanguage filter;
        filter.Lang(QStringLiteral("fr"));
        // The stamps read around the rewrite bracket every stamp it writes, even if the clock
        // ticks during the rewrite.
        const QString before = mCommon::CurrentStamp();
        QCOMPARE(WorkFile(project.projectFolder() + QStringLiteral("vellumor.xml")).rewrite(file, filter), WorkFile::Replaced);
        const QString after = mCommon::CurrentStamp();

        QCOMPARE(withStampsMarked(FilterFixture::text(file), before, after), expected);
        // The file is written back as UTF-16 little-endian with its byte order mark.
        QCOMPARE(TestSupport::readAll(file).left(2), QByteArray("\xff\xfe"));
        QVERIFY(FilterFixture::reparses(file));
    }

    // One filter serves every chapter file of the project in turn, a file
    // that does not parse among them.
    void oneFilterForSeveralFiles()
    {
        FilterFixture project;
        // The topic is never closed, so this file fails to parse.
        QVERIFY(TestSupport::writeAll(project.file(QStringLiteral("broken.xml")), "<chapter><title lang=\"en\">B</title><topic id=\"t\">"));
        const QByteArray broken = TestSupport::readAll(project.file(QStringLiteral("broken.xml")));
        mCommon::CurrentLanguage = QStringLiteral("en");
        ScopedScriptedDialogs script;
        cSAXAddLanguage filter;
        filter.Lang(QStringLiteral("fr"));
        WorkFile work = WorkFile(project.projectFolder() + QStringLiteral("vellumor.xml"));

        // The failure leaves the file byte for byte as it was and shows exactly one dialog. The
        // same filter must still serve the next files.
        QCOMPARE(work.rewrite(project.file(QStringLiteral("broken.xml")), filter), WorkFile::Failed);
        QCOMPARE(work.rewrite(project.file(QStringLiteral("chapter1.xml")), filter), WorkFile::Replaced);
        QCOMPARE(work.rewrite(project.file(QStringLiteral("chapter2.xml")), filter), WorkFile::Replaced);

        QCOMPARE(TestSupport::readAll(project.file(QStringLiteral("broken.xml"))), broken);
        QCOMPARE(script.shown().size(), 1);
        // The copy of the English title follows the last existing title, the German one.
        QCOMPARE(FilterFixture::text(project.file(QStringLiteral("chapter1.xml"))),
                 QStringLiteral(R"(<chapter><title lang="en">C1</title><title lang="de">K1</title>)") + chapterCopy(QStringLiteral("C1")) + QStringLiteral("</chapter>"));
        QCOMPARE(FilterFixture::text(project.file(QStringLiteral("chapter2.xml"))),
                 QStringLiteral(R"(<chapter><title lang="en">C2</title><title lang="de">K2</title>)") + chapterCopy(QStringLiteral("C2")) + QStringLiteral("</chapter>"));
    }

private:
    // Each new topic title is stamped when it is written: with the time
    // read before or after the rewrite.
    static QString withStampsMarked(QString text, const QString &before, const QString &after)
    {
        // Static, so it is compiled once for all rows.
        static const QRegularExpression stamp(QStringLiteral("<title lang=\"fr\" state=\"uncomplete\" stamp=\"([^\"]*)\">"));
        for (auto it = stamp.globalMatch(text); it.hasNext();) {
            const QString value = it.next().captured(1);
            // An unknown stamp returns a message instead of the text, so the QCOMPARE fails and
            // shows the stamp.
            if (value != before && value != after)
                return QStringLiteral("unexpected stamp ") + value;
        }
        return text.replace(stamp, QStringLiteral("<title lang=\"fr\" state=\"uncomplete\" stamp=\"") + Stamp + QStringLiteral("\">"));
    }
};

QTEST_MAIN(tst_languagefilter)
#include "tst_languagefilter.moc"
