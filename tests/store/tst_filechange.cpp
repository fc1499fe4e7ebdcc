/*
 * Tests the change filters cSAXFileChangeTopic and cSAXFileChangeChapter as driven by
 * WorkFile::rewrite. A filter is configured with an identifier, the text to insert (xmlIn), a
 * command (Action) and the element it cuts (CutElement). The WorkFile then writes the changed
 * chapter text to a work file, syncs it, and renames it over the chapter file through the
 * installed ReplaceSteps. ReplaceRecorder hooks those sync and rename steps, so tests can check
 * their order and force a failed sync. The rows check the new text for every command and position,
 * and check that a row which changes nothing reports so. The other tests check that parse, sync,
 * rename, write, missing-folder and permission failures leave the original bytes in place, leave
 * no work file behind, and name the user's file in the error.
 */
#include "common/TestSupport.h"
#include "common/ChildAsUser.h"
#include "platform/fs/FileAttributes.h"
#include "common/ScriptedDialogs.h"
#include "platform/fs/ReplaceSteps.h"
#include "store/StructureCommand.h"
#include "store/WorkFile.h"
#include "store/cSAXFileChangeChapter.h"
#include "store/cSAXFileChangeTopic.h"
#include "support/FilterFixture.h"

#include <QtTest>
#include <qplatformdefs.h>
#include <memory>

using namespace ChapterEcho;

namespace {

// What the filters insert: written as given, without escaping.
const QString NewTopic = QStringLiteral(
    R"(<topic id="topic9"><title lang="en" state="uncomplete" stamp="n">New &amp; fresh</title>)"
    R"(<onelang lang="en"></onelang></topic>)");
// The subchapter that the chapter-filter rows insert or use as a replacement. Like NewTopic, it
// must appear in the output exactly as given here.
const QString NewSub = QStringLiteral(R"(<subchapter id="sub9"><title lang="en">New</title></subchapter>)");

// The kind "topic" builds a topic filter keyed by TopicID; any other kind builds a chapter filter
// keyed by SubID. The settings shared by both are then made through the base class, and the caller
// owns the filter through the base pointer.
std::unique_ptr<cSAXFileChange> makeFilter(const QString &kind, const QString &element, const QString &id,
                                           qint32 command, const QString &xml)
{
    std::unique_ptr<cSAXFileChange> filter;
    if (kind == QLatin1String("topic")) {
        auto topic = std::make_unique<cSAXFileChangeTopic>();
        topic->TopicID(id);
        filter = std::move(topic);
    } else {
        auto chapter = std::make_unique<cSAXFileChangeChapter>();
        chapter->SubID(id);
        filter = std::move(chapter);
    }
    filter->xmlIn(xml);
    filter->Action(command);
    filter->CutElement(element);
    return filter;
}

// Installed for its lifetime: records each step of a replace, with the
// size the work file has on disk when it is synced, and can fail the sync.
class ReplaceRecorder : public ReplaceSteps
{
public:
    // Each sync or rename is appended here in the order it happens, as the checks compare the
    // whole list.
    QStringList steps;
    // When set, sync fails at once, before the base sync runs.
    bool failSync = false;

    // The recorder registers itself on construction and clears the registration on destruction, so
    // later tests run with the default steps again. It must therefore stay alive until the rewrite
    // has finished.
    ReplaceRecorder() { setReplaceSteps(this); }
    ~ReplaceRecorder() override { setReplaceSteps(nullptr); }

    // A forced failure records "sync failed", reports a reason through error and returns false
    // without flushing anything. The rewrite must then stop before any rename.
    bool sync(QFile &file, QString *error) override
    {
        if (failSync) {
            steps << QStringLiteral("sync failed");
            *error = QStringLiteral("no space left");
            return false;
        }
        // The real sync runs first and the size is read afterwards, so the recorded size is what
        // is on disk at the moment of the sync.
        const bool synced = ReplaceSteps::sync(file, error);
        steps << QStringLiteral("sync %1 %2").arg(QFileInfo(file.fileName()).fileName()).arg(QFileInfo(file.fileName()).size());
        return synced;
    }
    bool rename(const QString &from, const QString &to, QString *error) override
    {
        // The rename is recorded before it runs, so a rename that fails is still logged.
        steps << QStringLiteral("rename %1 %2").arg(QFileInfo(from).fileName(), QFileInfo(to).fileName());
        return ReplaceSteps::rename(from, to, error);
    }
};

} // namespace

