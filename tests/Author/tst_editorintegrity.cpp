#include "common/BookGenerator.h"
#include "common/TestSupport.h"
#include "platform/fs/FileAttributes.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/htmledit/HtmlTextRange.h"
#include "platform/ui/TreeView.h"
#include "support/EditorPage.h"
#include "support/ElementDialogs.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QTreeWidgetItemIterator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QToolBar>
#include <QWebEngineView>
#include <QtTest>

namespace {

const QString Return = QStringLiteral("document.execCommand('insertParagraph');");

QString typed(const QString &text)
{
    return QStringLiteral("document.execCommand('insertText', false, '%1');").arg(text);
}

// The caret at the offset in the first text of the element the selector finds.
QString caretIn(const QString &selector, const QString &offset)
{
    return QStringLiteral("(function () { const text = document.querySelector('%1').firstChild;"
                          " getSelection().collapse(text, %2); })();")
        .arg(selector, offset);
}

void show(MainWindowFixture &fixture, const QString &key)
{
    fixture.press(fixture.node(key));
    QCOMPARE(fixture.window().CurrentTopic.ID(), key);
}

HtmlNode *first(author::frmMain &window, const QString &tag, const QString &attribute = {}, const QString &value = {})
{
    QList<HtmlNode *> pending{window.dEdit->document().body()};
    while (!pending.isEmpty()) {
        HtmlNode *node = pending.takeFirst();
        if (node->tagName() == tag && (attribute.isEmpty() || node->getAttribute(attribute) == value))
            return node;
        for (int i = node->childCount() - 1; i >= 0; --i)
            pending.prepend(node->childAt(i));
    }
    return nullptr;
}

// The bytes of every file of the folder, by name.
QMap<QString, QByteArray> filesOf(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files))
        files.insert(file.fileName(), TestSupport::readAll(file.filePath()));
    return files;
}

QStringList topicKeys(const MainWindowFixture &fixture)
{
    QStringList keys;
    for (QTreeWidgetItemIterator it(fixture.tree()); *it; ++it) {
        const auto *node = static_cast<const TreeNode *>(*it);
        if (node->Tag == QLatin1String("topic"))
            keys << node->Key();
    }
    return keys;
}

void click(MainWindowFixture &fixture, const QString &toolBar, const QString &key)
{
    QTest::mouseClick(fixture.toolBar(toolBar)->widgetForAction(fixture.button(toolBar, key)), Qt::LeftButton);
}

} // namespace

