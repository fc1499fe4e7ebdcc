/*
 * Checks TopicBatch against the path of one filter per change. One copy of the chapter fixture is
 * rewritten by running cSAXFileChangeTopic (and, for titles, cSAXFileChangeChapterUpdate) through
 * a WorkFile, one rewrite after another. A second copy is changed by a TopicBatch that reads
 * topics, queues replacements and retitles, stages them into a StagedRewrite and commits it. The
 * two files must match byte for byte. write maps staging and commit onto WorkFile results:
 * anything other than Staged is returned as is, and a commit yields Replaced or Failed.
 */
#include "common/TestSupport.h"
#include "common/ScriptedDialogs.h"
#include "store/StructureCommand.h"
#include "store/TopicBatch.h"
#include "store/WorkFile.h"
#include "store/StagedRewrite.h"
#include "store/cSAXFileChangeChapterUpdate.h"
#include "store/cSAXFileChangeTopic.h"
#include "support/FilterFixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace ChapterEcho;

namespace {

// A topic's new text: written as given.
QString newTopic(const QString &id)
{
    // The title text holds "&amp;" as written, and the id fills both %1 places, so every topic's
    // new text is different.
    return QStringLiteral(R"(<topic id="%1"><title lang="en" state="complete" stamp="s">New &amp; %1</title>)"
                          R"(<onelang lang="en"><p transid="1trans">x</p></onelang></topic>)")
        .arg(id);
}

// The topics replaced one rewrite after the other, as a single save does it.
void replaceOneByOne(const FilterFixture &fixture, const QString &file, const QStringList &ids)
{
    // One WorkFile serves every rewrite in turn; each id must exist, or the Replaced check fails.
    WorkFile work(fixture.workFile());
    for (const QString &id : ids) {
        cSAXFileChangeTopic filter;
        filter.TopicID(id);
        filter.xmlIn(newTopic(id));
        filter.Action(SaveTopic);
        filter.CutElement(QStringLiteral("topic"));
        QCOMPARE(work.rewrite(file, filter), WorkFile::Replaced);
    }
}

// The batch's rewrite as a change of its own, committed.
WorkFile::Result write(TopicBatch &batch, const FilterFixture &fixture)
{
    // The change is staged against the project file under the name "Topics".
    StagedRewrite change(fixture.projectFile(), QStringLiteral("Topics"));
    const WorkFile::Result result = batch.stage(change);
    // NotFound and similar results pass straight through without a commit.
    if (result != WorkFile::Staged)
        return result;
    return change.commit() ? WorkFile::Replaced : WorkFile::Failed;
}

} // namespace

