/*
 * A find dialog over a list of text boxes. The Find button, or Return or Enter in the field, runs
 * FindNext from m_startBox. FindNext selects each hit in its box, reports it with BoxFound and
 * keeps that box as the next start. Escape in the field rejects the dialog.
 */
#include "Translator/frmFind.h"

#include "Translator/TextBox.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/FormPlacement.h"

#include <QKeyEvent>
#include <QTextDocument>

namespace translator {

frmFind::frmFind(QWidget *owner)
    : QDialog(owner)
{
    setupUi(this);
    connect(cmdFind, &QPushButton::clicked, this, &frmFind::cmdFind_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFind::cmdCancel_Click);
    connect(txtString, &QLineEdit::textChanged, this, &frmFind::txtString_Change);
    // The filter catches Return, Enter and Escape in the field before the dialog's own key
    // handling.
    txtString->installEventFilter(this);
}

void frmFind::InitString(const QString &text)
{
    txtString->setText(text);
    txtString->selectAll();
}

void frmFind::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show requested by the program places the dialog over its owner; a show coming from
    // the window system keeps the dialog's position.
    if (!event->spontaneous())
        FormPlacement::placeOver(*this, parentWidget(), 0.5, 0.5);
    txtString->setFocus();
}

bool frmFind::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtString && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdFind_Click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            cmdCancel_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmFind::cmdFind_Click()
{
    FindNext();
}

void frmFind::cmdCancel_Click()
{
    reject();
}

void frmFind::txtString_Change(const QString &text)
{
    // Return still reaches FindNext with an empty field, and FindNext returns at once.
    cmdFind->setEnabled(!text.isEmpty());
}

bool frmFind::findIn(TextBox *box, int from, int to)
{
    QTextDocument::FindFlags options;
    if (chkWhole->isChecked())
        options |= QTextDocument::FindWholeWords;
    if (chkCase->isChecked())
        options |= QTextDocument::FindCaseSensitively;
    const QTextCursor hit = box->document()->find(txtString->text(), from, options);
    // A hit that ends past to counts as none. Example: caret 40 and a hit ending at 45 in the
    // final pass fail, and the message is shown.
    if (hit.isNull() || hit.selectionEnd() > to)
        return false;
    box->setTextCursor(hit);
    box->ensureCursorVisible();
    emit BoxFound(box);
    return true;
}

void frmFind::FindNext()
{
    const int count = int(m_boxes.size());
    if (txtString->text().isEmpty() || m_startBox < 1 || m_startBox > count)
        return;
    int caret = 0;
    int number = m_startBox;
    do {
        TextBox *box = m_boxes.at(number - 1);
        // The start box goes on after its selection (the last hit), the
        // others are searched from their beginning.
        const int from = number == m_startBox ? box->textCursor().selectionEnd() : 0;
        // Collapsing the selection at from clears an earlier hit in the other boxes.
        box->Select(from, from);
        if (number == m_startBox)
            caret = from;
        if (findIn(box, from, box->document()->characterCount())) {
            m_startBox = number;
            return;
        }
        // Example: 3 boxes, start 2: boxes 2, 3 and 1 are searched, then the loop stops.
        number = number == count ? 1 : number + 1;
    } while (number != m_startBox);
    // The start box's text before the caret is searched last, and only when the caret was not at
    // 0.
    if (caret > 0 && findIn(m_boxes.at(m_startBox - 1), 0, caret))
        return;
    dialogs().msgBox(QStringLiteral("Search text not found!"), Dialogs::Exclamation);
}

} // namespace translator