class tst_filechange : public QObject
{
    Q_OBJECT
private slots:
    // expected: the whole new chapter file; a null string when the filter
    // must report that it found nothing to change.
    void rewritesChapterFile_data()
    {
        // Columns: which filter to build, the element to cut, its identifier, the command code,
        // and the whole expected chapter text.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("expected");

        // Each expected text is the original chapter rebuilt from its pieces, with the inserted
        // topic N placed where the command puts it.
        const QString N = NewTopic;
        // Sub4 without its trailing End. An insertion into sub4 therefore lands after its titles
        // but before its closing piece, as Sub4Open + N + End.
        const QString Sub4Open = Sub4.chopped(End.size());
        // Save replaces the topic in place. For example, topic1's T1 becomes N just after Head.
        QTest::newRow("save first") << "topic" << "topic" << "topic1" << int(SaveTopic)
                                    << Head + N + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        QTest::newRow("save middle") << "topic" << "topic" << "topic2" << int(SaveTopic)
                                     << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + N + Sub3 + Sub4 + End + Tail;
        QTest::newRow("save last") << "topic" << "topic" << "topic5" << int(SaveTopic)
                                   << Head + T1 + Sub1 + Sub2 + T3 + End + N + End + T2 + Sub3 + Sub4 + End + Tail;
        QTest::newRow("save only") << "topic" << "topic" << "topic3" << int(SaveTopic)
                                   << Head + T1 + Sub1 + Sub2 + N + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        // Delete drops the topic's piece and leaves its neighbours untouched.
        QTest::newRow("delete first") << "topic" << "topic" << "topic1" << int(DeleteTopic)
                                      << Head + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        QTest::newRow("delete middle") << "topic" << "topic" << "topic2" << int(DeleteTopic)
                                       << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + Sub3 + Sub4 + End + Tail;
        QTest::newRow("delete last") << "topic" << "topic" << "topic5" << int(DeleteTopic)
                                     << Head + T1 + Sub1 + Sub2 + T3 + End + End + T2 + Sub3 + Sub4 + End + Tail;
        QTest::newRow("delete only") << "topic" << "topic" << "topic3" << int(DeleteTopic)
                                     << Head + T1 + Sub1 + Sub2 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        // Before and after put N next to the named topic without changing it, even when the topic
        // is the only one in its subchapter.
        QTest::newRow("before first") << "topic" << "topic" << "topic1" << int(InsertTopicBefore)
                                      << Head + N + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        QTest::newRow("before middle") << "topic" << "topic" << "topic2" << int(InsertTopicBefore)
                                       << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + N + T2 + Sub3 + Sub4 + End + Tail;
        QTest::newRow("before last") << "topic" << "topic" << "topic5" << int(InsertTopicBefore)
                                     << Head + T1 + Sub1 + Sub2 + T3 + End + N + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        QTest::newRow("before only") << "topic" << "topic" << "topic3" << int(InsertTopicBefore)
                                     << Head + T1 + Sub1 + Sub2 + N + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        QTest::newRow("after first") << "topic" << "topic" << "topic1" << int(InsertTopicAfter)
                                     << Head + T1 + N + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        QTest::newRow("after middle") << "topic" << "topic" << "topic2" << int(InsertTopicAfter)
                                      << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + N + Sub3 + Sub4 + End + Tail;
        QTest::newRow("after last") << "topic" << "topic" << "topic5" << int(InsertTopicAfter)
                                    << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + N + End + T2 + Sub3 + Sub4 + End + Tail;
        QTest::newRow("after only") << "topic" << "topic" << "topic3" << int(InsertTopicAfter)
                                    << Head + T1 + Sub1 + Sub2 + T3 + N + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        // With the element chapter and an empty identifier, N becomes the last child of the root:
        // after sub3's End and just before Tail.
        QTest::newRow("into top-level chapter") << "topic" << "chapter" << "" << int(InsertTopicInto)
                                                << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + N + Tail;
        // Into a subchapter means after all of its content, nested subchapters included. Here N
        // comes after T5, directly before sub1's End.
        QTest::newRow("into subchapter after its subchapters") << "topic" << "subchapter" << "sub1" << int(InsertTopicInto)
                                                               << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + N + End + T2 + Sub3 + Sub4 + End + Tail;
        QTest::newRow("into nested subchapter") << "topic" << "subchapter" << "sub2" << int(InsertTopicInto)
                                                << Head + T1 + Sub1 + Sub2 + T3 + N + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        QTest::newRow("into subchapter with titles only") << "topic" << "subchapter" << "sub4" << int(InsertTopicInto)
                                                          << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4Open + N + End + End + Tail;
        // A null expected text marks a row whose filter must find nothing to change.
        QTest::newRow("save unknown topic") << "topic" << "topic" << "topic99" << int(SaveTopic) << QString();
        QTest::newRow("delete unknown topic") << "topic" << "topic" << "topic99" << int(DeleteTopic) << QString();
        QTest::newRow("insert after unknown topic") << "topic" << "topic" << "topic99" << int(InsertTopicAfter) << QString();
        QTest::newRow("into unknown subchapter") << "topic" << "subchapter" << "sub99" << int(InsertTopicInto) << QString();
        // The topic filter acts only on topic codes; a chapter code or 0 changes nothing.
        QTest::newRow("topic filter ignores chapter codes") << "topic" << "topic" << "topic1" << int(DeleteChapter) << QString();
        QTest::newRow("topic filter ignores other codes") << "topic" << "topic" << "topic1" << 0 << QString();

        const QString S = NewSub;
        // Replacing sub2 removes its whole piece, Sub2 + T3 + End, and puts S in its place.
        QTest::newRow("replace first subchapter") << "chapter" << "subchapter" << "sub2" << int(ReplaceChapter)
                                                  << Head + T1 + Sub1 + S + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        // Replacing sub1 also removes everything nested in it, so only T2 follows S.
        QTest::newRow("replace middle subchapter with its nested ones") << "chapter" << "subchapter" << "sub1" << int(ReplaceChapter)
                                                                        << Head + T1 + S + T2 + Sub3 + Sub4 + End + Tail;
        // sub3 contains sub4, so replacing sub3 takes Sub3 + Sub4 + End and leaves only S before
        // Tail.
        QTest::newRow("replace last subchapter") << "chapter" << "subchapter" << "sub3" << int(ReplaceChapter)
                                                 << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + S + Tail;
        QTest::newRow("replace only subchapter") << "chapter" << "subchapter" << "sub4" << int(ReplaceChapter)
                                                 << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + S + End + Tail;
        QTest::newRow("delete first subchapter") << "chapter" << "subchapter" << "sub2" << int(DeleteChapter)
                                                 << Head + T1 + Sub1 + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        QTest::newRow("delete middle subchapter with its nested ones") << "chapter" << "subchapter" << "sub1" << int(DeleteChapter)
                                                                       << Head + T1 + T2 + Sub3 + Sub4 + End + Tail;
        QTest::newRow("delete last subchapter") << "chapter" << "subchapter" << "sub3" << int(DeleteChapter)
                                                << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Tail;
        QTest::newRow("delete only subchapter") << "chapter" << "subchapter" << "sub4" << int(DeleteChapter)
                                                << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + End + Tail;
        QTest::newRow("before first subchapter") << "chapter" << "subchapter" << "sub2" << int(InsertChapterBefore)
                                                 << Head + T1 + Sub1 + S + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        QTest::newRow("before middle subchapter") << "chapter" << "subchapter" << "sub1" << int(InsertChapterBefore)
                                                  << Head + T1 + S + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        QTest::newRow("before last subchapter") << "chapter" << "subchapter" << "sub3" << int(InsertChapterBefore)
                                                << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + S + Sub3 + Sub4 + End + Tail;
        QTest::newRow("before only subchapter") << "chapter" << "subchapter" << "sub4" << int(InsertChapterBefore)
                                                << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + S + Sub4 + End + Tail;
        QTest::newRow("after first subchapter") << "chapter" << "subchapter" << "sub2" << int(InsertChapterAfter)
                                                << Head + T1 + Sub1 + Sub2 + T3 + End + S + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        QTest::newRow("after middle subchapter with its nested ones") << "chapter" << "subchapter" << "sub1" << int(InsertChapterAfter)
                                                                      << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + S + T2 + Sub3 + Sub4 + End + Tail;
        QTest::newRow("after last subchapter") << "chapter" << "subchapter" << "sub3" << int(InsertChapterAfter)
                                               << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + S + Tail;
        QTest::newRow("after only subchapter") << "chapter" << "subchapter" << "sub4" << int(InsertChapterAfter)
                                               << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + S + End + Tail;
        QTest::newRow("into top-level chapter at its end") << "chapter" << "chapter" << "" << int(InsertChapterInto)
                                                           << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + S + Tail;
        QTest::newRow("into subchapter after its nested ones") << "chapter" << "subchapter" << "sub1" << int(InsertChapterInto)
                                                               << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + S + End + T2 + Sub3 + Sub4 + End + Tail;
        // sub3's only child is sub4, so S goes after Sub4 and before sub3's End.
        QTest::newRow("into subchapter holding one subchapter") << "chapter" << "subchapter" << "sub3" << int(InsertChapterInto)
                                                                << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + S + End + Tail;
        QTest::newRow("into subchapter with titles only") << "chapter" << "subchapter" << "sub4" << int(InsertChapterInto)
                                                          << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4Open + S + End + End + Tail;
        QTest::newRow("delete unknown subchapter") << "chapter" << "subchapter" << "sub99" << int(DeleteChapter) << QString();
        QTest::newRow("replace unknown subchapter") << "chapter" << "subchapter" << "sub99" << int(ReplaceChapter) << QString();
        // The chapter filter ignores topic codes and retitling, so these rows expect no change.
        QTest::newRow("chapter filter ignores topic codes") << "chapter" << "subchapter" << "sub1" << int(DeleteTopic) << QString();
        QTest::newRow("chapter filter ignores retitling") << "chapter" << "subchapter" << "sub1" << int(RetitleSubchapter) << QString();
    }

