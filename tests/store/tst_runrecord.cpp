#include "common/KilledAtStep.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/fs/FileReplace.h"
#include "platform/fs/FolderListing.h"
#include "platform/fs/RunMark.h"
#include "store/BookRemoval.h"
#include "store/ChangeJournal.h"
#include "store/ProjectLock.h"
#include "store/RunRecord.h"
#include "store/StagedRewrite.h"
#include "store/WorkFile.h"
#include "store/NewProject.h"
#include "store/mCommon.h"
#include "support/EndedRun.h"
#include "support/ProjectWrites.h"
#include "support/SecondProcess.h"
#include "support/StoreFixture.h"

#include <QDirIterator>
#include <QtTest>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The folders the look for leftovers lists, in order, while it lives.
class CountedListing : public FolderListing
{
public:
    CountedListing() { setFolderListing(this); }
    ~CountedListing() override { setFolderListing(nullptr); }
    CountedListing(const CountedListing &) = delete;
    CountedListing &operator=(const CountedListing &) = delete;

    QFileInfoList entries(const QString &folder) override
    {
        m_listed << QDir::cleanPath(folder);
        return FolderListing::entries(folder);
    }
    QStringList listed() const { return m_listed; }

private:
    QStringList m_listed;
};

// A project with a chapter file and, in each language's image folder,
// pictures: as many as given.
void addChapterAndPictures(const StoreFixture &fixture, int pictures = 3)
{
    QVERIFY(QFile::copy(TestSupport::fixture(QStringLiteral("filters/chapter1.xml")),
                        fixture.projectFolder() + QStringLiteral("chapter1.xml")));
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("de")}) {
        const QString folder = fixture.projectFolder() + QStringLiteral("img/") + language;
        QVERIFY(QDir().mkpath(folder));
        for (int picture = 0; picture < pictures; ++picture)
            QVERIFY(TestSupport::writeAll(folder + QStringLiteral("/picture%1.png").arg(picture), "png"));
    }
}

// One of the project's folders moved to another disk, a link in its place,
// as a user keeps a book elsewhere.
void linkAway(const StoreFixture &fixture, const QString &relative, const QTemporaryDir &disk)
{
    if (relative.isEmpty())
        return;
    const QString moved = disk.filePath(QFileInfo(relative).fileName());
    QVERIFY(QDir().rename(fixture.path(relative), moved));
    QVERIFY(QFile::link(moved, fixture.path(relative)));
}

// Files and folders of the user's whose names look like what a run leaves,
// some empty, some not, in each of the project's folders and beside it.
QStringList leaveUserFiles(const StoreFixture &fixture)
{
    const QString book = fixture.projectFolder();
    const QStringList files{fixture.path(QStringLiteral(".Book.vlp.Ab12Cd")), fixture.path(QStringLiteral(".Book.Zy98Xw/notes.txt")),
                            fixture.path(QStringLiteral(".Ghost.vlp.Abc123")), fixture.path(QStringLiteral(".Ghost.backup/notes.txt")),
                            book + QStringLiteral(".chapter1.xml.Ab12Cd"), book + QStringLiteral("vellumor-Ab12Cd.xml"),
                            book + QStringLiteral("vellumor.xml"), book + QStringLiteral("img/.fr.Ab12Cd/picture.png"),
                            book + QStringLiteral("img/en/.import-Ab12Cd"), book + QStringLiteral("img/de/.H2.Qw3Er4")};
    for (const QString &file : files) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        TestSupport::writeAll(file, file.contains(QStringLiteral("Ab12Cd")) ? QByteArray() : "the user's own");
    }
    // A probe's empty form, as a folder.
    QDir().mkpath(book + QStringLiteral("img/.img.Zz9Yy8"));
    return files + QStringList{book + QStringLiteral("img/.img.Zz9Yy8")};
}

// The run mark a leftover's name carries (RunMark::fill).
QString markOf(const QString &leftover)
{
    QString name = QFileInfo(leftover).fileName();
    if (name.endsWith(QStringLiteral(".xml")))
        name.chop(4);
    return name.right(RunMark::Size + 6).left(RunMark::Size);
}

bool allExist(const QStringList &paths)
{
    return std::all_of(paths.cbegin(), paths.cend(), [](const QString &path) { return QFileInfo::exists(path); });
}

