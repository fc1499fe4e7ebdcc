/*
 * Shows one misspelt word and writes the user's answer into the caller's cString. The answer is
 * the replacement text, an empty string for Skip, or StopAnswer to end the check. FixedWord must
 * come before the showing: it moves the word into txtNew and empties the box, so closing by the
 * frame reads as Skip. Replace, Skip and Stop all end through answerWith, which accepts the
 * dialog.
 */
#include "editor/frmSpellCheck.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/ui/FormPlacement.h"
#include "store/cString.h"

#include <QShowEvent>

// A value set apart from any plain replacement word, so the caller can tell a stop from a
// replacement.
const QString frmSpellCheck::StopAnswer = QStringLiteral("STOP_SPELL_CHECKING_IMMEDIATELY");

frmSpellCheck::frmSpellCheck(QWidget *owner)
    : QDialog(owner)
{
    setupUi(this);
    connect(lstSugest, &QListWidget::itemClicked, this, &frmSpellCheck::lstSugest_Click);
    connect(lstSugest, &QListWidget::itemDoubleClicked, this, &frmSpellCheck::lstSugest_DblClick);
    connect(cmdReplace, &QPushButton::clicked, this, &frmSpellCheck::cmdReplace_Click);
    connect(cmdSkip, &QPushButton::clicked, this, &frmSpellCheck::cmdSkip_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmSpellCheck::cmdStop_Click);
}

void frmSpellCheck::FixedWord(cString &answer)
{
    m_answer = &answer;
    txtNew->setText(answer.TextString());
    // Emptied here, so any close that does not answer leaves "".
    answer.setTextString(QString());
}

void frmSpellCheck::HTMLText(const QString &page)
{
    dPara->setHtml(page);
}

void frmSpellCheck::AddSugestion(const QString &suggestion)
{
    lstSugest->addItem(suggestion);
}

void frmSpellCheck::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Placed only on a show the program asks for; a show from the window system, such as a
    // restore, keeps the position.
    if (!event->spontaneous())
        FormPlacement::placeOver(*this, parentWidget(), 1.0 / 3, 1.0 / 3);
    txtNew->setFocus();
}

void frmSpellCheck::lstSugest_Click(QListWidgetItem *item)
{
    txtNew->setText(item->text());
}

void frmSpellCheck::lstSugest_DblClick(QListWidgetItem *item)
{
    lstSugest_Click(item);
    // A double-click fills the field, then replaces with it; an empty suggestion is refused like
    // typed text.
    cmdReplace_Click();
}

void frmSpellCheck::cmdReplace_Click()
{
    if (txtNew->text().isEmpty()) {
        dialogs().msgBox(QStringLiteral("Can not replace with empty string!"), Dialogs::Exclamation);
        return;
    }
    answerWith(txtNew->text());
}

void frmSpellCheck::cmdSkip_Click()
{
    answerWith(QString());
}

void frmSpellCheck::cmdStop_Click()
{
    answerWith(StopAnswer);
}

void frmSpellCheck::answerWith(const QString &text)
{
    if (m_answer)
        m_answer->setTextString(text);
    // Every answer accepts; only the box's text tells them apart.
    accept();
}
