#pragma once

#include "ui_frmSpellCheck.h"

#include <QDialog>

class cString;

// One misspelt word: the text around it, the word to mend, the suggestions;
// Replace, Skip or Stop. The answer box holds "" (Skip, also the close box),
// the replacement, or "STOP_SPELL_CHECKING_IMMEDIATELY" afterwards.
class frmSpellCheck : public QDialog, private Ui::frmSpellCheck
{
    Q_OBJECT

public:
    // The answer that ends the whole check.
    static const QString StopAnswer;

    explicit frmSpellCheck(QWidget *owner = nullptr);

    // The answer box: its word goes into txtNew and it is emptied.
    void FixedWord(cString &answer);
    // The page shown around the word.
    void HTMLText(const QString &page);
    void AddSugestion(const QString &suggestion);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void lstSugest_Click(QListWidgetItem *item);
    void lstSugest_DblClick(QListWidgetItem *item);
    void cmdReplace_Click();
    void cmdSkip_Click();
    void cmdStop_Click();

private:
    void answerWith(const QString &text);

    cString *m_answer = nullptr;
};
