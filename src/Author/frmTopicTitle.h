#pragma once

#include "platform/ui/FirstShowDialog.h"
#include "ui_frmTopicTitle.h"

class cOKorCancel;
class cString;

// The one-line dialog in which the writer types the title of a new topic or
// chapter, or the new title of a chapter. The caller owns both boxes, may set
// the captions, shows the dialog and then reads Change and the title.
class frmTopicTitle : public FirstShowDialog, private Ui::frmTopicTitle
{
    Q_OBJECT
public:
    explicit frmTopicTitle(QWidget *owner = nullptr);

    // Offered in the box when the dialog is shown; receives the confirmed title.
    void TopicTitle(cString &title);
    void OKorCancel(cOKorCancel &answer);
    void setDescription(const QString &text) { lblDesc->setText(text); }
    void setInsertCaption(const QString &text) { cmdInsert->setText(text); }

protected:
    void firstShown() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void cmdInsert_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    void Form_Activate();

    cString *m_title = nullptr;
    cOKorCancel *m_answer = nullptr;
};
