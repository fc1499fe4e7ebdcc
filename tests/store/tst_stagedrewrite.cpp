#include "common/FullDisk.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/fs/FileReplace.h"
#include "store/ChangeJournal.h"
#include "store/StagedRewrite.h"
#include "store/cSAXAddLanguage.h"
#include "store/mCommon.h"
#include "support/FilterFixture.h"

#include <QDir>
#include <QtTest>

namespace {

const QStringList Chapters{QStringLiteral("chapter1.xml"), QStringLiteral("chapter2.xml"), QStringLiteral("chapter3.xml")};

QString chapterWithLanguage(int number)
{
    return QStringLiteral("<chapter><title lang=\"en\">C%1</title><title lang=\"de\">K%1</title>"
                          "<title lang=\"fr\">C%1</title></chapter>")
        .arg(number);
}

// Every entry of the folder, hidden work files included.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Several chapter files rewritten as one change: all of them or none.
class tst_stagedrewrite : public QObject
{
    Q_OBJECT

    struct Project
    {
        FilterFixture fixture;
        QStringList before; // folder entries
        QList<QByteArray> bytes; // of the chapter files

        Project()
        {
            before = entries(fixture.projectFolder());
            for (const QString &chapter : Chapters)
                bytes << TestSupport::readAll(fixture.file(chapter));
        }
        QString file(int index) const { return fixture.file(Chapters.at(index)); }
        // Nothing written: every chapter keeps its bytes, no work file left.
        void checkUnchanged() const
        {
            QCOMPARE(entries(fixture.projectFolder()), before);
            for (int i = 0; i < Chapters.size(); ++i)
                QCOMPARE(TestSupport::readAll(file(i)), bytes.at(i));
        }
    };

    cSAXAddLanguage m_filter;

private slots:
    void init()
    {
        mCommon::CurrentLanguage = QStringLiteral("en");
        m_filter.Lang(QStringLiteral("fr"));
    }
    void cleanup() { mCommon::CurrentLanguage.clear(); }

    // Staging writes only work files; commit puts every one in its file's place.
    void commitReplacesEveryFile()
    {
        Project project;
        StagedRewrite staged(project.fixture.projectFile(), QStringLiteral("Adding French"));
        for (int i = 0; i < Chapters.size(); ++i)
            QCOMPARE(staged.stage(project.file(i), m_filter), WorkFile::Staged);

        const QStringList during = entries(project.fixture.projectFolder());
        QCOMPARE(during.size(), project.before.size() + Chapters.size());
        for (const QString &chapter : Chapters)
            QCOMPARE(during.filter(QRegularExpression(QLatin1String("^\\.") + QRegularExpression::escape(chapter)
                                                      + QLatin1String("\\.[a-z0-9]{8}[A-Za-z0-9]{6}$")))
                         .size(),
                     1);
        for (int i = 0; i < Chapters.size(); ++i)
            QCOMPARE(TestSupport::readAll(project.file(i)), project.bytes.at(i));

        QVERIFY(staged.commit());
        QCOMPARE(entries(project.fixture.projectFolder()), project.before);
        for (int i = 0; i < Chapters.size(); ++i) {
            QCOMPARE(FilterFixture::text(project.file(i)), chapterWithLanguage(i + 1));
            QCOMPARE(QFile::permissions(project.file(i)) & (QFile::WriteOwner | QFile::ReadOther),
                     QFile::WriteOwner | QFile::ReadOther);
        }
    }

    // A file that does not parse, wherever it comes: its message is shown,
    // every file keeps its bytes and no work file is left.
    void failureChangesNothing_data()
    {
        QTest::addColumn<int>("broken");
        QTest::newRow("first") << 0;
        QTest::newRow("middle") << 1;
        QTest::newRow("last") << 2;
    }
    void failureChangesNothing()
    {
        QFETCH(int, broken);
        Project project;
        QVERIFY(TestSupport::writeAll(project.file(broken), "<chapter><title lang=\"en\">B</title><topic id=\"t\">"));
        project.bytes[broken] = TestSupport::readAll(project.file(broken));
        ScopedScriptedDialogs script;
        StagedRewrite staged(project.fixture.projectFile(), QStringLiteral("Adding French"));

        WorkFile::Result result = WorkFile::Staged;
        for (int i = 0; i < Chapters.size() && result == WorkFile::Staged; ++i)
            result = staged.stage(project.file(i), m_filter);

        QCOMPARE(result, WorkFile::Failed);
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown().first().caption, QStringLiteral("SAX parser error"));
        QVERIFY(staged.errorString().isEmpty());
        project.checkUnchanged();
        QVERIFY(staged.commit()); // nothing left to commit
        project.checkUnchanged();
    }

