/*
 * Collects a new book's fields and languages, checks them, asks for a project file and, on Insert,
 * writes them into the caller's cBook and sets the caller's cOKorCancel. BookProperties and
 * OKorCancel are expected before the buttons are used; a missing one is skipped wherever it is
 * used. firstShown places the dialog at its wide width and then narrows it, fills date and time,
 * and loads the language list into both combo boxes. The further languages live in two parallel
 * list widgets, one for names and one for abbreviations, which are kept on the same row and edited
 * only together. Insert runs Refusal, then ChooseProjectFile, then FillBook, and stops with Change
 * false at the first failure.
 */
#include "Author/frmBook.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/ui/FormPlacement.h"
#include "store/cBook.h"
#include "store/cOKorCancel.h"
#include "store/cProject.h"
#include "store/cStack.h"
#include "store/mCommon.h"

#include <QFileInfo>

namespace {

// The main panel alone, and with the further-languages panel beside it.
constexpr int NarrowWidth = 4425;
// Twips are turned into pixels by FormPlacement::twipsToPixels. cmdShowAll_Click tells the two
// states apart by comparing the dialog's pixel width with NarrowWidth's.
constexpr int WideWidth = 10065;

// Names and abbreviations compare without regard to letter case, so "English" and "english" count
// as one language.
bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

frmBook::frmBook(QWidget *owner)
    : FirstShowDialog(owner)
{
    setupUi(this);
    // activated fires only on a user choice, so filling the lists in LoadLanguageList does not set
    // the abbreviation boxes.
    connect(cmbMainLang, &QComboBox::activated, this, &frmBook::cmbMainLang_Click);
    connect(cmbOtherLang, &QComboBox::activated, this, &frmBook::cmbOtherLang_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmBook::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmBook::cmdRemove_Click);
    // The two lists are parallel: a row change in either moves the other to the same row.
    // setCurrentRow on the row already current emits nothing, so the pair of handlers does not
    // loop.
    connect(lstName, &QListWidget::currentRowChanged, this, &frmBook::lstName_Click);
    connect(lstAbrev, &QListWidget::currentRowChanged, this, &frmBook::lstAbrev_Click);
    connect(cmdShowAll, &QPushButton::clicked, this, &frmBook::cmdShowAll_Click);
    connect(cmdInsert, &QPushButton::clicked, this, &frmBook::cmdInsert_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBook::cmdCancel_Click);
}

void frmBook::BookProperties(cBook &book)
{
    m_book = &book;
}

void frmBook::OKorCancel(cOKorCancel &answer)
{
    m_answer = &answer;
}

void frmBook::firstShown()
{
    // Form_Load sizes and places the dialog before Form_Activate fills it and loads the languages.
    Form_Load();
    Form_Activate();
}

void frmBook::Form_Load()
{
    // Placed at its full width, so the panel shown later stays over the main window.
    SetWidth(WideWidth);
    FormPlacement::placeOver(*this, parentWidget(), 1.0 / 3, 1.0 / 3);
    SetWidth(NarrowWidth);
}

void frmBook::Form_Activate()
{
    txtDate->setText(mCommon::CurrentDate());
    txtTime->setText(mCommon::CurrentTime());
    txtTitle->setFocus();
    const QString path = LanguageList::path();
    if (!QFileInfo::exists(path)) {
        dialogs().msgBox(LanguageList::MissingMessage, Dialogs::Exclamation);
        return;
    }
    LoadLanguageList(path, cmbMainLang, cmbOtherLang);
}

void frmBook::LoadLanguageList(const QString &path, QComboBox *mainList, QComboBox *otherList)
{
    // A list that does not load leaves both combo boxes without entries after the message.
    if (!m_list.Load(path)) {
        dialogs().msgBox(LanguageList::DamagedMessage, Dialogs::Exclamation);
        return;
    }
    const QStringList names = m_list.names();
    for (QComboBox *list : {mainList, otherList}) {
        list->addItems(names);
        // Index -1 leaves no language chosen at first, and the abbreviation boxes stay empty until
        // a choice is made.
        list->setCurrentIndex(-1);
    }
}

QString frmBook::GetLanguageAbbrev(const QString &name) const
{
    return m_list.abbreviation(name);
}

void frmBook::cmbMainLang_Click(int index)
{
    txtMainAbbrev->setText(GetLanguageAbbrev(cmbMainLang->itemText(index)));
}

void frmBook::cmbOtherLang_Click(int index)
{
    txtAbrev->setText(GetLanguageAbbrev(cmbOtherLang->itemText(index)));
}

// No message: an empty choice, a listed language and the main language are
// passed over. Only a list as long as a project's languages allow is refused
// aloud, as nothing else tells why the language is not added.
void frmBook::cmdAdd_Click()
{
    const QString name = cmbOtherLang->currentText();
    const QString abbreviation = txtAbrev->text();
    if (name.isEmpty() || abbreviation.isEmpty() || Listed(name, abbreviation))
        return;
    if (sameText(name, cmbMainLang->currentText()) || sameText(abbreviation, txtMainAbbrev->text()))
        return;
    // The main language takes one place of a project's languages.
    if (lstName->count() >= cProject::MaxEntries - 1) {
        dialogs().msgBox(cProject::LanguageLimitMessage(), Dialogs::Exclamation);
        return;
    }
    lstName->addItem(name);
    lstAbrev->addItem(abbreviation);
}

bool frmBook::Listed(const QString &name, const QString &abbreviation) const
{
    for (int i = 0; i < lstName->count(); ++i)
        if (sameText(name, lstName->item(i)->text()) || sameText(abbreviation, lstAbrev->item(i)->text()))
            return true;
    return false;
}

void frmBook::cmdRemove_Click()
{
    const int row = lstName->currentRow();
    // currentRow can stay set after the selection is cleared, so only a row that is both current
    // and selected is removed.
    if (row < 0 || !lstName->item(row)->isSelected())
        return;
    // Both lists lose the same row, so names and abbreviations stay paired. takeItem hands the
    // item over, and it is deleted here.
    delete lstName->takeItem(row);
    delete lstAbrev->takeItem(row);
}

void frmBook::lstName_Click(int row)
{
    lstAbrev->setCurrentRow(row);
}

void frmBook::lstAbrev_Click(int row)
{
    lstName->setCurrentRow(row);
}

void frmBook::cmdShowAll_Click()
{
    // Narrow is recognised by the exact pixel width SetWidth fixed. The button's text shows which
    // way the next click goes.
    const bool narrow = width() == FormPlacement::twipsToPixels(NarrowWidth);
    cmdShowAll->setText(narrow ? QStringLiteral("<<") : QStringLiteral(">>"));
    SetWidth(narrow ? WideWidth : NarrowWidth);
}

void frmBook::SetWidth(int twips)
{
    frmLangs->setVisible(twips == WideWidth);
    // Activating the layout first makes totalSizeHint account for the panel just shown or hidden.
    // The height follows the contents, while the width is fixed from twips.
    layout()->activate();
    setFixedSize(FormPlacement::twipsToPixels(twips), layout()->totalSizeHint().height());
}

void frmBook::cmdCancel_Click()
{
    if (m_answer)
        m_answer->setChange(false);
    reject();
}

void frmBook::cmdInsert_Click()
{
    // Checks run in order: the entries, then the project file, then the book is filled. A failure
    // at any step leaves the book untouched and Change false.
    const QString refusal = Refusal();
    if (!refusal.isEmpty()) {
        Refuse(refusal);
        return;
    }
    const QString projectFile = ChooseProjectFile();
    if (projectFile.isEmpty()) {
        if (m_answer)
            m_answer->setChange(false);
        return;
    }
    FillBook();
    if (m_book)
        m_book->setProjectFile(projectFile);
    if (m_answer)
        m_answer->setChange(true);
    accept();
}

QString frmBook::Refusal() const
{
    const QStringList fields{txtTitle->text(), txtAuthor->text(), txtVersion->text(), txtDate->text(), txtTime->text()};
    // contains(QString()) matches any empty field, since an empty and a null QString compare
    // equal. IsEmptyTitle catches a title that the first check lets through.
    if (fields.contains(QString()) || mCommon::IsEmptyTitle(txtTitle->text()))
        return QStringLiteral("All fields have to be filled!");
    const QString mainName = cmbMainLang->currentText();
    const QString mainAbbreviation = txtMainAbbrev->text();
    if (mainName.isEmpty() || mainAbbreviation.isEmpty())
        return QStringLiteral("Main language must be specified!");
    // The main language may not also appear among the further languages, by name or by
    // abbreviation.
    if (Listed(mainName, mainAbbreviation))
        return QStringLiteral("Main language is not unique!");
    if (!mCommon::CheckMarkupChars(txtTitle->text(), QStringLiteral("Book title")))
        return QStringLiteral("Book title include improper characters!");
    return {};
}

// The stacks are filled anew, last entry first, so that popping gives the
// list's order and an earlier attempt leaves nothing behind.
void frmBook::FillBook()
{
    if (!m_book)
        return;
    m_book->setTitle(txtTitle->text());
    m_book->setAuthor(txtAuthor->text());
    m_book->setVersion(txtVersion->text());
    m_book->setBookDate(txtDate->text());
    m_book->setBookTime(txtTime->text());
    m_book->setBookFile(QStringLiteral("book.xml"));
    m_book->setMainLangName(cmbMainLang->currentText());
    m_book->setMainLangAbbrev(txtMainAbbrev->text());
    m_book->LangNames()->Clear();
    m_book->LangAbrevs()->Clear();
    // Example: with the rows English and French, French is pushed first and then English, so
    // English is popped first.
    for (int i = lstName->count() - 1; i >= 0; --i) {
        m_book->LangNames()->Push(lstName->item(i)->text());
        m_book->LangAbrevs()->Push(lstAbrev->item(i)->text());
    }
}

QString frmBook::ChooseProjectFile()
{
    Dialogs::FileRequest request;
    // Project files are listed first, then all files.
    request.filter = QStringLiteral("Vellumor project file (*.vlp)|*.vlp|All files (*.*)|*.*");
    request.defaultExtension = QStringLiteral("vlp");
    // An existing file is refused below: the dialog asks nothing of its own.
    request.askToReplace = false;
    QString path = dialogs().saveFile(request);
    if (path.isEmpty())
        return {};
    // File > Open lists project files by their extension.
    if (!path.endsWith(QStringLiteral(".vlp"), Qt::CaseInsensitive))
        path += QStringLiteral(".vlp");
    if (QFileInfo::exists(path)) {
        Refuse(QStringLiteral("File \"") + path + QStringLiteral("\" already exists! Project may not be created!"));
        return {};
    }
    // The project's folder, from cProject::ProjectFolderOf, must not exist either; its last
    // character is dropped before QFileInfo::exists is asked.
    QString folder = cProject::ProjectFolderOf(path);
    folder.chop(1);
    if (QFileInfo::exists(folder)) {
        Refuse(QStringLiteral("Folder \"") + folder + QStringLiteral("\" already exists! Project may not be created!"));
        return {};
    }
    return path;
}

void frmBook::Refuse(const QString &message)
{
    // Every refusal sets Change false before the message, so a caller reading the answer after the
    // dialog closes sees no change.
    if (m_answer)
        m_answer->setChange(false);
    dialogs().msgBox(message, Dialogs::Exclamation);
}
