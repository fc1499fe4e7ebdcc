// Start-up, layout and shutdown of Translator's main window.
#include "Translator/frmMain.h"

#include "Translator/BilingualView.h"
#include "Translator/PaneHandle.h"
#include "Translator/PaneLayout.h"
#include "Translator/TopicPreviews.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/CommandGuard.h"
#include "platform/ui/FormPlacement.h"
#include "platform/ui/StartProject.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanel.h"
#include "services/HelpKey.h"
#include "store/cConfigFile.h"
#include "store/mCommon.h"
#include "store/tree/BookTreePictures.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QSettings>
#include <QTabBar>

namespace translator {

namespace {

using FormPlacement::twipsToPixels;

// The designed client area, in twips.
constexpr int DesignWidth = 12195;
constexpr int DesignHeight = 8985;
// The fixed width of the language combo box, in twips.
constexpr int LangsWidth = 2055;

QRect pixels(const QRect &twips)
{
    return QRect(twipsToPixels(twips.left()), twipsToPixels(twips.top()), twipsToPixels(twips.width()),
                 twipsToPixels(twips.height()));
}

} // namespace

frmMain::frmMain(const QStringList &commandLine, QWidget *parent)
    : QMainWindow(parent)
    , TocWidth(QSettings(PaneSizesFile(), QSettings::IniFormat).value(QStringLiteral("tocWidth"), PaneLayout::TocWidth).toInt())
    , CurrentProject(std::make_unique<cProject>(ProgramProfile::translator()))
{
    setupUi(this);
    // The handle reports drags in pixels of centralArea; TocHandle_Dragged converts them to twips.
    tocHandle = new PaneHandle(centralArea);
    connect(tocHandle, &PaneHandle::Dragged, this, &frmMain::TocHandle_Dragged);
    // Before any event reaches the window's filter, which looks at the view's boxes.
    CreateView();
    setWindowIcon(QIcon(ProgramFolder::file(ProgramProfile::translator().iconFile)));
    resize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));
    setMinimumSize(twipsToPixels(PaneLayout::MinimumWidth), twipsToPixels(PaneLayout::MinimumHeight));
    trvEnglish->setImageList(BookTreePictures::translatorTree());
    trvOther->setImageList(BookTreePictures::translatorTree());
    cmbLangs->setFixedWidth(twipsToPixels(LangsWidth));
    sbrStatus->addPanel(QStringLiteral("Ready"), QStringLiteral("Topic"), 1);
    sbrStatus->addPanel(QStringLiteral("State"), QString());
    sbrStatus->addPanel(QStringLiteral("Last Change"), QString());
    timChangeLang.setSingleShot(true);
    timChangeLang.setInterval(1);
    // The panes follow the area between toolbar and status bar.
    centralArea->installEventFilter(this);
    new HelpKey(ProgramProfile::translator().title, this);
    CreateToolbar();
    ConnectCommands();
    ConnectControls();
    WatchProjectFiles();
    // Form_Load runs last, after the toolbar, commands and controls are set up.
    Form_Load(commandLine);
}

frmMain::~frmMain() = default;

void frmMain::Form_Load(const QStringList &commandLine)
{
    FormPlacement::fitToScreen(*this);
    ShowToC = true;
    ShowOriginal = true;
    mCommon::SetHelpFile(ProgramProfile::translator().helpPath());
    cConfigFile settings;
    settings.Load(ProgramProfile::translator().settingsPath());
    mCommon::PreferCompiledHelp(settings.compiledHelpPreferred());
    if (settings.getHHWFile().isEmpty()) {
        const QString compiler = mCommon::FindHelpCompiler();
        // A help compiler is searched for only when none is set, and stored only when one is
        // found.
        if (!compiler.isEmpty())
            settings.setHHWFile(compiler);
    }
    // Nothing is deleted before a topic is prepared. The tab is not switched
    // off again when the window becomes active: the message that announces
    // deleted items is itself a window whose closing activates this one.
    tabBook->setTabEnabled(2, false);
    DisableAll();
    const QString project = mCommon::CommandLineProject(commandLine);
    if (!project.isEmpty()) {
        // The window is shown first, and the opening is handed to StartProject::openLater with
        // m_startPending rather than run here.
        show();
        StartProject::openLater(*this, m_startPending, [this, project] { OpenProject(project); });
    }
}

