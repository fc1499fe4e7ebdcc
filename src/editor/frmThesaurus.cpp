/*
 * Runs one lookup form as either the synonym or the antonym dialog. The kind given at construction
 * decides which controls show and which list results() answers for. Every edit of txtNew looks the
 * word up again into m_info, and for synonyms the meaning list's current row drives the synonym
 * list. The caller's cString is both input and output: SelectedWord takes its word and empties it,
 * and answerWith writes the chosen entry or "" before accepting.
 */
#include "editor/frmThesaurus.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/ui/FormPlacement.h"
#include "platform/words/WordTools.h"
#include "store/cString.h"

#include <QShowEvent>

frmThesaurus::frmThesaurus(WordTool kind, QWidget *owner)
    : QDialog(owner)
    , m_kind(kind)
{
    setupUi(this);
    const bool synonyms = kind == WordTool::Synonyms;
    setObjectName(synonyms ? QStringLiteral("frmSynonyms") : QStringLiteral("frmAntonyms"));
    setWindowTitle(synonyms ? QStringLiteral("Synonyms") : QStringLiteral("Antonyms"));
    for (QWidget *control : {static_cast<QWidget *>(lblMeaning), static_cast<QWidget *>(lstMeaning),
                             static_cast<QWidget *>(lblSynonym), static_cast<QWidget *>(lstSynonym)})
        control->setVisible(synonyms);
    lblAntonym->setVisible(!synonyms);
    lstAntonym->setVisible(!synonyms);
    connect(txtNew, &QLineEdit::textChanged, this, &frmThesaurus::txtNew_Change);
    connect(lstMeaning, &QListWidget::currentRowChanged, this, &frmThesaurus::lstMeaning_Click);
    connect(results(), &QListWidget::itemDoubleClicked, this, &frmThesaurus::lstResult_DblClick);
    connect(cmdReplace, &QPushButton::clicked, this, &frmThesaurus::cmdReplace_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmThesaurus::cmdClose_Click);
}

void frmThesaurus::WordLangID(int languageId)
{
    m_languageId = languageId;
}

void frmThesaurus::SelectedWord(cString &answer)
{
    // The setText below fires textChanged, and so the first lookup, at once with the language
    // already stored; WordLangID has to be called before this.
    m_answer = &answer;
    txtNew->setText(answer.TextString());
    // Emptied here so that closing by the close box, which never reaches answerWith, leaves the
    // answer "".
    answer.setTextString(QString());
}

void frmThesaurus::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormPlacement::placeOver(*this, parentWidget(), 1.0 / 3, 1.0 / 3);
    txtNew->setFocus();
}

void frmThesaurus::txtNew_Change(const QString &text)
{
    m_info = WordTools::synonymInfo(text, m_languageId);
    if (m_kind == WordTool::Antonyms) {
        lstAntonym->clear();
        lstAntonym->addItems(m_info.AntonymList());
        return;
    }
    lstMeaning->clear();
    lstSynonym->clear();
    lstMeaning->addItems(m_info.MeaningList());
    // Selecting the first meaning fires currentRowChanged, which fills the synonym list through
    // lstMeaning_Click.
    if (m_info.MeaningCount() > 0)
        lstMeaning->setCurrentRow(0);
}

// A click on a meaning, or its selection by the lookup, shows its synonyms.
void frmThesaurus::lstMeaning_Click(int row)
{
    lstSynonym->clear();
    // The list row counts from 0, while SynonymList is given the meaning's number counted from 1:
    // row 0 asks for meaning 1.
    lstSynonym->addItems(m_info.SynonymList(row + 1));
}

void frmThesaurus::lstResult_DblClick(QListWidgetItem *item)
{
    // The item is made current first, so the selection that cmdReplace_Click reads is the item
    // that was double-clicked.
    results()->setCurrentItem(item);
    cmdReplace_Click();
}

void frmThesaurus::cmdReplace_Click()
{
    const QList<QListWidgetItem *> chosen = results()->selectedItems();
    if (chosen.isEmpty()) {
        dialogs().msgBox(QStringLiteral("Nothing is selected!"), Dialogs::Exclamation);
        return;
    }
    answerWith(chosen.first()->text());
}

void frmThesaurus::cmdClose_Click()
{
    answerWith(QString());
}

QListWidget *frmThesaurus::results() const
{
    return m_kind == WordTool::Synonyms ? lstSynonym : lstAntonym;
}

void frmThesaurus::answerWith(const QString &text)
{
    if (m_answer)
        m_answer->setTextString(text);
    accept();
}