    void rewritesChapterFile()
    {
        QFETCH(QString, filter);
        QFETCH(QString, element);
        QFETCH(QString, id);
        QFETCH(int, command);
        QFETCH(QString, expected);
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        const QByteArray before = TestSupport::readAll(file);

        // The text to insert follows the filter kind: the topic filters get NewTopic and the
        // chapter filters get NewSub.
        const auto change = makeFilter(filter, element, id, command, filter == QStringLiteral("topic") ? NewTopic : NewSub);
        // The work file is vellumor.xml in the project folder, beside the chapter file.
        WorkFile work = WorkFile(fixture.projectFolder() + QStringLiteral("vellumor.xml"));
        const WorkFile::Result result = work.rewrite(file, *change);

        // The row's result, the original bytes and the expected text all go to the fixture's
        // helper, which judges the outcome for every row, including rows with a null expected
        // text.
        fixture.checkRewrite(result, file, before, expected);
    }

    // Each write of a project's file has a work file of its own beside the
    // file, so two programs writing at once never share one.
    void workFileOfAProjectIsTheWritesOwn()
    {
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        // Two work files asked for the same project and the same file must still get different
        // paths.
        WorkFile first = WorkFile::ofProject(fixture.file(QStringLiteral("Book.vlp")), file);
        WorkFile second = WorkFile::ofProject(fixture.file(QStringLiteral("Book.vlp")), file);
        // The work file lies in the chapter file's folder, so the rename stays inside one folder.
        QCOMPARE(QFileInfo(first.path()).absolutePath(), QFileInfo(file).absolutePath());
        QVERIFY(first.path() != second.path());
        QVERIFY(QFileInfo(first.path()).fileName().startsWith(QStringLiteral("vellumor-")));
        // Both are removed so that the fixture folder holds no stray files at the end.
        first.remove();
        second.remove();
    }

