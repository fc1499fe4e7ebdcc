#include "common/CountedRenames.h"
#include "common/FailingRename.h"
#include "common/FullDisk.h"
#include "common/ProjectFiles.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/error/VellumorError.h"
#include "platform/fs/FileAttributes.h"
#include "store/ChangeJournal.h"
#include "store/ProjectLock.h"
#include "store/StagedRewrite.h"
#include "store/cBook.h"
#include "store/cBookFile.h"
#include "store/cProject.h"
#include "store/mCommon.h"
#include "store/mTemplates.h"
#include "support/ProjectWrites.h"
#include "support/SecondProcess.h"
#include "support/StoreFixture.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user the programs run as in the rows of an ordinary user, and root.
const ChildAsUser::User Nobody = ChildAsUser::nobody();
const ChildAsUser::User Root;

using ProjectChange = std::function<void(cProject &)>;
using BookChange = std::function<void(cBookFile &)>;
using Counter = std::function<QString(cProject &)>;

// The words of text, for a table's lists.
QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A project with the chapters "A" (chapter1) and "B" (chapter2).
void addChapters(const StoreFixture &fixture)
{
    fixture.replaceInProject(QStringLiteral("</book>"),
                             QStringLiteral("</book><chapter><title>A</title><id>chapter1</id><file>chapter1.xml</file></chapter>"
                                            "<chapter><title>B</title><id>chapter2</id><file>chapter2.xml</file></chapter>"));
}

// The texts of every element name in the file, in order.
QStringList texts(const QString &path, const QString &name)
{
    QStringList found;
    const QRegularExpression element(QStringLiteral("<%1( lang=\"([^\"]*)\")?>([^<]*)</%1>").arg(name));
    for (const QRegularExpressionMatch &match : element.globalMatch(StoreFixture::text(path)))
        found << (match.captured(2).isEmpty() ? QString() : match.captured(2) + QLatin1Char('=')) + match.captured(3);
    return found;
}

// Gives the fixture's folder and everything in it to user, who then works
// on a project of their own.
void giveTo(const StoreFixture &fixture, const ChildAsUser::User &user)
{
    if (user.uid != 0)
        QVERIFY(ChildAsUser::handTo(QFileInfo(fixture.projectFile()).absolutePath(), user));
}

// A second program's change of the project, made by a cProject of its own
// in a second process; "done" once made.
QByteArray changeInSecondProcess(const QString &projectFile, const ProjectChange &change, const ChildAsUser::User &user)
{
    SecondProcess other(
        [&](const SecondProcess::Ready &) {
            ScopedScriptedDialogs script;
            cProject project;
            if (!project.Load(projectFile))
                return QByteArray("not loaded");
            try {
                change(project);
            } catch (const VellumorError &error) {
                return error.description().toUtf8();
            }
            return QByteArray("done");
        },
        user);
    other.start();
    return other.answer();
}

ProjectChange insertChapter(const QString &title, int number)
{
    return [=](cProject &project) {
        project.InsertChapter(title, QStringLiteral("chapter%1").arg(number), QStringLiteral("chapter%1.xml").arg(number));
    };
}

ProjectChange retitleChapter(const QString &id, const QString &title)
{
    return [=](cProject &project) { project.RetitleChapter(id, title); };
}

ProjectChange insertLanguage(const QString &name, const QString &abbreviation)
{
    return [=](cProject &project) { project.InsertLanguage(name, abbreviation); };
}

ProjectChange removeChapter(const QString &id)
{
    return [=](cProject &project) { project.RemoveChapter(id); };
}

ProjectChange setLock(const QString &id)
{
    return [=](cProject &project) { project.SetLock(id, QStringLiteral("1.2.2024 10:00:00"), QString()); };
}

// Takes count identifiers of counter, one after the other, each on the
// project's file as it is then.
QByteArray takeIdentifiers(const QString &projectFile, const Counter &counter, int count)
{
    ScopedScriptedDialogs script;
    cProject project;
    if (!project.Load(projectFile))
        return {};
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids << counter(project);
    return ids.join(QLatin1Char('\n')).toUtf8();
}

Counter counter(QString (cProject::*getter)())
{
    return [getter](cProject &project) { return (project.*getter)(); };
}

