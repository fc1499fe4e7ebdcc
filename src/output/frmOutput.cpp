#include "output/frmOutput.h"

#include "output/OutputKind.h"
#include "output/frmOutputProperties.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/error/VellumorError.h"
#include "platform/help/HelpViewer.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/FormPlacement.h"
#include "store/BookElements.h"
#include "store/cProject.h"
#include "store/cSAXOutputVerifier.h"
#include "store/cStack.h"
#include "store/mCommon.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QScrollBar>
#include <QScopeGuard>
#include <QUrl>
#include <exception>

namespace {

const QString CrLf = QStringLiteral("\r\n");

int question(const QString &text)
{
    return dialogs().msgBox(text, Dialogs::YesNo | Dialogs::Exclamation);
}

} // namespace

frmOutput::frmOutput(const ProgramProfile &profile, const QWidget *mainWindow, QWidget *parent)
    : QDialog(parent)
    , m_profile(profile)
    , m_mainWindow(mainWindow)
{
    setupUi(this);
    txtOut->setPlainText(QStringLiteral("Creating output. It may take several minutes, please wait.") + QLatin1Char('\n'));
    connect(cmdProperties, &QPushButton::clicked, this, &frmOutput::cmdProperties_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmOutput::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOutput::cmdCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmOutput::cmdClose_Click);
    connect(cmdShowResult, &QPushButton::clicked, this, &frmOutput::cmdShowResult_Click);
}

frmOutput::~frmOutput() = default;

void frmOutput::SetProject(cProject &project)
{
    m_project = &project;
}

// ---- showing and closing

void frmOutput::showEvent(QShowEvent *event)
{
    if (!m_properties)
        Form_Load();
    QDialog::showEvent(event);
}

void frmOutput::Form_Load()
{
    adjustSize();
    FormPlacement::placeOver(*this, m_mainWindow, 0.5, 0.5);
    cmbLanguages->clear();
    if (m_project) {
        cStack languages;
        m_project->getLanguages(languages);
        for (int i = languages.Count(); i > 0; --i)
            cmbLanguages->addItem(m_project->getLanguageName(languages.Pop()));
    }
    cmbLanguages->setCurrentIndex(-1);
    m_properties = std::make_unique<frmOutputProperties>(m_profile, m_mainWindow, this);
    if (m_project)
        m_properties->ImageFolder(m_project->GetProjectFolder() + QStringLiteral("img/") + m_project->GetMainLangAbbrev()
                                  + QLatin1Char('/'));
}

void frmOutput::Form_QueryUnload()
{
    m_properties.reset();
}

// During a run the close box and Escape offer to cancel it; the dialog
// closes only once the run has ended.
void frmOutput::closeEvent(QCloseEvent *event)
{
    if (m_run) {
        event->ignore();
        askCancel();
        return;
    }
    QDialog::closeEvent(event);
}

void frmOutput::reject()
{
    if (m_run) {
        askCancel();
        return;
    }
    QDialog::reject();
}

// No run is under way here: Escape and the close box, the only ways to end
// the dialog meanwhile, ask to cancel it instead.
void frmOutput::done(int result)
{
    Form_QueryUnload();
    QDialog::done(result);
}

void frmOutput::askCancel()
{
    if (m_asking || m_run->cancelled())
        return;
    m_asking = true;
    const bool cancel = question(QStringLiteral("Cancel the output run?")) == Dialogs::Yes;
    m_asking = false;
    // The run may have ended while the question was open.
    if (cancel && m_run)
        m_run->cancel();
}

// ---- buttons

void frmOutput::cmdProperties_Click()
{
    const QRadioButton *options[] = {optHTMLHelp, optPDF, optHTML, optHTMLChunk};
    for (int kind = 0; kind < OutputKind::Count; ++kind) {
        if (options[kind]->isChecked())
            m_properties->SwitchTab(OutputKind::propertiesKey(kind));
    }
    dialogs().showModal(*m_properties);
}

// A click or an Enter that reaches the dialog while a run goes on (its
// input is open for Cancel) starts nothing.
void frmOutput::cmdOK_Click()
{
    if (m_run)
        return;
    const QString language = m_project ? m_project->getLanguageAbrev(cmbLanguages->currentText()) : QString();
    if (language.isEmpty()) {
        dialogs().msgBox(QStringLiteral("No language is selected!"), Dialogs::OKOnly | Dialogs::Exclamation);
        return;
    }
    const QRadioButton *options[] = {optHTMLHelp, optPDF, optHTML, optHTMLChunk};
    QString kind;
    for (int index = 0; index < OutputKind::Count; ++index) {
        if (options[index]->isChecked())
            kind = OutputKind::runKind(index);
    }
    CreateOutput(language, kind, chkDocBook->checkState() != Qt::Unchecked);
}

void frmOutput::cmdCancel_Click()
{
    close();
}

// Close belongs to a finished run; the close box asks to cancel one under way.
void frmOutput::cmdClose_Click()
{
    if (!m_run)
        close();
}

