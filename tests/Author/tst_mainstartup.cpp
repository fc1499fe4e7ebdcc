/*
 * Starts the main window through MainWindowFixture and checks what each way of starting leaves
 * behind: the command line's project opened or refused, the book read in after the window shows,
 * the colours and compiler taken from the settings, the window's size and placement, its toolbars,
 * and the ways it closes. init rewrites the settings file before every test function, so each
 * start reads the same colours and compiler path unless a test writes its own first.
 * ChaptersPainted filters paint events of the tree's viewport to record how many chapters the
 * first book held at each paint. Each slot ending in _data gives QFETCH the rows for the slot of
 * the same name.
 */
#include "Author/ShownTreeBuilder.h"
#include "common/TestSupport.h"
#include "platform/fs/FileAttributes.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/FormPlacement.h"
#include "store/cConfigFile.h"
#include "store/mCommon.h"
#include "support/EditorPage.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QMainWindow>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolBar>
#include <QtTest>
#include <algorithm>

namespace {

void writeSettings(const QByteArray &text)
{
    // QVERIFY returns from this helper only, not from the calling test, so a failed write is
    // recorded as a failure while the caller goes on.
    QVERIFY(TestSupport::writeAll(ProgramProfile::author().settingsPath(), text));
}

// The settings every test starts from: a compiler path and three colours written without a leading
// '#', two in upper case and one in lower case.
const QByteArray Settings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<conf>\n  <mshhw>/usr/bin/chmcmd</mshhw>\n"
                            "  <onlinecolor>C8F0C8</onlinecolor>\n  <printcolor>ffe4b5</printcolor>\n"
                            "  <anchorcolor>E0D0FF</anchorcolor>\n</conf>\n";

// The chapters the book tree held at each paint of its view.
class ChaptersPainted : public QObject
{
public:
    explicit ChaptersPainted(QTreeWidget &tree)
        : m_tree(tree)
    {
        // Items are drawn on the viewport, not on the tree widget itself, so the filter goes on
        // the viewport.
        tree.viewport()->installEventFilter(this);
    }
    // One entry per paint of the viewport while the tree holds a book; paints of an empty tree add
    // nothing.
    QList<int> counts;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only the first top-level item is looked at, so with several books only the first one's
        // chapters are counted.
        if (event->type() == QEvent::Paint && m_tree.topLevelItemCount() > 0)
            counts << m_tree.topLevelItem(0)->childCount();
        // Returning false lets the paint go on, so watching does not change what is drawn.
        return false;
    }

private:
    QTreeWidget &m_tree;
};

} // namespace

