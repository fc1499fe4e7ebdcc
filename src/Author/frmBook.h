#pragma once

#include "platform/ui/FirstShowDialog.h"
#include "store/LanguageList.h"
#include "ui_frmBook.h"

class cBook;
class cOKorCancel;

// The new book: title, author, version, date and time, the main language
// and the further languages of the installed language list, and the project
// file to create. The caller owns both boxes; Change is true only after a
// successful Insert, and the book then holds the values to write.
class frmBook : public FirstShowDialog, private Ui::frmBook
{
    Q_OBJECT
public:
    explicit frmBook(QWidget *owner = nullptr);

    void BookProperties(cBook &book);
    void OKorCancel(cOKorCancel &answer);

protected:
    void firstShown() override;

private slots:
    void cmbMainLang_Click(int index);
    void cmbOtherLang_Click(int index);
    void cmdAdd_Click();
    void cmdRemove_Click();
    void lstName_Click(int row);
    void lstAbrev_Click(int row);
    void cmdShowAll_Click();
    void cmdInsert_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    void Form_Activate();
    void LoadLanguageList(const QString &path, QComboBox *mainList, QComboBox *otherList);
    QString GetLanguageAbbrev(const QString &name) const;
    // The dialog's width in twips, the further-languages panel shown only
    // at the wide one.
    void SetWidth(int twips);
    // Whether name or abbreviation is listed already (letter case aside).
    bool Listed(const QString &name, const QString &abbreviation) const;
    // The refusal of the entries in the order they are checked; "" when
    // they pass. The title's markup refusal is shown here.
    QString Refusal() const;
    void FillBook();
    // The chosen project file when neither it nor its folder exists yet;
    // "" after a cancel or a refusal.
    QString ChooseProjectFile();
    void Refuse(const QString &message);

    cBook *m_book = nullptr;
    cOKorCancel *m_answer = nullptr;
    LanguageList m_list;
};