// What a topic holds survives the editor: a block the page splits or copies
// takes no identifier of another, an edited image keeps its pairing and its
// caption, a title never makes a topic that cannot be saved, and the editor
// never holds a topic the window does not take as shown.
class tst_editorintegrity : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
    }

    // Return at the start of a paragraph, Up, typing: the translation of the
    // paragraph stays paired with its text.
    void splitParagraphKeepsItsPairing()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic4"));
        EditorPage::keys(window, caretIn(QStringLiteral("p[transid=\"3trans\"]"), QStringLiteral("0")) + Return
                                     + QStringLiteral("getSelection().collapse(document.querySelector('p[transid=\"3trans\"]')"
                                                      ".previousSibling, 0);")
                                     + typed(QStringLiteral("New text")));
        QVERIFY(window.mnuSave_Click());
        const QString stored = fixture.storedTopic(QStringLiteral("chapter2.xml"), QStringLiteral("topic4"));
        QVERIFY2(stored.contains(QStringLiteral("<p>New text</p><p transid=\"3trans\">An account stands")), qPrintable(stored));
        QCOMPARE(stored.count(QStringLiteral("\"3trans\"")), 2); // English and German
    }

    // Return at the end of an anchor, typing: the new text is no copy of the
    // anchor, and the topic saves.
    void splitAfterAnchorSaves()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic3"));
        EditorPage::keys(window, caretIn(QStringLiteral("a[name=\"anchor1\"]"), QStringLiteral("7")) + Return
                                     + typed(QStringLiteral("More")));
        QCOMPARE(fixture.script().messages().join(QLatin1Char('|')), QString());
        QVERIFY(window.mnuSave_Click());
        const QString stored = fixture.storedTopic(QStringLiteral("chapter1.xml"), QStringLiteral("topic3"));
        QCOMPARE(stored.count(QStringLiteral("id=\"anchor1\"")), 2); // English and German
        QVERIFY2(stored.contains(QStringLiteral("<p>More")), qPrintable(stored));
    }

    // Repeats that reach the save all the same: the first transid in page
    // order stays, a repeated anchor gets a new identifier from the project.
    void saveDropsRepeatedIdentifiers()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic3"));
        const int counter = fixture.anchorCounter();
        HtmlDocument &page = window.dEdit->document();
        HtmlNode *paragraph = first(window, QStringLiteral("P"), QStringLiteral("transid"), QStringLiteral("5trans"));
        HtmlNode *copy = page.createElement(QStringLiteral("p"));
        copy->setAttribute(QStringLiteral("transid"), QStringLiteral("5trans"));
        HtmlNode *anchor = page.createElement(QStringLiteral("a"));
        anchor->setAttribute(QStringLiteral("name"), QStringLiteral("anchor1"));
        anchor->setAttribute(QStringLiteral("class"), QStringLiteral("anchor"));
        anchor->appendChild(page.createTextNode(QStringLiteral("Copy")));
        copy->appendChild(anchor);
        paragraph->parentNode()->insertBefore(copy, paragraph->nextSibling());
        WAIT_VERIFY(window.dEdit->isChanged(), TestSupport::WaitLimit);

        QVERIFY(window.mnuSave_Click());
        const QString stored = fixture.storedTopic(QStringLiteral("chapter1.xml"), QStringLiteral("topic3"));
        const QString renamed = QStringLiteral("anchor%1").arg(counter + 1);
        QVERIFY2(stored.contains(QStringLiteral("<p><anchor id=\"%1\" name=\"Copy\"></anchor></p>").arg(renamed)),
                 qPrintable(stored));
        QCOMPARE(stored.count(QStringLiteral("transid=\"5trans\"")), 2); // English and German
        QCOMPARE(fixture.anchorCounter(), counter + 1);
    }

    // Image > Edit > scale 50 > Insert: the image keeps its transid and the
    // markup of its caption.
    void editedImageKeepsPairingAndCaption()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic4"));
        HtmlDocument &page = window.dEdit->document();
        HtmlNode *caption = first(window, QStringLiteral("EM"), QStringLiteral("title"), QStringLiteral("image"));
        HtmlNode *bold = page.createElement(QStringLiteral("strong"));
        bold->appendChild(page.createTextNode(QStringLiteral("New Account")));
        caption->firstChild()->setNodeValue(QStringLiteral("The "));
        caption->appendChild(bold);
        caption->appendChild(page.createTextNode(QStringLiteral(" dialog")));
        HtmlTextRange(window.dEdit, {caption->firstChild(), 1}, {caption->firstChild(), 1}).select();

        QString shown;
        fixture.script().onForm(ElementDialogs::answer(
            shown, QStringLiteral("image account_dialog.png|PNG|50|The New Account dialog|optBoth")));
        window.tlbElements_ButtonClick(fixture.button(QStringLiteral("tlbElements"), QStringLiteral("Image")));
        QVERIFY(shown.startsWith(QStringLiteral("image account_dialog.png|PNG|100|The New Account dialog")));
        QVERIFY(window.mnuSave_Click());
        const QString stored = fixture.storedTopic(QStringLiteral("chapter2.xml"), QStringLiteral("topic4"));
        QVERIFY2(stored.contains(QStringLiteral("<image file=\"img\\en\\account_dialog.png\" format=\"PNG\" scale=\"50\" "
                                                "transid=\"5trans\">The <sign>New Account</sign> dialog</image>")),
                 qPrintable(stored.mid(stored.indexOf(QStringLiteral("<image")), 160)));
    }

    // A changed caption is the text typed; the pairing stays.
    void editedImageTakesNewCaption()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic4"));
        HtmlNode *caption = first(window, QStringLiteral("EM"), QStringLiteral("title"), QStringLiteral("image"));
        HtmlTextRange(window.dEdit, {caption->firstChild(), 1}, {caption->firstChild(), 1}).select();
        QString shown;
        fixture.script().onForm(ElementDialogs::answer(shown, QStringLiteral("image account_dialog.png|PNG|100|Dialog & co|optPrint")));
        window.tlbElements_ButtonClick(fixture.button(QStringLiteral("tlbElements"), QStringLiteral("Image")));
        QVERIFY(window.mnuSave_Click());
        const QString stored = fixture.storedTopic(QStringLiteral("chapter2.xml"), QStringLiteral("topic4"));
        QVERIFY2(stored.contains(QStringLiteral("scale=\"100\" transid=\"5trans\" output=\"print\">Dialog &amp; co</image>")),
                 qPrintable(stored.mid(stored.indexOf(QStringLiteral("<image")), 160)));
    }

    // Title in a paragraph below the title makes no second title: the
    // button is off there, and pressed all the same it changes nothing.
    void titleMakesNoSecondTitle()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic4"));
        HtmlNode *paragraph = first(window, QStringLiteral("P"), QStringLiteral("transid"), QStringLiteral("3trans"));
        HtmlTextRange(window.dEdit, {paragraph->firstChild(), 2}, {paragraph->firstChild(), 2}).select();
        QAction *title = fixture.button(QStringLiteral("tlbElements"), QStringLiteral("Topic Title"));
        WAIT_VERIFY(fixture.button(QStringLiteral("tlbElements"), QStringLiteral("Paragraph"))->isChecked(), TestSupport::WaitLimit);
        QVERIFY(!title->isEnabled());
        const QString before = EditorPage::body(window);
        window.tlbElements_ButtonClick(title);
        QCOMPARE(EditorPage::body(window), before);
        // In the title it would turn the topic's only title off: a topic
        // without a title cannot be saved, so the change is undone and said.
        HtmlNode *heading = window.dEdit->document().body()->firstChild();
        HtmlTextRange(window.dEdit, {heading->firstChild(), 1}, {heading->firstChild(), 1}).select();
        WAIT_VERIFY(title->isChecked(), TestSupport::WaitLimit);
        window.tlbElements_ButtonClick(title);
        QCOMPARE(window.dEdit->document().body()->firstChild()->tagName(), QStringLiteral("H1"));
        QCOMPARE(EditorPage::body(window), before);
        QCOMPARE(fixture.script().messages().size(), 1);
        QVERIFY(fixture.script().messages().first().startsWith(
            QStringLiteral("The change was undone: the topic could not have been saved after it.")));
    }

    // In the Note of Installing HomeLedger, its only paragraph: a note
    // cannot hold a list, and taken out the paragraph would leave the title
    // heading nothing. The buttons that take it out are off there, pressed
    // all the same they change nothing, and the topic saves.
    void noteKeepsTheParagraphItsTitleHeads_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("bullets") << QStringLiteral("Bulleted List");
        QTest::newRow("numbers") << QStringLiteral("Ordered List");
        QTest::newRow("paragraph") << QStringLiteral("Paragraph");
        QTest::newRow("note off") << QStringLiteral("Note");
    }
    void noteKeepsTheParagraphItsTitleHeads()
    {
        QFETCH(QString, key);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic2"));
        HtmlNode *note = first(window, QStringLiteral("DL"));
        QVERIFY(note && note->childCount() == 2);
        HtmlNode *text = note->childAt(1)->firstChild();
        HtmlTextRange(window.dEdit, {text, 4}, {text, 4}).select();
        WAIT_VERIFY(fixture.button(QStringLiteral("tlbElements"), QStringLiteral("Note"))->isChecked(), TestSupport::WaitLimit);
        QAction *button = fixture.button(QStringLiteral("tlbElements"), key);
        QVERIFY(!button->isEnabled());
        const QString before = EditorPage::body(window);
        window.tlbElements_ButtonClick(button);
        QCOMPARE(EditorPage::body(window), before);
        QVERIFY(window.mnuSave_Click());
        QCOMPARE(fixture.script().messages(), QStringList());
        const QString stored = fixture.storedTopic(QStringLiteral("chapter1.xml"), QStringLiteral("topic2"));
        QVERIFY2(stored.contains(QStringLiteral("<notice transid=\"7trans\"><title>Note</title><p>All your data")),
                 qPrintable(stored));
    }

    // A topic just shown, the page not clicked into: nothing to undo or
    // redo until an edit.
    void undoWaitsForAnEdit()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic4"));
        const auto states = [&fixture] {
            QString text;
            for (const QString &key : {QStringLiteral("Undo"), QStringLiteral("Redo")}) {
                const bool on = fixture.available(QStringLiteral("mnu") + key);
                if (on != fixture.button(QStringLiteral("tlbCommon"), key)->isEnabled())
                    return QStringLiteral("menu and toolbar differ");
                text += on ? QLatin1Char('1') : QLatin1Char('0');
            }
            return text;
        };
        QCOMPARE(states(), QStringLiteral("00"));
        const QString shown = EditorPage::body(window);
        HtmlNode *paragraph = first(window, QStringLiteral("P"), QStringLiteral("transid"), QStringLiteral("3trans"));
        HtmlTextRange(window.dEdit, {paragraph->firstChild(), 0}, {paragraph->firstChild(), 2}).select();
        window.ToggleBold();
        WAIT_COMPARE(states(), QStringLiteral("10"), TestSupport::WaitLimit);
        const QString edited = EditorPage::body(window);
        QVERIFY(edited != shown);
        window.mnuUndo_Click();
        WAIT_COMPARE(states(), QStringLiteral("01"), TestSupport::WaitLimit);
        QCOMPARE(EditorPage::body(window), shown);
        window.mnuRedo_Click();
        WAIT_COMPARE(states(), QStringLiteral("10"), TestSupport::WaitLimit);
        QCOMPARE(EditorPage::body(window), edited);
    }

    // A topic just shown, the page not clicked into: the element buttons
    // have no place to act and are off; pressed all the same, nothing
    // happens and no error is told. A caret turns them on.
    void elementButtonsWaitForACaret_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("link") << QStringLiteral("Link");
        QTest::newRow("anchor") << QStringLiteral("Anchor");
        QTest::newRow("image") << QStringLiteral("Image");
        QTest::newRow("table") << QStringLiteral("Table");
    }
    void elementButtonsWaitForACaret()
    {
        QFETCH(QString, key);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic4"));
        QAction *button = fixture.button(QStringLiteral("tlbElements"), key);
        QVERIFY(!button->isEnabled());
        const QString before = EditorPage::body(window);
        window.tlbElements_ButtonClick(button);
        QCOMPARE(fixture.script().shown().size(), 0);
        QCOMPARE(EditorPage::body(window), before);
        HtmlNode *paragraph = first(window, QStringLiteral("P"), QStringLiteral("transid"), QStringLiteral("3trans"));
        HtmlTextRange(window.dEdit, {paragraph->firstChild(), 2}, {paragraph->firstChild(), 2}).select();
        WAIT_VERIFY(button->isEnabled(), TestSupport::WaitLimit);
    }

    // A second title made some other way is named in the refusal by its words.
    void refusalNamesTheSecondTitle()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic4"));
        HtmlDocument &page = window.dEdit->document();
        HtmlNode *heading = page.createElement(QStringLiteral("h1"));
        heading->appendChild(page.createTextNode(QStringLiteral("Second heading of the page")));
        page.body()->appendChild(heading);
        WAIT_VERIFY(window.dEdit->isChanged(), TestSupport::WaitLimit);
        QVERIFY(!window.mnuSave_Click());
        QCOMPARE(fixture.script().messages().join(QLatin1Char('|')),
                 QStringLiteral("Topic is not valid! Please rewrite or delete problem part.\r\n\r\n"
                                "Problem part: title \"Second heading of the page\""));
    }

    // File > Open while an editable topic is shown, No to the save question:
    // the new project shows no topic, read-only, with editing off.
    void openLeavesNoEditablePage_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("unlocked") << false;
        QTest::newRow("locked") << true;
    }
    void openLeavesNoEditablePage()
    {
        QFETCH(bool, locked);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic4"));
        HtmlNode *heading = window.dEdit->document().body()->firstChild();
        heading->firstChild()->setNodeValue(QStringLiteral("Typed"));
        WAIT_VERIFY(window.dEdit->isChanged(), TestSupport::WaitLimit);
        if (locked)
            fixture.lockProject(QStringLiteral("1"), QStringLiteral("stamp"), QStringLiteral("comment"));
        else
            FileAttributes::setNormal(fixture.projectFile());
        fixture.script().answer(Dialogs::No).chooseOpenFile(fixture.projectFile());
        fixture.item(QStringLiteral("mnuOpen"))->trigger();

        QVERIFY(window.ProjectIsOpen());
        QVERIFY(window.dEdit->browseMode());
        QVERIFY(!window.CurrentTopic.TreeNode());
        for (const QString &item : {QStringLiteral("mnuSave"), QStringLiteral("mnuUndo"), QStringLiteral("mnuPaste"),
                                    QStringLiteral("mnuCut")})
            QVERIFY2(!fixture.available(item), qPrintable(item));
        for (QAction *button : fixture.toolBar(QStringLiteral("tlbElements"))->actions())
            QVERIFY2(!button->isEnabled() && !button->isChecked(), qPrintable(button->text()));
        QVERIFY(!fixture.button(QStringLiteral("tlbCommon"), QStringLiteral("Save"))->isEnabled());
    }

    // The import rewrote the shown topic's chapter file: the editor shows
    // the topic as the file now holds it; an import that changed nothing
    // leaves the editor as it was.
    void importReadsTheShownTopicAgain_data()
    {
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("chapter file rewritten") << true;
        QTest::newRow("nothing imported") << false;
    }
    void importReadsTheShownTopicAgain()
    {
        QFETCH(bool, rewritten);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic4"));
        fixture.script().onForm([&](QDialog &) {
            if (rewritten)
                fixture.replaceInProjectText(QStringLiteral("chapter2.xml"), QStringLiteral("An account stands for"),
                                             QStringLiteral("Imported: an account stands for"), true);
        });
        window.ShowImport();
        const HtmlNode *paragraph = first(window, QStringLiteral("P"), QStringLiteral("transid"), QStringLiteral("3trans"));
        QCOMPARE(paragraph->innerText().startsWith(QStringLiteral("Imported: ")), rewritten);
        QCOMPARE(window.CurrentTopic.ID(), QStringLiteral("topic4"));
        QVERIFY(!window.dEdit->isChanged());
    }

    // A right click on a link or an image while the caret is elsewhere: the
    // menu is that of the element clicked.
    void contextMenuFollowsTheClick_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("link") << QStringLiteral("a[href=\"topic3\"]")
                              << QStringList{QStringLiteral("&Edit"), QStringLiteral("&Delete")};
        QTest::newRow("image") << QStringLiteral("img") << QStringList{QStringLiteral("&Edit"), QStringLiteral("&Delete")};
    }
    void contextMenuFollowsTheClick()
    {
        QFETCH(QString, selector);
        QFETCH(QStringList, items);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic4"));
        HtmlNode *heading = window.dEdit->document().body()->firstChild();
        HtmlTextRange(window.dEdit, {heading->firstChild(), 1}, {heading->firstChild(), 1}).select();
        const QPoint point = EditorPage::centerOf(window, selector);
        emit window.dEdit->view()->customContextMenuRequested(point);
        WAIT_COMPARE(fixture.script().shown().size(), 1, TestSupport::WaitLimit);
        QCOMPARE(fixture.script().shown().first().text + QLatin1Char(':') + fixture.script().shown().first().items.join(QLatin1Char(',')),
                 QStringLiteral("contextMenu:") + items.join(QLatin1Char(',')));
    }

    // What the editor cannot show as typed survives a save that changed nothing.
    void unchangedSaveKeeps_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty link reference")
            << QStringLiteral("<item>Click <sign>OK</sign>. The account appears in the account list of the <link ref=\"\"></link>.</item>");
        QTest::newRow("carriage return reference")
            << QStringLiteral("<p transid=\"3trans\">An account&#13;stands for one place");
    }
    void unchangedSaveKeeps()
    {
        QFETCH(QString, stored);
        MainWindowFixture fixture;
        fixture.replaceInProjectText(QStringLiteral("chapter2.xml"),
                                     QStringLiteral("<link ref=\"topic3\"></link>.</item></list><image file=\"img\\en"),
                                     QStringLiteral("<link ref=\"\"></link>.</item></list><image file=\"img\\en"));
        fixture.replaceInProjectText(QStringLiteral("chapter2.xml"), QStringLiteral("<p transid=\"3trans\">An account stands"),
                                     QStringLiteral("<p transid=\"3trans\">An account&#13;stands"));
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic4"));
        QVERIFY(window.mnuSave_Click());
        const QString saved = fixture.storedTopic(QStringLiteral("chapter2.xml"), QStringLiteral("topic4"));
        QVERIFY2(saved.contains(stored), qPrintable(saved));
    }

    // A save with no edit leaves the files as they were, byte for byte:
    // every topic of the sample and of a generated book, shown and saved.
    void noEditSaveKeepsTheFiles_data()
    {
        QTest::addColumn<bool>("generated");
        QTest::newRow("sample") << false;
        QTest::newRow("generated book") << true;
    }
    void noEditSaveKeepsTheFiles()
    {
        QFETCH(bool, generated);
        MainWindowFixture fixture;
        QTemporaryDir folder;
        QString projectFile = fixture.projectFile();
        if (generated) {
            BookGenerator::Size size;
            size.chapters = 2;
            size.topics = 12;
            size.languages = 2;
            size.topicsPerSubchapter = 4;
            projectFile = BookGenerator::generate(folder.path(), size).projectFile;
        }
        author::frmMain &window = fixture.start({projectFile});
        const QString projectFolder = projectFile.chopped(4) + QLatin1Char('/');
        const QMap<QString, QByteArray> files = filesOf(projectFolder);
        const QStringList topics = topicKeys(fixture);
        QVERIFY(topics.size() >= 12);
        for (const QString &key : topics) {
            fixture.press(fixture.node(key));
            QCOMPARE(window.CurrentTopic.ID(), key);
            // A topic locked as complete has nothing to save.
            if (!fixture.available(QStringLiteral("mnuSave")))
                continue;
            QVERIFY2(window.mnuSave_Click(), qPrintable(key + fixture.script().messages().join(QLatin1Char('|'))));
            QCOMPARE(fixture.script().messages(), QStringList());
            const QMap<QString, QByteArray> now = filesOf(projectFolder);
            for (auto file = files.cbegin(); file != files.cend(); ++file)
                QVERIFY2(now.value(file.key()) == file.value(), qPrintable(key + QStringLiteral(" changed ") + file.key()));
            QCOMPARE(now.keys(), files.keys());
        }
    }

    // A topic whose title in the file is empty, or blanks, has its node in
    // the book tree, opens, and takes the title typed on its page (Ctrl+Home
    // and keys, as a writer would).
    void emptyTitledTopicOpensAndTakesATitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "  ";
    }
    void emptyTitledTopicOpensAndTakesATitle()
    {
        QFETCH(QString, title);
        MainWindowFixture fixture;
        fixture.replaceInProjectText(QStringLiteral("chapter2.xml"), QStringLiteral(">Creating an Account</title>"),
                                     QLatin1Char('>') + title + QStringLiteral("</title>"));
        author::frmMain &window = fixture.open();
        QVERIFY(fixture.node(QStringLiteral("topic4")));
        QCOMPARE(fixture.node(QStringLiteral("topic4"))->text(), QStringLiteral("(no title: topic4)"));
        show(fixture, QStringLiteral("topic4"));
        QCOMPARE(fixture.script().messages(), QStringList());
        QVERIFY(!window.mnuSave_Click());
        QCOMPARE(fixture.script().messages(), QStringList{QStringLiteral("Topic without title can not be saved!")});
        fixture.script().clear();
        EditorPage::press(window, QStringLiteral("Ctrl+Home 'Opened'"));
        QVERIFY2(window.mnuSave_Click(), qPrintable(fixture.script().messages().join(QLatin1Char('|'))));
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(fixture.node(QStringLiteral("topic4"))->text().trimmed(), QStringLiteral("Opened"));
        const QString stored = fixture.storedTopic(QStringLiteral("chapter2.xml"), QStringLiteral("topic4"));
        QVERIFY2(stored.contains(QStringLiteral(">Opened</title>")), qPrintable(stored));
        // Nothing typed went into the first paragraph; German text and all: the topic is whole.
        QVERIFY2(stored.contains(QStringLiteral("<p transid=\"3trans\">An account stands")), qPrintable(stored));
        QVERIFY(stored.contains(QStringLiteral(">Ein Konto anlegen</title>")));
    }

    // The column widths nobody can change on the page stay as the file has
    // them when another part of the topic is saved; a table that gained a
    // column takes widths from its text.
    void savedTopicKeepsTableWidths_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a paragraph typed in") << "paragraph" << R"(colnumber="2")";
        QTest::newRow("a column inserted") << "column" << R"(colnumber="3")";
    }
    void savedTopicKeepsTableWidths()
    {
        QFETCH(QString, edit);
        QFETCH(QString, expected);
        MainWindowFixture fixture;
        const QString widths = QStringLiteral(R"(<col width="5*"></col><col width="1*"></col>)");
        fixture.replaceInProjectText(QStringLiteral("chapter2.xml"), QStringLiteral(R"(<col width="2*"></col><col width="10*"></col>)"),
                                     widths);
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic4"));
        if (edit == QLatin1String("paragraph")) {
            EditorPage::keys(window, caretIn(QStringLiteral("p[transid=\"3trans\"]"), QStringLiteral("0")) + typed(QStringLiteral("x")));
        } else {
            EditorPage::caretAt(window, QStringLiteral("td"), 1);
            window.tlbAlign_ButtonClick(fixture.button(QStringLiteral("tlbAlign"), QStringLiteral("Insert Column")));
        }
        QVERIFY(window.mnuSave_Click());
        QCOMPARE(fixture.script().messages(), QStringList());
        const QString stored = fixture.storedTopic(QStringLiteral("chapter2.xml"), QStringLiteral("topic4"));
        const QString english = stored.left(stored.indexOf(QStringLiteral("<onelang lang=\"de\"")));
        QVERIFY2(english.contains(expected), qPrintable(english));
        QCOMPARE(english.contains(widths), edit == QLatin1String("paragraph"));
        QCOMPARE(english.count(QStringLiteral("<col ")), edit == QLatin1String("paragraph") ? 2 : 3);
        // The translation's table is not the writer's: it stays as it was.
        QVERIFY2(stored.mid(english.size()).contains(QStringLiteral(R"(<col width="2*"></col><col width="10*"></col>)")), qPrintable(stored));
    }

    // The editor's own copy of a header paragraph, begun at the header's end
    // and pasted: no empty header is saved.
    void pastedPartOfHeaderParagraph()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic5"));
        HtmlNode *header = first(window, QStringLiteral("U"));
        HtmlNode *next = first(window, QStringLiteral("P"), QStringLiteral("transid"), QStringLiteral("7trans"));
        HtmlTextRange(window.dEdit, {header->firstChild(), int(header->firstChild()->nodeValue().size())}, {next->firstChild(), 3})
            .select();
        window.mnuCopy_Click();
        HtmlNode *last = first(window, QStringLiteral("P"), QStringLiteral("transid"), QStringLiteral("8trans"));
        HtmlTextRange(window.dEdit, {last->firstChild(), 0}, {last->firstChild(), 0}).select();
        window.mnuPaste_Click();
        WAIT_VERIFY(window.dEdit->isChanged(), TestSupport::WaitLimit);
        QVERIFY(window.mnuSave_Click());
        const QString saved = fixture.storedTopic(QStringLiteral("chapter2.xml"), QStringLiteral("topic5"));
        QVERIFY2(!saved.contains(QStringLiteral("<title></title>")), qPrintable(saved));
        QCOMPARE(saved.count(QStringLiteral("<title>Splitting a transaction</title>")), 1);
    }

    // Only buttons that show a state look pressed: a click on Link, Anchor,
    // Image or Table leaves none pressed, and an alignment shows only in a cell.
    void onlyStateButtonsLookPressed()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic9"));
        for (const QString &key : {QStringLiteral("Link"), QStringLiteral("Anchor"), QStringLiteral("Image"),
                                   QStringLiteral("Table")}) {
            QVERIFY2(!fixture.button(QStringLiteral("tlbElements"), key)->isCheckable(), qPrintable(key));
        }
        HtmlNode *cell = first(window, QStringLiteral("TD"), QStringLiteral("align"), QStringLiteral("center"));
        HtmlTextRange(window.dEdit, {cell->firstChild(), 1}, {cell->firstChild(), 1}).select();
        QAction *center = fixture.button(QStringLiteral("tlbAlign"), QStringLiteral("Align Center"));
        WAIT_VERIFY(center->isChecked(), TestSupport::WaitLimit);
        click(fixture, QStringLiteral("tlbAlign"), QStringLiteral("Align Center"));
        HtmlNode *paragraph = first(window, QStringLiteral("P"), QStringLiteral("transid"), QStringLiteral("4trans"));
        HtmlTextRange(window.dEdit, {paragraph->firstChild(), 1}, {paragraph->firstChild(), 1}).select();
        WAIT_VERIFY(!center->isEnabled(), TestSupport::WaitLimit);
        QVERIFY(!center->isChecked());
    }
};

QTEST_MAIN(tst_editorintegrity)
#include "tst_editorintegrity.moc"