// Inserts the chapter "C" (chapter3) with its new file, one change of the
// project file and the chapter file; true when it was committed, else the
// reason in error.
bool insertChapterC(const QString &projectFile, QString *error = nullptr)
{
    ScopedScriptedDialogs script;
    cProject project;
    if (!project.Load(projectFile))
        return false;
    StagedRewrite change(projectFile, QStringLiteral("Inserting the chapter \"C\""));
    project.JoinChange(change);
    try {
        project.InsertChapter(QStringLiteral("C"), QStringLiteral("chapter3"), QStringLiteral("chapter3.xml"));
    } catch (const VellumorError &failed) {
        if (error)
            *error = failed.description();
        return false;
    }
    const QString chapter = cProject::ProjectFolderOf(projectFile) + QStringLiteral("chapter3.xml");
    const bool committed = change.stage(chapter, u"<chapter/>") == WorkFile::Staged && change.commit();
    if (error)
        *error = change.errorString();
    return committed;
}

// The work files, old contents and journals of changes beside the project
// file and in the project folder.
QStringList leftOf(const StoreFixture &fixture)
{
    static const QRegularExpression work(QStringLiteral("^(\\..+\\.[A-Za-z0-9]{6,}|\\..+\\.journal|vellumor-[A-Za-z0-9]{6,}\\.xml)$"));
    QStringList left;
    for (const QString &folder : {QFileInfo(fixture.projectFile()).absolutePath(), fixture.projectFolder()})
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            if (work.match(name).hasMatch())
                left << name;
    return left;
}

// The process a change's journal names as its writer.
qint64 writerOf(const QString &projectFile)
{
    static const QRegularExpression writer(QStringLiteral("^writer\t(\\d+)\t"), QRegularExpression::MultilineOption);
    return writer.match(QString::fromUtf8(TestSupport::readAll(ChangeJournal::pathFor(projectFile)))).captured(1).toLongLong();
}

using ProjectWrites::Write;

// What the write wrote, once done.
QByteArray writtenBy(const StoreFixture &fixture, const QString &file)
{
    if (file == QLatin1String("book"))
        return texts(fixture.bookFile(), QStringLiteral("title")).join(QLatin1Char(' ')).toUtf8();
    if (file == QLatin1String("chapter"))
        return QByteArray::number(StoreFixture::text(fixture.projectFolder() + QStringLiteral("chapter1.xml"))
                                      .count(QStringLiteral("lang=\"fr\"")) > 0);
    return texts(fixture.projectFile(), QStringLiteral("abrev")).join(QLatin1Char(' ')).toUtf8();
}

} // namespace

// Programs on one project, each in a process of its own: every write of the
// project file and the book file starts from the file as it is then, under a
// lock between the processes, and carries only its own change.
class tst_sharedproject : public QObject
{
    Q_OBJECT

private slots:
    void init() { mCommon::CurrentLanguage = QStringLiteral("en"); }

