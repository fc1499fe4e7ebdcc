#include "support/FilterFixture.h"
#include "support/FlippedByte.h"
#include "common/TestSupport.h"
#include "common/CountedReads.h"
#include "platform/fs/FileStamp.h"
#include "platform/fs/FileAttributes.h"
#include "common/ScriptedDialogs.h"
#include "platform/fs/Utf16Writer.h"
#include "platform/xml/XmlDocument.h"
#include "store/StoredTopic.h"
#include "store/StructureCommand.h"
#include "store/TopicLanguage.h"
#include "store/cSAXFileChangeTopic.h"

#include <QtTest>
#include <limits>
#include <optional>

using namespace ChapterEcho;

namespace {

const QString Saved = QStringLiteral(
    R"(<topic id="topic2"><title lang="en" state="uncomplete" stamp="s9">Middle &amp; more</title>)"
    R"(<title lang="de" state="" stamp="s2">Mitte</title><onelang lang="en"><p>new</p></onelang>)"
    R"(<onelang lang="de"></onelang></topic>)");

// A chapter file as Author writes them, with what a rewrite would not keep
// as it stands: blanks between elements, a comment, single quotes, an
// empty-element tag and blanks inside tags.
const QString Written = QStringLiteral(
    "<chapter>\n\t<!-- kept -->\n\t<title lang='en'>Guide</title>\n"
    "\t<topic id='topic1'/>\n"
    "\t<subchapter id=\"sub1\"><title lang=\"en\">Part</title>\n"
    "\t\t<topic  id=\"topic2\" ><title lang=\"en\">Old</title><onelang lang=\"en\"><p>a &lt; b</p></onelang></topic >\n"
    "\t</subchapter>\n"
    "</chapter>\r\n");
const QString Topic1 = QStringLiteral("<topic id='topic1'/>");
const QString Topic2 = QStringLiteral(
    "<topic  id=\"topic2\" ><title lang=\"en\">Old</title><onelang lang=\"en\"><p>a &lt; b</p></onelang></topic >");

// Writes the file over in place: the same file, and the same size when bytes are.
bool writeInPlace(const QString &file, const QByteArray &bytes)
{
    QFile edited(file);
    return edited.open(QIODevice::ReadWrite) && edited.write(bytes) == bytes.size();
}

// The save of xml, or of the element of a document loaded from it (as a
// merge hands it over); what is written in the element's place goes in written.
WorkFile::Result replaceWith(StoredTopic &stored, WorkFile &work, const QString &xml, bool asElement, QString &written)
{
    written = xml;
    if (!asElement)
        return stored.replace(work, xml);
    XmlDocument document;
    if (!TopicLanguage::load(document, xml))
        return WorkFile::Failed;
    written = document.documentElement().xml();
    return stored.replace(work, document.documentElement());
}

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

// While the object lives, every work file holds two bytes more after the
// end of what was written to it when it is synced.
class TrailingBytes : public ReplaceSteps
{
public:
    TrailingBytes() { setReplaceSteps(this); }
    ~TrailingBytes() override { setReplaceSteps(nullptr); }
    TrailingBytes(const TrailingBytes &) = delete;
    TrailingBytes &operator=(const TrailingBytes &) = delete;