PaneLayout frmMain::CurrentLayout() const
{
    PaneLayout::Input input;
    // PaneLayout works in twips, so each measure is converted. The tab width includes the tab
    // bar's x offset.
    input.width = FormPlacement::pixelsToTwips(centralArea->width());
    input.paneHeight = FormPlacement::pixelsToTwips(centralArea->height());
    input.showToC = ShowToC;
    input.showOriginal = ShowOriginal;
    input.scrollBarWidth = FormPlacement::pixelsToTwips(scbMain->sizeHint().width());
    input.prevLangsHeight = FormPlacement::pixelsToTwips(cmbPrevLangs->sizeHint().height());
    input.tocWidth = TocWidth;
    input.tocTabsWidth = FormPlacement::pixelsToTwips(tabBook->tabBar()->sizeHint().width() + tabBook->tabBar()->x());
    return PaneLayout(input);
}

// Tab pages are laid out by their tab controls; what sits on them is placed here.
QString frmMain::PaneSizesFile()
{
    return ProgramFolder::userFile(QStringLiteral("translator-panes.ini"));
}

void frmMain::TocHandle_Dragged(int x)
{
    // Form_Resize then replaces TocWidth with the width the layout actually gives the pane.
    TocWidth = FormPlacement::pixelsToTwips(x);
    Form_Resize();
}

void frmMain::Form_Resize()
{
    // A minimized window is not laid out, which leaves the last layout in place.
    if (isMinimized())
        return;
    const PaneLayout layout = CurrentLayout();
    // The width saved on close stays equal to the width shown.
    TocWidth = layout.toc.width();
    tabBook->setGeometry(pixels(layout.toc));
    tabBook->setVisible(layout.tocVisible);
    const QRect toc = pixels(layout.toc);
    // The 6 pixel handle starts 2 pixels left of the pane's right edge and is raised above tabBook
    // so it stays grabbable.
    tocHandle->setGeometry(toc.right() - 2, toc.top(), 6, toc.height());
    tocHandle->setVisible(layout.tocVisible);
    tocHandle->raise();
    // The three table of contents views share one rectangle; only the current tab's view is seen.
    for (QWidget *content : {static_cast<QWidget *>(trvEnglish), static_cast<QWidget *>(trvOther),
                             static_cast<QWidget *>(txtDeleted)})
        content->setGeometry(pixels(layout.tocContent));
    tabEnglish->setGeometry(pixels(layout.source));
    tabEnglish->setVisible(layout.sourceVisible);
    htmlEnglish->setGeometry(pixels(layout.sourcePreview));
    picEnglishFrame->setGeometry(pixels(layout.sourceFrame));
    cmbPrevLangs->move(pixels(layout.sourcePreview).topLeft());
    htmlThird->setGeometry(pixels(layout.thirdPreview));
    tabOther->setGeometry(pixels(layout.target));
    picOtherFrame->setGeometry(pixels(layout.targetFrame));
    htmlOther->setGeometry(pixels(layout.targetPreview));
    scbMain->setGeometry(pixels(layout.verticalScroll));
    scbPicture->setGeometry(pixels(layout.horizontalScroll));
    // The dynamic controls stand on a picture that fills its frame.
    picEnglish->setGeometry(picEnglishFrame->contentsRect());
    picOther->setGeometry(picOtherFrame->contentsRect());
    // The boxes are arranged and the scroll bars set only after the view knows its new frame.
    View->SetFrame(layout.sourceFrame.width(), layout.sourceFrame.height());
    ArrangeBoxes(0);
    SetVerticalScroll();
    SetHorizontalScroll();
}

bool frmMain::Form_QueryUnload()
{
    QString language;
    bool cancel = false;
    // ConfirmSaveTopic can set cancel, which keeps the window and the project open.
    ConfirmSaveTopic(language, cancel);
    if (cancel)
        return false;
    CloseProject();
    // The pane width is stored only after the close is confirmed and the project closed.
    QSettings(PaneSizesFile(), QSettings::IniFormat).setValue(QStringLiteral("tocWidth"), TocWidth);
    return true;
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // When CommandGuard puts off the close, the event is left to it, and no save question is asked
    // now.
    if (CommandGuard::putOffClose(*this, *event))
        return;
    if (Form_QueryUnload())
        event->accept();
    else
        event->ignore();
}

void frmMain::mnuExit_Click()
{
    // The menu uses the same query and save steps as closing the window, then quits the
    // application.
    if (Form_QueryUnload())
        QCoreApplication::quit();
}

} // namespace translator
