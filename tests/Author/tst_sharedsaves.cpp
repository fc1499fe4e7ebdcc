#include "support/MainWindowFixture.h"
#include "common/TestSupport.h"

#include "Author/frmMain.h"
#include "Translator/BilingualView.h"
#include "Translator/TextBox.h"
#include "Translator/frmMain.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/ui/TreeView.h"

#include <QComboBox>
#include <QStandardPaths>
#include <QtTest>

namespace {

const QString Chapter2 = QStringLiteral("chapter2.xml");
const QString Topic = QStringLiteral("topic4");
// The start of topic4's first German and English paragraphs in the sample.
const QString GermanStart = QStringLiteral("Ein Konto steht");
const QString EnglishStart = QStringLiteral("An account stands");
const QString Asked = QStringLiteral("has been saved by another program since you opened it.");

// A second program on the fixture's project, past the in-use question.
template<typename Window>
std::unique_ptr<Window> secondProgram(MainWindowFixture &fixture)
{
    fixture.script().answer(Dialogs::Yes);
    auto window = std::make_unique<Window>(QStringList{fixture.projectFile()});
    return window;
}

std::unique_ptr<translator::frmMain> translatorOn(MainWindowFixture &fixture)
{
    std::unique_ptr<translator::frmMain> window = secondProgram<translator::frmMain>(fixture);
    translator::frmMain &translator = *window;
    const bool settled = QTest::qWaitFor([&translator] {
        return !translator.timChangeLang.isActive() && translator.ProjectIsOpen()
            && translator.TargetLanguage == translator.GetTargetLang();
    }, TestSupport::WaitLimit);
    auto *languages = translator.findChild<QComboBox *>(QStringLiteral("cmbLangs"));
    if (!settled || !languages)
        qFatal("Translator did not open the project.");
    languages->setCurrentIndex(languages->findText(QStringLiteral("German (de)")));
    translator.ChangeTargetLanguage();
    // The in-use question is another matter than these tests'.
    fixture.script().clear();
    return window;
}

std::unique_ptr<author::frmMain> authorOn(MainWindowFixture &fixture)
{
    std::unique_ptr<author::frmMain> window = secondProgram<author::frmMain>(fixture);
    author::frmMain &author = *window;
    if (!QTest::qWaitFor([&author] { return !author.StartPending(); }, TestSupport::WaitLimit) || !author.ProjectIsOpen())
        qFatal("The second Author did not open the project.");
    author.show();
    fixture.script().clear();
    return window;
}

void openTopic(translator::frmMain &window, const QString &id)
{
    window.clickOnTopic(window.findChild<TreeView *>(QStringLiteral("trvEnglish"))->node(id));
    QCOMPARE(window.GetTopicID(), id);
}

void openTopic(author::frmMain &window, const QString &id)
{
    window.clickOnTopic(window.findChild<TreeView *>(QStringLiteral("trvBook"))->node(id));
    QCOMPARE(window.CurrentTopic.ID(), id);
}

TextBox *box(translator::frmMain &window, const QString &start)
{
    for (TextBox *target : window.View->TargetBoxes())
        if (target->toPlainText().startsWith(start))
            return target;
    return nullptr;
}

// The topic's first German paragraph typed over in the box.
void translate(translator::frmMain &window, const QString &start, const QString &text)
{
    TextBox *target = box(window, start);
    QVERIFY(target);
    target->setPlainText(text);
    QVERIFY(window.TopicChanged);
}

HtmlNode *paragraph(author::frmMain &window, const QString &start)
{
    for (HtmlNode *node = window.dEdit->document().body()->firstChild(); node; node = node->nextSibling())
        if (node->nodeName() == QLatin1String("P") && node->innerText().startsWith(start))
            return node;
    return nullptr;
}

// The topic's English paragraph typed over on the page.
void write(author::frmMain &window, const QString &start, const QString &text)
{
    HtmlNode *node = paragraph(window, start);
    QVERIFY(node);
    node->firstChild()->setNodeValue(text);
    QTRY_VERIFY_WITH_TIMEOUT(window.dEdit->isChanged(), TestSupport::WaitLimit);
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
        openTopic(*translator, Topic);
        translate(*translator, GermanStart, QStringLiteral("Ein Konto ist ein Topf."));

        std::unique_ptr<translator::frmMain> second;
        if (other == QLatin1String("Author")) {
            openTopic(author, Topic);
            write(author, EnglishStart, QStringLiteral("An account is a pot of money."));
            QVERIFY(author.mnuSave_Click());
        } else {
            second = translatorOn(fixture);
            openTopic(*second, QStringLiteral("topic5"));
            QVERIFY(second->SaveTopic({}));
        }
        QVERIFY(translator->SaveTopic({}));

        QCOMPARE(fixture.script().messages(), QStringList());
        const QString saved = fixture.storedTopic(Chapter2, Topic);
        QVERIFY(saved.contains(QStringLiteral(">Ein Konto ist ein Topf.</p>")));
        if (second) {
            QVERIFY(saved.contains(QStringLiteral(">") + EnglishStart));
            QVERIFY(!fixture.storedTopic(Chapter2, QStringLiteral("topic5")).contains(QStringLiteral("<onelang lang=\"de\"></onelang>")));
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
        openTopic(*mine, Topic);
        openTopic(*theirs, Topic);
        translate(*mine, GermanStart, QStringLiteral("Meine Fassung."));
        translate(*theirs, GermanStart, QStringLiteral("Ihre Fassung."));
        QVERIFY(theirs->SaveTopic({}));

        fixture.script().answer(answer);
        QCOMPARE(mine->SaveTopic({}), answer != Dialogs::Cancel);

        QCOMPARE(fixture.script().messages().size(), 1);
        QVERIFY(fixture.script().messages().first().contains(Asked));
        const QString saved = fixture.storedTopic(Chapter2, Topic);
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
        openTopic(author, Topic);
        write(author, EnglishStart, QStringLiteral("Mine in English."));

        if (other == QLatin1String("Translator")) {
            std::unique_ptr<translator::frmMain> translator = translatorOn(fixture);
            openTopic(*translator, Topic);
            translate(*translator, GermanStart, QStringLiteral("Ein Konto ist ein Topf."));
            QVERIFY(translator->SaveTopic({}));
        } else {
            std::unique_ptr<author::frmMain> second = authorOn(fixture);
            openTopic(*second, Topic);
            write(*second, EnglishStart, QStringLiteral("Theirs in English."));
            QVERIFY(second->mnuSave_Click());
            fixture.script().answer(answer);
        }
        QCOMPARE(author.mnuSave_Click(), answer != Dialogs::Cancel);

        QCOMPARE(fixture.script().messages().size(), answer ? 1 : 0);
        if (answer)
            QVERIFY(fixture.script().messages().first().contains(Asked));
        const QString saved = fixture.storedTopic(Chapter2, Topic);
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
};

QTEST_MAIN(tst_sharedsaves)
#include "tst_sharedsaves.moc"
