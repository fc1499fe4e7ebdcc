/*
 * Tests ExportNumbering, which gives translation identifiers to one language's blocks in a sample
 * project's chapter files as part of a StagedRewrite change. Each test makes its own SampleCopy,
 * opens a change named "Export", runs the numbering over the topics and then commits or discards
 * it; chapter bytes are compared only after that step. The helpers list the topics in chapter-file
 * order, snapshot chapter bytes by full path, and cut out each "onelang" block by topic and
 * language. numberOneByOne builds a reference by rewriting one topic at a time through WorkFile,
 * and the batched pass must produce the same bytes.
 */
#include "common/TestSupport.h"
#include "common/ScriptedDialogs.h"
#include "platform/xml/XmlDocument.h"
#include "services/ExportNumbering.h"
#include "store/StagedRewrite.h"
#include "store/StoreError.h"
#include "store/StructureCommand.h"
#include "store/TransIds.h"
#include "store/WorkFile.h"
#include "store/cSAXFileChangeTopic.h"
#include "store/cSAXTopicExtractor.h"
#include "support/SampleCopy.h"

#include <QtTest>
#include <functional>

namespace {

// Topics come file by file, in the order SampleCopy::topicIds gives within each file; the progress
// totals in numbersMainLanguage are counted against this order.
QList<ExportNumbering::Topic> topicsOf(const SampleCopy &sample)
{
    QList<ExportNumbering::Topic> topics;
    for (const QString &file : sample.chapterFiles())
        for (const QString &id : SampleCopy::topicIds(file))
            topics << ExportNumbering::Topic{id, file};
    return topics;
}

// Numbers the topics as one change of the sample and commits it.
void numberAll(const SampleCopy &sample, const QString &language)
{
    // If the commit fails, QVERIFY returns from this helper only, so the calling test records the
    // failure and keeps running on unnumbered files.
    StagedRewrite change(sample.projectFile(), QStringLiteral("Export"));
    ExportNumbering(change, language).run(topicsOf(sample));
    QVERIFY(change.commit());
}

// Keys are the full chapter paths of this copy, so two copies are compared by looking up each
// copy's own path.
QMap<QString, QByteArray> chapterBytes(const SampleCopy &sample)
{
    QMap<QString, QByteArray> bytes;
    for (const QString &file : sample.chapterFiles())
        bytes.insert(file, TestSupport::readAll(file));
    return bytes;
}

// Each "onelang" of every topic of the sample as XML text, by topic and language.
QMap<QString, QString> blocksOf(const SampleCopy &sample)
{
    QMap<QString, QString> blocks;
    for (const QString &file : sample.chapterFiles()) {
        XmlDocument document;
        document.load(file);
        // A std::function lets the lambda call itself. The topic argument is the id of the nearest
        // enclosing "topic" element, so a key reads like "topic2/en". "onelang" elements are not
        // descended into, and a second block with the same topic and language replaces the first.
        const std::function<void(const XmlNode &, const QString &)> walk = [&](const XmlNode &node, const QString &topic) {
            for (const XmlNode &child : node.childNodes()) {
                if (child.localName() == QLatin1String("onelang"))
                    blocks.insert(topic + QLatin1Char('/') + child.getAttribute(QStringLiteral("lang")), child.xml());
                else if (child.nodeType() == XmlNode::Element)
                    walk(child, child.localName() == QLatin1String("topic") ? child.getAttribute(QStringLiteral("id")) : topic);
            }
        };
        // The walk starts with an empty topic, so a block outside every topic is keyed "/" plus
        // its language.
        walk(document.documentElement(), QString());
    }
    return blocks;
}

// Every block (and row cell image) of the language carries an identifier.
bool fullyNumbered(const QString &onelangXml)
{
    // The block is parsed into its own document, so assign changes only this copy. An added count
    // of zero means every element already had an identifier. A block that does not parse counts as
    // not numbered.
    XmlDocument copy;
    return copy.loadXML(onelangXml) && TransIds::assign(copy.documentElement()).added == 0;
}

// Numbering topic by topic as a single save does it: cut, number, rewrite.
void numberOneByOne(const SampleCopy &sample, const QString &language)
{
    // The work file sits in the project folder under the name that numbersMainLanguage expects to
    // be gone after a commit.
    WorkFile work = WorkFile(sample.projectFolder() + QStringLiteral("vellumor.xml"));
    for (const ExportNumbering::Topic &topic : topicsOf(sample)) {
        // Each topic is cut out of its chapter file by id, in the same order the batched pass
        // uses.
        cSAXTopicExtractor extractor;
        extractor.TopicID(topic.id);
        extractor.CutElement(QStringLiteral("topic"));
        QVERIFY(extractor.Parse(topic.chapterFile));
        XmlDocument document;
        QVERIFY(document.loadXML(extractor.xmlOutput()));
        // Only blocks of the requested language are numbered, and the counts are summed over all
        // of them in the topic.
        int added = 0;
        for (const XmlNode &child : document.documentElement().childNodes())
            if (child.localName() == QLatin1String("onelang") && child.getAttribute(QStringLiteral("lang")) == language)
                added += TransIds::assign(child).added;
        // A topic whose blocks already had identifiers is not rewritten, so its file keeps its
        // bytes, as in the batched pass.
        if (!added)
            continue;
        // The filter replaces the topic element in the chapter file with the numbered XML, and
        // each of these rewrites must report Replaced.
        cSAXFileChangeTopic filter;
        filter.TopicID(topic.id);
        filter.xmlIn(document.documentElement().xml());
        filter.Action(SaveTopic);
        filter.CutElement(QStringLiteral("topic"));
        QCOMPARE(work.rewrite(topic.chapterFile, filter), WorkFile::Replaced);
    }
}

} // namespace

