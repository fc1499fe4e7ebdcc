/*
 * Tests the Chapter Properties and Book Properties commands of the main window, through a fixture
 * that scripts popup choices, dialog handlers and message answers. The helpers queue a popup item
 * and a form handler first, then right-click a tree node, so the script is in place when the popup
 * and its dialog come up. Each test then checks the messages shown, the bytes of the files on
 * disk, the project file's chapter list and the tree. The last tests drive frmBookProperties
 * directly, for its size, its placement and a repeated show.
 */
#include "Author/frmBookProperties.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/ui/TreeView.h"
#include "store/cBook.h"
#include "support/MainWindowFixture.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

namespace {

// File names are relative to the fixture's project folder, which holds the chapter files and the
// book file.
const QString Chapter2 = QStringLiteral("chapter2.xml");
const QString Chapter3 = QStringLiteral("chapter3.xml");
const QString Book = QStringLiteral("book.xml");

// Types title into the next title dialog, noting its captions and offered text.
void retitle(MainWindowFixture &fixture, const QString &node, const QString &title, QStringList *seen = nullptr)
{
    // Both script steps are queued before the right-click below, which brings up the popup whose
    // item opens the title dialog.
    fixture.script().choosePopupItem(QStringLiteral("mnuChapterProperties"));
    fixture.script().onForm([title, seen](QDialog &form) {
        auto *box = form.findChild<QLineEdit *>(QStringLiteral("txtTitle"));
        // The captions and the box text are recorded before the new title is typed, so the fourth
        // entry is the title the dialog offered.
        if (seen)
            *seen << form.windowTitle() << form.findChild<QLabel *>(QStringLiteral("lblDesc"))->text()
                  << form.findChild<QPushButton *>(QStringLiteral("cmdInsert"))->text() << box->text();
        box->setText(title);
        form.findChild<QPushButton *>(QStringLiteral("cmdInsert"))->click();
    });
    // The node is found by the text it shows in the tree, so a node renamed earlier in a test is
    // found under its new title.
    fixture.press(fixture.named(node), Qt::RightButton);
}

// Fills the book properties dialog; an empty value leaves a box as shown.
void editBook(MainWindowFixture &fixture, const QStringList &values, bool *stayedOpen = nullptr)
{
    fixture.script().choosePopupItem(QStringLiteral("mnuBookProperties"));
    fixture.script().onForm([values, stayedOpen](QDialog &form) {
        const QStringList boxes{QStringLiteral("txtTitle"), QStringLiteral("txtAuthor"), QStringLiteral("txtVersion"),
                                QStringLiteral("txtDate"), QStringLiteral("txtTime")};
        // A null entry, or an index past the end of values (value() then gives a null string),
        // leaves that box as shown. An empty but non-null string clears it: {QString(), QString(),
        // ""} keeps title and author and empties the version.
        for (int i = 0; i < boxes.size(); ++i)
            if (!values.value(i).isNull())
                form.findChild<QLineEdit *>(boxes[i])->setText(values[i]);
        form.findChild<QPushButton *>(QStringLiteral("cmdInsert"))->click();
        // Read after the click: a dialog that refused its values is still visible, an accepted one
        // has closed.
        if (stayedOpen)
            *stayedOpen = form.isVisible();
    });
    // The book's root node shows the book title, so the book popup is opened from it.
    fixture.press(fixture.named(QStringLiteral("HomeLedger Help")), Qt::RightButton);
}

// Returns the project file's text between the end of the book element and the closing files tag,
// which is where the chapter list sits.
QString chapterEntries(const MainWindowFixture &fixture)
{
    const QString project = TestSupport::readUtf16(fixture.projectFile());
    // Adding 7, the length of "</book>", starts the slice just past that closing tag.
    const qsizetype start = project.indexOf(QLatin1String("</book>")) + 7;
    return project.mid(start, project.indexOf(QLatin1String("</files>")) - start);
}

} // namespace