    // Where the work file lies is the caller's choice (Translator draws a fresh name).
    void workFileAtAnyPathBesideTheFile()
    {
        FilterFixture fixture;
        cSAXFileChangeTopic filter;
        filter.TopicID(QStringLiteral("topic2"));
        filter.Action(DeleteTopic);
        filter.CutElement(QStringLiteral("topic"));
        // Any name chosen by the caller works. After a successful replace that name no longer
        // exists, because the file was renamed onto the chapter file.
        WorkFile work(fixture.file(QStringLiteral("fresh-name.tmp")));
        QCOMPARE(work.rewrite(fixture.file(QStringLiteral("chapter.xml")), filter), WorkFile::Replaced);
        QCOMPARE(FilterFixture::text(fixture.file(QStringLiteral("chapter.xml"))),
                 Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + Sub3 + Sub4 + End + Tail);
        QVERIFY(!QFile::exists(fixture.file(QStringLiteral("fresh-name.tmp"))));
    }

    void oldWorkFileIsOverwritten()
    {
        FilterFixture fixture;
        // A stale file at the work path must neither block the rewrite nor leak into the result.
        QVERIFY(TestSupport::writeAll(fixture.workFile(), "left over from an earlier rewrite"));
        cSAXFileChangeTopic filter;
        filter.TopicID(QStringLiteral("topic1"));
        filter.Action(DeleteTopic);
        filter.CutElement(QStringLiteral("topic"));
        QCOMPARE(WorkFile(fixture.projectFolder() + QStringLiteral("vellumor.xml")).rewrite(fixture.file(QStringLiteral("chapter.xml")), filter),
                 WorkFile::Replaced);
        QCOMPARE(FilterFixture::text(fixture.file(QStringLiteral("chapter.xml"))),
                 Head + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail);
        QVERIFY(!QFile::exists(fixture.workFile()));
    }

