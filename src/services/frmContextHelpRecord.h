#pragma once

#include "ui_frmContextHelpRecord.h"

#include <QDialog>

class cContextHelp;
class cOKorCancel;

// "Form Context Help Properties": one form of the context-help map, its
// name, caption and number, entered or changed. OK fills the record only
// when every check passes and sets the result box; Cancel leaves both.
// Whether the name is unique is the mapping window's question.
class frmContextHelpRecord : public QDialog, private Ui::frmContextHelpRecord
{
    Q_OBJECT

public:
    // The dialog sits over mainWindow.
    explicit frmContextHelpRecord(const QWidget *mainWindow, QWidget *parent = nullptr);

    void Form(cContextHelp &record) { m_record = &record; }
    void OKorCancel(cOKorCancel &result) { m_result = &result; }

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void cmdInsert_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    void Form_Activate();
    // The checks on the texts as typed, in order; false after showing the first refusal.
    bool CheckInput() const;

    const QWidget *m_mainWindow;
    cContextHelp *m_record = nullptr;
    cOKorCancel *m_result = nullptr;
};
