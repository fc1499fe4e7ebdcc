/*
 * Drives the translator's title commands end to end against a sample project. Each test starts a
 * fixture and opens the window on a target language, right-clicks a node of the target tree and
 * scripts the title dialog it opens. It then compares the dialog's contents, both trees, the
 * queued message boxes and the project files on disk with what they must be. The helpers run in a
 * fixed order: start, then choose (which queues the popup item and the form script before the
 * click), then the checks, then treesMatchFiles. Failures are produced by swapping file-system
 * steps or by editing the sample files before start or FollowFiles.
 */
#include "support/ProjectFiles.h"
#include "common/FailingRename.h"
#include "common/FullDisk.h"
#include "common/TestSupport.h"
#include "support/TranslatorFixture.h"

#include "Translator/BilingualView.h"
#include "Translator/frmTitle.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/ReplaceSteps.h"
#include "platform/ui/TreeView.h"
#include "store/mCommon.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>
#include <optional>

using namespace Qt::StringLiterals;
using namespace ProjectFiles;

namespace {

// What the title dialog showed.
struct Seen
{
    // Filled by typeTitle before it types anything: the window caption, the label text, one entry
    // per row of lstTitles, and the text the title box was prefilled with.
    QString caption;
    QString label;
    QStringList rows;
    QString title;
};

// Renames over the project file fail while the object lives; the chapter
// files are written as ever.
class FailingProjectSave : public ReplaceSteps
{
public:
    // Installs itself as the active replace steps for its lifetime and removes itself in the
    // destructor, so only commands run while the object is in scope see the failure.
    FailingProjectSave() { setReplaceSteps(this); }
    ~FailingProjectSave() override { setReplaceSteps(nullptr); }
    // Fails only a rename whose target ends in .vlp; every other rename, such as one onto
    // chapter2.xml, goes to the base steps, so chapter files are still replaced while the project
    // file is not.
    bool rename(const QString &from, const QString &to, QString *error) override
    {
        if (!to.endsWith(u".vlp"_s))
            return ReplaceSteps::rename(from, to, error);
        *error = u"No space left on device"_s;
        // The caller gets false with error set to a disk-full reason, as a rename onto a full
        // device would report.
        return false;
    }
};

// How the user leaves the title dialog.
enum class Leave { Enter, OK, Escape, Cancel, Frame };

} // namespace

// Titles of topics, chapters, subchapters and the book translated through
// the pop-up menus of the target tree and the title dialog.
class tst_translatortitles : public QObject
{
    Q_OBJECT

    // The dialog's script: notes what it showed, types title and leaves.
    static ScriptedDialogs::FormScript typeTitle(const QString &title, Seen *seen = nullptr, Leave leave = Leave::Enter)
    {
        // Captures by value, so the script still holds title, seen and leave when the dialog runs
        // later inside the click; the Seen object must outlive that run.
        return [=](QDialog &form) {
            // Controls are found by object name; all reads of the dialog happen before setText, so
            // seen->title is the prefilled value, not the typed one.
            auto *box = form.findChild<QLineEdit *>(u"txtTitle"_s);
            if (seen) {
                seen->caption = form.windowTitle();
                seen->label = form.findChild<QLabel *>(u"labTitle"_s)->text();
                const QListWidget *list = form.findChild<QListWidget *>(u"lstTitles"_s);
                for (int i = 0; i < list->count(); ++i)
                    seen->rows << list->item(i)->text();
                seen->title = box->text();
            }
            // Replaces any prefilled text; an empty title therefore tests leaving with an empty
            // box.
            box->setText(title);
            // Five distinct ways out: Return in the box, the OK button, Escape in the box, the
            // Cancel button, or closing the frame; unchangedOrRefused needs all of the refusing
            // ones to behave alike.
            switch (leave) {
            case Leave::Enter: QTest::keyClick(box, Qt::Key_Return); break;
            case Leave::OK: form.findChild<QPushButton *>(u"cmdOK"_s)->click(); break;
            case Leave::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
            case Leave::Cancel: form.findChild<QPushButton *>(u"cmdCancel"_s)->click(); break;
            case Leave::Frame: form.close(); break;
            }
        };
    }

    // Order matters: the window must be exposed before mouse events reach it (qFatal ends the
    // whole run otherwise), the language must be chosen before the trees hold target titles, and
    // expandAll gives every nested node a visible rectangle to click.
    static translator::frmMain &start(TranslatorFixture &fixture, const QString &language = u"German (de)"_s)
    {
        translator::frmMain &window = fixture.startOnSample();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window is not shown");
        fixture.chooseTargetLanguage(language);
        // Page 1 of tabBook is the page the tests work on; chapterWithoutTargetTitle switches to
        // page 0 only to look at the source tree's selection.
        fixture.tabs(u"tabBook"_s)->setCurrentIndex(1);
        fixture.tree(u"trvOther"_s)->expandAll();
        return window;
    }

    // The node of the target tree: the book for "", else by key.
    static TreeNode *node(TranslatorFixture &fixture, const QString &key, const QString &tree = u"trvOther"_s)
    {
        TreeView *view = fixture.tree(tree);
        // An empty key means the book, taken as the first top-level node; any other key is looked
        // up directly and may be null if absent.
        return key.isEmpty() ? view->topLevelNodes().first() : view->node(key);
    }

    // A right click on the node of the target tree, the item of its pop-up
    // and what the user does in the title dialog.
    static void choose(TranslatorFixture &fixture, const QString &key, const QString &item,
                       const ScriptedDialogs::FormScript &dialog = {})
    {
        // Presses happen in viewport coordinates of the target tree only; the source tree is never
        // clicked here.
        TreeView *tree = fixture.tree(u"trvOther"_s);
        TreeNode *pressed = node(fixture, key);
        // Scrolling first keeps visualItemRect inside the viewport; a node scrolled out of view
        // would get a rectangle the click misses.
        tree->scrollToItem(pressed);
        // The popup item and the form script are queued before the press because the popup and the
        // dialog open inside the click's own handling.
        fixture.script().choosePopupItem(item);
        // Without a dialog script no form is expected to answer; failures uses that for commands
        // that stop before showing the dialog.
        if (dialog)
            fixture.script().onForm(dialog);
        // Press and release at the node's centre make up one right click, which opens the node's
        // pop-up menu.
        const QPoint at = tree->visualItemRect(pressed).center();
        QTest::mousePress(tree->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, at);
    }