    void readOnlyChapterFileIsReplaced()
    {
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        // A read-only attribute on the chapter file does not stop the replace.
        QVERIFY(FileAttributes::setReadOnly(file));
        cSAXFileChangeTopic filter;
        filter.TopicID(QStringLiteral("topic3"));
        filter.xmlIn(NewTopic);
        filter.Action(SaveTopic);
        filter.CutElement(QStringLiteral("topic"));
        QCOMPARE(WorkFile(fixture.projectFolder() + QStringLiteral("vellumor.xml")).rewrite(file, filter), WorkFile::Replaced);
        QCOMPARE(FilterFixture::text(file),
                 Head + T1 + Sub1 + Sub2 + NewTopic + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail);
    }

    // A crash must never lose the chapter file: the whole new text is on
    // disk before the work file takes the file's name.
    void workFileIsSyncedWholeBeforeTheRename()
    {
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        cSAXFileChangeTopic filter;
        filter.TopicID(QStringLiteral("topic2"));
        filter.xmlIn(NewTopic);
        filter.Action(SaveTopic);
        filter.CutElement(QStringLiteral("topic"));
        // The recorder is installed before the rewrite so that both of its steps are logged.
        ReplaceRecorder recorder;

        QCOMPARE(WorkFile(fixture.projectFolder() + QStringLiteral("vellumor.xml")).rewrite(file, filter), WorkFile::Replaced);

        // The final file is the UTF-16 encoding of the expected text. The size recorded at sync
        // equals it, which shows the whole text was on disk before the rename.
        const qint64 written = QFileInfo(file).size();
        QCOMPARE(written, FilterFixture::utf16(Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + NewTopic + Sub3 + Sub4
                                               + End + Tail)
                              .size());
        // Exactly two steps, sync and then rename, with no others between them or after them.
        QCOMPARE(recorder.steps, QStringList({QStringLiteral("sync vellumor.xml %1").arg(written),
                                              QStringLiteral("rename vellumor.xml chapter.xml")}));
    }

