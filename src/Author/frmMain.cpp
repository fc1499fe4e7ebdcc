// Start-up, layout and shutdown of Author's main window.
#include "Author/frmMain.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/CommandGuard.h"
#include "platform/ui/FormPlacement.h"
#include "platform/ui/StartProject.h"
#include "platform/ui/StatusPanel.h"
#include "platform/ui/UserState.h"
#include "store/cConfigFile.h"
#include "store/mCommon.h"
#include "store/tree/BookTreePictures.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>

namespace author {

namespace {

using FormPlacement::twipsToPixels;

// The designed client area, in twips.
constexpr int DesignWidth = 11985;
constexpr int DesignHeight = 9585;
constexpr int MinimumWidth = 8000;
constexpr int MinimumHeight = 4000;
// The book tree's width at first (wide enough for most titles; the splitter
// lets the user change it) and at least, and the element indicator's gap to
// the editor's right edge.
constexpr int TreeWidth = 4800;
constexpr int TreeMinimumWidth = 2250;
constexpr int IndicatorGap = 150;

const QString StartPage = QStringLiteral("<center>Open or create project<br>Open or create topic</center>");

} // namespace

frmMain::frmMain(const QStringList &commandLine, QWidget *parent)
    : QMainWindow(parent)
{
    setupUi(this);
    // The indicator rides on the element toolbar's row, over the editor's right end.
    picActElement = new QFrame(tlbElements);
    labActElement = new QLabel(picActElement);
    setWindowIcon(QIcon(ProgramFolder::file(ProgramProfile::author().iconFile)));
    resize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));
    setMinimumSize(twipsToPixels(MinimumWidth), twipsToPixels(MinimumHeight));
    trvBook->setMinimumWidth(twipsToPixels(TreeMinimumWidth));
    splBook->setStretchFactor(1, 1);
    splBook->setSizes({twipsToPixels(TreeWidth), width() - twipsToPixels(TreeWidth)});
    trvBook->setImageList(BookTreePictures::mainTree());
    picActElement->setObjectName(QStringLiteral("picActElement"));
    labActElement->setObjectName(QStringLiteral("labActElement"));
    picActElement->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    picActElement->setLayout(new QHBoxLayout);
    picActElement->layout()->setContentsMargins(4, 1, 4, 1);
    picActElement->layout()->addWidget(labActElement);
    picActElement->setFixedSize(twipsToPixels(1500), twipsToPixels(315));
    labActElement->setAlignment(Qt::AlignCenter);
    sbrStatus->addPanel(QString(), QStringLiteral("Currently Edited Topic"), 1);
    sbrStatus->addPanel(QString(), QStringLiteral("State Of Topic"));
    sbrStatus->addPanel(QString(), QStringLiteral("Last Change Made"));
    CreateToolbars();
    ConnectCommands();
    WatchKeys();
    ConnectEditor();
    ConnectTree();
    WatchProjectFiles();
    Form_Load(commandLine);
}

void frmMain::Form_Load(const QStringList &commandLine)
{
    FormPlacement::fitToScreen(*this);
    // Where the user left the window and the splitter, if a run before kept them.
    UserState::restoreWindow(*this);
    UserState::restoreSplitter(*splBook);
    mCommon::SetHelpFile(ProgramProfile::author().helpPath());
    TopicChanged = false;
    StateChanged = false;
    IndexRequested = false;
    cConfigFile settings;
    settings.Load(ProgramProfile::author().settingsPath());
    mCommon::PreferCompiledHelp(settings.compiledHelpPreferred());
    ReadColors(settings);
    if (settings.getHHWFile().isEmpty()) {
        const QString compiler = mCommon::FindHelpCompiler();
        if (!compiler.isEmpty())
            settings.setHHWFile(compiler);
    }
    // With a project to open the window is up first, before the start page
    // waits for the editing page to start, so that what opening the project
    // asks or refuses stands over it; the book is read from the event loop.
    const QString project = mCommon::CommandLineProject(commandLine);
    if (!project.isEmpty())
        show();
    mnuNew_Click();
    if (!project.isEmpty())
        StartProject::openLater(*this, m_startPending, [this, project] { OpenProject(project); });
}

void frmMain::ReadColors(const cConfigFile &settings)
{
    OnlineColor = QStringLiteral("#") + settings.getOnlineColor();
    PrintColor = QStringLiteral("#") + settings.getPrintColor();
    AnchorColor = QStringLiteral("#") + settings.getAnchorColor();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

// The minimum size keeps the window from getting smaller; the layout sizes
// tree and editor. Left here: the indicator at the editor's top right, on the
// element toolbar above it.
void frmMain::Form_Resize()
{
    if (isMinimized())
        return;
    // The editor and the toolbar reach the window's right edge but for the
    // layout's margin; the layouts may not have placed them yet.
    const int editorRight = width() - layoutCentral->contentsMargins().right();
    picActElement->move(editorRight - picActElement->width() - twipsToPixels(IndicatorGap),
                        (tlbElements->sizeHint().height() - picActElement->height()) / 2);
}

void frmMain::mnuNew_Click()
{
    bool cancel = false;
    ConfirmSaveTopic(cancel);
    if (cancel)
        return;
    CloseProject();
    ShowStartPage();
}

// The window's state first: a page that does not answer leaves it all the same.
void frmMain::ShowStartPage()
{
    m_watch.stop();
    ClearTree();
    DisableAll();
    ResetStatusBar();
    labActElement->setText(QString());
    TopicShownPartly = false;
    ShowEditorPage(EmptyEditorPage(AnchorColor, OnlineColor, PrintColor, StartPage), true);
}

void frmMain::ResetStatusBar()
{
    sbrStatus->Panels(1)->setText(QStringLiteral("Ready"));
    sbrStatus->Panels(2)->setText(QStringLiteral("State"));
    sbrStatus->Panels(2)->setPicture(QIcon());
    sbrStatus->Panels(3)->setText(QStringLiteral("Last Change"));
}

bool frmMain::Form_QueryUnload()
{
    if (CurrentTopic.TreeNode() && EditorChanged()) {
        const int answer = dialogs().msgBox(QStringLiteral("Topic \"") + CurrentTopic.TreeNode()->text()
                                                + QStringLiteral("\" has been changed. Save?"),
                                            Dialogs::YesNoCancel | Dialogs::Exclamation);
        // A save that did not happen keeps the window, so the edits are not lost.
        if (answer == Dialogs::Cancel || (answer == Dialogs::Yes && !mnuSave_Click()))
            return false;
    }
    CloseProject();
    UserState::saveWindow(*this);
    UserState::saveSplitter(*splBook);
    return true;
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (CommandGuard::putOffClose(*this, *event))
        return;
    bool close = false;
    CommandGuard::attempt([this, &close] { close = Form_QueryUnload(); });
    if (close)
        event->accept();
    else
        event->ignore();
}

void frmMain::mnuExit_Click(int Index)
{
    Q_UNUSED(Index);
    if (Form_QueryUnload())
        QCoreApplication::quit();
}

} // namespace author
