#include "support/FilterFixture.h"
#include "common/TestSupport.h"
#include "platform/fs/FileAttributes.h"
#include "common/ScriptedDialogs.h"
#include "store/StoredTopic.h"
#include "store/StructureCommand.h"
#include "store/cSAXFileChangeTopic.h"

#include <QtTest>

using namespace ChapterEcho;

namespace {

const QString Saved = QStringLiteral(
    R"(<topic id="topic2"><title lang="en" state="uncomplete" stamp="s9">Middle &amp; more</title>)"
    R"(<title lang="de" state="" stamp="s2">Mitte</title><onelang lang="en"><p>new</p></onelang>)"
    R"(<onelang lang="de"></onelang></topic>)");

// Reads until the stamp vouches for the file (the copy was made in this clock tick).
bool readSettled(StoredTopic &stored)
{
    QElapsedTimer waited;
    waited.start();
    while (stored.read() && !stored.isCurrent()) {
        if (waited.elapsed() > 5000)
            return false;
        QThread::msleep(2);
    }
    return stored.isCurrent();
}

} // namespace

class tst_storedtopic : public QObject
{
    Q_OBJECT
private slots:
    void readsAsTheExtractorCuts_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("topic") << QStringLiteral("topic") << QStringLiteral("topic2") << T2;
        QTest::newRow("subchapter with all it holds")
            << QStringLiteral("subchapter") << QStringLiteral("sub1") << Sub1 + Sub2 + T3 + End + T5 + End;
        QTest::newRow("unknown topic") << QStringLiteral("topic") << QStringLiteral("topic99") << QString();
    }

    void readsAsTheExtractorCuts()
    {
        QFETCH(QString, element);
        QFETCH(QString, id);
        QFETCH(QString, expected);
        FilterFixture fixture;
        StoredTopic stored(fixture.file(QStringLiteral("chapter.xml")), id, element);
        QVERIFY(readSettled(stored));
        QCOMPARE(stored.xml(), expected);
        QVERIFY(stored.update());
        QCOMPARE(stored.xml(), expected);
    }

    // Whatever changed the chapter file since the cut, the save merges into
    // the topic as the file holds it now.
    void updateCutsAgainAfterTheFileChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("rewritten by a filter") << QStringLiteral("filter");
        QTest::newRow("edited in place, same size") << QStringLiteral("in place");
    }

    void updateCutsAgainAfterTheFileChanged()
    {
        QFETCH(QString, change);
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        StoredTopic stored(file, QStringLiteral("topic2"));
        QVERIFY(readSettled(stored));

        QString expected;
        if (change == QLatin1String("filter")) {
            cSAXFileChangeTopic filter;
            filter.TopicID(QStringLiteral("topic2"));
            filter.xmlIn(Saved);
            filter.Action(SaveTopic);
            filter.CutElement(QStringLiteral("topic"));
            QCOMPARE(WorkFile::inProjectFolder(fixture.projectFolder()).rewrite(file, filter), WorkFile::Replaced);
            expected = Saved;
        } else {
            QByteArray bytes = TestSupport::readAll(file);
            QVERIFY(bytes.contains("Middle"));
            bytes.replace("Middle", "Median");
            QFile edited(file);
            QVERIFY(edited.open(QIODevice::ReadWrite)); // in place: same file, same size
            QCOMPARE(edited.write(bytes), bytes.size());
            edited.close();
            expected = QString(T2).replace(QStringLiteral("Middle"), QStringLiteral("Median"));
        }

        QVERIFY(!stored.isCurrent());
        QVERIFY(stored.update());
        QCOMPARE(stored.xml(), expected);
    }

    void updateReportsABrokenFile()
    {
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        StoredTopic stored(file, QStringLiteral("topic2"));
        QVERIFY(readSettled(stored));
        QVERIFY(TestSupport::writeAll(file, "<chapter><topic id=\"topic2\"></chapter>"));
        ScopedScriptedDialogs script;
        QVERIFY(!stored.update());
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown().first().caption, QStringLiteral("SAX parser error"));
        QVERIFY(!stored.isCurrent());
    }

    void replaceWritesTheSavedTopicInItsPlace()
    {
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        QVERIFY(FileAttributes::setReadOnly(file));
        StoredTopic stored(file, QStringLiteral("topic2"));
        QVERIFY(readSettled(stored));
        WorkFile work = WorkFile::inProjectFolder(fixture.projectFolder());

        const WorkFile::Result result = stored.replace(work, Saved);

        fixture.checkRewrite(result, file, {}, Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + Saved + Sub3 + Sub4 + End + Tail);
        QVERIFY(!stored.isCurrent());
        QVERIFY(stored.update());
        QCOMPARE(stored.xml(), Saved);
    }

    void replaceOfATopicNoLongerThereChangesNothing()
    {
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        const QByteArray before = TestSupport::readAll(file);
        StoredTopic stored(file, QStringLiteral("topic99"));
        QVERIFY(stored.read());
        WorkFile work = WorkFile::inProjectFolder(fixture.projectFolder());
        fixture.checkRewrite(stored.replace(work, Saved), file, before, QString());
    }
};

QTEST_GUILESS_MAIN(tst_storedtopic)
#include "tst_storedtopic.moc"
