/*
 * Records the dialog's outcome in the caller's cOKorCancel: confirm writes true, every reject
 * writes false, and the first showing places the dialog before the subclass's Form_Load runs.
 */
#include "editor/EditorDialog.h"

#include "platform/ui/FormPlacement.h"
#include "store/cOKorCancel.h"

EditorDialog::EditorDialog(QWidget *owner)
    : FirstShowDialog(owner)
{
}

void EditorDialog::OKorCancel(cOKorCancel &answer)
{
    m_answer = &answer;
}

bool EditorDialog::showsGivenValues() const
{
    // This reads the value given on entry, so it means that only before confirm or reject
    // overwrites it.
    return m_answer && m_answer->Change();
}

void EditorDialog::confirm()
{
    if (m_answer)
        m_answer->setChange(true);
    accept();
}

void EditorDialog::reject()
{
    if (m_answer)
        m_answer->setChange(false);
    QDialog::reject();
}

void EditorDialog::firstShown()
{
    FormPlacement::placeOver(*this, parentWidget(), 1.0 / 3, 1.0 / 3);
    Form_Load();
}