class tst_exportnumbering : public QObject
{
    Q_OBJECT
private slots:
    // The sample's first and third chapter files hold topics whose English
    // blocks lack identifiers: those two are rewritten, the second is not;
    // other languages stay as they were.
    void numbersMainLanguage()
    {
        SampleCopy sample;
        QVERIFY(sample.copied());
        const QMap<QString, QString> before = blocksOf(sample);
        const QByteArray untouched = TestSupport::readAll(sample.file(QStringLiteral("chapter2.xml")));
        const QList<ExportNumbering::Topic> topics = topicsOf(sample);

        StagedRewrite change(sample.projectFile(), QStringLiteral("Export"));
        ExportNumbering numbering(change, QStringLiteral("en"));
        QList<int> progress;
        // The callback records the running count of finished topics each time run reports
        // progress.
        numbering.run(topics, [&progress](int done) { progress << done; });
        QVERIFY(change.commit());

        QCOMPARE(numbering.rewrittenFiles(), 2);
        QCOMPARE(numbering.numberedTopics(), 4);
        // The expectation is one report per chapter file with the running total. For example,
        // files holding 2, 3 and 1 topics would give 2, 5, 6.
        QList<int> expected;
        for (const QString &file : sample.chapterFiles())
            expected << int(SampleCopy::topicIds(file).size()) + (expected.isEmpty() ? 0 : expected.last());
        QCOMPARE(progress, expected);
        QCOMPARE(progress.last(), int(topics.size()));
        QCOMPARE(TestSupport::readAll(sample.file(QStringLiteral("chapter2.xml"))), untouched);
        const QMap<QString, QString> after = blocksOf(sample);
        QCOMPARE(after.keys(), before.keys());
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            // Blocks of any other language must come back as the same text.
            if (it.key().endsWith(QLatin1String("/en")))
                QVERIFY2(fullyNumbered(it.value()), qPrintable(it.key()));
            else
                QCOMPARE(it.value(), before.value(it.key()));
        }
        // topic2's new paragraph follows its highest number.
        QVERIFY(after.value(QStringLiteral("topic2/en")).contains(QStringLiteral("transid=\"5trans\"")));
        // No work file is left behind once the change is committed.
        QVERIFY(!QFile::exists(sample.file(QStringLiteral("vellumor.xml"))));
    }

    // A numbered project is read and left as it is: no chapter file rewritten.
    void numberedProjectRewritesNothing()
    {
        SampleCopy sample;
        QVERIFY(sample.copied());
        numberAll(sample, QStringLiteral("en"));
        const QMap<QString, QByteArray> numbered = chapterBytes(sample);
        // Equal bytes could also come from rewriting identical content; an unchanged modification
        // time shows that the file was not written at all.
        QMap<QString, QDateTime> stamps;
        for (const QString &file : sample.chapterFiles())
            stamps.insert(file, QFileInfo(file).lastModified());

        StagedRewrite change(sample.projectFile(), QStringLiteral("Export"));
        ExportNumbering again(change, QStringLiteral("en"));
        again.run(topicsOf(sample));
        QVERIFY(change.commit());
        QCOMPARE(again.rewrittenFiles(), 0);
        QCOMPARE(again.numberedTopics(), 0);
        QCOMPARE(chapterBytes(sample), numbered);
        for (const QString &file : sample.chapterFiles())
            QCOMPARE(QFileInfo(file).lastModified(), stamps.value(file));
    }

    // One pass per chapter file gives the bytes of one rewrite per topic.
    void sameBytesAsOneRewritePerTopic()
    {
        SampleCopy batched;
        SampleCopy single;
        QVERIFY(batched.copied() && single.copied());
        // Two separate copies: one is numbered in a single pass per file, the other one topic at a
        // time.
        numberAll(batched, QStringLiteral("en"));
        numberOneByOne(single, QStringLiteral("en"));
        const QMap<QString, QByteArray> expected = chapterBytes(single);
        const QMap<QString, QByteArray> actual = chapterBytes(batched);
        for (const QString &name : {QStringLiteral("chapter1.xml"), QStringLiteral("chapter2.xml"), QStringLiteral("chapter3.xml")})
            QCOMPARE(actual.value(batched.file(name)), expected.value(single.file(name)));
    }

    // A language no topic has changes nothing.
    void languageWithoutBlocksChangesNothing()
    {
        SampleCopy sample;
        QVERIFY(sample.copied());
        const QMap<QString, QByteArray> before = chapterBytes(sample);
        StagedRewrite change(sample.projectFile(), QStringLiteral("Export"));
        // No topic has a "fr" block, so nothing needs numbering and no file is rewritten.
        ExportNumbering numbering(change, QStringLiteral("fr"));
        numbering.run(topicsOf(sample));
        QVERIFY(change.commit());
        QCOMPARE(numbering.rewrittenFiles(), 0);
        QCOMPARE(chapterBytes(sample), before);
    }

    // A topic the chapter file does not hold stops the numbering with an
    // error; the change is not committed, so no chapter file is written.
    void missingTopicRaises()
    {
        SampleCopy sample;
        QVERIFY(sample.copied());
        QList<ExportNumbering::Topic> topics = topicsOf(sample);
        const QString third = sample.file(QStringLiteral("chapter3.xml"));
        // The unknown topic is appended last, in the third file, so the error comes after the
        // earlier files have been handled.
        topics << ExportNumbering::Topic{QStringLiteral("topic99"), third};
        const QMap<QString, QByteArray> before = chapterBytes(sample);
        StagedRewrite change(sample.projectFile(), QStringLiteral("Export"));
        ExportNumbering numbering(change, QStringLiteral("en"));
        try {
            numbering.run(topics);
            QFAIL("no error raised");
        } catch (const StoreError &error) {
            QCOMPARE(error.number(), int(StoreError::FileError));
            QCOMPARE(error.description(), QStringLiteral("The topic \"topic99\" of \"%1\" cannot be read!").arg(third));
        }
        // One rewrite has been counted before the error, yet the bytes check after discard shows
        // that staged rewrites do not reach the chapter files.
        QCOMPARE(numbering.rewrittenFiles(), 1);
        change.discard();
        QCOMPARE(chapterBytes(sample), before);
    }

    // A chapter file that is not well-formed raises ParseErrorShown, and the reader's message is
    // held back until the change is discarded.
    void unreadableChapterFileRaises()
    {
        SampleCopy sample;
        QVERIFY(sample.copied());
        const QString broken = sample.file(QStringLiteral("chapter1.xml"));
        // The topic element is never closed, so the file cannot be parsed.
        QVERIFY(TestSupport::writeAll(broken, "<chapter><topic id=\"topic1\"></chapter>"));
        ScopedScriptedDialogs script;
        StagedRewrite change(sample.projectFile(), QStringLiteral("Export"));
        ExportNumbering numbering(change, QStringLiteral("en"));
        try {
            numbering.run({{QStringLiteral("topic1"), broken}});
            QFAIL("no error raised");
        } catch (const StoreError &error) {
            // Shown already: the caller adds no message of its own.
            QCOMPARE(error.number(), int(StoreError::ParseErrorShown));
        }
        // The parse error, shown by the reader once the change has let its locks go.
        QCOMPARE(script.messages().size(), 0);
        // Discarding releases the change's locks; only then does the held parse error appear,
        // exactly once.
        change.discard();
        QCOMPARE(script.messages().size(), 1);
    }
};

QTEST_MAIN(tst_exportnumbering)
#include "tst_exportnumbering.moc"