    void failedSyncLeavesFileUntouched()
    {
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        const QByteArray before = TestSupport::readAll(file);
        cSAXFileChangeTopic filter;
        filter.TopicID(QStringLiteral("topic1"));
        filter.Action(DeleteTopic);
        filter.CutElement(QStringLiteral("topic"));
        ReplaceRecorder recorder;
        // The rewrite must stop at the failed sync, so no rename is recorded.
        recorder.failSync = true;

        WorkFile work = WorkFile(fixture.projectFolder() + QStringLiteral("vellumor.xml"));
        QCOMPARE(work.rewrite(file, filter), WorkFile::Failed);

        QCOMPARE(recorder.steps, QStringList(QStringLiteral("sync failed")));
        // The file the user knows is named, with the reason, never the work file.
        QCOMPARE(work.errorString(), QStringLiteral("Cannot write %1: no space left").arg(file));
        QCOMPARE(TestSupport::readAll(file), before);
        // A failed rewrite also removes its work file.
        QVERIFY(!QFile::exists(fixture.workFile()));
    }

    void parseErrorLeavesFileUntouched()
    {
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("broken.xml"));
        // The topic is never closed, so the parse fails, one parser dialog is shown, and nothing
        // is written over the file.
        const QByteArray broken = "<chapter><topic id=\"topic1\"><title lang=\"en\">A</title></chapter>";
        QVERIFY(TestSupport::writeAll(file, broken));
        ScopedScriptedDialogs script;
        cSAXFileChangeTopic filter;
        filter.TopicID(QStringLiteral("topic1"));
        filter.xmlIn(NewTopic);
        filter.Action(SaveTopic);
        filter.CutElement(QStringLiteral("topic"));

        WorkFile work = WorkFile(fixture.projectFolder() + QStringLiteral("vellumor.xml"));
        QCOMPARE(work.rewrite(file, filter), WorkFile::Failed);