bool noneExists(const QStringList &paths)
{
    return std::none_of(paths.cbegin(), paths.cend(), [](const QString &path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); });
}

// What comes after the run that ended: a write or an open, by another program.
using Next = std::function<bool(const StoreFixture &)>;

Next opening()
{
    return [](const StoreFixture &fixture) {
        ScopedScriptedDialogs script;
        script.answer(Dialogs::Yes);
        return mCommon::MayOpenProject(fixture.projectFile());
    };
}

// A write of the project's kind of file, done.
Next written(const ProjectWrites::Write &write)
{
    return [write](const StoreFixture &fixture) { return write(fixture) == "done"; };
}

Next changeOfSeveralFiles()
{
    return [](const StoreFixture &fixture) {
        ScopedScriptedDialogs script;
        StagedRewrite change(fixture.projectFile(), QStringLiteral("Two files"));
        return change.stage(fixture.projectFolder() + QStringLiteral("chapter9.xml"), u"<chapter/>") == WorkFile::Staged
            && change.stage(fixture.projectFile(), StoreFixture::text(fixture.projectFile())) == WorkFile::Staged
            && change.commit();
    };
}

// Every next step, by name.
QList<QPair<const char *, Next>> nextSteps()
{
    return {{"open", opening()},
            {"chapter save", written(ProjectWrites::chapterFile())},
            {"project file write", written(ProjectWrites::projectFile())},
            {"book file write", written(ProjectWrites::bookFile())},
            {"change of several files", changeOfSeveralFiles()}};
}

// A run of a program on the project, which may be killed at any step.
using Work = std::function<void(const StoreFixture &)>;

Work takeAndRelease()
{
    return [](const StoreFixture &fixture) {
        ProjectLock::take(fixture.projectFile(), QStringLiteral("Translator"));
        ProjectLock::release(fixture.projectFile());
    };
}

// A step of the next program, held as an open holds the project.
Work holding(const Next &step)
{
    return [step](const StoreFixture &fixture) {
        ProjectLock::take(fixture.projectFile(), QStringLiteral("Translator"));
        step(fixture);
        ProjectLock::release(fixture.projectFile());
    };
}

Work deleteBook()
{
    return [](const StoreFixture &fixture) {
        ScopedScriptedDialogs script;
        BookRemoval::remove(fixture.projectFile());
    };
}

QList<QPair<const char *, Work>> works()
{
    return {{"take and release", takeAndRelease()},
            {"chapter save", holding(written(ProjectWrites::chapterFile()))},
            {"project file write", holding(written(ProjectWrites::projectFile()))},
            {"Delete Book", deleteBook()}};
}

// Every file and folder beside and below the project file, by relative path.
QStringList entriesOf(const StoreFixture &fixture)
{
    const QDir folder(QFileInfo(fixture.projectFile()).absolutePath());
    QStringList found;
    QDirIterator entries(folder.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        found << folder.relativeFilePath(entries.next());
    found.sort();
    return found;
}

// A project to run work on: with a chapter file and pictures, and another
// project beside it.
void prepare(const StoreFixture &fixture)
{
    addChapterAndPictures(fixture);
    NewProject::write([&] {
        cBook book = StoreFixture::newBook({}, {});
        book.setProjectFile(fixture.path(QStringLiteral("Other.vlp")));
        return book;
    }());
}

} // namespace

Q_DECLARE_METATYPE(Next)
Q_DECLARE_METATYPE(Work)

// What a program killed amid its writes left goes with the next write or
// open of the project by any program, as the records the run kept beside
// the project show it, wherever the project's folders are linked to; files
// that only look like it stay, whatever their names. A write that finds no
// run ended looks into no folder.
class tst_runrecord : public QObject
{
    Q_OBJECT

private slots:
    void init() { mCommon::CurrentLanguage = QStringLiteral("en"); }

    void endedRunLeftoversGo_data()
    {
        QTest::addColumn<Next>("next");
        QTest::addColumn<QString>("linked");
        QTest::addColumn<QString>("program");
        const QStringList linkedFolders{QString(), QStringLiteral("Book"), QStringLiteral("Book/img"), QStringLiteral("Book/img/en")};
        for (const auto &[name, next] : nextSteps())
            for (const QString &linked : linkedFolders) {
                const QByteArray where = linked.isEmpty() ? QByteArray("no link") : linked.toUtf8() + " linked";
                QTest::addRow("%s, %s, a holder", name, where.constData()) << next << linked << QStringLiteral("Translator");
                QTest::addRow("%s, %s, no holder", name, where.constData()) << next << linked << QString();
            }
    }

