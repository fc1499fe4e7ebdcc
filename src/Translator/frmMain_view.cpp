// The bilingual view on Translator's main window: the panes of box pairs,
// their scroll bars, bold, find, the word tools on the target boxes and the
// three previews.
#include "Translator/frmMain.h"

#include "Translator/BilingualView.h"
#include "Translator/BoxWordTools.h"
#include "Translator/TextBox.h"
#include "Translator/TopicPreviews.h"

#include <QApplication>

namespace translator {

void frmMain::CreateView()
{
    View = std::make_unique<BilingualView>(
        BilingualView::Panes{picEnglish, picOther, labEnglishIndex, labOtherIndex, scbMain, scbPicture});
    connect(View.get(), &BilingualView::TargetBoxAdded, this, &frmMain::ConnectTargetBox);
    Previews = std::make_unique<TopicPreviews>(TopicPreviews::Panes{tabEnglish, htmlEnglish, htmlThird, tabOther, htmlOther});
}

void frmMain::ClearBoxes()
{
    View->ClearBoxes();
}

void frmMain::LockBoxes(bool locked)
{
    View->LockBoxes(locked);
}

void frmMain::ArrangeBoxes(int offset)
{
    View->ArrangeBoxes(offset);
}

void frmMain::ShiftPictures(int offset)
{
    View->ShiftPictures(offset);
}

void frmMain::SetVerticalScroll()
{
    View->SetVerticalScroll();
}

void frmMain::SetHorizontalScroll()
{
    View->SetHorizontalScroll();
}

// Ctrl+B in a locked box, or with the focus elsewhere, changes nothing; the
// button shows the focused box's bold state either way.
void frmMain::MakeTextBold()
{
    const QWidget *focus = QApplication::focusWidget();
    const TextBox *box = View->FocusedTargetBox(focus);
    const std::optional<bool> bold = View->MakeTextBold(focus);
    Button(QStringLiteral("Bold"))->setChecked(bold.value_or(box && box->SelBold()));
}

void frmMain::FindText()
{
    QWidget *focus = QApplication::focusWidget();
    if (!Previews->FindText(focus))
        View->FindText(focus, this);
}

// The target boxes are written in the target language: its dictionaries check them.
BoxWordTools frmMain::TargetWordTools()
{
    const QString language = GetTargetLang();
    return BoxWordTools(language, CurrentProject->getLanguageName(language), this);
}

void frmMain::SpellCheck()
{
    TargetWordTools().SpellCheck(View->TargetBoxes(), View->FocusedTargetBox(QApplication::focusWidget()));
}

void frmMain::ShowSynonyms()
{
    TargetWordTools().ShowSynonyms(View->FocusedTargetBox(QApplication::focusWidget()));
}

void frmMain::ShowAntonyms()
{
    TargetWordTools().ShowAntonyms(View->FocusedTargetBox(QApplication::focusWidget()));
}

void frmMain::ShowPreview(const QString &language, HtmlEditControl *preview)
{
    TopicPreviews::ShowPreview(*preview, TopicDocument, language, CurrentProject->GetProjectFolder());
}

void frmMain::ShowMessagePage(const QString &message, HtmlEditControl *preview)
{
    TopicPreviews::ShowMessagePage(*preview, message);
}

} // namespace translator
