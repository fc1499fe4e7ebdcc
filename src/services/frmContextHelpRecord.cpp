/*
 * A dialog that edits one context-help record. On its first non-spontaneous show it places itself
 * over the main window and copies the record's non-empty tag, ID and caption into the fields.
 * Insert runs CheckInput and reports the outcome to the result box, if one was set. Only on
 * success does it write the three texts back to the record and accept. Cancel reports no change
 * and rejects, leaving the record untouched.
 */
#include "services/frmContextHelpRecord.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/ui/FormPlacement.h"
#include "services/cContextHelp.h"
#include "store/cOKorCancel.h"
#include "store/mCommon.h"

#include <QShowEvent>
#include <algorithm>

namespace {

// ASCII only: accented or other non-Latin letters fail here, unlike QChar::isLetter.
bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The characters a form name may use, for example "frm-Main_2" passes while "frm Main" fails on
// the space.
bool isNameCharacter(QChar c)
{
    return isAsciiLetter(c) || isDigit(c) || c == u'_' || c == u'-';
}

// Shows the message as an OK-only warning and returns false, so each check can refuse in a single
// return statement.
bool refuse(const QString &message)
{
    dialogs().msgBox(message, Dialogs::OKOnly | Dialogs::Exclamation);
    return false;
}

} // namespace

frmContextHelpRecord::frmContextHelpRecord(const QWidget *mainWindow, QWidget *parent)
    : QDialog(parent)
    , m_mainWindow(mainWindow)
{
    setupUi(this);
    connect(cmdInsert, &QPushButton::clicked, this, &frmContextHelpRecord::cmdInsert_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmContextHelpRecord::cmdCancel_Click);
}

void frmContextHelpRecord::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window;
    // skipping them keeps typed text from being overwritten by the record again.
    if (event->spontaneous())
        return;
    Form_Load();
    Form_Activate();
}

void frmContextHelpRecord::Form_Load()
{
    FormPlacement::placeOver(*this, m_mainWindow, 1.0 / 4, 1.0 / 3);
}

void frmContextHelpRecord::Form_Activate()
{
    txtName->setFocus();
    // Without a record the fields keep whatever they hold; they are only focused.
    if (!m_record)
        return;
    if (!m_record->Tag().isEmpty())
        txtName->setText(m_record->Tag());
    if (!m_record->ID().isEmpty())
        txtID->setText(m_record->ID());
    if (!m_record->Caption().isEmpty())
        txtCaption->setText(m_record->Caption());
}

void frmContextHelpRecord::cmdInsert_Click()
{
    const bool accepted = CheckInput();
    // A refused Insert also tells the result box false, while the dialog stays open for
    // correction.
    if (m_result)
        m_result->setChange(accepted);
    if (!accepted)
        return;
    // The record changes only after every check has passed.
    m_record->setTag(txtName->text());
    m_record->setID(txtID->text());
    m_record->setCaption(txtCaption->text());
    accept();
}

void frmContextHelpRecord::cmdCancel_Click()
{
    if (m_result)
        m_result->setChange(false);
    reject();
}

bool frmContextHelpRecord::CheckInput() const
{
    const QString name = txtName->text();
    const QString number = txtID->text();
    // The caption may be empty; only the name and ID are required.
    if (name.isEmpty() || number.isEmpty())
        return refuse(QStringLiteral("Name and ID values must be typed down!"));
    if (!std::all_of(name.begin(), name.end(), isNameCharacter))
        return refuse(QStringLiteral("Form name can include only letters and digits!"));
    // The first check guarantees the name is non-empty, so front() has a character.
    if (!isAsciiLetter(name.front()))
        return refuse(QStringLiteral("Form name must start with letter!"));
    // On false this returns without showing a message of its own.
    if (!mCommon::CheckMarkupChars(txtCaption->text(), QStringLiteral("Form caption")))
        return false;
    if (!std::all_of(number.begin(), number.end(), isDigit))
        return refuse(QStringLiteral("Context help ID can include only digits!"));
    // "0" and "007" are refused; "10" passes.
    if (number.startsWith(u'0'))
        return refuse(QStringLiteral("Context help ID must start with non-zero!"));
    return true;
}