// Chapter > Properties and Book > Properties.
class tst_mainretitle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Qt's test mode points the standard locations at test folders, so settings written by the
        // window do not reach the user's own.
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
    }

    void renameSubchapter_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("message");
        QTest::newRow("new title") << "Budget Planning" << true << "";
        QTest::newRow("other letter case") << "BUDGETS" << true << "";
        QTest::newRow("unchanged") << "Budgets" << false << "";
        QTest::newRow("empty") << "" << false << "";
        // The sibling's title is matched whatever the letter case, so this is refused with a
        // message and nothing is written.
        QTest::newRow("a sibling topic's title") << "managing CATEGORIES" << false
                                                 << "Chapter with same name already exists! Chapter can not be renamed!";
    }
    void renameSubchapter()
    {
        QFETCH(QString, title);
        QFETCH(bool, written);
        QFETCH(QString, message);
        MainWindowFixture fixture;
        fixture.open();
        // The chapter file's bytes before the rename; the comparison below shows whether anything
        // was written.
        const QByteArray before = TestSupport::readAll(fixture.projectFolder() + Chapter2);
        // Renaming a subchapter must leave the project file's chapter list exactly as it was.
        const QString project = chapterEntries(fixture);
        QStringList seen;
        retitle(fixture, QStringLiteral("Budgets"), title, &seen);
        // Subchapters and chapters get the same captions in this dialog.
        QCOMPARE(seen, (QStringList{QStringLiteral("Chapter Title"), QStringLiteral("Chapter title"), QStringLiteral("OK"),
                                    QStringLiteral("Budgets")}));
        QCOMPARE(fixture.script().messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(TestSupport::readAll(fixture.projectFolder() + Chapter2) != before, written);
        // sub2 is the node shown as "Budgets", so a refused or unchanged title leaves that text.
        QCOMPARE(fixture.node(QStringLiteral("sub2"))->text(), written ? title : QStringLiteral("Budgets"));
        if (written) {
            const QString text = fixture.projectText(Chapter2);
            // Only the English title is replaced; the German title stays next to it.
            QVERIFY(text.contains(QStringLiteral("<subchapter id=\"sub2\"><title lang=\"en\">%1</title><title lang=\"de\">Budgets</title>").arg(title)));
        }
        QCOMPARE(chapterEntries(fixture), project);
        // The tree in memory must match the tree rebuilt from the files now on disk.
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
    }

    // The current language's title and the chapter list's entry, moved to
    // the end; an unchanged title still does both.
    void retitleChapter_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("entries");
        // The expected list keeps chapter1 and chapter2 in their order and puts the renamed
        // chapter3 entry after them.
        const QString first = QStringLiteral("<chapter><title>Getting Started</title><id>chapter1</id><file>chapter1.xml</file></chapter>");
        const QString third = QStringLiteral("<chapter><title>Working with Accounts</title><id>chapter2</id><file>chapter2.xml</file></chapter>");
        QTest::newRow("new title") << "Appendix"
                                   << first + third + QStringLiteral("<chapter><title>Appendix</title><id>chapter3</id><file>chapter3.xml</file></chapter>");
        // The title is the same as before, yet the entry is still rewritten and moved to the end.
        QTest::newRow("unchanged") << "Reference"
                                   << first + third + QStringLiteral("<chapter><title>Reference</title><id>chapter3</id><file>chapter3.xml</file></chapter>");
    }
    void retitleChapter()
    {
        QFETCH(QString, title);
        QFETCH(QString, entries);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        QStringList seen;
        retitle(fixture, QStringLiteral("Reference"), title, &seen);
        QCOMPARE(seen, (QStringList{QStringLiteral("Chapter Title"), QStringLiteral("Chapter title"), QStringLiteral("OK"),
                                    QStringLiteral("Reference")}));
        QCOMPARE(fixture.script().messages(), QStringList());
        // Compared whole, so both the moved entry and its new title text are checked.
        QCOMPARE(chapterEntries(fixture), entries);
        // The chapter file begins with the new English title, and the German title is kept.
        QVERIFY(fixture.projectText(Chapter3).startsWith(
            QStringLiteral("<chapter><title lang=\"en\">%1</title><title lang=\"de\">Referenz</title>").arg(title)));
        // The node found under the new title is the chapter node itself, not one of its topics.
        QCOMPARE(fixture.named(title)->Tag, QStringLiteral("chapter"));
        // The chapter's topics open under the new title.
        fixture.press(fixture.node(QStringLiteral("topic11")));
        // Pressing a topic of the renamed chapter makes it the current topic without any message.
        QCOMPARE(window.CurrentTopic.ID(), QStringLiteral("topic11"));
        QCOMPARE(fixture.script().messages(), QStringList());
        // And save there: Save is on for a change.
        window.TopicChanged = true;
        // Marking the topic changed makes Save act; the call must report success.
        QVERIFY(window.mnuSave_Click());
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
    }

    void retitleChapterRefused()
    {
        MainWindowFixture fixture;
        fixture.open();
        const QByteArray before = TestSupport::readAll(fixture.projectFolder() + Chapter3);
        const QString entries = chapterEntries(fixture);
        // No record of captions is needed here; the title differs from another chapter's title
        // only in letter case.
        retitle(fixture, QStringLiteral("Reference"), QStringLiteral("working WITH accounts"));
        QCOMPARE(fixture.script().messages(),
                 QStringList{QStringLiteral("Chapter with same title already exists! Properties can not be changed!")});
        // The refused rename leaves the chapter file byte for byte, the chapter list unchanged,
        // and the old node name in the tree.
        QCOMPARE(TestSupport::readAll(fixture.projectFolder() + Chapter3), before);
        QCOMPARE(chapterEntries(fixture), entries);
        QVERIFY(fixture.named(QStringLiteral("Reference")));
    }

    // The book's values; the document type and the chapter references stay.
    void bookProperties()
    {
        MainWindowFixture fixture;
        fixture.open();
        // The ampersand in the author checks that it is written escaped as &amp; in the book file.
        editBook(fixture, {QStringLiteral("Household Help"), QStringLiteral("A & B"), QStringLiteral("2.2"),
                           QStringLiteral("soon"), QStringLiteral("noon")});
        QCOMPARE(fixture.script().messages(), QStringList());
        const QString book = fixture.projectText(Book);
        QVERIFY(book.contains(QLatin1String("<title lang=\"en\">Household Help</title><title lang=\"de\">HomeLedger-Hilfe</title>")));
        QVERIFY(book.contains(QLatin1String("<author>A &amp; B</author><version>2.2</version><date>soon</date><time>noon</time>")));
        // The entity declarations and the chapter references after them must survive the rewrite
        // of the book file.
        QVERIFY(book.contains(QLatin1String("<!ENTITY chapter1 SYSTEM \"chapter1.xml\">")));
        QVERIFY(book.contains(QLatin1String("&chapter1;&chapter2;&chapter3;</book>")));
        // The tree's top item takes the new book title at once.
        QCOMPARE(fixture.tree()->topLevelItem(0)->text(0), QStringLiteral("Household Help"));
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
    }

    // A long value shows whole in its box (no scrolling out of sight), the
    // dialog staying within the main window; a very long one is capped there.
    void bookPropertiesFitTheirValues_data()
    {
        QTest::addColumn<int>("repeat");
        QTest::newRow("longer than the designed box") << 1;
        QTest::newRow("longer than the main window") << 30;
    }
    void bookPropertiesFitTheirValues()
    {
        QFETCH(int, repeat);
        QWidget owner;
        // An owner of known size gives the dialog a frame it has to stay within.
        owner.setGeometry(50, 50, 799, 639);
        owner.show();
        cBook book;
        book.setTitle(QStringLiteral("Household Help"));
        // The phrase is repeated 30 times for the row whose value is wider than the owner window.
        book.setAuthor(QStringLiteral("Documentation Team of the Accounting Department, ").repeated(repeat).trimmed());
        book.setVersion(QStringLiteral("1.0"));
        frmBookProperties form(&owner);
        form.BookProperties(book);
        // With the scripted dialogs in scope, showModal runs the form and calls the handler, which
        // measures while the dialog is shown.
        ScopedScriptedDialogs script;
        int boxWidth = 0;
        int textWidth = 0;
        QRect placed;
        script.onForm([&](QDialog &shown) {
            auto *box = shown.findChild<QLineEdit *>(QStringLiteral("txtAuthor"));
            boxWidth = box->contentsRect().width();
            textWidth = box->fontMetrics().horizontalAdvance(box->text());
            placed = shown.frameGeometry();
        });
        script.showModal(form);
        // Only the shorter value has to fit whole; the longer one is capped at the owner's width.
        if (repeat == 1)
            QVERIFY2(boxWidth > textWidth, qPrintable(QStringLiteral("%1 <= %2").arg(boxWidth).arg(textWidth)));
        QVERIFY(placed.width() <= owner.frameGeometry().width());
        // The dialog's frame must lie fully inside the owner's frame, not only be narrow enough.
        QVERIFY(owner.frameGeometry().contains(placed));
    }

    // Shown again by the window system (after a minimise), the dialog keeps
    // what was typed rather than the book's stored values.
    void bookPropertiesKeepTypingWhenShownAgain()
    {
        cBook book;
        book.setTitle(QStringLiteral("Household Help"));
        book.setAuthor(QStringLiteral("Documentation Team"));
        frmBookProperties form;
        form.BookProperties(book);
        // The first show fills the boxes from the book, as the comparison of the title checks.
        form.show();
        auto *title = form.findChild<QLineEdit *>(QStringLiteral("txtTitle"));
        auto *author = form.findChild<QLineEdit *>(QStringLiteral("txtAuthor"));
        QCOMPARE(title->text(), QStringLiteral("Household Help"));
        title->setText(QStringLiteral("Typed title"));
        author->setText(QStringLiteral("Typed author"));
        QShowEvent restored;
        // Marks the event as coming from the window system, like the show after a minimise.
        QSpontaneKeyEvent::setSpontaneous(&restored);
        // QWidget's event() is protected, QObject's is public; the cast reaches the form's
        // override through the public virtual.
        static_cast<QObject &>(form).event(&restored); // as the window system delivers it
        QCOMPARE(title->text(), QStringLiteral("Typed title"));
        QCOMPARE(author->text(), QStringLiteral("Typed author"));
    }

    void bookPropertiesRefused_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("style");
        // No values at all: the dialog is confirmed as filled, nothing is written, and no message
        // is shown.
        QTest::newRow("unchanged") << QStringList() << "" << 0;
        QTest::newRow("empty version") << QStringList{QString(), QString(), QStringLiteral("")}
                                       << "All fields have to be filled!" << int(Dialogs::OKOnly);
        // Blanks mixed with a no-break space count as an empty title.
        QTest::newRow("blanks alone as the title") << QStringList{QStringLiteral(" \u00A0 ")}
                                                   << "All fields have to be filled!" << int(Dialogs::OKOnly);
        // This refusal uses the Exclamation style, while an empty field uses OKOnly.
        QTest::newRow("markup in the title") << QStringList{QStringLiteral("A < B")}
                                             << "Book title may not include \"&\", \"<\", \">\" characters!"
                                             << int(Dialogs::Exclamation);
    }
    void bookPropertiesRefused()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, message);
        QFETCH(int, style);
        MainWindowFixture fixture;
        fixture.open();
        const QByteArray before = TestSupport::readAll(fixture.projectFolder() + Book);
        bool stayedOpen = false;
        editBook(fixture, values, &stayedOpen);
        QCOMPARE(fixture.script().messages(), message.isEmpty() ? QStringList() : QStringList{message});
        // The style is only checked when a message is expected, since shown() is empty otherwise.
        if (!message.isEmpty())
            QCOMPARE(fixture.script().shown().last().style, style);
        // The dialog stays open exactly when its values were refused.
        QCOMPARE(stayedOpen, !message.isEmpty());
        // In every row the book file keeps its bytes, the unchanged row included.
        QCOMPARE(TestSupport::readAll(fixture.projectFolder() + Book), before);
        QCOMPARE(fixture.tree()->topLevelItem(0)->text(0), QStringLiteral("HomeLedger Help"));
    }

    // A book file that no longer loads: its message, no dialog, no new title.
    void bookFileNotLoading()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        // An unclosed root element leaves the book file unable to parse.
        QVERIFY(TestSupport::writeAll(fixture.projectFolder() + Book, QByteArray("<book>")));
        // The window looks at the file first, and tells its parse error then.
        window.FollowFiles();
        QCOMPARE(fixture.script().messages().size(), 1);
        fixture.script().clear();
        editBook(fixture, {QStringLiteral("Household Help")});
        // The Book Properties command reports the file once more instead of opening the dialog, so
        // one queued script step is left unused.
        QCOMPARE(fixture.script().messages().size(), 1);
        QCOMPARE(fixture.script().pending(), 1);
        QCOMPARE(fixture.tree()->topLevelItem(0)->text(0), QStringLiteral("HomeLedger Help"));
    }
};

// Creates the application, runs every private slot and each data row, and sets the exit status.
QTEST_MAIN(tst_mainretitle)
#include "tst_mainretitle.moc"
