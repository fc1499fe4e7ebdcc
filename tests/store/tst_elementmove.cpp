#include "common/CountedRenames.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "store/ElementMove.h"
#include "store/StagedRewrite.h"
#include "store/StoredTopic.h"
#include "store/StructureCommand.h"
#include "store/mCommon.h"
#include "support/FilterFixture.h"

#include <QtTest>

namespace {

using Snapshot = QMap<QString, QByteArray>;

// A move of the fixture's chapter files: the element, its insertion and the
// place it goes to.
struct Move
{
    ElementMove::Element moved;
    qint32 insert;
    ElementMove::Element target;
};

ElementMove::Element element(const FilterFixture &fixture, const QString &file, const QString &name, const QString &id)
{
    return {fixture.file(file), name, id};
}

// The moves by name; chapter.xml holds topic1, sub1 (sub2 with topic3,
// topic5), topic2 and sub3 (sub4); chapter1.xml and chapter2.xml hold titles only.
Move move(const FilterFixture &fixture, const QString &name)
{
    const QString chapter = QStringLiteral("chapter.xml");
    const QString topic = QStringLiteral("topic");
    const QString subchapter = QStringLiteral("subchapter");
    const ElementMove::Element root1 = element(fixture, QStringLiteral("chapter1.xml"), QStringLiteral("chapter"), {});
    if (name == QLatin1String("topic into another file"))
        return {element(fixture, chapter, topic, QStringLiteral("topic2")), InsertTopicInto, root1};
    if (name == QLatin1String("subchapter into another file"))
        return {element(fixture, chapter, subchapter, QStringLiteral("sub3")), InsertChapterInto,
                element(fixture, QStringLiteral("chapter2.xml"), QStringLiteral("chapter"), {})};
    if (name == QLatin1String("topic before a topic of its file"))
        return {element(fixture, chapter, topic, QStringLiteral("topic5")), InsertTopicBefore,
                element(fixture, chapter, topic, QStringLiteral("topic1"))};
    if (name == QLatin1String("subchapter before its parent"))
        return {element(fixture, chapter, subchapter, QStringLiteral("sub2")), InsertChapterBefore,
                element(fixture, chapter, subchapter, QStringLiteral("sub1"))};
    // A subchapter before a topic inserts by the topic command.
    return {element(fixture, chapter, subchapter, QStringLiteral("sub1")), InsertTopicBefore,
            element(fixture, chapter, topic, QStringLiteral("topic2"))};
}

const QStringList Moves{QStringLiteral("topic into another file"), QStringLiteral("subchapter into another file"),
                        QStringLiteral("topic before a topic of its file"),
                        QStringLiteral("subchapter before its parent"),
                        QStringLiteral("subchapter before a topic of its file")};

QString stored(const ElementMove::Element &element)
{
    StoredTopic topic(element.chapterFile, element.id, element.name);
    return topic.read() ? topic.xml() : QStringLiteral("unreadable");
}

// Runs the move as Author's drop does: one change, committed.
bool runMove(const FilterFixture &fixture, const QString &name, QString *error = nullptr)
{
    const Move planned = move(fixture, name);
    StagedRewrite change(fixture.projectFile(), QStringLiteral("Moving \"%1\"").arg(planned.moved.id));
    const bool committed = ElementMove::stage(change, planned.moved, stored(planned.moved), planned.insert, planned.target)
                               == WorkFile::Staged
                        && change.commit();
    if (error)
        *error = change.errorString();
    return committed;
}

} // namespace

// A topic or subchapter moved between or within chapter files: both places
// change in one commit, and a run killed at any rename leaves, after the
// next open, the files as they were or as the move makes them, byte for byte.
class tst_elementmove : public QObject
{
    Q_OBJECT

    QMap<QString, ChangeStates> m_states;

private slots:
    void initTestCase()
    {
        mCommon::CurrentLanguage = QStringLiteral("en");
        for (const QString &name : Moves) {
            FilterFixture fixture;
            QVERIFY(TestSupport::writeAll(fixture.projectFile(), "project"));
            m_states[name] = CountedRenames::reference([&] { return fixture.snapshot(); },
                                                       [&] { return runMove(fixture, name); });
            QVERIFY2(!m_states[name].after.isEmpty(), qPrintable(name));
        }
    }

