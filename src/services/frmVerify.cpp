#include "services/frmVerify.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/error/VellumorError.h"
#include "platform/sys/EventWait.h"
#include "platform/ui/FormPlacement.h"
#include "services/ProjectVerification.h"
#include "store/cProject.h"
#include "store/cStack.h"
#include "store/mCommon.h"

#include <QTemporaryFile>

#include <algorithm>

namespace {

// Ends the read of the book once the user cancelled.
struct Cancelled
{
};

// The pieces every page is made of.
const QString HeadStart = QStringLiteral(
    "<html><head><style type=\"text/css\"> .cell {PADDING-LEFT:15}</style></head><body><h3><u>");
const QString HeadEnd = QStringLiteral("</u></h3><br><table>");
const QString LanguageRowStart = QStringLiteral("<tr><td><b>");
const QString LanguageRowEnd = QStringLiteral("<b></td></tr>");
const QString RowStart = QStringLiteral("<tr><td class=cell>");
const QString RowEndWithSpacer = QStringLiteral("</td><tr><td><br></td></tr></tr>");
const QString RowSeparator = QStringLiteral("</td></tr><tr><td class=cell>");
const QString RedundantRowEnd = QStringLiteral("</td></tr>");
const QString Tail = QStringLiteral("</table></body></html>");
const QString LineBreak = QStringLiteral("\r\n");

const std::array<QString, 4> Titles{QStringLiteral("Unfinished topics"), QStringLiteral("Missing images"),
                                    QStringLiteral("Used images"), QStringLiteral("Redundant images")};

// Names and paths come from project and chapter files: never markup.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Appends text escaped; markup characters are rare in names, so most
// are appended as they are, without a copy.
void appendEscaped(QString &page, QStringView text)
{
    const auto markup = [](QChar c) { return c == u'<' || c == u'>' || c == u'&' || c == u'"'; };
    if (std::any_of(text.begin(), text.end(), markup))
        page += escaped(text.toString());
    else
        page += text;
}

// A verifier list (CR LF after every item) as rows of one cell each,
// appended to the page where it stands: one pass over the list, which
// holds every image of the book.
void appendListRows(QString &page, const QString &list)
{
    page += RowStart;
    qsizetype from = 0;
    for (qsizetype end; (end = list.indexOf(LineBreak, from)) >= 0; from = end + LineBreak.size()) {
        appendEscaped(page, QStringView(list).sliced(from, end - from));
        page += RowSeparator;
    }
    appendEscaped(page, QStringView(list).sliced(from));
    page += RowEndWithSpacer;
}

// The topics not yet locked, and those that have no block in the language
// at all (a title alone does not make a topic unfinished there).
QString unfinishedRows(int unlocked, int withoutBlock)
{
    if (unlocked < 1 && withoutBlock < 1)
        return RowStart + QStringLiteral("Topics are OK.") + RowEndWithSpacer;
    QString rows;
    if (unlocked >= 1)
        rows += RowStart + QString::number(unlocked) + QStringLiteral(" topic") + (unlocked >= 2 ? QStringLiteral("s") : QString())
            + QStringLiteral(" are not locked.") + RowEndWithSpacer;
    if (withoutBlock >= 1)
        rows += RowStart + QString::number(withoutBlock)
            + (withoutBlock >= 2 ? QStringLiteral(" topics have") : QStringLiteral(" topic has"))
            + QStringLiteral(" no block in this language.") + RowEndWithSpacer;
    return rows;
}

} // namespace

frmVerify::frmVerify(QWidget *owner)
    : FirstShowDialog(owner)
{
    setupUi(this);
    setMinimumSize(FormPlacement::twipsToPixels(7000), FormPlacement::twipsToPixels(3000));
    connect(optTopics, &QRadioButton::toggled, this, &frmVerify::optTopics_Click);
    connect(optMissing, &QRadioButton::toggled, this, &frmVerify::optMissing_Click);
    connect(optAll, &QRadioButton::toggled, this, &frmVerify::optAll_Click);
    connect(optRedundant, &QRadioButton::toggled, this, &frmVerify::optRedundant_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmVerify::cmdPreview_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmVerify::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmVerify::cmdClose_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmVerify::cmdCancel_Click);
    ShowRun(false);
}

frmVerify::~frmVerify()
{
    DeletePages();
}

void frmVerify::SetProject(cProject &project)
{
    m_project = &project;
}

void frmVerify::firstShown()
{
    Form_Load();
}

void frmVerify::done(int result)
{
    // Closed while the book is read: the read stops first (Paced), then the dialog closes.
    if (m_running) {
        m_cancelled = true;
        return;
    }
    DeletePages();
    QDialog::done(result);
}

void frmVerify::Form_Load()
{
    FormPlacement::placeOver(*this, parentWidget(), 0.5, 0.5);
    // Once the dialog is on screen, so that it shows the progress.
    QMetaObject::invokeMethod(this, [this] { CreateReports(); }, Qt::QueuedConnection);
}

void frmVerify::CreateReports()
{
    for (int page = 0; page < PageCount; ++page)
        m_texts[page] = HeadStart + Titles[page] + HeadEnd;
    if (m_project && !VerifyLanguages())
        return;
    for (QString &text : m_texts)
        text += Tail;
    for (int page = 0; page < PageCount; ++page)
        WritePage(Page(page));
    wBrowser->setPages({m_files.begin(), m_files.end()});
    optTopics->setChecked(true);
}