        QCOMPARE(TestSupport::readAll(file), broken);
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown().first().caption, QStringLiteral("SAX parser error"));
        QVERIFY(!QFile::exists(fixture.workFile()));
    }

    void missingFileFails()
    {
        FilterFixture fixture;
        ScopedScriptedDialogs script;
        cSAXFileChangeTopic filter;
        filter.TopicID(QStringLiteral("topic1"));
        filter.Action(DeleteTopic);
        filter.CutElement(QStringLiteral("topic"));
        // A missing source fails, and the failure must not create a file at that path.
        QCOMPARE(WorkFile(fixture.projectFolder() + QStringLiteral("vellumor.xml")).rewrite(fixture.file(QStringLiteral("nothing.xml")), filter),
                 WorkFile::Failed);
        QVERIFY(!QFile::exists(fixture.file(QStringLiteral("nothing.xml"))));
    }

    // The document type is not carried over, so a declared entity's text
    // takes the place of its reference and the new file still reads.
    void declaredEntityTextIsWrittenInPlace()
    {
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("entity.xml"));
        // The declaration and the document type are both left out of the output, which starts
        // directly at <chapter>.
        QVERIFY(TestSupport::writeAll(file, "<?xml version=\"1.0\"?><!DOCTYPE chapter [<!ENTITY prod \"Ledger &amp; Co\">]>"
                                            "<chapter><topic id=\"t1\"><p>&prod;</p></topic><topic id=\"t2\"></topic></chapter>"));
        cSAXFileChangeTopic filter;
        filter.TopicID(QStringLiteral("t2"));
        filter.Action(DeleteTopic);
        filter.CutElement(QStringLiteral("topic"));
        QCOMPARE(WorkFile(fixture.projectFolder() + QStringLiteral("vellumor.xml")).rewrite(file, filter), WorkFile::Replaced);
        QCOMPARE(FilterFixture::text(file), QStringLiteral("<chapter><topic id=\"t1\"><p>Ledger &amp; Co</p></topic></chapter>"));
        // The file still parses, because the entity reference was replaced by its text.
        QVERIFY(FilterFixture::reparses(file));
    }

    // A work file on another file system cannot be renamed over the file.
    void failedRenameLeavesFileUntouched()
    {
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        // stat is used to compare the device numbers of the two folders. The test is skipped when
        // either stat fails or both folders are on one device, since a cross-device rename is what
        // this test relies on.
        const QString other = QStringLiteral("/dev/shm");
        QT_STATBUF here, there;
        if (QT_STAT(QFile::encodeName(other).constData(), &there) != 0
            || QT_STAT(QFile::encodeName(fixture.projectFolder()).constData(), &here) != 0 || here.st_dev == there.st_dev)
            QSKIP("needs /dev/shm on a file system of its own");
        const QByteArray before = TestSupport::readAll(file);
        cSAXFileChangeTopic filter;
        filter.TopicID(QStringLiteral("topic1"));
        filter.Action(DeleteTopic);
        filter.CutElement(QStringLiteral("topic"));

        // Even after the rename fails, no work file may remain at this path.
        WorkFile work(other + QStringLiteral("/vellumor-filter-test.xml"));
        QCOMPARE(work.rewrite(file, filter), WorkFile::Failed);
        QVERIFY(!work.errorString().isEmpty());
        QCOMPARE(TestSupport::readAll(file), before);
        QVERIFY(!QFile::exists(work.path()));
    }

    void workFileThatCannotBeWrittenLeavesFileUntouched()
    {
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        const QByteArray before = TestSupport::readAll(file);
        QVERIFY(QDir().mkpath(fixture.workFile())); // a folder stands in the way
        cSAXFileChangeTopic filter;
        filter.TopicID(QStringLiteral("topic1"));
        filter.Action(DeleteTopic);
        filter.CutElement(QStringLiteral("topic"));

        WorkFile work = WorkFile(fixture.projectFolder() + QStringLiteral("vellumor.xml"));
        // The work path names a folder, so the work file cannot be opened and the chapter file
        // keeps its bytes.
        QCOMPARE(work.rewrite(file, filter), WorkFile::Failed);
        QVERIFY(!work.errorString().isEmpty());
        QCOMPARE(TestSupport::readAll(file), before);
    }

    // A folder that takes no new file (here: it is gone): every write
    // through the fresh work file fails naming the file the user knows and
    // the system's reason, never a work file without a name.
    void freshWorkFileThatCannotBeMadeNamesTheFile()
    {
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("gone/chapter.xml"));
        // freshBeside picks a new work file in the chapter file's folder. That folder, gone, does
        // not exist.
        WorkFile work = WorkFile::freshBeside(file);
        // stage writes the given text to the work file. It fails here with the system's reason.
        QCOMPARE(work.stage(u"<chapter/>"), WorkFile::Failed);
        QCOMPARE(work.errorString(), QStringLiteral("Cannot write %1: No such file or directory").arg(file));
        cSAXFileChangeTopic filter;
        // Even an unconfigured filter fails at the work file, and the error text stays the same.
        QCOMPARE(work.rewrite(file, filter), WorkFile::Failed);
        QCOMPARE(work.errorString(), QStringLiteral("Cannot write %1: No such file or directory").arg(file));
    }

    // The same in a folder the user may not write, as nobody, whom the
    // folder mode binds.
    void freshWorkFileInReadOnlyFolder()
    {
        // When the test is handed to a child process running as nobody, this process returns and
        // takes the child's result as its own. The child carries on with the rest of the test.
        if (ChildAsUser::handedTo(ChildAsUser::nobody()))
            return; // the child's verdict is the row's
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        // Without write permission nobody cannot create a file in the folder. The owner's mode
        // applies here because the process is not the superuser.
        QVERIFY(QFile::setPermissions(fixture.projectFolder(), QFile::ReadOwner | QFile::ExeOwner));
        WorkFile work = WorkFile::freshBeside(file);
        const WorkFile::Result result = work.stage(u"<chapter/>");
        // The error is saved before the permissions are restored. They are restored before any
        // QCOMPARE, because a failed compare returns at once and would leave the folder unwritable
        // for the fixture's cleanup.
        const QString error = work.errorString();
        QVERIFY(QFile::setPermissions(fixture.projectFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(result, WorkFile::Failed);
        QCOMPARE(error, QStringLiteral("Cannot write %1: Permission denied").arg(file));
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(tst_filechange)
#include "tst_filechange.moc"
