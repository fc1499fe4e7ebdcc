/*
 * Runs the title dialog: Choice presets the answer to "cancel", Form_Load refills the reference
 * list and the title box whenever the program shows the form, Enter and Escape in the title box go
 * to the OK and Cancel handlers, and OK writes the title back only when it holds none of the three
 * reserved characters.
 */
#include "Translator/frmTitle.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/ui/FormPlacement.h"

#include <QKeyEvent>

namespace translator {

frmTitle::frmTitle(QWidget *owner)
    : QDialog(owner)
{
    setupUi(this);
    connect(cmdOK, &QPushButton::clicked, this, &frmTitle::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTitle::cmdCancel_Click);
    // Filtering the title box's keys lets Enter and Escape act on the dialog before the line edit
    // handles them.
    txtTitle->installEventFilter(this);
}

void frmTitle::Choice(cChoice &choice)
{
    m_choice = &choice;
    // The preset covers closing through the window frame, which calls reject() without
    // cmdCancel_Click, so the caller still reads "cancel".
    m_choice->setValue(QStringLiteral("cancel"));
}

bool frmTitle::isStringOK(const QString &s)
{
    return !s.contains(u'<') && !s.contains(u'&') && !s.contains(u'>');
}

void frmTitle::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimized window; only
    // a show by the program reloads the form, so edits survive the others.
    if (!event->spontaneous())
        Form_Load();
}

void frmTitle::Form_Load()
{
    FormPlacement::placeOver(*this, parentWidget(), 1.0 / 3, 1.0 / 3);
    lstTitles->clear();
    QStringList rows = m_otherTitles.split(u'#');
    rows.removeLast(); // the piece after the last "#"
    lstTitles->addItems(rows);
    labTitle->setText(m_langName + QStringLiteral(" title"));
    txtTitle->setText(m_title ? m_title->Value() : QString());
    txtTitle->setFocus();
}

bool frmTitle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtTitle && event->type() == QEvent::KeyPress
        && txtTitle_KeyDown(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool frmTitle::txtTitle_KeyDown(int KeyCode)
{
    if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter) {
        cmdOK_Click();
        return true;
    }
    if (KeyCode == Qt::Key_Escape) {
        cmdCancel_Click();
        return true;
    }
    return false;
}

void frmTitle::cmdOK_Click()
{
    const QString text = txtTitle->text();
    // A refused title keeps the dialog open and leaves the caller's title and choice untouched.
    if (!isStringOK(text)) {
        dialogs().msgBox(QStringLiteral("Title may not include \"&\", \"<\", \">\" characters!"), Dialogs::Exclamation);
        return;
    }
    if (m_title)
        m_title->setValue(text);
    if (m_choice)
        m_choice->setValue(QStringLiteral("ok"));
    accept();
}

void frmTitle::cmdCancel_Click()
{
    if (m_choice)
        m_choice->setValue(QStringLiteral("cancel"));
    reject();
}

} // namespace translator