    void endedRunLeftoversGo()
    {
        QFETCH(Next, next);
        QFETCH(QString, linked);
        QFETCH(QString, program);
        StoreFixture fixture;
        addChapterAndPictures(fixture);
        QTemporaryDir disk;
        QTemporaryDir outside;
        linkAway(fixture, linked, disk);
        // A link inside the project to a folder of the user's elsewhere.
        QVERIFY(QFile::link(outside.path(), fixture.projectFolder() + QStringLiteral("notes")));
        const QString outsideFile = outside.filePath(QStringLiteral(".chapter1.xml.Ab12Cd"));
        QVERIFY(TestSupport::writeAll(outsideFile, "the user's own"));
        const QStringList own = leaveUserFiles(fixture);
        const QStringList left = EndedRun::leave(fixture.projectFile(), EndedRun::All, program);
        // Beside the chapter file and the project file, a fresh one, a picture's copy for each language, a staged folder.
        QCOMPARE(left.size(), 6);
        QVERIFY(allExist(left));
        // A link bearing the ended run's mark, to the user's folder elsewhere:
        // no run makes links, so it stays, and what it leads to too.
        const QString markedLink = fixture.projectFolder() + QStringLiteral(".notes-") + markOf(left.first())
                                   + QStringLiteral("Qq1Qq1");
        QVERIFY(QFile::link(outside.path(), markedLink));

        QVERIFY(next(fixture));

        QVERIFY2(noneExists(left), qPrintable(left.join(QLatin1Char('\n'))));
        QVERIFY(allExist(own));
        QVERIFY(QFileInfo(markedLink).isSymLink());
        QVERIFY(QFile::exists(outsideFile));
        QCOMPARE(QFileInfo(disk.path()).exists(), true);
    }

    // A write or an open that finds no run ended looks into no folder, the
    // pictures' least of all; one that finds one looks once into the
    // project's folders for what it left, and the next one looks nowhere
    // again. A look at the files for a follow removes nothing.
    void writeLooksIntoNoFolder_data()
    {
        QTest::addColumn<Next>("next");
        for (const auto &[name, next] : nextSteps())
            QTest::addRow("%s", name) << next;
    }

    void writeLooksIntoNoFolder()
    {
        QFETCH(Next, next);
        StoreFixture fixture;
        addChapterAndPictures(fixture, 200);
        {
            const CountedListing listing;
            QVERIFY(next(fixture));
            QCOMPARE(listing.listed(), QStringList());
        }
        const QStringList left = EndedRun::leave(fixture.projectFile(), EndedRun::Rewrite);
        const QString images = ProjectPath(fixture.projectFile()).projectFolder() + QStringLiteral("/img");
        // The image folder, for its languages' folders; then each folder once.
        const QStringList looked = QStringList{images} + ProjectPath(fixture.projectFile()).workFolders();
        {
            const CountedListing listing;
            QCOMPARE(ChangeJournal::settleBeforeReading(fixture.projectFile()), QString());
            QCOMPARE(listing.listed(), QStringList());
            QVERIFY(allExist(left));
        }
        {
            const CountedListing listing;
            QVERIFY(next(fixture));
            QVERIFY(noneExists(left));
            QCOMPARE(listing.listed(), looked);
        }
        const CountedListing listing;
        QVERIFY(next(fixture));
        QCOMPARE(listing.listed(), QStringList());
    }

    // The files another run works on stay, whatever writes or opens
    // meanwhile; that run ended as it should, its record is gone and the
    // live file with it.
    void filesOfALiveRunStay()
    {
        StoreFixture fixture;
        addChapterAndPictures(fixture);
        const QString projectFile = fixture.projectFile();
        const QString chapter = fixture.projectFolder() + QStringLiteral("chapter1.xml");
        SecondProcess working([&](const SecondProcess::Ready &ready) {
            const RunRecord::Scope record{ProjectPath(projectFile)};
            const WorkFileLock work = FileReplace::reserveBeside(chapter, chapter, 0200, nullptr);
            ready();
            return QFileInfo(work.path()).fileName().toUtf8();
        });
        working.start();
        working.waitReady();
        for (const auto &[name, next] : nextSteps())
            QVERIFY2(next(fixture), name);
        const QStringList workFiles = QDir(fixture.projectFolder()).entryList({QStringLiteral(".chapter1.xml.*")}, QDir::Files | QDir::Hidden);
        working.letGo();
        QCOMPARE(workFiles, QStringList{QString::fromUtf8(working.answer())});
        QVERIFY(!QFileInfo::exists(ProjectLock::livePathFor(projectFile)));
    }