class tst_topicbatch : public QObject
{
    Q_OBJECT
private slots:
    void sameBytesAsOneRewriteAfterAnother_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("one topic") << QStringList{u"topic3"_s};
        // The same topics in another order must give the same bytes, so the batch's result cannot
        // depend on the order of its calls.
        QTest::newRow("all topics") << QStringList{u"topic1"_s, u"topic3"_s, u"topic5"_s, u"topic2"_s};
        QTest::newRow("all topics, other order") << QStringList{u"topic2"_s, u"topic5"_s, u"topic1"_s, u"topic3"_s};
        QTest::newRow("nested and last") << QStringList{u"topic5"_s, u"topic2"_s};
    }

    void sameBytesAsOneRewriteAfterAnother()
    {
        QFETCH(QStringList, ids);
        FilterFixture single;
        const QString singleFile = single.file(QStringLiteral("chapter.xml"));
        replaceOneByOne(single, singleFile, ids);

        FilterFixture batched;
        const QString batchFile = batched.file(QStringLiteral("chapter.xml"));
        TopicBatch batch(batchFile);
        QVERIFY(batch.read(ids));
        for (const QString &id : ids) {
            // A non-empty cut confirms that read found each topic before it is replaced.
            QVERIFY(!batch.topicXml(id).isEmpty());
            batch.replace(id, newTopic(id));
        }
        QCOMPARE(write(batch, batched), WorkFile::Replaced);

        QCOMPARE(TestSupport::readAll(batchFile), TestSupport::readAll(singleFile));
        QVERIFY(FilterFixture::text(batchFile).contains(newTopic(ids.first())));
        // After the commit no work file may remain beside the project.
        QVERIFY(!QFile::exists(batched.workFile()));
    }

    void readsTopicsAsCut()
    {
        FilterFixture fixture;
        TopicBatch batch(fixture.file(QStringLiteral("chapter.xml")));
        QVERIFY(batch.read({QStringLiteral("topic1"), QStringLiteral("topic2"), QStringLiteral("topic9")}));
        // A topic's text is cut exactly as it stands in the file, equal to the fixture piece T1.
        QCOMPARE(batch.topicXml(QStringLiteral("topic1")), T1);
        QCOMPARE(batch.topicXml(QStringLiteral("topic2")), T2);
        // An id the file does not hold gives an empty string, and read still succeeds.
        QCOMPARE(batch.topicXml(QStringLiteral("topic9")), QString());
        QCOMPARE(batch.topicXml(QStringLiteral("topic5")), QString()); // not asked for
    }

    // Nothing to replace, or only topics the file does not hold: the file
    // keeps its bytes and no work file is left.
    void writesNothingWithoutChange_data()
    {
        QTest::addColumn<QStringList>("replaced");
        QTest::newRow("no replacement") << QStringList();
        QTest::newRow("unknown topic") << QStringList{u"topic9"_s};
    }

    void writesNothingWithoutChange()
    {
        QFETCH(QStringList, replaced);
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        const QByteArray before = TestSupport::readAll(file);
        TopicBatch batch(file);
        for (const QString &id : replaced)
            batch.replace(id, newTopic(id));
        // A null expected value means the file must keep its bytes.
        fixture.checkRewrite(write(batch, fixture), file, before, QString());
    }

    // Titles of one language retitled in the same pass as the topics: the
    // bytes of one title rewrite after the other, then the topic rewrites.
    // "" is the chapter; an empty title gets its text; the other language's
    // titles and nested subchapters' titles stay.
    void retitlesInTheSamePass_data()
    {
        QTest::addColumn<QStringList>("titled");
        QTest::addColumn<QStringList>("topics");
        QTest::newRow("the chapter") << QStringList{QString()} << QStringList();
        QTest::newRow("a subchapter holding another") << QStringList{u"sub1"_s} << QStringList();
        QTest::newRow("an empty title") << QStringList{u"sub4"_s} << QStringList();
        QTest::newRow("all, with topics")
            << QStringList{QString(), u"sub1"_s, u"sub2"_s, u"sub3"_s, u"sub4"_s} << QStringList{u"topic3"_s, u"topic2"_s};
    }

    void retitlesInTheSamePass()
    {
        QFETCH(QStringList, titled);
        QFETCH(QStringList, topics);
        // An empty key stands for the chapter. Titles contain "&amp;" to check that they are
        // written as given.
        const auto title = [](const QString &key) { return u"Neu &amp; "_s + (key.isEmpty() ? u"Kapitel"_s : key); };
        FilterFixture single;
        const QString singleFile = single.file(QStringLiteral("chapter.xml"));
        WorkFile work(single.workFile());
        // The single path retitles first and then replaces topics; the batch must give the same
        // bytes whatever order its calls were made in.
        for (const QString &key : titled) {
            cSAXFileChangeChapterUpdate filter;
            filter.CutElement(key.isEmpty() ? u"chapter"_s : u"subchapter"_s);
            if (!key.isEmpty())
                filter.SubID(key);
            filter.Action(key.isEmpty() ? RetitleChapter : RetitleSubchapter);
            filter.Lang(u"de"_s);
            filter.xmlIn(title(key));
            QCOMPARE(work.rewrite(singleFile, filter), WorkFile::Replaced);
        }
        replaceOneByOne(single, singleFile, topics);

        FilterFixture batched;
        const QString batchFile = batched.file(QStringLiteral("chapter.xml"));
        TopicBatch batch(batchFile);
        // The batch receives the same language, keys and texts as the filters above.
        for (const QString &key : titled)
            batch.retitle(u"de"_s, key, title(key));
        for (const QString &id : topics)
            batch.replace(id, newTopic(id));
        StagedRewrite staged(batched.projectFile(), QStringLiteral("Titles"));
        QCOMPARE(batch.stage(staged), WorkFile::Staged);
        QVERIFY(staged.commit());
        QCOMPARE(FilterFixture::text(batchFile), FilterFixture::text(singleFile));
        QCOMPARE(TestSupport::readAll(batchFile), TestSupport::readAll(singleFile));
    }

    void parseErrorFailsRead()
    {
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("broken.xml"));
        // The topic element is never closed, so parsing fails.
        QVERIFY(TestSupport::writeAll(file, "<chapter><topic id=\"t\"></chapter>"));
        ScopedScriptedDialogs script;
        TopicBatch batch(file);
        QVERIFY(!batch.read({QStringLiteral("t")}));
        // The parse error shows exactly one message while read returns false.
        QCOMPARE(script.messages().size(), 1);
    }
};

QTEST_MAIN(tst_topicbatch)
#include "tst_topicbatch.moc"
