// The editing control's context menu in Author's main window: edit or delete
// a link, an anchor or an image, or the word tools on selected text.
#include "Author/frmMain.h"

#include "Author/PageCommand.h"
#include "editor/EditorContextMenu.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/ui/ToolbarButtons.h"

namespace author {

// A finished or read-only topic gets no menu.
void frmMain::dEdit_ShowContextMenu(const QPoint &)
{
    QStringList captions = EditorContextMenu::Cleared();
    if (CurrentTopic.State() == QLatin1String("uncomplete") && !TopicReadOnly())
        onPage([this, &captions] { captions = EditorContextMenu(*dEdit).Captions(); });
    dEdit->setContextMenu(captions, QList<int>(captions.size(), 0));
}

void frmMain::dEdit_ContextMenuAction(int Index)
{
    if (TopicReadOnly())
        return;
    EditorContextMenu::Action action = EditorContextMenu::Action::None;
    onPage([this, Index, &action] { EditChecked([this, Index, &action] { action = EditorContextMenu(*dEdit).Choose(Index); }); });
    switch (action) {
    case EditorContextMenu::Action::EditLink:
        tlbElements_ButtonClick(ToolbarButtons::find(*tlbElements, QStringLiteral("Link")));
        break;
    case EditorContextMenu::Action::EditImage:
        tlbElements_ButtonClick(ToolbarButtons::find(*tlbElements, QStringLiteral("Image")));
        break;
    case EditorContextMenu::Action::Spelling:
        SpellCheck();
        break;
    case EditorContextMenu::Action::Synonyms:
        ShowSynonyms();
        break;
    case EditorContextMenu::Action::Antonyms:
        ShowAntonyms();
        break;
    case EditorContextMenu::Action::None:
        break;
    }
}

} // namespace author