    // The first program opened the project before the second changed it;
    // then it makes its own change from what it holds.
    void projectFileChangesAddUp_data()
    {
        QTest::addColumn<ProjectChange>("other");
        QTest::addColumn<ProjectChange>("own");
        QTest::addColumn<ChildAsUser::User>("user");
        QTest::addColumn<QStringList>("chapters");
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QStringList>("locks");
        const QStringList english{QStringLiteral("en")};
        QTest::newRow("second Author inserts a chapter, Translator retitles one")
            << insertChapter(QStringLiteral("NewChapA"), 3) << retitleChapter(QStringLiteral("chapter1"), QStringLiteral("A2"))
            << Root << words("B NewChapA A2") << english << QStringList{};
        QTest::newRow("Translator retitles a chapter, second Author inserts one")
            << retitleChapter(QStringLiteral("chapter1"), QStringLiteral("A2")) << insertChapter(QStringLiteral("NewChapA"), 3)
            << Root << words("B A2 NewChapA") << english << QStringList{};
        QTest::newRow("two Authors insert a chapter each")
            << insertChapter(QStringLiteral("C"), 3) << insertChapter(QStringLiteral("D"), 4) << Root
            << words("A B C D") << english << QStringList{};
        QTest::newRow("a chapter removed beside one inserted")
            << insertChapter(QStringLiteral("C"), 3) << removeChapter(QStringLiteral("chapter2")) << Root
            << words("A C") << english << QStringList{};
        QTest::newRow("two languages added")
            << insertLanguage(QStringLiteral("German"), QStringLiteral("de"))
            << insertLanguage(QStringLiteral("French"), QStringLiteral("fr")) << Root << words("A B")
            << words("en de fr") << QStringList{};
        QTest::newRow("one language added twice")
            << insertLanguage(QStringLiteral("German"), QStringLiteral("de"))
            << insertLanguage(QStringLiteral("German"), QStringLiteral("de")) << Root << words("A B")
            << words("en de") << QStringList{};
        QTest::newRow("export lock beside a new chapter")
            << setLock(QStringLiteral("lock-1")) << insertChapter(QStringLiteral("C"), 3) << Root
            << words("A B C") << english << words("lock-1");
        QTest::newRow("second export's lock replaces the first")
            << setLock(QStringLiteral("lock-1")) << setLock(QStringLiteral("lock-2")) << Root << words("A B")
            << english << words("lock-2");
        QTest::newRow("ordinary user: chapter inserted, one retitled")
            << insertChapter(QStringLiteral("NewChapA"), 3) << retitleChapter(QStringLiteral("chapter1"), QStringLiteral("A2"))
            << Nobody << words("B NewChapA A2") << english << QStringList{};
    }

    void projectFileChangesAddUp()
    {
        QFETCH(ProjectChange, other);
        QFETCH(ProjectChange, own);
        QFETCH(ChildAsUser::User, user);
        QFETCH(QStringList, chapters);
        QFETCH(QStringList, languages);
        QFETCH(QStringList, locks);
        StoreFixture fixture;
        addChapters(fixture);
        giveTo(fixture, user);
        ScopedScriptedDialogs script;
        cProject project;
        QVERIFY(project.Load(fixture.projectFile()));
        QCOMPARE(changeInSecondProcess(fixture.projectFile(), other, user), QByteArray("done"));
        own(project);
        QCOMPARE(texts(fixture.projectFile(), QStringLiteral("title")), chapters);
        QCOMPARE(texts(fixture.projectFile(), QStringLiteral("abrev")), languages);
        QCOMPARE(texts(fixture.projectFile(), QStringLiteral("id")).filter(QStringLiteral("lock")), locks);
        // What the program answers now is the file it wrote.
        QCOMPARE(project.getChapterFile(chapters.last()).isEmpty(), false);
        QCOMPARE(project.getLanguageName(languages.last()).isEmpty(), false);
        QVERIFY(script.messages().isEmpty());
    }

    // Programs take identifiers at the same time, each from a project it
    // opened before the other took any: no identifier is handed out twice.
    void identifiersTakenOnce_data()
    {
        QTest::addColumn<Counter>("take");
        QTest::addColumn<QString>("element");
        QTest::addColumn<ChildAsUser::User>("user");
        QTest::newRow("topic") << counter(&cProject::getNewTopicID) << "topicid" << Root;
        QTest::newRow("subchapter") << counter(&cProject::getNewSubchapterID) << "subchapterid" << Root;
        QTest::newRow("chapter") << counter(&cProject::getNewChapterID) << "chapterid" << Root;
        QTest::newRow("anchor") << counter(&cProject::getNewAnchorID) << "anchorid" << Root;
        QTest::newRow("topic, ordinary user") << counter(&cProject::getNewTopicID) << "topicid" << Nobody;
    }

