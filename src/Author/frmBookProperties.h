#pragma once

#include "platform/ui/FirstShowDialog.h"
#include "ui_frmBookProperties.h"

class cBook;
class cOKorCancel;

// The book's title (in the current language), author, version, date and
// time. The caller owns both boxes; Change tells whether the book received
// changed values.
class frmBookProperties : public FirstShowDialog, private Ui::frmBookProperties
{
    Q_OBJECT
public:
    explicit frmBookProperties(QWidget *owner = nullptr);

    void BookProperties(cBook &book);
    void OKorCancel(cOKorCancel &answer);

protected:
    void firstShown() override;

private slots:
    void cmdInsert_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    void Form_Activate();
    void FitBoxes(const QStringList &values);

    cBook *m_book = nullptr;
    cOKorCancel *m_answer = nullptr;
};