    bool sync(QFile &file, QString *error) override
    {
        return file.write(QByteArray("\r\0", 2)) == 2 && ReplaceSteps::sync(file, error);
    }
};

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
            QCOMPARE(WorkFile(fixture.projectFolder() + QStringLiteral("vellumor.xml")).rewrite(file, filter), WorkFile::Replaced);
            expected = Saved;
        } else {
            QByteArray bytes = TestSupport::readAll(file);
            QVERIFY(bytes.contains("Middle"));
            bytes.replace("Middle", "Median");
            QVERIFY(writeInPlace(file, bytes));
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
        WorkFile work = WorkFile(fixture.projectFolder() + QStringLiteral("vellumor.xml"));

        const WorkFile::Result result = stored.replace(work, Saved);

        fixture.checkRewrite(result, file, {}, Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + Saved + Sub3 + Sub4 + End + Tail);
        QVERIFY(!stored.isCurrent());
        QVERIFY(stored.update());
        QCOMPARE(stored.xml(), Saved);
    }

    // While the cut is current, the save puts the new text in the element's
    // place and keeps every other byte of the file as it was.
    void replaceKeepsTheRestOfTheFile_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("asElement");
        QTest::newRow("topic") << QStringLiteral("topic") << QStringLiteral("topic2") << Topic2 << Saved << false;
        QTest::newRow("topic, a document's element")
            << QStringLiteral("topic") << QStringLiteral("topic2") << Topic2 << Saved << true;
        QTest::newRow("empty-element topic")
            << QStringLiteral("topic") << QStringLiteral("topic1") << Topic1
            << QStringLiteral(R"(<topic id="topic1"><title lang="en">New</title></topic>)") << false;
        const QString subchapter = Written.mid(Written.indexOf(u"<subchapter"));
        QTest::newRow("subchapter with all it holds")
            << QStringLiteral("subchapter") << QStringLiteral("sub1")
            << subchapter.left(subchapter.indexOf(u"</subchapter>") + 13)
            << QStringLiteral(R"(<subchapter id="sub1"><title lang="en">Part 2</title></subchapter>)") << false;
    }

    void replaceKeepsTheRestOfTheFile()
    {
        QFETCH(QString, element);
        QFETCH(QString, id);
        QFETCH(QString, old);
        QFETCH(QString, xml);
        QFETCH(bool, asElement);
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        QVERIFY(TestSupport::writeAll(file, FilterFixture::utf16(Written)));
        QVERIFY(Written.contains(old));
        StoredTopic stored(file, id, element);
        QVERIFY(readSettled(stored));

        WorkFile work = WorkFile(fixture.projectFolder() + QStringLiteral("vellumor.xml"));
        QString written;
        const WorkFile::Result result = replaceWith(stored, work, xml, asElement, written);

        fixture.checkRewrite(result, file, {}, QString(Written).replace(old, written));
        QVERIFY(stored.update());
        QCOMPARE(stored.xml(), written);
    }

    // Where the element's bytes cannot be vouched for, or the text spliced
    // in does not read back with the element in it, the save rewrites the
    // file as the filters echo it (here without the comment).
    void replaceRewritesWhatItCannotSplice_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("changedAfterCut");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("asElement");
        const QString rest = QStringLiteral(R"(<chapter><title lang="en">Guide</title>%1</chapter>)");
        const QString topic = QStringLiteral(R"(<topic id="topic2"><title lang="en">Old</title></topic>)");
        const QByteArray plain = FilterFixture::utf16(rest.arg(QStringLiteral("<!-- c -->") + topic));
        QTest::newRow("the topic is an entity's text")
            << FilterFixture::utf16(QStringLiteral("<!DOCTYPE chapter [<!ENTITY t2 '%1'>]>").arg(topic)
                                    + rest.arg(QStringLiteral("<!-- c -->&t2;")))
            << false << Saved << rest.arg(Saved) << false;
        QTest::newRow("the file changed after the cut")
            << plain << true << Saved << rest.arg(Saved).replace(QStringLiteral("Guide"), QStringLiteral("Gyide")) << false;
        QTest::newRow("not UTF-16") << rest.arg(QStringLiteral("<!-- c -->") + topic).toUtf8() << false << Saved
                                    << rest.arg(Saved) << false;
        const QString otherTopic = QString(Saved).replace(QStringLiteral("topic2"), QStringLiteral("topic9"));
        QTest::newRow("the new text reads back without the topic")
            << plain << false << otherTopic << rest.arg(otherTopic) << false;
        QTest::newRow("a document's element of another topic")
            << plain << false << otherTopic << rest.arg(otherTopic) << true;
    }

    void replaceRewritesWhatItCannotSplice()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, changedAfterCut);
        QFETCH(QString, xml);
        QFETCH(QString, expected);
        QFETCH(bool, asElement);
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        QVERIFY(TestSupport::writeAll(file, bytes));
        StoredTopic stored(file, QStringLiteral("topic2"));
        QVERIFY(readSettled(stored));
        if (changedAfterCut) {
            // Only the stamp tells the file changed.
            QByteArray changed = bytes;
            changed.replace(FilterFixture::utf16(QStringLiteral("Guide")).mid(2), FilterFixture::utf16(QStringLiteral("Gyide")).mid(2));
            QVERIFY(writeInPlace(file, changed));
        }

        WorkFile work = WorkFile(fixture.projectFolder() + QStringLiteral("vellumor.xml"));
        QString written;
        const WorkFile::Result result = replaceWith(stored, work, xml, asElement, written);

        fixture.checkRewrite(result, file, {}, expected);
    }

    // A save leaves the text held current with the file it wrote, so the
    // next save splices again (the comment and the blanks stay) without a
    // cut; so it does when the file's time lies ahead of the clock.
    void secondReplaceSplicesAgain_data()
    {
        QTest::addColumn<bool>("future");
        QTest::newRow("just written") << false;
        QTest::newRow("modified in the future") << true;
    }

    void secondReplaceSplicesAgain()
    {
        QFETCH(bool, future);
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        QVERIFY(TestSupport::writeAll(file, FilterFixture::utf16(Written)));
        if (future) {
            QFile ahead(file);
            QVERIFY(ahead.open(QIODevice::ReadWrite));
            QVERIFY(ahead.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
        }
        StoredTopic stored(file, QStringLiteral("topic2"));
        QVERIFY(stored.read());
        QVERIFY(stored.isCurrent());
        const QString second = QString(Saved).replace(QStringLiteral("new"), QStringLiteral("newer"));
        for (const QString &xml : {Saved, second}) {
            WorkFile work = WorkFile(fixture.projectFolder() + QStringLiteral("vellumor.xml"));
            fixture.checkRewrite(stored.replace(work, xml), file, {}, QString(Written).replace(Topic2, xml));
            QVERIFY(stored.isCurrent());
            QCOMPARE(stored.xml(), xml);
        }
    }

    // The bytes a save wrote stand for the file only while its stamp says
    // it is unchanged: a change another program made after that save (in
    // place, or by a rename) stays through the next save.
    void secondReplaceKeepsWhatAnotherProgramWrote_data()
    {
        QTest::addColumn<bool>("renamed");
        QTest::newRow("edited in place, same size") << false;
        QTest::newRow("replaced by a rename") << true;
    }

    void secondReplaceKeepsWhatAnotherProgramWrote()
    {
        QFETCH(bool, renamed);
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        QVERIFY(TestSupport::writeAll(file, FilterFixture::utf16(Written)));
        StoredTopic stored(file, QStringLiteral("topic2"));
        QVERIFY(stored.read());
        WorkFile first = WorkFile(fixture.workFile());
        QCOMPARE(stored.replace(first, Saved), WorkFile::Replaced);
        QVERIFY(stored.isCurrent());

        QByteArray other = TestSupport::readAll(file);
        other.replace(FilterFixture::utf16(QStringLiteral("Guide")).mid(2), FilterFixture::utf16(QStringLiteral("Gyide")).mid(2));
        if (renamed) {
            QVERIFY(TestSupport::writeAll(fixture.file(QStringLiteral("other.xml")), other));
            QVERIFY(QFile::remove(file));
            QVERIFY(QFile::rename(fixture.file(QStringLiteral("other.xml")), file));
        } else {
            QVERIFY(writeInPlace(file, other));
        }
        const QString second = QString(Saved).replace(QStringLiteral("new"), QStringLiteral("newer"));
        WorkFile work = WorkFile(fixture.workFile());
        QCOMPARE(stored.replace(work, second), WorkFile::Replaced);

        const QString text = FilterFixture::text(file);
        QVERIFY(text.contains(QStringLiteral("Gyide")));
        QVERIFY(text.contains(second));
    }

    // A save merged into the topic as it was cut writes nothing once the
    // topic changed in the file since: the writer merges again.
    void replaceOfATopicChangedSinceTheCutIsOutdated()
    {
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        QVERIFY(TestSupport::writeAll(file, FilterFixture::utf16(Written)));
        StoredTopic stored(file, QStringLiteral("topic2"));
        QVERIFY(stored.read());
        const QString cut = stored.xml();
        QCOMPARE(stored.base(), cut);
        const QByteArray other = FilterFixture::utf16(QString(Written).replace(QStringLiteral(">Old<"), QStringLiteral(">Odd<")));
        QVERIFY(writeInPlace(file, other));
        WorkFile work = WorkFile::ofProject(fixture.file(QStringLiteral("Book.vlp")), file);

        QCOMPARE(stored.replace(work, Saved), WorkFile::Outdated);

        QCOMPARE(TestSupport::readAll(file), other);
        QVERIFY(!QFile::exists(work.path()));
        // The base stays where the writer started; the cut follows the file.
        QCOMPARE(stored.base(), cut);
        QVERIFY(stored.update());
        QCOMPARE(stored.xml(), QString(cut).replace(QStringLiteral(">Old<"), QStringLiteral(">Odd<")));
        QCOMPARE(stored.base(), cut);
    }

    // The save reads its work file back before it takes the file's place: a
    // byte that reached the disk otherwise than meant, in the file's own
    // bytes around the topic or in the topic, or bytes after the chapter's
    // end, fail the save; the chapter file and the text held stay as they
    // were, and no work file is left.
    void replaceKeepsNothingThatReadsBackOtherwise_data()
    {
        QTest::addColumn<QString>("flipped"); // the text whose first byte is written changed; "": bytes after the end
        QTest::newRow("before the topic") << QStringLiteral("Guide");
        QTest::newRow("after the topic") << QStringLiteral("</subchapter>");
        QTest::newRow("in the topic") << QStringLiteral("new");
        QTest::newRow("bytes after the chapter") << QString();
    }

    void replaceKeepsNothingThatReadsBackOtherwise()
    {
        QFETCH(QString, flipped);
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        QVERIFY(TestSupport::writeAll(file, FilterFixture::utf16(Written)));
        const QByteArray before = TestSupport::readAll(file);
        StoredTopic stored(file, QStringLiteral("topic2"));
        QVERIFY(readSettled(stored));
        const QString cut = stored.xml();
        const QString meant = QString(Written).replace(Topic2, Saved);
        WorkFile work = WorkFile(fixture.workFile());
        {
            std::optional<FlippedByte> flippedOnDisk;
            std::optional<TrailingBytes> trailingOnDisk;
            if (flipped.isEmpty()) {
                trailingOnDisk.emplace();
            } else {
                QCOMPARE(meant.count(flipped), 1);
                // After the byte-order mark, two bytes a character.
                flippedOnDisk.emplace(2 + 2 * meant.indexOf(flipped));
            }
            QCOMPARE(stored.replace(work, Saved), WorkFile::Failed);
        }
        QVERIFY2(work.errorString().contains(QStringLiteral("read back")), qPrintable(work.errorString()));
        QCOMPARE(TestSupport::readAll(file), before);
        QVERIFY(!QFile::exists(fixture.workFile()));
        QVERIFY(stored.isCurrent());
        QCOMPARE(stored.xml(), cut);
        // Once the disk writes what it is given, the same save goes through.
        fixture.checkRewrite(stored.replace(work, Saved), file, {}, meant);
    }

    // Another program's change to the chapter file, made after the topic was
    // cut or after this program's last save of it, in place or by a rename,
    // is never written over: the save puts the topic into the file as it is.
    void replaceKeepsAnotherProgramsChange_data()
    {
        QTest::addColumn<bool>("savedBefore");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("after the cut, in place") << false << true;
        QTest::newRow("after the cut, renamed over") << false << false;
        QTest::newRow("after a save, in place") << true << true;
        QTest::newRow("after a save, renamed over") << true << false;
    }

    void replaceKeepsAnotherProgramsChange()
    {
        QFETCH(bool, savedBefore);
        QFETCH(bool, inPlace);
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        QVERIFY(TestSupport::writeAll(file, FilterFixture::utf16(Written)));
        StoredTopic stored(file, QStringLiteral("topic2"));
        QVERIFY(stored.read());
        QString current = Written;
        WorkFile work = WorkFile(fixture.workFile());
        if (savedBefore) {
            QCOMPARE(stored.replace(work, Saved), WorkFile::Replaced);
            current.replace(Topic2, Saved);
        }
        // Within the clock tick of the cut or the save: only the bytes tell.
        const QString theirs = QString(current).replace(QStringLiteral("Guide"), QStringLiteral("Gyide"));
        QVERIFY(inPlace ? writeInPlace(file, FilterFixture::utf16(theirs)) : Utf16Writer::replace(file, theirs));

        const QString mine = QString(Saved).replace(QStringLiteral("new"), QStringLiteral("mine"));
        QCOMPARE(stored.replace(work, mine), WorkFile::Replaced);

        const QString now = FilterFixture::text(file);
        QVERIFY2(now.contains(QStringLiteral("Gyide")), qPrintable(now));
        QVERIFY2(now.contains(mine), qPrintable(now));
        QVERIFY(!QFile::exists(fixture.workFile()));
    }

    // The save after a save merges into the document it kept of the topic
    // while the file still holds that text; a change of the file since
    // drops it, and the topic is loaded as the file has it now.
    void readAgainTakesTheKeptDocumentOnlyWhileTheFileHoldsIt_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("file as saved") << false;
        QTest::newRow("topic changed by another program") << true;
    }

    void readAgainTakesTheKeptDocumentOnlyWhileTheFileHoldsIt()
    {
        QFETCH(bool, changed);
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        QVERIFY(TestSupport::writeAll(file, FilterFixture::utf16(Written)));
        StoredTopic stored(file, QStringLiteral("topic2"));
        QVERIFY(stored.read());
        WorkFile work = WorkFile(fixture.workFile());
        QCOMPARE(stored.replace(work, Saved), WorkFile::Replaced);
        XmlDocument kept;
        QVERIFY(TopicLanguage::load(kept, Saved));
        // A mark the file's text lacks shows which document the save merges into.
        kept.documentElement().setAttribute(QStringLiteral("kept"), QStringLiteral("yes"));
        const QString keptTopic = kept.documentElement().xml();
        stored.keep(kept);
        // A copy is kept: what the caller does to its document later is not in it.
        kept.documentElement().setAttribute(QStringLiteral("kept"), QStringLiteral("changed later"));
        const QString theirs = QString(Saved).replace(QStringLiteral("Mitte"), QStringLiteral("Mittel"));
        if (changed)
            QVERIFY(writeInPlace(file, FilterFixture::utf16(QString(Written).replace(Topic2, theirs))));

        XmlDocument read;
        XmlDocument now;
        const XmlNode shown = TopicLanguage::readAgain(stored, read, now);

        QCOMPARE(now.documentElement().xml(), changed ? theirs : keptTopic);
        QCOMPARE(shown.xml(), changed ? Saved : keptTopic);
        // Handed over once: the next save loads the text.
        QVERIFY(stored.takeKept().documentElement().isNull());
    }

    // The bytes a cut parsed are those the first save splices into: the
    // chapter file is read once for both, while its times vouch for it.
    void cutReadsTheFileOnceForTheFirstSave()
    {
        FileStamp::setClock([] { return std::numeric_limits<qint64>::max(); });
        const auto clock = qScopeGuard([] { FileStamp::setClock(nullptr); });
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        QVERIFY(TestSupport::writeAll(file, FilterFixture::utf16(Written)));
        const CountedReads counted;
        StoredTopic stored(file, QStringLiteral("topic2"));
        QVERIFY(stored.read());
        QVERIFY(!stored.xml().isEmpty());
        WorkFile work = WorkFile(fixture.workFile());
        QCOMPARE(stored.replace(work, Saved), WorkFile::Replaced);
        QCOMPARE(counted.count(file), 1);
        // Spliced into the bytes as the file has them.
        QCOMPARE(TestSupport::readAll(file), FilterFixture::utf16(QString(Written).replace(Topic2, Saved)));
    }

    // A merged document is kept itself for the next save, merge after
    // merge, until it has had MergesKept of them: then a copy is kept, which
    // holds nothing of what the merges replaced, and counts from nought.
    void keptMergedDocumentIsCopiedAfterSoManyMerges()
    {
        StoredTopic stored;
        XmlDocument shown;
        QVERIFY(TopicLanguage::load(shown, Saved));
        stored.keep(shown);
        XmlNode last;
        for (int save = 1; save <= 2 * StoredTopic::MergesKept + 1; ++save) {
            XmlDocument document = stored.takeKept();
            XmlNode element = document.documentElement();
            QVERIFY(!element.isNull());
            if (save > 1) {
                const bool copied = (save - 1) % StoredTopic::MergesKept == 0;
                QCOMPARE(element == last, !copied);
                QCOMPARE(element.getAttribute(QStringLiteral("save")), QString::number(save - 1));
            }
            element.setAttribute(QStringLiteral("save"), QString::number(save));
            last = element;
            stored.keepMerged(std::move(document));
        }
    }

    void replaceOfATopicNoLongerThereChangesNothing()
    {
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        const QByteArray before = TestSupport::readAll(file);
        StoredTopic stored(file, QStringLiteral("topic99"));
        QVERIFY(stored.read());
        WorkFile work = WorkFile(fixture.projectFolder() + QStringLiteral("vellumor.xml"));
        fixture.checkRewrite(stored.replace(work, Saved), file, before, QString());
    }
};

QTEST_GUILESS_MAIN(tst_storedtopic)
#include "tst_storedtopic.moc"