    void killedAtEveryStep_data()
    {
        QTest::addColumn<Work>("work");
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        for (const auto &[name, work] : works()) {
            StoreFixture fixture;
            prepare(fixture);
            const QStringList before = entriesOf(fixture);
            const int steps = KilledAtStep::stepsOf([&, work = work] { work(fixture); });
            const QStringList after = entriesOf(fixture);
            for (int stopAt = 1; stopAt <= steps; ++stopAt)
                QTest::addRow("%s, killed at step %d", name, stopAt) << work << stopAt << before << after;
        }
    }

    // A program killed at any step of a write (a work file made and not
    // filled yet, filled and not synced, synced and not renamed, an old
    // content set aside): once another program has opened and closed the
    // project and the project beside it, nothing is left but what the
    // projects hold before or after the write.
    void killedAtEveryStep()
    {
        QFETCH(Work, work);
        QFETCH(int, stopAt);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        StoreFixture fixture;
        prepare(fixture);
        QVERIFY(KilledAtStep::killedAt(stopAt, [&] { work(fixture); }));
        for (const QString &projectFile : {fixture.projectFile(), fixture.path(QStringLiteral("Other.vlp"))}) {
            if (!QFileInfo::exists(projectFile))
                continue;
            ScopedScriptedDialogs script;
            script.answer(Dialogs::Yes);
            if (mCommon::MayOpenProject(projectFile) && mCommon::TakeProject(projectFile, QStringLiteral("Author")))
                mCommon::ReleaseProject(projectFile);
        }
        const QStringList now = entriesOf(fixture);
        QStringList stray = now;
        stray.removeIf([&](const QString &entry) { return before.contains(entry) || after.contains(entry); });
        QVERIFY2(stray.isEmpty(), qPrintable(stray.join(QLatin1Char('\n'))));
        // No record is left of the run that ended.
        QVERIFY(!QFileInfo::exists(ProjectLock::livePathFor(fixture.projectFile())));
    }

    // The names of a run's files carry its mark, and only they do.
    void marksInNames()
    {
        const QString mark = RunMark::current();
        QCOMPARE(mark.size(), RunMark::Size);
        for (const QString &nameTemplate : {QStringLiteral(".chapter1.xml.XXXXXX"), QStringLiteral("vellumor-XXXXXX.xml"),
                                            QStringLiteral(".import-XXXXXX")}) {
            const QString name = RunMark::fill(nameTemplate);
            QVERIFY2(RunMark::carries(name, mark), qPrintable(name));
            QVERIFY(name != RunMark::fill(nameTemplate));
        }
        QVERIFY(!RunMark::carries(QStringLiteral(".Ghost.backup"), mark));
        QVERIFY(!RunMark::carries(QStringLiteral(".chapter1.xml.") + mark, mark));
        QVERIFY(!RunMark::carries(QStringLiteral("x") + mark + QStringLiteral("Ab12Cd"), mark));
        // A forked process has a mark of its own.
        int answer[2];
        QVERIFY(::pipe(answer) == 0);
        const pid_t child = ::fork();
        if (child == 0) {
            const QByteArray own = RunMark::current().toLatin1();
            (void)!::write(answer[1], own.constData(), own.size());
            ::_exit(0);
        }
        ::close(answer[1]);
        char buffer[16] = {};
        (void)!::read(answer[0], buffer, sizeof buffer - 1);
        ::close(answer[0]);
        ::waitpid(child, nullptr, 0);
        QVERIFY(QString::fromLatin1(buffer) != mark);
        QCOMPARE(QString::fromLatin1(buffer).size(), RunMark::Size);
    }
};

QTEST_GUILESS_MAIN(tst_runrecord)
#include "tst_runrecord.moc"
