/*
 * A one-line title dialog that reports through two objects the caller passes by pointer and keeps
 * ownership of: a cString that seeds the box and receives the confirmed title, and a cOKorCancel
 * that records whether the title was confirmed. On its first showing it sizes itself, places
 * itself over its owner and fills the box from the caller's title. Return, Enter and Escape in the
 * box act as the Insert and Cancel buttons. Insert treats an empty title as Cancel and keeps the
 * dialog open when the markup check refuses the text.
 */
#include "Author/frmTopicTitle.h"

#include "platform/ui/FormPlacement.h"
#include "store/cOKorCancel.h"
#include "store/cString.h"
#include "store/mCommon.h"

#include <QKeyEvent>

frmTopicTitle::frmTopicTitle(QWidget *owner)
    : FirstShowDialog(owner)
{
    setupUi(this);
    // The filter on the box is what lets Return, Enter and Escape act as the buttons.
    txtTitle->installEventFilter(this);
    connect(cmdInsert, &QPushButton::clicked, this, &frmTopicTitle::cmdInsert_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTopicTitle::cmdCancel_Click);
}

void frmTopicTitle::TopicTitle(cString &title)
{
    m_title = &title;
}

void frmTopicTitle::OKorCancel(cOKorCancel &answer)
{
    m_answer = &answer;
}

void frmTopicTitle::firstShown()
{
    Form_Load();
    Form_Activate();
}

void frmTopicTitle::Form_Load()
{
    adjustSize();
    FormPlacement::placeOver(*this, parentWidget(), 0.25, 1.0 / 3);
}

void frmTopicTitle::Form_Activate()
{
    txtTitle->setFocus();
    // An empty caller title leaves the box as the form designer left it.
    if (m_title && !m_title->TextString().isEmpty())
        txtTitle->setText(m_title->TextString());
}

bool frmTopicTitle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtTitle && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true consumes the key, so the dialog's own default and escape handling never
        // see it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdInsert_Click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            cmdCancel_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmTopicTitle::cmdCancel_Click()
{
    if (m_answer)
        m_answer->setChange(false);
    reject();
}

void frmTopicTitle::cmdInsert_Click()
{
    const QString title = txtTitle->text();
    // An empty title closes the dialog as a cancel, setting Change to false.
    if (mCommon::IsEmptyTitle(title))
        return cmdCancel_Click();
    // The label is the dialog's own, whatever the caller asks for.
    if (!mCommon::CheckMarkupChars(title, QStringLiteral("Chapter title")))
        return;
    // Change is set before the title, and neither is touched when the markup check refuses the
    // text.
    if (m_answer)
        m_answer->setChange(true);
    if (m_title)
        m_title->setTextString(title);
    accept();
}