    void discardAndLettingGoChangeNothing()
    {
        Project project;
        {
            StagedRewrite staged(project.fixture.projectFile(), QStringLiteral("Adding French"));
            QCOMPARE(staged.stage(project.file(0), m_filter), WorkFile::Staged);
            QCOMPARE(staged.stage(project.file(1), m_filter), WorkFile::Staged);
            staged.discard();
            project.checkUnchanged();
            QCOMPARE(staged.stage(project.file(2), m_filter), WorkFile::Staged);
        }
        project.checkUnchanged();
    }

    // A work file that cannot be made ends the staging with its reason.
    void workFileThatCannotBeMade()
    {
        Project project;
        StagedRewrite staged(project.fixture.projectFile(), QStringLiteral("Adding French"));
        QCOMPARE(staged.stage(project.file(0), m_filter), WorkFile::Staged);
        QCOMPARE(staged.stage(project.fixture.file(QStringLiteral("no folder/chapter.xml")), m_filter), WorkFile::Failed);
        QVERIFY(!staged.errorString().isEmpty());
        project.checkUnchanged();
    }

    // A full disk: the message names the file the user knows, never the
    // hidden work file, with the system's reason; the file keeps its bytes
    // and no work file is left.
    void fullDiskNamesTheFile_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("a chapter rewritten in a change") << QStringLiteral("filter");
        QTest::newRow("a chapter written whole in a change") << QStringLiteral("text");
        QTest::newRow("a file replaced") << QStringLiteral("replace");
    }
    void fullDiskNamesTheFile()
    {
        QFETCH(QString, writer);
        Project project;
        const QString file = project.file(1);
        QString error;
        {
            const FullDisk full;
            StagedRewrite staged(project.fixture.projectFile(), QStringLiteral("Adding French"));
            if (writer == QLatin1String("filter"))
                QCOMPARE(staged.stage(file, m_filter), WorkFile::Failed);
            else if (writer == QLatin1String("text"))
                QCOMPARE(staged.stage(file, QStringLiteral("<chapter/>")), WorkFile::Failed);
            else
                QVERIFY(!FileReplace::replace(file, "<chapter/>", &error));
            if (error.isEmpty())
                error = staged.errorString();
        }
        QCOMPARE(error, QStringLiteral("Cannot write %1: No space left on device").arg(file));
        project.checkUnchanged();
    }

    // A rename that fails (a folder now stands in the second file's place):
    // the file renamed before it is put back, every file keeps its text, no
    // work file or journal is left, and the reason is given.
    void failedRenameIsReported()
    {
        Project project;
        StagedRewrite staged(project.fixture.projectFile(), QStringLiteral("Adding French"));
        for (int i = 0; i < Chapters.size(); ++i)
            QCOMPARE(staged.stage(project.file(i), m_filter), WorkFile::Staged);
        QVERIFY(QFile::remove(project.file(1)));
        QVERIFY(QDir().mkpath(project.file(1) + QStringLiteral("/inside")));

        QVERIFY(!staged.commit());
        QVERIFY(staged.errorString().contains(project.file(1)));
        QCOMPARE(TestSupport::readAll(project.file(0)), project.bytes.at(0));
        QVERIFY(QFileInfo(project.file(1)).isDir());
        QVERIFY(!QFile::exists(ChangeJournal::pathFor(project.fixture.projectFile())));
        QCOMPARE(TestSupport::readAll(project.file(2)), project.bytes.at(2));
        QCOMPARE(entries(project.fixture.projectFolder()), project.before);
    }
};

QTEST_MAIN(tst_stagedrewrite)
#include "tst_stagedrewrite.moc"