// With the desktop's program for the result's type; where it has none, HTML
// in the program's own help window, any other result named where it lies.
void frmOutput::cmdShowResult_Click()
{
    if (m_resultPath.isEmpty() || helpViewer().openWithDesktop(m_resultPath))
        return;
    if (QFileInfo(m_resultPath).suffix() == u"html") {
        helpViewer().showPage(QUrl::fromLocalFile(m_resultPath));
        return;
    }
    dialogs().msgBox(QStringLiteral("The result could not be opened: the desktop has no program for it. The file is \"%1\".")
                         .arg(m_resultPath),
                     Dialogs::OKOnly | Dialogs::Exclamation);
}

// ---- the run

// The run lives from here to its end, questions included, so nothing that
// reaches the dialog meanwhile starts a second one or closes the dialog.
void frmOutput::CreateOutput(const QString &language, const QString &kind, bool keepDocBook)
{
    if (m_run)
        return;
    m_run = std::make_unique<OutputRun>(
        m_profile, *m_project, *m_properties,
        [this](const QString &message, bool red, bool newLine) { AddMessage(message, red, newLine); },
        [this](const QString &tool, Clock::duration running) { showTool(tool, running); });
    const auto ended = qScopeGuard([this] {
        m_toolTime = m_run->toolTime();
        m_run.reset();
    });
    m_resultPath.clear();
    try {
        if (!readyToRun(language))
            return;
        ShowLogView();
        m_run->Create(kind, language, keepDocBook);
    } catch (const std::exception &error) {
        logUnexpected(error);
    }
    m_resultPath = m_run->resultPath();
    EnableResultButtons();
}

// Free space and the user's consent; false when the run is not to start.
bool frmOutput::readyToRun(const QString &language)
{
    const QString projectFile = m_project->GetProjectFile();
    if (!mCommon::HasFreeSpace(projectFile)) {
        dialogs().msgBox(mCommon::FreeSpaceMessage(projectFile), Dialogs::OKOnly | Dialogs::Exclamation);
        return false;
    }
    return confirmRun(language);
}

// The run ends here; the error's own message says what failed (a value out
// of range names its field).
void frmOutput::logUnexpected(const std::exception &error)
{
    AddMessage(QString(), false, true);
    AddMessage(QStringLiteral("Unexpected error occured! Output may not be created!"), true, true);
    const QString reason = VellumorError::describe(error);
    if (!reason.isEmpty())
        AddMessage(reason, true, true);
}

// The completeness check, read with the chapters confined to the project
// folder: a book whose entities lead elsewhere ends the run here, before
// any tool reads it. False when the user stops the run.
bool frmOutput::confirmRun(const QString &language)
{
    cSAXOutputVerifier verifier;
    verifier.Language(language);
    verifier.ProjectFolder(m_project->GetProjectFolder());
    bool read = false;
    try {
        read = BookElements::readWholeBook(m_project->getBookFile(), verifier);
    } catch (const VellumorError &error) {
        // What the reader found wrong (an identifier given twice ...) is told
        // now: the log is not shown yet.
        dialogs().msgBox(MessageText::withReason(QStringLiteral("Book can not be read! Output can not be created."),
                                                 error.description()),
                         Dialogs::OKOnly | Dialogs::Exclamation);
        return false;
    }
    if (!read)
        throw VellumorError(VellumorError::FileError, QStringLiteral("The book could not be read"));
    const QString name = m_project->getLanguageName(language);
    if (verifier.IncompleteTopics() > 0
        && question(name + QStringLiteral(" language includes ") + QString::number(verifier.IncompleteTopics())
                    + QStringLiteral(" uncompleted topics! Create output anyway?"))
            == Dialogs::No)
        return false;
    // A picture there that may not be shown is no missing one: the run names it with why.
    return verifier.AbsentImages().isEmpty()
        || question(QStringLiteral("Images") + CrLf + CrLf + verifier.AbsentImages() + CrLf + QStringLiteral("are missing in ")
                    + name + QStringLiteral(" language! Create output anyway?"))
        == Dialogs::Yes;
}

// ---- the log

void frmOutput::AddMessage(const QString &message, bool red, bool newLine)
{
    QTextCursor cursor(txtOut->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(newLine ? QLatin1Char('\n') + message : message);
    if (red) {
        QPalette palette = txtOut->palette();
        palette.setColor(QPalette::Text, QColor(255, 0, 0));
        txtOut->setPalette(palette);
    }
    txtOut->verticalScrollBar()->setValue(txtOut->verticalScrollBar()->maximum());
}

void frmOutput::EnableResultButtons()
{
    cmdClose->setEnabled(true);
    cmdShowResult->setEnabled(!m_resultPath.isEmpty());
}

void frmOutput::ShowLogView()
{
    choiceView->hide();
    logView->show();
    setFixedSize(FormPlacement::twipsToPixels(7440), FormPlacement::twipsToPixels(4980));
    FormPlacement::placeOver(*this, m_mainWindow, 0.5, 0.5);
    AddMessage(QString(), false, true);
}

// The step under way shows it is alive: its tool and how long it has run.
void frmOutput::showTool(const QString &tool, Clock::duration running)
{
    lblRunning->setText(tool.isEmpty() ? QString()
                                       : tool + QStringLiteral(" is running... ")
                                             + OutputRun::ElapsedTime(Clock::time_point(), Clock::time_point(running)));
}
