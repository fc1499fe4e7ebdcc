#pragma once

#include "editor/WordTool.h"
#include "platform/words/SynonymInfo.h"
#include "ui_frmThesaurus.h"

#include <QDialog>

class cString;

// The synonym dialog ("frmSynonyms": meanings, then the synonyms of the
// chosen meaning) and the antonym dialog ("frmAntonyms": the antonyms), one
// form of two kinds. Every change of txtNew looks the word up again; Use
// answers the chosen entry, Close and the close box answer "".
class frmThesaurus : public QDialog, private Ui::frmThesaurus
{
    Q_OBJECT

public:
    // kind is WordTool::Synonyms or WordTool::Antonyms.
    frmThesaurus(WordTool kind, QWidget *owner = nullptr);

    // The language of every lookup; set it first.
    void WordLangID(int languageId);
    // The answer box: its word goes into txtNew (and is looked up) and it is
    // emptied.
    void SelectedWord(cString &answer);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void txtNew_Change(const QString &text);
    void lstMeaning_Click(int row);
    // A double click on an entry of the result list acts as Use.
    void lstResult_DblClick(QListWidgetItem *item);
    void cmdReplace_Click();
    void cmdClose_Click();

private:
    QListWidget *results() const;
    void answerWith(const QString &text);

    WordTool m_kind;
    int m_languageId = 0;
    cString *m_answer = nullptr;
    SynonymInfo m_info;
};
