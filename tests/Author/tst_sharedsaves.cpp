#include "support/MainWindowFixture.h"
#include "support/OtherProgram.h"
#include "support/SharedPrograms.h"
#include "common/ChildAsUser.h"
#include "common/CountedRenames.h"
#include "common/LockWaiters.h"
#include "common/ProjectFiles.h"
#include "common/TestSupport.h"

#include "Author/frmMain.h"
#include "Translator/BilingualView.h"
#include "Translator/TextBox.h"
#include "Translator/frmMain.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/fs/ReplacedFileLock.h"
#include "platform/ui/TreeView.h"
#include "store/ChangeJournal.h"
#include "store/StagedRewrite.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextCursor>
#include <QtTest>

using namespace SharedPrograms;

namespace {

const QString Asked = QStringLiteral("has been saved by another program since you opened it.");

std::unique_ptr<translator::frmMain> translatorOn(MainWindowFixture &fixture)
{
    std::unique_ptr<translator::frmMain> window = SharedPrograms::translatorOn(fixture.script(), fixture.projectFile());
    if (!window)
        qFatal("Translator did not open the project.");
    return window;
}

std::unique_ptr<author::frmMain> authorOn(MainWindowFixture &fixture)
{
    std::unique_ptr<author::frmMain> window = SharedPrograms::authorOn(fixture.script(), fixture.projectFile());
    if (!window)
        qFatal("The second Author did not open the project.");
    return window;
}


using OtherProgram::handToNobody;
using OtherRun = OtherProgram::Run;
using OtherProgram::finished;

// Starts the other program (Author or Translator) on the fixture's project:
// it types the paragraph of Topic starting with start over with text and
// saves, answering its questions in order. With a home, it runs as nobody
// there.
std::unique_ptr<QProcess> startOther(const MainWindowFixture &fixture, const QString &program, const QString &text,
                                     const QList<int> &answers = {}, const QString &home = {})
{
    QStringList arguments{program, fixture.projectFile(), Topic,
                          program == QLatin1String("Author") ? EnglishStart : GermanStart, text};
    for (const int answer : answers)
        arguments << QString::number(answer);
    return OtherProgram::start(QStringLiteral(OTHER_PROGRAM), arguments, home);
}

OtherRun runOther(const MainWindowFixture &fixture, const QString &program, const QString &text, const QList<int> &answers = {})
{
    return finished(*startOther(fixture, program, text, answers));
}

// Another program's save of the chapter file while it holds the file's
// lock: a topic's paragraph changed, the file replaced in one rename.
void replaceInChapter(const MainWindowFixture &fixture, const QString &from, const QString &to)
{
    const QString chapter = fixture.projectFolder() + Chapter;
    QString text = ProjectFiles::utf16Text(chapter);
    QVERIFY(text.contains(from));
    const QString work = fixture.projectFolder() + QStringLiteral(".other.xml");
    QVERIFY(TestSupport::writeAll(work, ProjectFiles::utf16Bytes(text.replace(from, to))));
    QVERIFY(QFile::rename(chapter, chapter + QStringLiteral(".old")));
    QVERIFY(QFile::rename(work, chapter));
    QVERIFY(QFile::remove(chapter + QStringLiteral(".old")));
}

} // namespace

