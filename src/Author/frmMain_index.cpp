// The index keywords of the shown topic.
#include "Author/frmMain.h"

#include "editor/frmIndex.h"
#include "platform/dialogs/Dialogs.h"
#include "store/cOKorCancel.h"
#include "store/cString.h"

namespace author {

void frmMain::EditTopicIndex()
{
    // The form edits this copy of the index text in place, and answer records whether the user
    // confirmed.
    cString indexes;
    indexes.setTextString(CurrentTopic.index());
    cOKorCancel answer;
    frmIndex form(this);
    form.Indexes(indexes);
    form.OKorCancel(answer);
    dialogs().showModal(form);
    if (!answer.Change())
        return;
    // Only a real difference marks the topic changed; setIndex runs on every confirm.
    if (indexes.TextString() != CurrentTopic.index())
        TopicChanged = true;
    CurrentTopic.setIndex(indexes.TextString());
    ShowSaveState();
}

} // namespace author
