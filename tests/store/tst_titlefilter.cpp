#include "common/TestSupport.h"
#include "store/StructureCommand.h"
#include "store/WorkFile.h"
#include "store/cSAXFileChangeChapterUpdate.h"
#include "store/mCommon.h"
#include "support/FilterFixture.h"

#include <QtTest>

using namespace ChapterEcho;

class tst_titlefilter : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { mCommon::CurrentLanguage.clear(); }

    // expected: the whole new chapter file; null when nothing may change.
    void retitles_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");

        const QString sub1 = QString(Sub1).replace(">Part<", ">Renamed<");
        QTest::newRow("subchapter holding subchapters, own title only")
            << "subchapter" << "sub1" << int(RetitleSubchapter) << "en" << "Renamed"
            << Head + T1 + sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        const QString sub2 = QString(Sub2).replace(">Deep<", ">Deeper<");
        QTest::newRow("nested subchapter")
            << "subchapter" << "sub2" << int(RetitleSubchapter) << "en" << "Deeper"
            << Head + T1 + Sub1 + sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        const QString head = QString(Head).replace(">Guide<", ">Book<");
        QTest::newRow("top-level chapter, equal titles below stay")
            << "chapter" << "" << int(RetitleChapter) << "en" << "Book"
            << head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        const QString headDe = QString(Head).replace(">Handbuch<", ">Buch<");
        QTest::newRow("the current language's title")
            << "chapter" << "" << int(RetitleChapter) << "de" << "Buch"
            << headDe + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        const QString sub4 = QString(Sub4).replace("<title lang=\"de\"></title>", "<title lang=\"de\">Blatt</title>");
        QTest::newRow("empty title gets the text")
            << "subchapter" << "sub4" << int(RetitleSubchapter) << "de" << "Blatt"
            << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + sub4 + End + Tail;
        const QString sub3 = QString(Sub3).replace(">Tail<", ">Q &amp; A<");
        QTest::newRow("title written as given")
            << "subchapter" << "sub3" << int(RetitleSubchapter) << "en" << "Q &amp; A"
            << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + sub3 + Sub4 + End + Tail;
        QTest::newRow("no title in the language") << "chapter" << "" << int(RetitleChapter) << "fr" << "Livre" << QString();
        QTest::newRow("unknown subchapter") << "subchapter" << "sub99" << int(RetitleSubchapter) << "en" << "X" << QString();
        QTest::newRow("a topic is not a subchapter") << "subchapter" << "topic1" << int(RetitleSubchapter) << "en" << "X" << QString();
        QTest::newRow("other actions change nothing") << "subchapter" << "sub1" << int(SaveTopic) << "en" << "X" << QString();
    }

    void retitles()
    {
        QFETCH(QString, element);
        QFETCH(QString, id);
        QFETCH(int, action);
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, expected);
        FilterFixture fixture;
        const QString file = fixture.file("chapter.xml");
        const QByteArray before = TestSupport::readAll(file);
        mCommon::CurrentLanguage = language;

        cSAXFileChangeChapterUpdate filter;
        if (!id.isEmpty())
            filter.SubID(id);
        filter.xmlIn(title);
        filter.Action(action);
        filter.CutElement(element);
        const WorkFile::Result result = WorkFile::inProjectFolder(fixture.projectFolder()).rewrite(file, filter);

        fixture.checkRewrite(result, file, before, expected);
    }
};

QTEST_MAIN(tst_titlefilter)
#include "tst_titlefilter.moc"