bool frmVerify::VerifyLanguages()
{
    const QStringList languages = m_project->languageList();
    cStack chapters;
    m_project->getChapterIDs(chapters);
    ShowRun(true);
    prgVerify->setRange(0, chapters.Count());
    prgVerify->setValue(0);
    std::optional<QList<ProjectVerification>> found;
    // What the reader found wrong (an identifier given twice ...) goes with the message.
    QString reason;
    try {
        found = ProjectVerification::verify(*m_project, languages, [this](int begun) { Paced(begun); });
    } catch (const Cancelled &) {
    } catch (const std::exception &error) {
        reason = VellumorError::describe(error);
    }
    ShowRun(false);
    if (m_cancelled) {
        done(QDialog::Rejected);
        return false;
    }
    const QString message = QStringLiteral("Error during verification process!");
    if (!found) {
        dialogs().msgBox(reason.isEmpty() ? message : MessageText::withReason(message, reason),
                         Dialogs::OKOnly | Dialogs::Critical);
        return true;
    }
    for (qsizetype i = 0; i < languages.size(); ++i)
        if (!AppendLanguageRows(languages.at(i), found->at(i)))
            dialogs().msgBox(message, Dialogs::OKOnly | Dialogs::Critical);
    return true;
}

void frmVerify::Paced(int chaptersBegun)
{
    prgVerify->setValue(std::min(chaptersBegun, prgVerify->maximum()));
    // Painting, and the dialog's own Cancel or close.
    EventWait::turn(EventWait::Input::ModalWindow);
    if (m_cancelled)
        throw Cancelled();
}

void frmVerify::ShowRun(bool running)
{
    m_running = running;
    prgVerify->setVisible(running);
    cmdCancel->setVisible(running);
    for (QWidget *control : std::initializer_list<QWidget *>{optTopics, optMissing, optAll, optRedundant, cmdPreview, cmdPrint})
        control->setEnabled(!running);
}

bool frmVerify::AppendLanguageRows(const QString &abbreviation, const ProjectVerification &found)
{
    const QString header = LanguageRowStart + escaped(m_project->getLanguageName(abbreviation)) + LanguageRowEnd;
    m_texts[Topics] += header;
    m_texts[Missing] += header;
    m_texts[Topics] += unfinishedRows(found.unfinishedTopics, found.topicsWithoutBlock);
    if (found.missingImages.isEmpty())
        m_texts[Missing] += RowStart + QStringLiteral("Images are OK.") + RowEndWithSpacer;
    else
        appendListRows(m_texts[Missing], found.missingImages);

    if (abbreviation != mCommon::CurrentLanguage)
        return true;
    appendListRows(m_texts[All], found.allImages);
    for (const QString &file : found.redundantImages)
        m_texts[Redundant] += RowStart + escaped(file) + RedundantRowEnd;
    return found.imageFolderRead;
}

// Each page gets a new file of a unique name in the private temporary
// folder, in UTF-8 with a byte-order mark: every language's names can be
// written, and the mark tells the browser the encoding.
void frmVerify::WritePage(Page page)
{
    const QString folder = mCommon::GetTempDir();
    QTemporaryFile file(folder + QStringLiteral("verify-XXXXXX.html"));
    file.setAutoRemove(false);
    const QByteArray mark = QByteArrayLiteral("\xEF\xBB\xBF");
    const QByteArray bytes = m_texts[page].toUtf8();
    m_texts[page].clear();
    if (!folder.isEmpty() && file.open() && file.write(mark) == mark.size() && file.write(bytes) == bytes.size()
        && file.flush()) {
        m_files[page] = file.fileName();
        return;
    }
    const QString reason = folder.isEmpty() ? QStringLiteral("no private temporary folder") : file.errorString();
    if (file.isOpen())
        file.remove();
    dialogs().msgBox(QStringLiteral("The page \"%1\" could not be written (%2)!").arg(Titles[page], reason),
                     Dialogs::OKOnly | Dialogs::Critical);
}

void frmVerify::ShowPage(Page page, bool selected)
{
    if (selected)
        wBrowser->Navigate(m_files[page]);
}

void frmVerify::optTopics_Click(bool selected)
{
    ShowPage(Topics, selected);
}

void frmVerify::optMissing_Click(bool selected)
{
    ShowPage(Missing, selected);
}

void frmVerify::optAll_Click(bool selected)
{
    ShowPage(All, selected);
}

void frmVerify::optRedundant_Click(bool selected)
{
    ShowPage(Redundant, selected);
}

void frmVerify::cmdPreview_Click()
{
    wBrowser->PrintPreview();
}

void frmVerify::cmdPrint_Click()
{
    wBrowser->Print();
}

void frmVerify::cmdClose_Click()
{
    close();
}

void frmVerify::cmdCancel_Click()
{
    m_cancelled = true;
}

void frmVerify::DeletePages()
{
    for (QString &file : m_files) {
        if (!file.isEmpty())
            QFile::remove(file);
        file.clear();
    }
}
