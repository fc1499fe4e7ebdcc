#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "store/ElementNow.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString Titles = u"<chapter><title lang=\"en\">Guide</title><title lang=\"de\">Handbuch</title>"_s;
// What follows the titles is not well-formed: a read of the title alone
// never gets there, a read of the whole chapter does.
const QString Broken = u"<topic id=\"t1\"><title lang=\"en\">Start</title><p>a < b</p></topic></chapter>"_s;

} // namespace

// What a command reads of a chapter file under its lock.
class tst_elementnow : public QObject
{
    Q_OBJECT
private slots:
    // A top-level chapter's title is read from the head of its file: what
    // follows its titles is not read.
    void titleAloneReadsTheHead_data()
    {
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("shown");
        QTest::newRow("first language, the rest broken") << Titles + Broken << u"en"_s << true << u"Guide"_s << 0;
        QTest::newRow("second language, the rest broken") << Titles + Broken << u"de"_s << true << u"Handbuch"_s << 0;
        QTest::newRow("no title in the language") << Titles + Broken << u"fr"_s << true << QString() << 0;
        QTest::newRow("titles alone") << Titles + u"</chapter>"_s << u"de"_s << true << u"Handbuch"_s << 0;
        QTest::newRow("broken among the titles")
            << u"<chapter><title lang=\"en\">A < B</title><title lang=\"de\">C</title></chapter>"_s << u"de"_s << false
            << QString() << 1;
    }
    void titleAloneReadsTheHead()
    {
        QFETCH(QString, chapter);
        QFETCH(QString, language);
        QFETCH(bool, read);
        QFETCH(QString, title);
        QFETCH(int, shown);
        QTemporaryDir folder;
        const QString file = folder.filePath(u"chapter1.xml"_s);
        QVERIFY(TestSupport::writeAll(file, chapter.toUtf8()));
        ScopedScriptedDialogs script;
        ElementNow now(u"chapter"_s, QString(), language);
        QCOMPARE(now.readTitle(file), read);
        QCOMPARE(now.title(), title);
        QVERIFY(now.contents().isEmpty());
        QCOMPARE(script.messages().size(), shown);
    }

    // The whole read of the same file finds the fault the title's read never reaches.
    void wholeReadFindsWhatFollows()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(u"chapter1.xml"_s);
        QVERIFY(TestSupport::writeAll(file, (Titles + Broken).toUtf8()));
        ScopedScriptedDialogs script;
        ElementNow now(u"chapter"_s, QString(), u"en"_s);
        QVERIFY(!now.read(file));
        QCOMPARE(script.messages().size(), 1);
    }
};

QTEST_MAIN(tst_elementnow)
#include "tst_elementnow.moc"