    void identifiersTakenOnce()
    {
        QFETCH(Counter, take);
        QFETCH(QString, element);
        QFETCH(ChildAsUser::User, user);
        constexpr int Each = 25;
        StoreFixture fixture;
        giveTo(fixture, user);
        const QString projectFile = fixture.projectFile();
        SecondProcess first([&](const SecondProcess::Ready &) { return takeIdentifiers(projectFile, take, Each); }, user);
        SecondProcess second([&](const SecondProcess::Ready &) { return takeIdentifiers(projectFile, take, Each); }, user);
        first.start();
        second.start();
        QStringList ids = QString::fromUtf8(first.answer()).split(QLatin1Char('\n'));
        ids += QString::fromUtf8(second.answer()).split(QLatin1Char('\n'));
        QCOMPARE(ids.size(), 2 * Each);
        QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), 2 * Each);
        QCOMPARE(texts(projectFile, element), QStringList{QString::number(2 * Each)});
    }

    // Insert Topic and Insert Subchapter take their counter inside their
    // change: until the change is in place, another program's identifier
    // waits for it, and is the next one.
    void identifierOfAChangeInProgress_data()
    {
        QTest::addColumn<Counter>("take");
        QTest::addColumn<QString>("element");
        QTest::newRow("topic") << counter(&cProject::getNewTopicID) << "topicid";
        QTest::newRow("subchapter") << counter(&cProject::getNewSubchapterID) << "subchapterid";
    }

    void identifierOfAChangeInProgress()
    {
        QFETCH(Counter, take);
        QFETCH(QString, element);
        StoreFixture fixture;
        const QString projectFile = fixture.projectFile();
        const QString chapterFile = fixture.projectFolder() + QStringLiteral("chapter9.xml");
        ScopedScriptedDialogs script;
        cProject project;
        QVERIFY(project.Load(projectFile));
        SecondProcess inserting([&](const SecondProcess::Ready &ready) {
            cProject own;
            if (!own.Load(projectFile))
                return QByteArray();
            StagedRewrite change(projectFile, QStringLiteral("Inserting"));
            own.JoinChange(change);
            const QString id = take(own);
            if (change.stage(chapterFile, QStringLiteral("<chapter/>")) != WorkFile::Staged)
                return QByteArray();
            ready();
            // Long enough for the other process to ask for its identifier.
            ::usleep(300 * 1000);
            return change.commit() ? id.toUtf8() : QByteArray();
        });
        inserting.start();
        inserting.waitReady();
        inserting.letGo();
        const QString ownId = take(project);
        const QString otherId = QString::fromUtf8(inserting.answer());
        QVERIFY(!otherId.isEmpty());
        QVERIFY2(ownId != otherId, qPrintable(ownId));
        QCOMPARE(texts(projectFile, element), QStringList{QStringLiteral("2")});
        QVERIFY(QFileInfo::exists(chapterFile));
    }

    // The book's values, titles and chapter order: each change carries only itself.
    void bookFileChangesAddUp_data()
    {
        QTest::addColumn<BookChange>("other");
        QTest::addColumn<BookChange>("own");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("authors");
        QTest::addColumn<QStringList>("order");
        const QStringList chapters = words("chapter1 chapter2 chapter3");
        const BookChange germanTitle = [](cBookFile &book) { book.SetNewTitle(QStringLiteral("Handbuch"), QStringLiteral("de")); };
        const BookChange newAuthor = [](cBookFile &book) {
            cBook values;
            book.getProperties(values, QString());
            values.setAuthor(QStringLiteral("Bob"));
            book.setProperties(values, QString());
        };
        const BookChange englishTitle = [](cBookFile &book) {
            cBook values;
            book.getProperties(values, QString());
            values.setTitle(QStringLiteral("Guide"));
            book.setProperties(values, QString());
        };
        const BookChange moveLastFirst = [](cBookFile &book) { book.moveChapter(QStringLiteral("chapter3"), QStringLiteral("chapter1")); };
        QTest::newRow("Translator titles, Author changes the author")
            << germanTitle << newAuthor << words("en=Manual de=Handbuch") << words("Bob") << chapters;
        QTest::newRow("Author retitles, Translator titles")
            << englishTitle << germanTitle << words("en=Guide de=Handbuch") << words("Ann") << chapters;
        QTest::newRow("language added, main title changed")
            << BookChange([](cBookFile &book) { book.addLangTitle(QStringLiteral("fr")); }) << englishTitle
            << words("en=Guide fr=Manual") << words("Ann") << chapters;
        QTest::newRow("chapter moved, author changed")
            << moveLastFirst << newAuthor << words("en=Manual") << words("Bob")
            << words("chapter3 chapter1 chapter2");
        QTest::newRow("title changed, chapter moved")
            << germanTitle << moveLastFirst << words("en=Manual de=Handbuch") << words("Ann")
            << words("chapter3 chapter1 chapter2");
        QTest::newRow("author changed there, main title here")
            << newAuthor << englishTitle << words("en=Guide") << words("Bob") << chapters;
    }

    void bookFileChangesAddUp()
    {
        QFETCH(BookChange, other);
        QFETCH(BookChange, own);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, authors);
        QFETCH(QStringList, order);
        StoreFixture fixture;
        QString text = StoreFixture::text(fixture.bookFile()).trimmed();
        text.replace(QStringLiteral("]>"), QStringLiteral("<!ENTITY chapter1 SYSTEM \"chapter1.xml\"><!ENTITY chapter2 SYSTEM "
                                                          "\"chapter2.xml\"><!ENTITY chapter3 SYSTEM \"chapter3.xml\">]>"));
        text.replace(QStringLiteral("</time>"), QStringLiteral("</time>&chapter1;&chapter2;&chapter3;"));
        mTemplates::WriteNewFile(fixture.bookFile(), text);
        ScopedScriptedDialogs script;
        cBookFile book;
        QVERIFY(book.Load(fixture.bookFile()));
        const QString bookFile = fixture.bookFile();
        SecondProcess second([&](const SecondProcess::Ready &) {
            cBookFile theirs;
            if (!theirs.Load(bookFile))
                return QByteArray();
            other(theirs);
            return QByteArray("done");
        });
        second.start();
        QCOMPARE(second.answer(), QByteArray("done"));
        own(book);
        QCOMPARE(texts(bookFile, QStringLiteral("title")), titles);
        QCOMPARE(texts(bookFile, QStringLiteral("author")), authors);
        QStringList references;
        static const QRegularExpression reference(QStringLiteral("&(chapter\\d);"));
        for (const QRegularExpressionMatch &match : reference.globalMatch(StoreFixture::text(bookFile)))
            references << match.captured(1);
        QCOMPARE(references, order);
    }

    // A program killed inside its change of several files leaves its
    // journal and work files; another program holding the project all along
    // finishes the change on its next write, or a program opening the
    // project does while another holds it. Killed before its journal was in
    // place, it leaves its staged work files alone, and the change never
    // happened. Either way nothing of the killed program's work is left
    // beside the project.
    void changeCutShortIsFinishedByAnotherHolder_data()
    {
        QTest::addColumn<bool>("byOpening");
        QTest::addColumn<int>("killedAt");
        QTest::addColumn<ChildAsUser::User>("user");
        QTest::newRow("next write of a holder") << false << 3 << Root;
        QTest::newRow("opening while another holds it") << true << 3 << Root;
        QTest::newRow("next write of a holder, killed before its journal") << false << 1 << Root;
        QTest::newRow("opening while another holds it, killed before its journal") << true << 1 << Root;
        QTest::newRow("next write of a holder, ordinary user") << false << 3 << Nobody;
        QTest::newRow("opening while another holds it, ordinary user") << true << 3 << Nobody;
    }

    void changeCutShortIsFinishedByAnotherHolder()
    {
        QFETCH(bool, byOpening);
        QFETCH(int, killedAt);
        QFETCH(ChildAsUser::User, user);
        StoreFixture fixture;
        addChapters(fixture);
        if (user.uid != 0 && ::geteuid() != 0)
            QSKIP("Runs as an ordinary user: needs root.");
        giveTo(fixture, user);
        const QString projectFile = fixture.projectFile();
        SecondProcess holder(
            [&](const SecondProcess::Ready &ready) {
                if (!ProjectLock::take(projectFile, QStringLiteral("Author")))
                    return QByteArray("not taken");
                ready();
                const QByteArray said = byOpening ? QByteArray("held") : ProjectWrites::projectFile()(fixture);
                ProjectLock::release(projectFile);
                return said;
            },
            user);
        holder.start();
        holder.waitReady();
        SecondProcess killed(
            [&](const SecondProcess::Ready &) {
                if (!ProjectLock::take(projectFile, QStringLiteral("Translator")))
                    return QByteArray("not taken");
                // At 3: its project file set aside, not yet replaced; at 1: its journal not in place.
                CountedRenames counted(killedAt, CountedRenames::At::Kill);
                insertChapterC(projectFile);
                return QByteArray("not killed");
            },
            user);
        killed.start();
        QCOMPARE(killed.answer(), QByteArray());
        const bool journaled = killedAt > 1;
        QCOMPARE(QFileInfo::exists(ChangeJournal::pathFor(projectFile)), journaled);
        QVERIFY(!leftOf(fixture).isEmpty());
        if (byOpening) {
            SecondProcess opening(
                [&](const SecondProcess::Ready &) {
                    ScopedScriptedDialogs script;
                    script.answer(Dialogs::Yes);
                    const bool opened = mCommon::MayOpenProject(projectFile);
                    return (QStringList{opened ? QStringLiteral("opened") : QStringLiteral("refused")} + script.messages())
                        .join(QLatin1Char('\n'))
                        .toUtf8();
                },
                user);
            opening.start();
            const QByteArray said = opening.answer();
            QVERIFY2(said.startsWith("opened\n") && said.endsWith("It has been finished now.") == journaled,
                     said.constData());
        }
        holder.letGo();
        QCOMPARE(holder.answer(), byOpening ? QByteArray("held") : QByteArray("done"));
        QCOMPARE(texts(projectFile, QStringLiteral("title")), journaled ? words("A B C") : words("A B"));
        QCOMPARE(texts(projectFile, QStringLiteral("abrev")), byOpening ? words("en") : words("en de"));
        QCOMPARE(QFileInfo::exists(fixture.projectFolder() + QStringLiteral("chapter3.xml")), journaled);
        QCOMPARE(leftOf(fixture), QStringList());
    }

    // The work file of a program killed inside a single write goes with the
    // next open, whoever else holds the project; the work file another
    // program holds while it writes stays.
    void workFilesOfEndedWritersGo_data()
    {
        QTest::addColumn<ChildAsUser::User>("user");
        QTest::newRow("root") << Root;
        QTest::newRow("ordinary user") << Nobody;
    }

    void workFilesOfEndedWritersGo()
    {
        QFETCH(ChildAsUser::User, user);
        StoreFixture fixture;
        if (user.uid != 0 && ::geteuid() != 0)
            QSKIP("Runs as an ordinary user: needs root.");
        giveTo(fixture, user);
        const QString projectFile = fixture.projectFile();
        SecondProcess killed(
            [&](const SecondProcess::Ready &) {
                if (!ProjectLock::take(projectFile, QStringLiteral("Translator")))
                    return QByteArray("not taken");
                CountedRenames counted(1, CountedRenames::At::Kill);
                return ProjectWrites::projectFile()(fixture);
            },
            user);
        killed.start();
        QCOMPARE(killed.answer(), QByteArray());
        QCOMPARE(leftOf(fixture).size(), 1);
        SecondProcess writing(
            [&](const SecondProcess::Ready &ready) {
                if (!ProjectLock::take(projectFile, QStringLiteral("Author")))
                    return QByteArray("not taken");
                const WorkFile work = WorkFile::ofProject(projectFile, fixture.bookFile());
                ready();
                return QFileInfo(work.path()).fileName().toUtf8();
            },
            user);
        writing.start();
        writing.waitReady();
        SecondProcess opening(
            [&](const SecondProcess::Ready &) {
                ScopedScriptedDialogs script;
                script.answer(Dialogs::Yes);
                return QByteArray(mCommon::MayOpenProject(projectFile) ? "opened" : "refused");
            },
            user);
        opening.start();
        QCOMPARE(opening.answer(), QByteArray("opened"));
        const QStringList left = leftOf(fixture);
        writing.letGo();
        QCOMPARE(left, QStringList{QString::fromUtf8(writing.answer())});
    }

    // A program whose change could be neither made nor undone lets go of its
    // change lock with the change: its journal is left to whoever comes
    // next. The next write of the project file, the book file or a chapter
    // file, by another program while that one still holds the project,
    // finishes the change and goes on; nothing of it is left beside the
    // project.
    void writeFinishesAChangeItsWriterLeft_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Write>("write");
        QTest::addColumn<ChildAsUser::User>("user");
        QTest::newRow("project file") << "project" << ProjectWrites::projectFile() << Root;
        QTest::newRow("book file") << "book" << ProjectWrites::bookFile() << Root;
        QTest::newRow("chapter file") << "chapter" << ProjectWrites::chapterFile() << Root;
        QTest::newRow("project file, ordinary user") << "project" << ProjectWrites::projectFile() << Nobody;
    }

    void writeFinishesAChangeItsWriterLeft()
    {
        QFETCH(QString, file);
        QFETCH(Write, write);
        QFETCH(ChildAsUser::User, user);
        StoreFixture fixture;
        addChapters(fixture);
        QVERIFY(QFile::copy(TestSupport::fixture(QStringLiteral("filters/chapter1.xml")),
                            fixture.projectFolder() + QStringLiteral("chapter1.xml")));
        if (user.uid != 0 && ::geteuid() != 0)
            QSKIP("Runs as an ordinary user: needs root.");
        giveTo(fixture, user);
        const QString projectFile = fixture.projectFile();
        const QByteArray before = writtenBy(fixture, file);
        SecondProcess writer(
            [&](const SecondProcess::Ready &ready) {
                if (!ProjectLock::take(projectFile, QStringLiteral("Translator")))
                    return QByteArray("not taken");
                QString error;
                {
                    // The new chapter file's rename refused, and the project file's way back.
                    CountedRenames disk(4, CountedRenames::At::FailFrom);
                    insertChapterC(projectFile, &error);
                }
                ready();
                ProjectLock::release(projectFile);
                return error.toUtf8();
            },
            user);
        writer.start();
        writer.waitReady();
        QVERIFY(writerOf(projectFile) > 0);
        SecondProcess next([&](const SecondProcess::Ready &) { return write(fixture); }, user);
        next.start();
        QCOMPARE(next.answer(), QByteArray("done"));
        QVERIFY(writtenBy(fixture, file) != before);
        QCOMPARE(texts(projectFile, QStringLiteral("title")), words("A B C"));
        QCOMPARE(leftOf(fixture), QStringList());
        writer.letGo();
        QVERIFY(writer.answer().contains("The disk refused the rename."));
    }

    // A second program that cannot add itself to the lock file does not
    // work on the project: the first program's close would otherwise take
    // the in-use mark away while it still works.
    void secondProgramRegisters_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("registered");
        QTest::newRow("lock file written") << "" << true;
        QTest::newRow("rename of the lock file refused") << "rename" << false;
        QTest::newRow("disk full") << "full" << false;
        QTest::newRow("ordinary user without write access to the folder") << "user" << false;
    }

    void secondProgramRegisters()
    {
        QFETCH(QString, failure);
        QFETCH(bool, registered);
        StoreFixture fixture;
        const QString projectFile = fixture.projectFile();
        QVERIFY(ProjectLock::take(projectFile, QStringLiteral("Author")));
        const ChildAsUser::User user = failure == QLatin1String("user") ? Nobody : Root;
        if (user.uid != 0) {
            // The folder and the lock file are root's; the project file the user may read.
            QVERIFY(::chmod(QFile::encodeName(QFileInfo(projectFile).absolutePath()).constData(), 0755) == 0);
        }
        SecondProcess second(
            [&](const SecondProcess::Ready &ready) {
                std::unique_ptr<ReplaceSteps> failing;
                if (failure == QLatin1String("rename"))
                    failing = std::make_unique<FailingRename>(QStringLiteral(".lock"));
                else if (failure == QLatin1String("full"))
                    failing = std::make_unique<FullDisk>();
                QString error;
                const bool taken = ProjectLock::take(projectFile, QStringLiteral("Translator"), &error);
                // Still running while the first program closes.
                ready();
                return QByteArray(taken ? "taken" : "refused:") + error.toUtf8();
            },
            user);
        second.start();
        second.waitReady();
        ProjectLock::release(projectFile);
        second.letGo();
        const QByteArray answer = second.answer();
        QCOMPARE(answer.startsWith("taken"), registered);
        QCOMPARE(FileAttributes::isReadOnly(projectFile), registered);
        if (!registered) {
            QVERIFY2(answer.size() > QByteArray("refused:").size(), answer.constData());
            QVERIFY(!QFileInfo::exists(ProjectLock::pathFor(projectFile)));
        }
    }
};

QTEST_MAIN(tst_sharedproject)
#include "tst_sharedproject.moc"