    // Plain concatenation, so projectFolder is expected to end with a separator.
    static QString file(TranslatorFixture &fixture, const QString &name) { return fixture.projectFolder() + name; }

    // The trees as the commands left them equal the trees read again from the files.
    static void treesMatchFiles(TranslatorFixture &fixture)
    {
        // Dumps are taken first because BuildBookTree rebuilds the trees in place; comparing
        // afterwards shows that what the commands left in memory equals what the files now hold.
        translator::frmMain &window = fixture.window();
        const QStringList source = TranslatorFixture::dump(*fixture.tree(u"trvEnglish"_s));
        const QStringList target = TranslatorFixture::dump(*fixture.tree(u"trvOther"_s));
        // The source tree is rebuilt for the current language with false, the target tree for the
        // chosen target language with true; either build failing fails the test before any
        // comparison.
        QVERIFY(window.BuildBookTree(mCommon::CurrentLanguage, false));
        QVERIFY(window.BuildBookTree(window.GetTargetLang(), true));
        QCOMPARE(TranslatorFixture::dump(*fixture.tree(u"trvEnglish"_s)), source);
        QCOMPARE(TranslatorFixture::dump(*fixture.tree(u"trvOther"_s)), target);
    }

private slots:
    // Standard locations point at test folders, so settings the window writes do not touch the
    // user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The first chapter has no German title: the German tree shows it under
    // its English title, marked, and pairs every chapter with the English
    // tree by key; its topics open, the trees keep in step by key, and its
    // Properties give it a German title.
    void chapterWithoutTargetTitle()
    {
        TranslatorFixture fixture;
        const QString path = file(fixture, u"chapter1.xml"_s);
        // The German title element is removed before start, so the window reads chapter1 as
        // untitled in German from the beginning.
        const QString untitled = textOf(path).remove(u"<title lang=\"de\">Erste Schritte</title>"_s);
        writeText(path, untitled);
        translator::frmMain &window = start(fixture);
        TreeView *source = fixture.tree(u"trvEnglish"_s);
        TreeView *target = fixture.tree(u"trvOther"_s);

        // mid(1) skips the first node in order, the book root; every later source node must have a
        // target node with the same key, the same Tag and a parent with the same key, with the
        // node's full path printed on failure.
        const QList<TreeNode *> sourceNodes = translator::frmMain::NodesInOrder(*source);
        QCOMPARE(translator::frmMain::NodesInOrder(*target).size(), sourceNodes.size());
        for (const TreeNode *english : sourceNodes.mid(1)) {
            const TreeNode *german = target->node(english->Key());
            QVERIFY2(german && german->Tag == english->Tag, qPrintable(english->FullPath()));
            QCOMPARE(german->Parent()->Key(), english->Parent()->Key());
        }
        TreeNode *chapter = node(fixture, u"chapter1"_s);
        QCOMPARE(chapter->text(), u"Getting Started"_s);
        QVERIFY(chapter->Untranslated());
        QCOMPARE(node(fixture, u"chapter2"_s)->text(), u"Arbeiten mit Konten"_s);
        QVERIFY(!node(fixture, u"chapter2"_s)->Untranslated());

        // An untitled chapter must not keep its topics from opening: no message is queued and the
        // target boxes fill.
        window.clickOnTopic(node(fixture, u"topic1"_s));
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(window.GetTopicID(), u"topic1"_s);
        QVERIFY(!window.View->TargetBoxes().isEmpty());
        // Selecting topic6 in the target tree and switching to page 0 must leave the same key
        // selected in the source tree.
        target->setCurrentItem(node(fixture, u"topic6"_s));
        fixture.tabs(u"tabBook"_s)->setCurrentIndex(0);
        QCOMPARE(source->selectedNode()->Key(), u"topic6"_s);
        fixture.tabs(u"tabBook"_s)->setCurrentIndex(1);

        Seen seen;
        // The dialog had no German title to prefill, so seen.title is empty and the only other row
        // is the English one.
        choose(fixture, u"chapter1"_s, u"mnuChapterProperties"_s, typeTitle(u"Erste Schritte"_s, &seen));
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(seen.rows, QStringList{u"Getting Started (English)"_s});
        QCOMPARE(seen.title, QString());
        QCOMPARE(chapter->text(), u"Erste Schritte"_s);
        QVERIFY(!chapter->Untranslated());
        // The new German title is written straight into the chapter file, right after the English
        // title element.
        QCOMPARE(textOf(path), QString(untitled).replace(u"<title lang=\"en\">Getting Started</title>"_s,
                                               u"<title lang=\"en\">Getting Started</title><title lang=\"de\">Erste Schritte</title>"_s));
        // The other chapters show their own titles.
        seen = {};
        // chapter3 still has its German title, so the dialog prefills it; typing the same text
        // back must leave the trees matching the files.
        choose(fixture, u"chapter3"_s, u"mnuChapterProperties"_s, typeTitle(u"Referenz"_s, &seen));
        QCOMPARE(seen.rows, QStringList{u"Reference (English)"_s});
        QCOMPARE(seen.title, u"Referenz"_s);
        treesMatchFiles(fixture);
    }