// Start-up, layout and the ways Author's main window ends.
class tst_mainstartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Test mode puts the locations QStandardPaths gives into test folders rather than the
        // user's own.
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
    }

    // Every test starts from the same settings, because an earlier test may have written broken
    // ones or the start may have stored a compiler it found.
    void init() { writeSettings(Settings); }

    void commandLine_data()
    {
        // Rows: the arguments given, whether the project ends up open, and the message boxes
        // expected. Two arguments, or one empty argument, open nothing and report nothing.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("none") << QStringList() << false << QStringList();
        QTest::newRow("the project") << QStringList{QStringLiteral("project")} << true << QStringList();
        QTest::newRow("a missing file") << QStringList{QStringLiteral("/nonexistent/Missing.vlp")} << false
                                        << QStringList{QStringLiteral("File does not exist!\r\n/nonexistent/Missing.vlp")};
        QTest::newRow("two arguments") << QStringList{QStringLiteral("project"), QStringLiteral("project")} << false
                                       << QStringList();
        QTest::newRow("an empty argument") << QStringList{QString()} << false << QStringList();
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, opened);
        QFETCH(QStringList, messages);
        MainWindowFixture fixture;
        // replaceInStrings swaps the substring wherever it occurs, so the word project becomes the
        // fixture's project path; the missing-file row holds no such text and stays as written.
        arguments.replaceInStrings(QStringLiteral("project"), fixture.projectFile());
        author::frmMain &window = fixture.start(arguments);
        QCOMPARE(fixture.script().messages(), messages);
        QCOMPARE(window.ProjectIsOpen(), opened);
        // The caption carries the project path and the language in brackets only while a project
        // is open.
        QCOMPARE(window.windowTitle(), opened ? QStringLiteral("Vellumor Author - ") + fixture.projectFile()
                                                    + QStringLiteral(" (en)")
                                              : QStringLiteral("Vellumor Author"));
        QCOMPARE(fixture.treeNodes() > 0, opened);
        // An open project's file is marked read-only; closingWithoutTopic checks that closing
        // clears the mark.
        QCOMPARE(FileAttributes::isReadOnly(fixture.projectFile()), opened);
        // The current language stays empty until a project is opened.
        QCOMPARE(mCommon::CurrentLanguage, opened ? QStringLiteral("en") : QString());
    }

    // Started in the project's folder with the file's name alone, the window
    // has the project by its full path: the caption shows it, and the editor
    // finds a topic's pictures after the working folder changed.
    void relativeCommandLine()
    {
        MainWindowFixture fixture;
        const QString started = QDir::currentPath();
        // The working folder becomes the project's folder so that the bare file name resolves; it
        // is put back right after the start, so the picture lookup below runs under a different
        // working folder.
        QVERIFY(QDir::setCurrent(QFileInfo(fixture.projectFile()).path()));
        author::frmMain &window = fixture.start({QStringLiteral("Sample.vlp")});
        QVERIFY(QDir::setCurrent(started));
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(window.windowTitle(), QStringLiteral("Vellumor Author - ") + fixture.projectFile() + QStringLiteral(" (en)"));
        window.show();
        fixture.press(fixture.node(QStringLiteral("topic1")));
        // naturalWidth stays 0 for a picture that did not load, so getting the expected width
        // shows the picture was found through the project's full path.
        WAIT_COMPARE(EditorPage::evaluate(window, QStringLiteral("String(document.images[0].naturalWidth)")),
                                  QStringLiteral("480"), TestSupport::WaitLimit);
    }

    // What opening the command line's project asks or refuses stands over the
    // main window, not before it.
    void commandLineQuestionsShowOverTheWindow()
    {
        MainWindowFixture fixture;
        // Watching records, at each message box, whether a visible main window exists yet, then
        // answers as the scripted dialogs would.
        struct Watching : ScopedScriptedDialogs
        {
            QList<bool> windowShown;
            int msgBox(const QString &text, int style, const QString &caption) override
            {
                const QWidgetList windows = QApplication::topLevelWidgets();
                windowShown << std::any_of(windows.begin(), windows.end(), [](QWidget *window) {
                    return qobject_cast<QMainWindow *>(window) && window->isVisible();
                });
                return ScriptedDialogs::msgBox(text, style, caption);
            }
        } dialogs;
        fixture.start({QStringLiteral("/nonexistent/Missing.vlp")});
        // Exactly one box is shown for the missing file, and the window was already visible when
        // it came up.
        QCOMPARE(dialogs.windowShown, QList<bool>{true});
    }

    // The window comes up before the book is read: the constructor leaves
    // the project to the event loop, which opens it; the busy cursor is gone
    // afterwards.
    void windowBeforeTheBook()
    {
        MainWindowFixture fixture;
        author::frmMain window({fixture.projectFile()});
        // Right after construction the start is pending and nothing is open; only the event loop,
        // run by show and the wait, opens the project.
        QVERIFY(window.StartPending());
        QVERIFY(!window.ProjectIsOpen());
        window.show();
        WAIT_VERIFY(!window.StartPending(), TestSupport::WaitLimit);
        QVERIFY(window.ProjectIsOpen());
        QCOMPARE(window.windowTitle(), QStringLiteral("Vellumor Author - ") + fixture.projectFile() + QStringLiteral(" (en)"));
        QVERIFY(!QApplication::overrideCursor());
        // After the delayed start the editor is still in browse mode.
        QVERIFY(window.dEdit->browseMode());
    }

    // The book fills in while it is read: the tree is painted with the
    // chapters read so far, the busy cursor up until the last is in.
    // A read that takes longer than the time between paints is painted as
    // its chapters begin; a quicker one only once it is whole.
    void bookFillsIn_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("paintedWhileRead");
        QTest::newRow("slower than the paints") << 0 << true;
        QTest::newRow("quicker than the paints") << 600000 << false;
    }
    void bookFillsIn()
    {
        QFETCH(int, interval);
        QFETCH(bool, paintedWhileRead);
        // The interval is set before the window is built so that the read uses it: 0 lets the tree
        // paint at every pause, while 600000 keeps the whole read within one interval.
        ShownTreeBuilder::setPaintInterval(interval);
        // -1 puts back the usual interval. The guard runs on every way out of the test, including
        // a failed QCOMPARE, which returns early.
        const auto usual = qScopeGuard([] { ShownTreeBuilder::setPaintInterval(-1); });
        MainWindowFixture fixture;
        author::frmMain window({fixture.projectFile()});
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("trvBook"));
        // Installed before show so that the first paint is counted too.
        ChaptersPainted painted(*tree);
        window.show();
        WAIT_VERIFY(!window.StartPending(), TestSupport::WaitLimit);
        // Counts of 1 and 2 chapters can only be seen while the read is under way; the finished
        // book has 3.
        QCOMPARE(painted.counts.contains(1), paintedWhileRead);
        QCOMPARE(painted.counts.contains(2), paintedWhileRead);
        QCOMPARE(tree->topLevelItem(0)->childCount(), 3);
    }

    // No project: the read-only start page, which counts as unchanged, an empty tree, a reset status bar.
    void startsEmpty()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start();
        QVERIFY(window.dEdit->browseMode());
        QVERIFY(!window.dEdit->isChanged());
        // The HTML is lower-cased so the check does not depend on how the page spells its tags.
        const QString page = window.dEdit->document().body()->innerHTML().toLower();
        QVERIFY2(page.contains(QStringLiteral("<center>open or create project<br>open or create topic</center>")),
                 qPrintable(page));
        QCOMPARE(fixture.treeNodes(), 0);
        // Status panels 1 to 3 hold their reset captions.
        QCOMPARE(fixture.statusText(1), QStringLiteral("Ready"));
        QCOMPARE(fixture.statusText(2), QStringLiteral("State"));
        QCOMPARE(fixture.statusText(3), QStringLiteral("Last Change"));
        QVERIFY(!window.CurrentTopic.TreeNode());
        QVERIFY(!window.TopicChanged && !window.StateChanged && !window.IndexRequested);
        // Without a project, the help file is the one in the program folder.
        QCOMPARE(mCommon::HelpFile(), ProgramFolder::file(QStringLiteral("author.chm")));
        // The start writes the temporary page even when no project is open.
        QVERIFY(QFile::exists(mCommon::GetTempDir() + QStringLiteral("vellumor_temp.html")));
    }

    void settingsGiveTheColours()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start();
        // Each value gains a leading '#' and keeps the letter case it was written in: C8F0C8 stays
        // upper case and ffe4b5 stays lower case.
        QCOMPARE(window.OnlineColor, QStringLiteral("#C8F0C8"));
        QCOMPARE(window.PrintColor, QStringLiteral("#ffe4b5"));
        QCOMPARE(window.AnchorColor, QStringLiteral("#E0D0FF"));
    }

    // Without a compiler in the settings, the one found is stored; none found stores nothing.
    void compilerIsLookedUp_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("installed") << true;
        QTest::newRow("not installed") << false;
    }
    void compilerIsLookedUp()
    {
        QFETCH(bool, installed);
        // QTemporaryDir removes the folder and the fake compiler when the test ends.
        QTemporaryDir folder;
        const QString compiler = folder.filePath(QStringLiteral("chmcmd"));
        if (installed) {
            // A shell script with the owner's execute bit set is enough to be found on PATH; the
            // not-installed row leaves the folder empty.
            QVERIFY(TestSupport::writeAll(compiler, "#!/bin/sh\n"));
            QFile::setPermissions(compiler, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The compiler path is blanked, leaving an empty element, so the start has to look the
        // compiler up.
        writeSettings(QByteArray(Settings).replace("/usr/bin/chmcmd", ""));
        const QByteArray path = qgetenv("PATH");
        // During the start PATH holds only the temporary folder, so no compiler installed
        // elsewhere can be found; the old value is put back right after.
        qputenv("PATH", folder.path().toUtf8());
        MainWindowFixture fixture;
        fixture.start();
        qputenv("PATH", path);
        cConfigFile settings;
        // The settings file is read back to see what the start stored: the script's full path, or
        // an empty value when none was found.
        QVERIFY(settings.Load(ProgramProfile::author().settingsPath()));
        QCOMPARE(settings.getHHWFile(), installed ? compiler : QString());
        // Neither outcome shows a message.
        QCOMPARE(fixture.script().messages(), QStringList());
    }

    // A settings file that does not load is reported; the program starts with empty colours.
    void brokenSettings()
    {
        // Cut off after an opening tag, the file does not parse.
        writeSettings("<conf><mshhw>");
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        QCOMPARE(fixture.script().messages().size(), 1);
        // The style is masked with 0x70 before the compare, so flags outside that mask do not
        // affect the result.
        QCOMPARE(fixture.script().shown().first().style & 0x70, int(Dialogs::Critical));
        // The colour is '#' with nothing after it, because no value was read.
        QCOMPARE(window.OnlineColor, QStringLiteral("#"));
        // The broken settings do not stop the command line's project from opening.
        QVERIFY(window.ProjectIsOpen());
    }

    // A window narrower than the screen is centred; a higher one takes the screen's height.
    void fitsTheScreen()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start();
        // frameGeometry includes the window frame, so it is the outer size that is compared with
        // the designed size.
        const QRect screen = window.screen()->availableGeometry();
        const QRect outer = window.frameGeometry();
        const QSize design(FormPlacement::twipsToPixels(11985), FormPlacement::twipsToPixels(9585));
        if (design.width() < screen.width()) {
            QCOMPARE(outer.width(), design.width());
            // Centring uses integer halving: on a 1920-pixel screen starting at 0 with a
            // 1000-pixel design, the left edge is (1920 - 1000) / 2 = 460.
            QCOMPARE(outer.left(), screen.left() + (screen.width() - design.width()) / 2);
        } else {
            QCOMPARE(outer.width(), screen.width());
        }
        if (design.height() < screen.height()) {
            QCOMPARE(outer.height(), design.height());
            QCOMPARE(outer.top(), screen.top() + (screen.height() - design.height()) / 2);
        } else {
            QCOMPARE(outer.height(), screen.height());
        }
    }

    void minimumSizeAndIndicator()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, TestSupport::WaitLimit));
        // A resize below the minimum size is clamped at once to 8000 by 4000 twips, so no wait is
        // needed. The larger size goes through the window system and has to be waited for.
        window.resize(100, 50);
        QCOMPARE(window.size(), QSize(FormPlacement::twipsToPixels(8000), FormPlacement::twipsToPixels(4000)));
        window.resize(900, 500);
        WAIT_COMPARE(window.size(), QSize(900, 500), TestSupport::WaitLimit);
        // The indicator sits above the editor's top right, inside the element toolbar's row.
        const auto *indicator = window.findChild<QFrame *>(QStringLiteral("picActElement"));
        const QRect shown(indicator->mapTo(&window, QPoint(0, 0)), indicator->size());
        const QPoint editorTopRight = window.dEdit->mapTo(&window, QPoint(window.dEdit->width(), 0));
        // QRect::right() is left + width - 1, hence the + 1: the indicator's right edge stops 150
        // twips short of the editor's right edge.
        QCOMPARE(shown.right() + 1, editorTopRight.x() - FormPlacement::twipsToPixels(150));
        QVERIFY(shown.bottom() < editorTopRight.y());
        const auto *elements = window.findChild<QWidget *>(QStringLiteral("tlbElements"));
        QVERIFY(QRect(elements->mapTo(&window, QPoint(0, 0)), elements->size()).contains(shown));
        QVERIFY(indicator->isVisible());
    }

    // The book tree and the editor share the width through a splitter; the
    // tree starts wide enough for the sample's titles.
    void treeAndEditorSplit()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        QVERIFY(QTest::qWaitForWindowExposed(&window, TestSupport::WaitLimit));
        // The tree's parent widget must be the splitter itself, with the editor as its second
        // pane.
        auto *splitter = qobject_cast<QSplitter *>(fixture.tree()->parentWidget());
        QVERIFY(splitter);
        QCOMPARE(splitter->indexOf(window.dEdit), 1);
        // The minus one allows for rounding when 4800 twips are turned into pixels.
        QVERIFY(fixture.tree()->width() >= FormPlacement::twipsToPixels(4800) - 1);
        splitter->setSizes({400, splitter->width() - 400});
        WAIT_COMPARE(fixture.tree()->width(), 400, TestSupport::WaitLimit);
        // An unbounded maximum width lets the user drag the tree wider than its starting width.
        QCOMPARE(fixture.tree()->maximumWidth(), QWIDGETSIZE_MAX);
    }

    // Size, position and the splitter are where the user left them at the
    // next start; a start with nothing kept fits the screen.
    void windowKeptAcrossStarts()
    {
        MainWindowFixture fixture;
        author::frmMain &first = fixture.start();
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first, TestSupport::WaitLimit));
        // The position and size set here are what the second start must bring back.
        first.setGeometry(QRect(QPoint(40, 30), QSize(1000, 700)));
        WAIT_COMPARE(first.size(), QSize(1000, 700), TestSupport::WaitLimit);
        auto *splitter = first.findChild<QSplitter *>(QStringLiteral("splBook"));
        splitter->setSizes({420, splitter->width() - 420});
        const QRect kept = first.geometry();
        const QList<int> sizes = splitter->sizes();
        // Close must succeed before the second start, which is then expected to restore this
        // geometry and these splitter sizes.
        QVERIFY(first.close());
        author::frmMain &second = fixture.start();
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second, TestSupport::WaitLimit));
        WAIT_COMPARE(second.geometry(), kept, TestSupport::WaitLimit);
        QCOMPARE(second.findChild<QSplitter *>(QStringLiteral("splBook"))->sizes(), sizes);
    }

    // Toolbar buttons show a picture of the icon theme beside their caption.
    void toolbarButtonsHavePictures()
    {
        MainWindowFixture fixture;
        fixture.start();
        QToolBar *common = fixture.toolBar(QStringLiteral("tlbCommon"));
        // Text under the icon shows both the caption and the picture.
        QCOMPARE(common->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        const QStringList captions{QStringLiteral("New"), QStringLiteral("Open"), QStringLiteral("Save"),
                                   QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("Copy"),
                                   QStringLiteral("Paste"), QStringLiteral("Cut"), QStringLiteral("Find")};
        QStringList shown;
        // Captions are collected in order, so the comparison also fixes the order of the buttons;
        // each button must have an icon.
        for (QAction *button : common->actions()) {
            shown << button->text();
            QVERIFY2(!button->icon().isNull(), qPrintable(button->text()));
        }
        QCOMPARE(shown, captions);
        // One button from each of the two other toolbars is checked for a picture as well.
        QVERIFY(!fixture.button(QStringLiteral("tlbElements"), QStringLiteral("Image"))->icon().isNull());
        QVERIFY(!fixture.button(QStringLiteral("tlbAlign"), QStringLiteral("Align Left"))->icon().isNull());
    }

    // At the designed size every toolbar button is shown, none in an
    // overflow menu, and the element indicator covers none of them.
    void designedSizeShowsEveryButton()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start();
        // The window is resized to the designed size in twips, the same size fitsTheScreen works
        // from.
        window.resize(FormPlacement::twipsToPixels(11985), FormPlacement::twipsToPixels(9585));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, TestSupport::WaitLimit));
        const auto *indicator = window.findChild<QFrame *>(QStringLiteral("picActElement"));
        const QRect covered(indicator->mapTo(&window, QPoint(0, 0)), indicator->size());
        QStringList hidden;
        for (const QString &name : {QStringLiteral("tlbCommon"), QStringLiteral("tlbAlign"), QStringLiteral("tlbElements")}) {
            QToolBar *toolBar = fixture.toolBar(name);
            for (QAction *action : toolBar->actions()) {
                const QWidget *button = toolBar->widgetForAction(action);
                // An action counts as hidden when it has no widget, when its widget is not
                // visible, as in an overflow menu, or when its widget overlaps the indicator.
                // Names are collected so that a failure lists them.
                if (!button || !button->isVisible()
                    || QRect(button->mapTo(&window, QPoint(0, 0)), button->size()).intersects(covered))
                    hidden << action->objectName();
            }
        }
        QCOMPARE(hidden, QStringList());
    }

    // With no topic shown, closing asks nothing and clears the marker.
    void closingWithoutTopic_data()
    {
        QTest::addColumn<bool>("exit");
        QTest::newRow("closing the window") << false;
        QTest::newRow("File > Exit") << true;
    }
    void closingWithoutTopic()
    {
        QFETCH(bool, exit);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        window.show();
        // Opening marked the project file read-only; both ways of closing must clear that mark.
        QVERIFY(FileAttributes::isReadOnly(fixture.projectFile()));
        // One row closes through File > Exit's action, the other through close().
        if (exit)
            fixture.item(QStringLiteral("mnuExit"))->trigger();
        else
            QVERIFY(window.close());
        // With no topic shown there is nothing to save, so no question comes.
        QCOMPARE(fixture.script().messages(), QStringList());
        QVERIFY(!FileAttributes::isReadOnly(fixture.projectFile()));
        QVERIFY(!window.ProjectIsOpen());
        QCOMPARE(window.windowTitle(), QStringLiteral("Vellumor Author"));
    }
};

QTEST_MAIN(tst_mainstartup)
#include "tst_mainstartup.moc"