// Author and Translator windows on one project, each saving what its user
// changed onto the chapter file as it is at that moment.
class tst_sharedsaves : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // What the other writer saved while a Translator had the topic open
    // stays when the Translator saves; no one is asked.
    void translatorKeepsWhatOthersSaved_data()
    {
        QTest::addColumn<QString>("other");
        QTest::newRow("Author saved the English text") << QStringLiteral("Author");
        QTest::newRow("a second Translator saved another topic") << QStringLiteral("Translator");
    }

    void translatorKeepsWhatOthersSaved()
    {
        QFETCH(QString, other);
        MainWindowFixture fixture;
        author::frmMain &author = fixture.start({fixture.projectFile()});
        author.show();
        std::unique_ptr<translator::frmMain> translator = translatorOn(fixture);
        QVERIFY(openTopic(*translator, Topic));
        QVERIFY(translate(*translator, GermanStart, QStringLiteral("Ein Konto ist ein Topf.")));

        std::unique_ptr<translator::frmMain> second;
        if (other == QLatin1String("Author")) {
            QVERIFY(openTopic(author, Topic));
            QVERIFY(write(author, EnglishStart, QStringLiteral("An account is a pot of money.")));
            QVERIFY(author.mnuSave_Click());
        } else {
            second = translatorOn(fixture);
            QVERIFY(openTopic(*second, QStringLiteral("topic5")));
            QVERIFY(second->SaveTopic({}));
        }
        QVERIFY(translator->SaveTopic({}));

        QCOMPARE(fixture.script().messages(), QStringList());
        const QString saved = fixture.storedTopic(Chapter, Topic);
        QVERIFY(saved.contains(QStringLiteral(">Ein Konto ist ein Topf.</p>")));
        if (second) {
            QVERIFY(saved.contains(QStringLiteral(">") + EnglishStart));
            QVERIFY(!fixture.storedTopic(Chapter, QStringLiteral("topic5")).contains(QStringLiteral("<onelang lang=\"de\"></onelang>")));
        } else {
            QVERIFY(saved.contains(QStringLiteral(">An account is a pot of money.</p>")));
            QVERIFY(!saved.contains(EnglishStart));
        }
    }

    // Two Translators change the same topic's German text: the second to
    // save is asked, and gets what it chose; nothing goes without a word.
    void translatorsOnOneTopicAsk_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("keep mine") << int(Dialogs::Yes);
        QTest::newRow("take theirs") << int(Dialogs::No);
        QTest::newRow("cancel") << int(Dialogs::Cancel);
    }

    void translatorsOnOneTopicAsk()
    {
        QFETCH(int, answer);
        MainWindowFixture fixture;
        fixture.start({fixture.projectFile()});
        std::unique_ptr<translator::frmMain> mine = translatorOn(fixture);
        std::unique_ptr<translator::frmMain> theirs = translatorOn(fixture);
        QVERIFY(openTopic(*mine, Topic));
        QVERIFY(openTopic(*theirs, Topic));
        QVERIFY(translate(*mine, GermanStart, QStringLiteral("Meine Fassung.")));
        QVERIFY(translate(*theirs, GermanStart, QStringLiteral("Ihre Fassung.")));
        QVERIFY(theirs->SaveTopic({}));

        fixture.script().answer(answer);
        QCOMPARE(mine->SaveTopic({}), answer != Dialogs::Cancel);

        QCOMPARE(fixture.script().messages().size(), 1);
        QVERIFY(fixture.script().messages().first().contains(Asked));
        const QString saved = fixture.storedTopic(Chapter, Topic);
        const QString kept = answer == Dialogs::Yes ? QStringLiteral("Meine Fassung.") : QStringLiteral("Ihre Fassung.");
        QVERIFY(saved.contains(QStringLiteral(">") + kept + QStringLiteral("</p>")));
        QCOMPARE(mine->TopicChanged, answer == Dialogs::Cancel);
        // The window shows what the file holds, or still the user's own text.
        QVERIFY(box(*mine, answer == Dialogs::No ? QStringLiteral("Ihre Fassung.") : QStringLiteral("Meine Fassung.")));
    }

    // Author's save keeps the translation a Translator saved meanwhile, and
    // asks only where another Author changed the same English text.
    void authorKeepsWhatOthersSaved_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("answer");
        QTest::newRow("Translator saved the German text") << QStringLiteral("Translator") << 0;
        QTest::newRow("another Author saved the English text, keep mine") << QStringLiteral("Author") << int(Dialogs::Yes);
        QTest::newRow("another Author saved the English text, take theirs") << QStringLiteral("Author") << int(Dialogs::No);
        QTest::newRow("another Author saved the English text, cancel") << QStringLiteral("Author") << int(Dialogs::Cancel);
    }

    void authorKeepsWhatOthersSaved()
    {
        QFETCH(QString, other);
        QFETCH(int, answer);
        MainWindowFixture fixture;
        author::frmMain &author = fixture.start({fixture.projectFile()});
        author.show();
        QVERIFY(openTopic(author, Topic));
        QVERIFY(write(author, EnglishStart, QStringLiteral("Mine in English.")));

        if (other == QLatin1String("Translator")) {
            std::unique_ptr<translator::frmMain> translator = translatorOn(fixture);
            QVERIFY(openTopic(*translator, Topic));
            QVERIFY(translate(*translator, GermanStart, QStringLiteral("Ein Konto ist ein Topf.")));
            QVERIFY(translator->SaveTopic({}));
        } else {
            std::unique_ptr<author::frmMain> second = authorOn(fixture);
            QVERIFY(openTopic(*second, Topic));
            QVERIFY(write(*second, EnglishStart, QStringLiteral("Theirs in English.")));
            QVERIFY(second->mnuSave_Click());
            fixture.script().answer(answer);
        }
        QCOMPARE(author.mnuSave_Click(), answer != Dialogs::Cancel);

        QCOMPARE(fixture.script().messages().size(), answer ? 1 : 0);
        if (answer)
            QVERIFY(fixture.script().messages().first().contains(Asked));
        const QString saved = fixture.storedTopic(Chapter, Topic);
        if (!answer) {
            QVERIFY(saved.contains(QStringLiteral(">Mine in English.</p>")));
            QVERIFY(saved.contains(QStringLiteral(">Ein Konto ist ein Topf.</p>")));
            return;
        }
        const QString kept = answer == Dialogs::Yes ? QStringLiteral("Mine in English.") : QStringLiteral("Theirs in English.");
        QVERIFY(saved.contains(QStringLiteral(">") + kept + QStringLiteral("</p>")));
        QVERIFY(paragraph(author, answer == Dialogs::No ? QStringLiteral("Theirs") : QStringLiteral("Mine")));
        QCOMPARE(author.dEdit->isChanged(), answer == Dialogs::Cancel);
    }

    // Translator writes only its own language: English that Author saved
    // while the topic was open stays through every later save.
    void translatorKeepsTheEnglishAuthorSaved_data()
    {
        QTest::addColumn<bool>("beforeFirstSave");
        QTest::newRow("Author saved before Translator's first save") << true;
        QTest::newRow("Author saved between Translator's saves") << false;
    }

    void translatorKeepsTheEnglishAuthorSaved()
    {
        QFETCH(bool, beforeFirstSave);
        MainWindowFixture fixture;
        std::unique_ptr<translator::frmMain> translator = translatorOn(fixture);
        QVERIFY(openTopic(*translator, Topic));
        QVERIFY(translate(*translator, GermanStart, QStringLiteral("Ein Konto ist ein Topf.")));
        const QString english = EnglishStart + QStringLiteral(" for money, and more.");
        bool authorSaved = false;
        const auto authorSaves = [&] {
            const OtherRun author = runOther(fixture, QStringLiteral("Author"), english);
            QCOMPARE(author.exitCode, 0);
            QCOMPARE(author.messages, QStringList());
            authorSaved = true;
        };
        // After each save the English pane shows the file's English beside
        // the German typed.
        const auto shown = [&](const QString &german) {
            const TextBox *source = sourceBox(*translator, EnglishStart);
            return source && (source->toPlainText() == english) == authorSaved && box(*translator, german);
        };
        if (beforeFirstSave)
            authorSaves();
        QVERIFY(translator->SaveTopic({}));
        QVERIFY(shown(QStringLiteral("Ein Konto ist ein Topf.")));
        if (!beforeFirstSave)
            authorSaves();
        QVERIFY(translate(*translator, QStringLiteral("Ein Konto ist"), QStringLiteral("Ein Konto ist ein großer Topf.")));
        QVERIFY(translator->SaveTopic({}));
        QVERIFY(shown(QStringLiteral("Ein Konto ist ein großer Topf.")));

        QCOMPARE(fixture.script().messages(), QStringList());
        const QString saved = fixture.storedTopic(Chapter, Topic);
        QVERIFY(saved.contains(QStringLiteral(">") + english + QStringLiteral("</p>")));
        QVERIFY(saved.contains(QStringLiteral(">Ein Konto ist ein großer Topf.</p>")));
    }

    void saveShowsWhatTheFileTook_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("rebuilt");
        QTest::addColumn<bool>("ordinaryUser");
        const QString english = EnglishStart + QStringLiteral(" for one place");
        const QString changed = EnglishStart + QStringLiteral(" for any place");
        const QString title = QStringLiteral("Creating an Account");
        QTest::newRow("English text changed") << english << changed << changed << title << true << false;
        QTest::newRow("English text changed, by an ordinary user") << english << changed << changed << title << true << true;
        QTest::newRow("English title changed") << QStringLiteral(">Creating an Account<") << QStringLiteral(">Opening an Account<")
                                               << english << QStringLiteral("Opening an Account") << false << false;
        QTest::newRow("English stamp renewed") << QStringLiteral("stamp=\"5/15/2025 10:03:55 AM\"")
                                               << QStringLiteral("stamp=\"6/2/2025 9:00:00 AM\"") << english << title << false << false;
        QTest::newRow("another topic changed") << QStringLiteral("Every payment, deposit or transfer is a transaction.")
                                               << QStringLiteral("Every payment is a transaction.") << english << title << false << false;
        QTest::newRow("nothing changed") << QString() << QString() << english << title << false << false;
    }

    // A Translator's save shows what the file holds of the topic's English
    // part after another program saved it meanwhile: the boxes are built
    // again, the German typed in them kept, the box typed in keeps focus and
    // cursor; where the English text stayed as shown, the boxes the save
    // built are left alone.
    void saveShowsWhatTheFileTook()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, english);
        QFETCH(QString, title);
        QFETCH(bool, rebuilt);
        QFETCH(bool, ordinaryUser);
        // Root passes every file mode: the row runs again as a user who is not.
        if (ordinaryUser && ChildAsUser::handedTo(ChildAsUser::nobody()))
            return;
        MainWindowFixture fixture;
        std::unique_ptr<translator::frmMain> translator = translatorOn(fixture);
        QVERIFY(openTopic(*translator, Topic));
        const QString typed = QStringLiteral("Ein Konto ist ein Topf.");
        QVERIFY(translate(*translator, GermanStart, typed));
        // The translator is typing in that box.
        translator->show();
        QVERIFY(QTest::qWaitForWindowActive(translator.get(), TestSupport::WaitLimit));
        TextBox *typing = box(*translator, typed);
        typing->setFocus();
        QTextCursor cursor = typing->textCursor();
        cursor.setPosition(4);
        typing->setTextCursor(cursor);
        // The reference preview on view, showing the main language.
        translator->findChild<QTabWidget *>(QStringLiteral("tabEnglish"))->setCurrentIndex(2);
        QCOMPARE(translator->PreviewLanguage(), QStringLiteral("en"));
        if (!from.isEmpty())
            replaceInChapter(fixture, from, to);
        QSignalSpy built(translator->View.get(), &translator::BilingualView::TargetBoxAdded);

        QVERIFY(translator->SaveTopic({}));

        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(translator->GetTopicID(), Topic);
        QVERIFY(!translator->TopicChanged);
        const qsizetype boxes = translator->View->TargetBoxes().size();
        // The save's own store builds the boxes once.
        QCOMPARE(built.size(), rebuilt ? 2 * boxes : boxes);
        QVERIFY(sourceBox(*translator, english));
        typing = box(*translator, typed);
        QVERIFY(typing);
        QCOMPARE(QApplication::focusWidget(), typing);
        QCOMPARE(typing->textCursor().position(), 4);
        QCOMPARE(translator->findChild<TreeView *>(QStringLiteral("trvEnglish"))->node(Topic)->text(), title);
        for (const QString &name : {QStringLiteral("htmlEnglish"), QStringLiteral("htmlThird")}) {
            const QString preview = translator->findChild<HtmlEditControl *>(name)->document().body()->innerText();
            QVERIFY2(preview.contains(english) && preview.contains(title), qPrintable(name));
        }
        QVERIFY(fixture.storedTopic(Chapter, Topic).contains(QStringLiteral(">") + typed + QStringLiteral("</p>")));
    }

    // A save answered Cancel moves nothing: the next save asks again, and
    // the other program's text stays until the user keeps their own.
    void cancelAsksAgainAtTheNextSave_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("mineText");
        QTest::addColumn<QString>("theirsText");
        QTest::newRow("Translator") << QStringLiteral("Translator") << QStringLiteral("Meine Fassung.")
                                    << QStringLiteral("Ihre Fassung.");
        QTest::newRow("Author") << QStringLiteral("Author") << QStringLiteral("Mine in English.")
                                << QStringLiteral("Theirs in English.");
    }

    void cancelAsksAgainAtTheNextSave()
    {
        QFETCH(QString, program);
        QFETCH(QString, mineText);
        QFETCH(QString, theirsText);
        MainWindowFixture fixture;
        std::unique_ptr<translator::frmMain> translator;
        std::function<bool()> save;
        if (program == QLatin1String("Author")) {
            author::frmMain &author = fixture.start({fixture.projectFile()});
            author.show();
            QVERIFY(openTopic(author, Topic));
            QVERIFY(write(author, EnglishStart, mineText));
            save = [&author] { return author.mnuSave_Click(); };
        } else {
            translator = translatorOn(fixture);
            QVERIFY(openTopic(*translator, Topic));
            QVERIFY(translate(*translator, GermanStart, mineText));
            save = [&translator] { return translator->SaveTopic({}); };
        }
        const OtherRun other = runOther(fixture, program, theirsText);
        QCOMPARE(other.messages, QStringList());
        QCOMPARE(other.exitCode, 0);
        const QString theirs = QStringLiteral(">") + theirsText + QStringLiteral("</p>");
        const QString mine = QStringLiteral(">") + mineText + QStringLiteral("</p>");

        fixture.script().answer(Dialogs::Cancel);
        QVERIFY(!save());
        QVERIFY(fixture.storedTopic(Chapter, Topic).contains(theirs));
        fixture.script().answer(Dialogs::Yes);
        QVERIFY(save());

        QCOMPARE(fixture.script().messages().size(), 2);
        for (const QString &message : fixture.script().messages())
            QVERIFY(message.contains(Asked));
        QVERIFY(fixture.storedTopic(Chapter, Topic).contains(mine));
    }

    // Saves of one chapter file by two programs take turns: the second
    // waits for the first, then writes onto what the first wrote, through a
    // work file of its own.
    void savesOfOneChapterTakeTurns_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unprivileged");
        QTest::newRow("Author") << QStringLiteral("Author") << QStringLiteral("Saved by the other program.") << false;
        QTest::newRow("Translator") << QStringLiteral("Translator") << QStringLiteral("Vom anderen Programm.") << false;
        QTest::newRow("Author as an unprivileged user")
            << QStringLiteral("Author") << QStringLiteral("Saved by the other program.") << true;
        QTest::newRow("Translator as an unprivileged user")
            << QStringLiteral("Translator") << QStringLiteral("Vom anderen Programm.") << true;
    }

    void savesOfOneChapterTakeTurns()
    {
        QFETCH(QString, program);
        QFETCH(QString, text);
        QFETCH(bool, unprivileged);
        MainWindowFixture fixture;
        const QString home = unprivileged ? handToNobody(fixture) : QString();
        QCOMPARE(home.isEmpty(), !unprivileged);
        const QString chapter = fixture.projectFolder() + Chapter;
        const QString first = QStringLiteral("Every payment, deposit or transfer is a transaction.");
        const QString firsts = QStringLiteral("Every payment is a transaction, first.");
        std::unique_ptr<QProcess> other;
        {
            const ReplacedFileLock held(chapter);
            other = startOther(fixture, program, text, {}, home);
            QVERIFY(QTest::qWaitFor([&] { return LockWaiters::waitFor(chapter) || other->state() == QProcess::NotRunning; },
                                    TestSupport::WaitLimit));
            QVERIFY(LockWaiters::waitFor(chapter));
            replaceInChapter(fixture, first, firsts);
        }
        const OtherRun run = finished(*other);

        QCOMPARE(run.messages, QStringList());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(fixture.storedTopic(Chapter, Topic).contains(QStringLiteral(">") + text + QStringLiteral("</p>")));
        QVERIFY(fixture.storedTopic(Chapter, QStringLiteral("topic5")).contains(firsts));
        QCOMPARE(ProjectFiles::workFiles(fixture.projectFolder()), QStringList());
    }

    // Another program's change of the chapter file was cut short (the
    // program killed between its renames), its journal left: the program
    // opening the project while this one holds it, or this one at its next
    // look or save, finishes that change first (this one tells it), and then
    // saves; the chapter has both changes and nothing of the killed program
    // is left.
    void changeCutShortIsFinishedBeforeTheSave_data()
    {
        QTest::addColumn<QString>("program"); // the other program that opens and saves; "" this one saves
        QTest::addColumn<QString>("text");
        QTest::newRow("Author opening") << QStringLiteral("Author") << QStringLiteral("Saved in English.");
        QTest::newRow("Translator opening") << QStringLiteral("Translator") << QStringLiteral("Gespeichert.");
        QTest::newRow("next save of the holder") << QString() << QStringLiteral("Saved in English.");
    }

    void changeCutShortIsFinishedBeforeTheSave()
    {
        QFETCH(QString, program);
        QFETCH(QString, text);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        const QString chapter = fixture.projectFolder() + Chapter;
        const QString first = QStringLiteral("Every payment, deposit or transfer is a transaction.");
        const QString changed = QStringLiteral("Changed by the program that was killed.");
        // Its chapter file set aside, the new one not yet in place.
        QVERIFY(CountedRenames::killedAt(3, [&] {
            StagedRewrite change(fixture.projectFile(), QStringLiteral("Move of a topic"));
            if (change.stage(chapter, ProjectFiles::utf16Text(chapter).replace(first, changed)) == WorkFile::Staged
                && change.prepare(QString()))
                change.commit();
        }));
        QVERIFY(QFileInfo::exists(ChangeJournal::pathFor(fixture.projectFile())));

        if (program.isEmpty()) {
            QVERIFY(openTopic(window, Topic));
            QVERIFY(write(window, EnglishStart, text));
            QVERIFY(window.mnuSave_Click());
            // Finished by this program's look at the files or its save, the change is told once.
            const QStringList told = fixture.script().messages();
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().startsWith(QStringLiteral("An earlier change of the project (Move of a topic) by "))
                         && told.first().endsWith(QStringLiteral(" It was finished now.")),
                     qPrintable(told.first()));
        } else {
            // What the opening told (the question, the change finished) is past before the save.
            const OtherRun run = runOther(fixture, program, text);
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.messages, QStringList());
        }
        QVERIFY(fixture.storedTopic(Chapter, Topic).contains(QStringLiteral(">") + text + QStringLiteral("</p>")));
        QVERIFY(fixture.storedTopic(Chapter, QStringLiteral("topic5")).contains(changed));
        QVERIFY(!QFileInfo::exists(ChangeJournal::pathFor(fixture.projectFile())));
        QCOMPARE(ProjectFiles::workFiles(fixture.projectFolder()), QStringList());
        QCOMPARE(QDir(fixture.projectFolder()).entryList({QStringLiteral(".*.xml.*")}, QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_MAIN(tst_sharedsaves)
#include "tst_sharedsaves.moc"