    // german holds the whole title element as it stands in the sample file, english the title the
    // node falls back to once that element is removed.
    void titleWhereNoneIs_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");
        QTest::newRow("topic") << u"topic6"_s << u"mnuTopicProperties"_s << u"chapter2.xml"_s
                               << u"<title lang=\"de\" state=\"uncomplete\" stamp=\"5/29/2025 9:14:48 AM\">Kategorien verwalten</title>"_s
                               << u"Managing Categories"_s;
        QTest::newRow("subchapter") << u"sub1"_s << u"mnuChapterProperties"_s << u"chapter2.xml"_s
                                    << u"<title lang=\"de\">Kategorien und Budgets</title>"_s << u"Categories and Budgets"_s;
        QTest::newRow("top-level chapter") << u"chapter2"_s << u"mnuChapterProperties"_s << u"chapter2.xml"_s
                                           << u"<title lang=\"de\">Arbeiten mit Konten</title>"_s << u"Working with Accounts"_s;
        // The book row uses an empty key, which node() turns into the root.
        QTest::newRow("book") << QString() << u"mnuBookProperties"_s << u"book.xml"_s
                              << u"<title lang=\"de\">HomeLedger-Hilfe</title>"_s << u"HomeLedger Help"_s;
    }

    // An element without a German title shows its English one, marked; the
    // title typed in its Properties is written after its other titles,
    // where the sample has it (a topic's with its save, stamped anew).
    void titleWhereNoneIs()
    {
        QFETCH(QString, key);
        QFETCH(QString, item);
        QFETCH(QString, fileName);
        QFETCH(QString, german);
        QFETCH(QString, english);
        TranslatorFixture fixture;
        const QString path = file(fixture, fileName);
        const QString titled = textOf(path);
        // A copy is edited so titled keeps the full original text to compare against at the end.
        writeText(path, QString(titled).remove(german));
        translator::frmMain &window = start(fixture);
        // Topics are opened before their Properties, because a topic's title is edited in the open
        // topic's document.
        const bool topic = key.startsWith(u"topic"_s);
        if (topic)
            window.clickOnTopic(node(fixture, key));
        QCOMPARE(node(fixture, key)->text(), english);
        QVERIFY(node(fixture, key)->Untranslated());
        // Cuts the title text out of the element: everything after the first '>' with the 8
        // characters of the closing title tag chopped off, so an element ending "...\">Kategorien
        // verwalten</title>" yields "Kategorien verwalten".
        const QString title = german.mid(german.indexOf(u'>') + 1).chopped(8);
        Seen seen;

        choose(fixture, key, item, typeTitle(title, &seen));

        // Joined so that any unexpected messages appear in full in the failure output.
        QCOMPARE(fixture.script().messages().join(u"|"_s), QString());
        QCOMPARE(seen.rows, QStringList{english + u" (English)"_s});
        QCOMPARE(seen.title, QString());
        QCOMPARE(node(fixture, key)->text(), title);
        QVERIFY(!node(fixture, key)->Untranslated());
        QCOMPARE(node(fixture, key, u"trvEnglish"_s)->text(), english);
        // A topic's title reaches its file only through SaveTopic, which sets a new stamp; the
        // stamp is read back from the document because it cannot be known in advance.
        if (topic) {
            QVERIFY(window.TopicChanged);
            QVERIFY(window.SaveTopic({}));
            const QString stamp = window.TopicTitle(u"de"_s).getAttribute(u"stamp"_s);
            QCOMPARE(textOf(path), withStamp(titled, key, u"de"_s, stamp));
        } else {
            // Non-topic titles are written at once, and the file must equal the original, so the
            // element went back where the sample had it.
            QCOMPARE(textOf(path), titled);
        }
        treesMatchFiles(fixture);
    }

    // A topic without a German title shows its English one: that one may
    // become its own, a sibling's title may not.
    void untitledTopicAmongSiblings_data()
    {
        QTest::addColumn<QString>("title");
        // taken is true when the typed title must be accepted.
        QTest::addColumn<bool>("taken");
        QTest::newRow("its own shown title") << u"Creating an Account"_s << true;
        QTest::newRow("a sibling's title") << u"Recording Transactions"_s << false;
        QTest::newRow("a sibling's title, other case") << u"recording transactions"_s << false;
        // Titles are compared across node kinds, so a sibling subchapter's title is refused for a
        // topic.
        QTest::newRow("a sibling subchapter's title") << u"Kategorien und Budgets"_s << false;
    }
    void untitledTopicAmongSiblings()
    {
        QFETCH(QString, title);
        QFETCH(bool, taken);
        TranslatorFixture fixture;
        const QString path = file(fixture, u"chapter2.xml"_s);
        const QString text = textOf(path);
        // The pattern accepts any attributes on topic4's German title element, so the element goes
        // whatever state or stamp it carries.
        static const QRegularExpression german(u"<title lang=\"de\"[^>]*>Ein Konto anlegen</title>"_s);
        writeText(path, QString(text).remove(german));
        translator::frmMain &window = start(fixture);
        window.clickOnTopic(node(fixture, u"topic4"_s));
        QVERIFY(node(fixture, u"topic4"_s)->Untranslated());
        // Bytes are read after start, so anything the window writes while opening is already in
        // them.
        const QByteArray before = TestSupport::readAll(path);

        choose(fixture, u"topic4"_s, u"mnuTopicProperties"_s, typeTitle(title));

        // The refusal is the only message; acceptance shows none.
        QCOMPARE(fixture.script().messages(),
                 taken ? QStringList() : QStringList{u"Topic with same name already exists! Title was not changed!"_s});
        QCOMPARE(window.TopicChanged, taken);
        QCOMPARE(node(fixture, u"topic4"_s)->Untranslated(), !taken);
        // A refused title creates no German title element in the open document; an accepted one
        // does.
        QCOMPARE(window.TopicTitle(u"de"_s).isNull(), !taken);
        // Neither case writes the chapter file, since the topic is never saved here.
        QCOMPARE(TestSupport::readAll(path), before);
    }

    // A topic whose title in the file is empty still has its node in both
    // trees: under its English title, marked, where only the German one is
    // empty, under "(no title: " and its id where none has text. It opens,
    // and its Properties give it a German title that the save writes.
    void emptyTitledTopicOpensAndTakesATitle_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("shown");
        QTest::newRow("German title empty") << u"Managing Categories"_s << u"Managing Categories"_s;
        // A title of blanks alone counts as no text, so with the German title emptied too the node
        // falls back to "(no title: " plus the topic id.
        QTest::newRow("no title with text") << u"   "_s << u"(no title: topic6)"_s;
    }
    void emptyTitledTopicOpensAndTakesATitle()
    {
        QFETCH(QString, english);
        QFETCH(QString, shown);
        TranslatorFixture fixture;
        const QString path = file(fixture, u"chapter2.xml"_s);
        // Empties the German title and sets the English one to the row's text; the second replace
        // runs on the result of the first.
        writeText(path, textOf(path)
                            .replace(u">Kategorien verwalten</title>"_s, u"></title>"_s)
                            .replace(u">Managing Categories</title>"_s, u">"_s + english + u"</title>"_s));
        translator::frmMain &window = start(fixture);
        QCOMPARE(node(fixture, u"topic6"_s)->text(), shown);
        // The node is marked untranslated only when an English title with text stands in for the
        // German one.
        QCOMPARE(node(fixture, u"topic6"_s)->Untranslated(), !english.trimmed().isEmpty());
        // With no English text the source tree shows the same placeholder.
        QCOMPARE(node(fixture, u"topic6"_s, u"trvEnglish"_s)->text(), english.trimmed().isEmpty() ? shown : english);

        window.clickOnTopic(node(fixture, u"topic6"_s));
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(window.GetTopicID(), u"topic6"_s);
        choose(fixture, u"topic6"_s, u"mnuTopicProperties"_s, typeTitle(u"Kategorien verwalten"_s));
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(node(fixture, u"topic6"_s)->text(), u"Kategorien verwalten"_s);
        QVERIFY(window.SaveTopic({}));
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(window.TopicTitle(u"de"_s).text(), u"Kategorien verwalten"_s);
        // The leading quote ties the match to a title element's text, such as the end of its stamp
        // attribute.
        QVERIFY(textOf(path).contains(u"\">Kategorien verwalten</title>"_s));
        treesMatchFiles(fixture);
    }

    // No at the save question takes back a title the topic did not have.
    void declinedTitleWhereNoneWas()
    {
        TranslatorFixture fixture;
        const QString path = file(fixture, u"chapter2.xml"_s);
        // The same German title element titleWhereNoneIs removes for the topic row.
        writeText(path, textOf(path).remove(u"<title lang=\"de\" state=\"uncomplete\" stamp=\"5/29/2025 9:14:48 AM\">Kategorien verwalten</title>"_s));
        const QByteArray before = TestSupport::readAll(path);
        translator::frmMain &window = start(fixture);
        window.clickOnTopic(node(fixture, u"topic6"_s));
        choose(fixture, u"topic6"_s, u"mnuTopicProperties"_s, typeTitle(u"Kategorien verwalten"_s));
        // The No is queued before the click that triggers the save question, since the question is
        // asked inside the switch to another topic.
        fixture.script().answer(Dialogs::No);

        window.clickOnTopic(node(fixture, u"topic7"_s));

        // Declining takes back the new title, so the node returns to its English fallback and
        // stays marked.
        QCOMPARE(node(fixture, u"topic6"_s)->text(), u"Managing Categories"_s);
        QVERIFY(node(fixture, u"topic6"_s)->Untranslated());
        QCOMPARE(TestSupport::readAll(path), before);
        treesMatchFiles(fixture);
    }

    void retitlesInGerman_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("oldTitle");
        QTest::addColumn<QString>("english");
        // oldTitle is the current German title and must be the dialog's prefill; english is the
        // only other row.
        QTest::newRow("book") << QString() << u"mnuBookProperties"_s << u"book.xml"_s << u"HomeLedger-Hilfe"_s
                              << u"HomeLedger Help"_s;
        QTest::newRow("top-level chapter") << u"chapter2"_s << u"mnuChapterProperties"_s << u"chapter2.xml"_s
                                           << u"Arbeiten mit Konten"_s << u"Working with Accounts"_s;
        QTest::newRow("subchapter") << u"sub1"_s << u"mnuChapterProperties"_s << u"chapter2.xml"_s
                                    << u"Kategorien und Budgets"_s << u"Categories and Budgets"_s;
        // The nested subchapter has the same title in both languages.
        QTest::newRow("nested subchapter") << u"sub2"_s << u"mnuChapterProperties"_s << u"chapter2.xml"_s << u"Budgets"_s
                                           << u"Budgets"_s;
    }

    // The new German title is in the target tree and in the file at once,
    // which differs from before in that title alone (UTF-16 as it was); the
    // project file and the source tree stay.
    void retitlesInGerman()
    {
        QFETCH(QString, key);
        QFETCH(QString, item);
        QFETCH(QString, fileName);
        QFETCH(QString, oldTitle);
        QFETCH(QString, english);
        TranslatorFixture fixture;
        start(fixture);
        const QString path = file(fixture, fileName);
        const QString before = textOf(path);
        const QByteArray project = TestSupport::readAll(fixture.projectFile());
        // A non-ASCII letter checks that the title is written in the file's own encoding.
        const QString newTitle = u"Neuer Titel \u00fcber alles"_s;
        Seen seen;
        
        choose(fixture, key, item, typeTitle(newTitle, &seen));

        QCOMPARE(fixture.script().messages().join(u"|"_s), QString());
        QCOMPARE(seen.caption, u"Properties"_s);
        QCOMPARE(seen.label, u"German title"_s);
        QCOMPARE(seen.rows, QStringList{english + u" (English)"_s});
        QCOMPARE(seen.title, oldTitle);
        QCOMPARE(node(fixture, key)->text(), newTitle);
        QCOMPARE(node(fixture, key, u"trvEnglish"_s)->text(), english);
        const QString german = u"<title lang=\"de\">"_s;
        // For subchapters the search starts at the subchapter's own element, so an equal title
        // earlier in the file is not the one replaced; others search from the start.
        const qsizetype at = key.startsWith(u"sub"_s) ? before.indexOf(u"<subchapter id=\""_s + key + u'"') : 0;
        QString expected = before;
        // Replaces only the title text: the match index plus the 17 characters of the opening tag,
        // then oldTitle's length; for "Budgets" that is 7 characters starting right after the tag.
        expected.replace(expected.indexOf(german + oldTitle + u"</title>"_s, at) + german.size(), oldTitle.size(), newTitle);
        QCOMPARE(textOf(path), expected);
        // book.xml's bytes carry a CRLF after the text textOf returns; the chapter files do not,
        // and both must otherwise be exactly the UTF-16 of expected.
        QCOMPARE(TestSupport::readAll(path), fileName == u"book.xml"_s ? utf16Bytes(expected + u"\r\n"_s) : utf16Bytes(expected));
        QCOMPARE(TestSupport::readAll(fixture.projectFile()), project);
        // No temporary or work files may be left in the folder after the replace.
        QCOMPARE(workFiles(fixture.projectFolder()), QStringList());
        treesMatchFiles(fixture);
    }

    // The open topic's title changes in the trees and its document; its
    // chapter file only when the topic is saved.
    void topicTitleSavedWithTopic()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = start(fixture);
        const QString path = file(fixture, u"chapter3.xml"_s);
        const QString before = textOf(path);
        Seen seen;
        
        // Left through the OK button instead of Return, to check that path writes the title too.
        choose(fixture, u"topic10"_s, u"mnuTopicProperties"_s, typeTitle(u"Tastaturbefehle"_s, &seen, Leave::OK));

        QCOMPARE(window.GetTopicID(), u"topic10"_s);
        QCOMPARE(seen.rows, QStringList{u"Keyboard Shortcuts (English)"_s});
        // The prefill is the topic's current German title.
        QCOMPARE(seen.title, u"Tastenk\u00fcrzel"_s);
        QCOMPARE(node(fixture, u"topic10"_s)->text(), u"Tastaturbefehle"_s);
        QCOMPARE(node(fixture, u"topic10"_s, u"trvEnglish"_s)->text(), u"Keyboard Shortcuts"_s);
        QCOMPARE(window.TopicTitle(u"de"_s).text(), u"Tastaturbefehle"_s);
        QVERIFY(window.TopicChanged);
        // The status bar's second section ends with the topic's path segment and language, here
        // the new title.
        QVERIFY(fixture.statusText(1).endsWith(u"\\Tastaturbefehle (de)"_s));
        // The chapter file is untouched until SaveTopic.
        QCOMPARE(textOf(path), before);

        QVERIFY(window.SaveTopic({}));
        const QString retitled = QString(before).replace(u">Tastenk\u00fcrzel</title>"_s, u">Tastaturbefehle</title>"_s);
        const QString stamp = window.TopicTitle(u"de"_s).getAttribute(u"stamp"_s);
        // The topic goes in its place between the file's own bytes: the line break after the root stays.
        QCOMPARE(TestSupport::readAll(path), utf16Bytes(withStamp(retitled, u"topic10"_s, u"de"_s, stamp) + u"\r\n"_s));
        treesMatchFiles(fixture);
    }

    void declinedTopicTitle_data()
    {
        QTest::addColumn<int>("retitles");
        QTest::newRow("one retitle") << 1;
        QTest::newRow("two retitles") << 2;
    }

    // No at the save question puts back the title the topic was saved with,
    // however often it was retitled; the file keeps it.
    void declinedTopicTitle()
    {
        QFETCH(int, retitles);
        TranslatorFixture fixture;
        // With English as target the source and target trees show the same language, so both
        // follow the retitle.
        translator::frmMain &window = start(fixture, u"English (en)"_s);
        const QByteArray before = TestSupport::readAll(file(fixture, u"chapter3.xml"_s));
        // Each pass retitles the still-open topic again without saving, so only the first retitle
        // differs from the saved state.
        for (int i = 1; i <= retitles; ++i) {
            choose(fixture, u"topic10"_s, u"mnuTopicProperties"_s, typeTitle(u"Shortcuts %1"_s.arg(i)));
        }
        const QString last = u"Shortcuts %1"_s.arg(retitles);
        QCOMPARE(node(fixture, u"topic10"_s)->text(), last);
        // The main language: the source tree follows.
        QCOMPARE(node(fixture, u"topic10"_s, u"trvEnglish"_s)->text(), last);

        fixture.script().answer(Dialogs::No);
        window.clickOnTopic(node(fixture, u"topic11"_s));

        // The save question names the latest title, not the saved one.
        QCOMPARE(fixture.script().messages(), QStringList{u"Topic \""_s + last + u"\" (en) has been changed. Save?"_s});
        // No restores the title from the file in both trees, however many retitles came before.
        QCOMPARE(node(fixture, u"topic10"_s)->text(), u"Keyboard Shortcuts"_s);
        QCOMPARE(node(fixture, u"topic10"_s, u"trvEnglish"_s)->text(), u"Keyboard Shortcuts"_s);
        QCOMPARE(TestSupport::readAll(file(fixture, u"chapter3.xml"_s)), before);
        treesMatchFiles(fixture);
    }

    // After a save the saved title is the one No puts back.
    void declinedAfterSave()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = start(fixture);
        choose(fixture, u"topic10"_s, u"mnuTopicProperties"_s, typeTitle(u"Erster"_s));
        // Saving makes "Erster" the title on file, so the later No must restore it and not the
        // sample's title.
        QVERIFY(window.SaveTopic({}));
        choose(fixture, u"topic10"_s, u"mnuTopicProperties"_s, typeTitle(u"Zweiter"_s));
        fixture.script().answer(Dialogs::No);
        window.clickOnTopic(node(fixture, u"topic11"_s));
        QCOMPARE(node(fixture, u"topic10"_s)->text(), u"Erster"_s);
        treesMatchFiles(fixture);
    }

    // With the main language as target a top-level chapter's entry in the
    // project file moves last under its new title, same identifier and file;
    // a subchapter leaves the project file alone. The source tree follows.
    void retitlesMainLanguage_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("chapters");
        // Expected chapter list of the project file for the top-level row: chapter1 moved to the
        // end under its new title, with id and file name kept.
        QTest::newRow("top-level chapter")
            << u"chapter1"_s
            << u"<chapter><title>Reference</title><id>chapter3</id><file>chapter3.xml</file></chapter>"
               "<chapter><title>Working with Accounts</title><id>chapter2</id><file>chapter2.xml</file></chapter>"
               "<chapter><title>First Steps</title><id>chapter1</id><file>chapter1.xml</file></chapter>"_s;
        // An empty string means the project file must keep its exact bytes.
        QTest::newRow("subchapter") << u"sub1"_s << QString();
    }

    void retitlesMainLanguage()
    {
        QFETCH(QString, key);
        QFETCH(QString, chapters);
        TranslatorFixture fixture;
        translator::frmMain &window = start(fixture, u"English (en)"_s);
        const QString project = textOf(fixture.projectFile());
        const QByteArray projectBytes = TestSupport::readAll(fixture.projectFile());
        
        choose(fixture, key, u"mnuChapterProperties"_s, typeTitle(u"First Steps"_s));

        QCOMPARE(fixture.script().messages().join(u"|"_s), QString());
        QCOMPARE(node(fixture, key)->text(), u"First Steps"_s);
        QCOMPARE(node(fixture, key, u"trvEnglish"_s)->text(), u"First Steps"_s);
        if (chapters.isEmpty()) {
            QCOMPARE(TestSupport::readAll(fixture.projectFile()), projectBytes);
        } else {
            // Everything from the first chapter entry up to the closing files tag is replaced by
            // the expected list, so the text outside it must stay as it was.
            const qsizetype from = project.indexOf(u"<chapter>"_s);
            const qsizetype to = project.indexOf(u"</files>"_s);
            QCOMPARE(textOf(fixture.projectFile()), QString(project).replace(from, to - from, chapters));
        }
        treesMatchFiles(fixture);
        // The chapter's topics still open from its file.
        window.clickOnTopic(node(fixture, key == u"sub1"_s ? u"topic6"_s : u"topic2"_s, u"trvEnglish"_s));
        QCOMPARE(window.GetTopicID(), key == u"sub1"_s ? u"topic6"_s : u"topic2"_s);
    }

    // The main-language title is read by the dialog, and the other rows list
    // the German one.
    void mainLanguageDialogRows()
    {
        TranslatorFixture fixture;
        start(fixture, u"English (en)"_s);
        Seen seen;
        // Escape after typing an empty title, so nothing is changed and only what the dialog
        // showed is checked.
        choose(fixture, u"chapter3"_s, u"mnuChapterProperties"_s, typeTitle(QString(), &seen, Leave::Escape));
        QCOMPARE(seen.label, u"English title"_s);
        // With English as target the other rows list the German title instead.
        QCOMPARE(seen.rows, QStringList{u"Referenz (German)"_s});
        QCOMPARE(seen.title, u"Reference"_s);
    }

    void unchangedOrRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("leave");
        QTest::addColumn<QString>("message");
        // Leaves go into the data as int and are cast back with Leave(leave) in the test.
        const int enter = int(Leave::Enter);
        const QString chapterExists = u"Chapter with same name already exists! Chapter can not be renamed!"_s;
        const QString topicExists = u"Topic with same name already exists! Title was not changed!"_s;
        // For each of the chapter, the subchapter, the book (empty key) and the topic, five rows
        // that must change nothing and show no message.
        for (const QString &key : {u"chapter2"_s, u"sub1"_s, QString(), u"topic10"_s}) {
            const QString item = key.isEmpty() ? u"mnuBookProperties"_s
                                 : key.startsWith(u"topic"_s) ? u"mnuTopicProperties"_s
                                                              : u"mnuChapterProperties"_s;
            // addRow takes a printf-style format, so the key is turned into Latin-1 bytes, with
            // "book" standing in for the empty key.
            const QByteArray name = key.isEmpty() ? "book" : key.toLatin1();
            QTest::addRow("%s, Cancel", name.constData()) << key << item << u"Neu"_s << int(Leave::Cancel) << QString();
            QTest::addRow("%s, Escape", name.constData()) << key << item << u"Neu"_s << int(Leave::Escape) << QString();
            QTest::addRow("%s, closed", name.constData()) << key << item << u"Neu"_s << int(Leave::Frame) << QString();
            QTest::addRow("%s, empty", name.constData()) << key << item << QString() << enter << QString();
            // A no-break space and a tab count as blanks, so this title is treated like an empty
            // one.
            QTest::addRow("%s, blanks alone", name.constData()) << key << item << u" \u00A0\t"_s << enter << QString();
        }
        // Retyping the current book title writes nothing, which the backdated time of book.xml
        // proves.
        QTest::newRow("book title unchanged writes nothing") << QString() << u"mnuBookProperties"_s << u"HomeLedger-Hilfe"_s << enter
                                                             << QString();
        QTest::newRow("topic title unchanged") << u"topic10"_s << u"mnuTopicProperties"_s << u"Tastenk\u00fcrzel"_s << enter
                                               << QString();
        // Chapter titles are compared without regard to case, and the chapter's own current title
        // counts as taken.
        QTest::newRow("chapter: case only") << u"chapter2"_s << u"mnuChapterProperties"_s << u"arbeiten mit konten"_s << enter
                                            << chapterExists;
        QTest::newRow("chapter: a sibling's title") << u"chapter2"_s << u"mnuChapterProperties"_s << u"REFERENZ"_s << enter
                                                    << chapterExists;
        // A subchapter title is refused when a sibling topic has it, compared without regard to
        // case.
        QTest::newRow("subchapter: a sibling topic's title") << u"sub1"_s << u"mnuChapterProperties"_s << u"ein konto anlegen"_s
                                                             << enter << chapterExists;
        // Unlike an unchanged title, a case-only change to a topic's own title is refused.
        QTest::newRow("topic: case only") << u"topic10"_s << u"mnuTopicProperties"_s << u"TASTENK\u00dcRZEL"_s << enter << topicExists;
        QTest::newRow("topic: a sibling's title") << u"topic10"_s << u"mnuTopicProperties"_s << u"Printing Reports"_s << enter
                                                  << topicExists;
    }

    // Nothing changes, on disk or in the trees, with the message given.
    void unchangedOrRefused()
    {
        QFETCH(QString, key);
        QFETCH(QString, item);
        QFETCH(QString, title);
        QFETCH(int, leave);
        QFETCH(QString, message);
        TranslatorFixture fixture;
        translator::frmMain &window = start(fixture);
        // Topic rows need their topic open before the Properties item works on it.
        if (key.startsWith(u"topic"_s))
            window.clickOnTopic(node(fixture, key));
        const QString folder = fixture.projectFolder();
        const QStringList names{u"book.xml"_s, u"chapter1.xml"_s, u"chapter2.xml"_s, u"chapter3.xml"_s};
        QList<QByteArray> before;
        for (const QString &name : names)
            before << TestSupport::readAll(folder + name);
        // A file written anew, even with the same bytes, gets a new time.
        const QDateTime written = QFileInfo(folder + u"book.xml"_s).lastModified();
        QFile book(folder + u"book.xml"_s);
        // setFileTime needs an open file, so it is opened read-only just for the call.
        QVERIFY(book.open(QIODevice::ReadOnly) && book.setFileTime(written.addSecs(-100), QFileDevice::FileModificationTime));
        book.close();
        const QByteArray project = TestSupport::readAll(fixture.projectFile());
        const QStringList source = TranslatorFixture::dump(*fixture.tree(u"trvEnglish"_s));
        const QStringList target = TranslatorFixture::dump(*fixture.tree(u"trvOther"_s));
        
        choose(fixture, key, item, typeTitle(title, nullptr, Leave(leave)));

        QCOMPARE(fixture.script().messages(), message.isEmpty() ? QStringList() : QStringList{message});
        // Refusals show an exclamation box, not a critical one.
        if (!message.isEmpty())
            QCOMPARE(fixture.script().shown().last().style, int(Dialogs::Exclamation));
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(TestSupport::readAll(folder + names[i]), before[i]);
        QCOMPARE(QFileInfo(folder + u"book.xml"_s).lastModified(), written.addSecs(-100));
        QCOMPARE(TestSupport::readAll(fixture.projectFile()), project);
        QCOMPARE(TranslatorFixture::dump(*fixture.tree(u"trvEnglish"_s)), source);
        QCOMPARE(TranslatorFixture::dump(*fixture.tree(u"trvOther"_s)), target);
        // Nothing here may mark the open topic as changed.
        QVERIFY(!window.TopicChanged);
    }

    // The book's title may change in letter case alone.
    void bookTitleCaseOnly()
    {
        TranslatorFixture fixture;
        start(fixture);
        // Case-only changes are allowed for the book, while unchangedOrRefused refuses them for
        // chapters and topics.
        choose(fixture, QString(), u"mnuBookProperties"_s, typeTitle(u"HOMELEDGER-HILFE"_s));
        QCOMPARE(fixture.script().messages().join(u"|"_s), QString());
        QCOMPARE(node(fixture, QString())->text(), u"HOMELEDGER-HILFE"_s);
        QVERIFY(textOf(file(fixture, u"book.xml"_s)).contains(u"<title lang=\"de\">HOMELEDGER-HILFE</title>"_s));
        treesMatchFiles(fixture);
    }

    // A chapter title confirmed unchanged writes the file anew, with the same text.
    void chapterTitleUnchangedRewrites()
    {
        TranslatorFixture fixture;
        start(fixture);
        const QString path = file(fixture, u"chapter3.xml"_s);
        const QString before = textOf(path);
        choose(fixture, u"chapter3"_s, u"mnuChapterProperties"_s, typeTitle(u"Referenz"_s));
        QCOMPARE(fixture.script().messages().join(u"|"_s), QString());
        // A confirmed unchanged chapter title still rewrites chapter3.xml, and the bytes must be
        // the UTF-16 of the same text.
        QCOMPARE(TestSupport::readAll(path), utf16Bytes(before));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("messages");
        // messages counts boxes shown during the command: parse failures show the parser's box and
        // then the error, the others one box.
        QTest::newRow("chapter file does not parse") << u"chapter2"_s << u"parse"_s << 2;
        QTest::newRow("subchapter file does not parse") << u"sub1"_s << u"parse"_s << 2;
        QTest::newRow("chapter file cannot be written") << u"chapter2"_s << u"write"_s << 1;
        QTest::newRow("main-language chapter, project file cannot be written") << u"chapter2"_s << u"project"_s << 1;
        QTest::newRow("main-language chapter, chapter file cannot be renamed") << u"chapter2"_s << u"rename"_s << 1;
        QTest::newRow("a title without text") << u"sub1"_s << u"notext"_s << 1;
        QTest::newRow("book file does not parse") << QString() << u"parse"_s << 2;
        // A load failure is reported by the loader's own message alone.
        QTest::newRow("book file does not load") << QString() << u"load"_s << 1;
        QTest::newRow("book file cannot be written") << QString() << u"write"_s << 1;
        QTest::newRow("book title without text") << QString() << u"notext"_s << 1;
    }

    // A failure says "Error! Title was not changed!" (after the parser's or
    // loader's own message), then why and that nothing has been changed, and
    // leaves every file and node as it was.
    void failures()
    {
        QFETCH(QString, key);
        QFETCH(QString, failure);
        QFETCH(int, messages);
        TranslatorFixture fixture;
        // The project file and the chapter rename are only touched when a top-level chapter is
        // retitled in the main language, so those rows start in English.
        const bool mainLanguage = failure == u"project"_s || failure == u"rename"_s;
        translator::frmMain &window = start(fixture, mainLanguage ? u"English (en)"_s : u"German (de)"_s);
        const QString path = file(fixture, key.isEmpty() ? u"book.xml"_s : u"chapter2.xml"_s);
        const QString text = textOf(path);
        if (failure == u"parse"_s)
            writeText(path, text.left(text.indexOf(u"</title>"_s) + 3));
        else if (failure == u"load"_s) // well formed, but not valid against its document type
            writeText(path, QString(text).replace(u"<author>"_s, u"<wrong></wrong><author>"_s));
        else if (failure == u"notext"_s)
            writeText(path, QString(text).replace(key.isEmpty() ? u">HomeLedger Help<"_s : u">Categories and Budgets<"_s, u"><"_s));
        // The window shows the file as it is now (a parse error told) before the command.
        window.FollowFiles();
        fixture.script().clear();
        const QByteArray before = TestSupport::readAll(path);
        const QByteArray project = TestSupport::readAll(fixture.projectFile());
        const QStringList source = TranslatorFixture::dump(*fixture.tree(u"trvEnglish"_s));
        const QStringList target = TranslatorFixture::dump(*fixture.tree(u"trvOther"_s));
        // No dialog after a parse error or a title without text.
        const bool dialog = failure != u"parse"_s && failure != u"notext"_s;
        {
            // Each failing step is installed only for its own row and only for the command;
            // leaving the block removes it before any check reads the files.
            std::unique_ptr<FullDisk> full(failure == u"write"_s ? new FullDisk : nullptr);
            std::unique_ptr<FailingProjectSave> failingProject(failure == u"project"_s ? new FailingProjectSave : nullptr);
            std::unique_ptr<FailingRename> failingRename(failure == u"rename"_s ? new FailingRename(u"chapter2.xml"_s) : nullptr);
            choose(fixture, key, key.isEmpty() ? u"mnuBookProperties"_s : u"mnuChapterProperties"_s,
                   dialog ? typeTitle(u"Neu"_s) : ScriptedDialogs::FormScript());
        }

        // The last message decides the kind of failure; the load row is checked by its loader text
        // instead.
        const QStringList shown = fixture.script().messages();
        QCOMPARE(shown.size(), messages);
        if (failure == u"load"_s)
            QVERIFY(shown.last().startsWith(u"error on line "_s));
        else
            QVERIFY2(shown.last().startsWith(u"Error! Title was not changed!"_s)
                         && shown.last().endsWith(u"\r\n\r\nNothing has been changed."_s),
                     qPrintable(shown.last()));
        // A full disk names the file the user knows and the system's reason.
        if (failure == u"write"_s)
            QVERIFY2(shown.last().contains(u"\r\n\r\nCannot write "_s + path + u": No space left on device"_s),
                     qPrintable(shown.last()));
        // Failures show a critical box.
        QCOMPARE(fixture.script().shown().last().style, int(Dialogs::Critical));
        QCOMPARE(TestSupport::readAll(path), before);
        QCOMPARE(TestSupport::readAll(fixture.projectFile()), project);
        // No work files may be left behind after a failed replace.
        QCOMPARE(workFiles(fixture.projectFolder()), QStringList());
        QCOMPARE(TranslatorFixture::dump(*fixture.tree(u"trvEnglish"_s)), source);
        QCOMPARE(TranslatorFixture::dump(*fixture.tree(u"trvOther"_s)), target);
        // Every queued answer and form script must have been used, so no dialog was skipped or
        // left waiting.
        QCOMPARE(fixture.script().pending(), 0);
        // A chapter entry that could not be retitled still finds its file.
        if (mainLanguage) {
            // After a failed main-language retitle, topics of that chapter must still open from
            // the source tree.
            window.clickOnTopic(node(fixture, u"topic4"_s, u"trvEnglish"_s));
            QCOMPARE(window.GetTopicID(), u"topic4"_s);
        }
    }

    void dialogRefusesMarkup_data()
    {
        QTest::addColumn<QString>("title");
        // Each of the three markup characters is refused.
        QTest::newRow("ampersand") << u"A & B"_s;
        QTest::newRow("less than") << u"A < B"_s;
        QTest::newRow("greater than") << u"A > B"_s;
    }

    // OK with a markup character says why and stays open; Escape then
    // leaves it with nothing changed.
    void dialogRefusesMarkup()
    {
        QFETCH(QString, title);
        // The dialog is built alone, without the window; ScopedScriptedDialogs records its message
        // boxes.
        ScopedScriptedDialogs script;
        translator::frmTitle form;
        cChoice choice;
        cString box;
        box.setValue(u"Alt"_s);
        // choice and box are shared with the dialog, which writes its result into them; they are
        // set before show so the dialog fills its controls from them.
        form.Choice(choice);
        form.LangName(u"German"_s);
        // Other titles arrive as entries each ended by '#', so this string yields two rows.
        form.OtherTitles(u"Old (English)#Vieux (French)#"_s);
        form.OldTitle(box);
        form.show();
        auto *text = form.findChild<QLineEdit *>(u"txtTitle"_s);
        QCOMPARE(text->text(), u"Alt"_s);
        QCOMPARE(form.findChild<QListWidget *>(u"lstTitles"_s)->count(), 2);
        text->setText(title);
        // The keypad Enter key must refuse the same way Return does.
        QTest::keyClick(text, Qt::Key_Enter);
        QCOMPARE(script.messages(), QStringList{u"Title may not include \"&\", \"<\", \">\" characters!"_s});
        QCOMPARE(script.shown().last().style, int(Dialogs::Exclamation));
        QVERIFY(form.isVisible());
        // While refused, the dialog keeps the choice at cancel and leaves the old title untouched.
        QCOMPARE(choice.Value(), u"cancel"_s);
        QCOMPARE(box.Value(), u"Alt"_s);
        // OK refuses the same title again, giving a second message.
        form.findChild<QPushButton *>(u"cmdOK"_s)->click();
        QCOMPARE(script.messages().size(), 2);
        // Escape closes the dialog, and choice and box keep what they had.
        QTest::keyClick(text, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(choice.Value(), u"cancel"_s);
        QCOMPARE(box.Value(), u"Alt"_s);
        // An empty string and quotes, apostrophes and '#' pass the markup check; only the three
        // refused characters fail it.
        QVERIFY(translator::frmTitle::isStringOK(QString()));
        QVERIFY(translator::frmTitle::isStringOK(u"\"quoted\" 'single' #1"_s));
    }

    // A project with the main language alone lists no other titles.
    void oneLanguageListsNone()
    {
        ScopedScriptedDialogs script;
        translator::frmTitle form;
        cChoice choice;
        cString box;
        form.Choice(choice);
        // An empty list of other titles gives no rows at all.
        form.OtherTitles(QString());
        form.OldTitle(box);
        form.LangName(u"English"_s);
        form.show();
        QCOMPARE(form.findChild<QListWidget *>(u"lstTitles"_s)->count(), 0);
        // The label is built from the language name given to LangName.
        QCOMPARE(form.findChild<QLabel *>(u"labTitle"_s)->text(), u"English title"_s);
        form.findChild<QLineEdit *>(u"txtTitle"_s)->setText(u"Neu"_s);
        form.findChild<QPushButton *>(u"cmdOK"_s)->click();
        QVERIFY(!form.isVisible());
        // OK with an accepted title sets the choice to ok and writes the typed title into box.
        QCOMPARE(choice.Value(), u"ok"_s);
        QCOMPARE(box.Value(), u"Neu"_s);
    }
};

// Creates the application object the widgets need and runs every private slot in order, each
// data-driven one once per data row.
QTEST_MAIN(tst_translatortitles)
#include "tst_translatortitles.moc"