    // The element leaves its place with all it holds and is stored at the
    // new one, once, with the text it had; a file that holds both places
    // is rewritten once.
    void moves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("renames");
        // The journal, then two renames for each file: old content aside, new in place.
        QTest::newRow("topic into another file") << Moves[0] << 1 + 2 + 2;
        QTest::newRow("subchapter into another file") << Moves[1] << 1 + 2 + 2;
        QTest::newRow("topic before a topic of its file") << Moves[2] << 1 + 2;
        QTest::newRow("subchapter before its parent") << Moves[3] << 1 + 2;
        QTest::newRow("subchapter before a topic of its file") << Moves[4] << 1 + 2;
    }
    void moves()
    {
        QFETCH(QString, name);
        QFETCH(int, renames);
        FilterFixture fixture;
        QVERIFY(TestSupport::writeAll(fixture.projectFile(), "project"));
        const Move planned = move(fixture, name);
        const QString text = stored(planned.moved);
        QVERIFY(!text.isEmpty());
        QVERIFY(runMove(fixture, name));
        QCOMPARE(m_states.value(name).renames, renames);
        // Found again in the file it went to, not left in the other.
        const ElementMove::Element there{planned.target.chapterFile, planned.moved.name, planned.moved.id};
        QCOMPARE(stored(there), text);
        if (there.chapterFile != planned.moved.chapterFile)
            QCOMPARE(stored(planned.moved), QString());
        // The stored text itself, once: before its target, or last in the file's chapter.
        const QString after = FilterFixture::text(planned.target.chapterFile);
        QCOMPARE(after.count(text), 1);
        QCOMPARE(after.count(QStringLiteral("id=\"%1\"").arg(planned.moved.id)), 1);
        QVERIFY(FilterFixture::reparses(planned.target.chapterFile));
        const qsizetype at = after.indexOf(text);
        if (planned.insert == InsertTopicBefore || planned.insert == InsertChapterBefore)
            QVERIFY(at < after.indexOf(QStringLiteral("id=\"%1\"").arg(planned.target.id)));
        else
            QVERIFY(after.mid(at + text.size()).trimmed().startsWith(QLatin1String("</chapter>")));
        QCOMPARE(fixture.snapshot(), m_states.value(name).after);
    }

    void killedAtEveryRename_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("stopAt");
        for (const QString &name : Moves)
            for (int stopAt = 1; stopAt <= m_states.value(name).renames; ++stopAt)
                QTest::addRow("%s, killed at rename %d", qPrintable(name), stopAt) << name << stopAt;
    }

    // Killed before the journal is in place: nothing moved. After: the next
    // open finishes the move. Either way nothing is left beside the files.
    void killedAtEveryRename()
    {
        QFETCH(QString, name);
        QFETCH(int, stopAt);
        FilterFixture fixture;
        QVERIFY(TestSupport::writeAll(fixture.projectFile(), "project"));
        QVERIFY(CountedRenames::killedAt(stopAt, [&] { runMove(fixture, name); }));

        ScopedScriptedDialogs script;
        QVERIFY(mCommon::RecoverInterruptedChange(fixture.projectFile()));
        const ChangeStates &states = m_states.value(name);
        QCOMPARE(fixture.snapshot(), stopAt == 1 ? states.before : states.after);
        QCOMPARE(script.messages().size(), stopAt == 1 ? 0 : 1);
    }

    void failedAtEveryRename_data()
    {
        killedAtEveryRename_data();
    }

    // A rename the disk refuses: both files as they were, nothing beside them.
    void failedAtEveryRename()
    {
        QFETCH(QString, name);
        QFETCH(int, stopAt);
        FilterFixture fixture;
        QVERIFY(TestSupport::writeAll(fixture.projectFile(), "project"));
        CountedRenames counted(stopAt, CountedRenames::At::Fail);
        QString error;
        QVERIFY(!runMove(fixture, name, &error));
        QVERIFY2(error.contains(QStringLiteral("The disk refused the rename")), qPrintable(error));
        QCOMPARE(fixture.snapshot(), m_states.value(name).before);
    }

    // A place that is not in its file: the cut staged before is discarded
    // and nothing changes.
    void targetNotFound_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("in another file") << QStringLiteral("chapter1.xml");
        QTest::newRow("in its file") << QStringLiteral("chapter.xml");
    }
    void targetNotFound()
    {
        QFETCH(QString, file);
        FilterFixture fixture;
        QVERIFY(TestSupport::writeAll(fixture.projectFile(), "project"));
        const Snapshot before = fixture.snapshot();
        const ElementMove::Element moved = element(fixture, QStringLiteral("chapter.xml"), QStringLiteral("topic"),
                                                   QStringLiteral("topic2"));
        StagedRewrite change(fixture.projectFile(), QStringLiteral("Moving"));
        QCOMPARE(ElementMove::stage(change, moved, stored(moved), InsertTopicBefore,
                                    element(fixture, file, QStringLiteral("topic"), QStringLiteral("topic9"))),
                 WorkFile::NotFound);
        QVERIFY(change.commit());
        QCOMPARE(fixture.snapshot(), before);
    }
};

QTEST_MAIN(tst_elementmove)
#include "tst_elementmove.moc"
