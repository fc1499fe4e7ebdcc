// The element and table toolbars of Author's main window: inserting,
// toggling and editing the elements of the shown topic.
#include "Author/frmMain.h"

#include "Author/PageCommand.h"

#include "editor/EditorSelection.h"
#include "editor/ElementToolbar.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/htmledit/HtmlPageError.h"
#include "platform/ui/ToolbarButtons.h"

#include <QHash>

#include <functional>

namespace author {

namespace {

// Maps each alignment button's key to the value written into the cell's align attribute. A key
// found neither here nor in TableCommands makes AlignOrTableCommand do nothing.
const QHash<QString, QString> Alignments{
    {QStringLiteral("Align Left"), QStringLiteral("left")},
    {QStringLiteral("Align Center"), QStringLiteral("center")},
    {QStringLiteral("Align Right"), QStringLiteral("right")},
};

// Maps each table button's key to an editor command that goes straight to execCommand.
// AlignOrTableCommand checks this table before Alignments.
const QHash<QString, int> TableCommands{
    {QStringLiteral("Insert Row"), HtmlEditCommand::InsertRow},
    {QStringLiteral("Delete Row"), HtmlEditCommand::DeleteRow},
    {QStringLiteral("Insert Column"), HtmlEditCommand::InsertColumn},
    {QStringLiteral("Delete Column"), HtmlEditCommand::DeleteColumn},
};

} // namespace

void frmMain::tlbElements_ButtonClick(QAction *Button)
{
    using Action = std::function<void(ElementToolbar &)>;
    // Each entry takes the toolbar built for this click. Note and both lists call
    // FixTablePartAfterList only when their toolbar call returns true. Sign toggles bold without
    // using the toolbar.
    const QHash<QString, Action> actions{
        {QStringLiteral("Topic Title"), &ElementToolbar::TopicTitle},
        {QStringLiteral("Paragraph"), &ElementToolbar::Paragraph},
        {QStringLiteral("ParaHeader"), &ElementToolbar::ParaHeader},
        {QStringLiteral("Note"), [this](ElementToolbar &toolbar) { if (toolbar.Note()) FixTablePartAfterList(); }},
        {QStringLiteral("Sign"), [this](ElementToolbar &) { ToggleBold(); }},
        {QStringLiteral("Bulleted List"),
         [this](ElementToolbar &toolbar) { if (toolbar.List(HtmlEditCommand::BulletedList)) FixTablePartAfterList(); }},
        {QStringLiteral("Ordered List"),
         [this](ElementToolbar &toolbar) { if (toolbar.List(HtmlEditCommand::OrderedList)) FixTablePartAfterList(); }},
        {QStringLiteral("Link"), &ElementToolbar::Link},
        {QStringLiteral("Anchor"), &ElementToolbar::Anchor},
        {QStringLiteral("Image"), &ElementToolbar::Image},
        {QStringLiteral("Printed Output"), [](ElementToolbar &toolbar) { toolbar.OutputMarker(QStringLiteral("print")); }},
        {QStringLiteral("Online Output"), [](ElementToolbar &toolbar) { toolbar.OutputMarker(QStringLiteral("online")); }},
        {QStringLiteral("Table"), &ElementToolbar::Table},
    };
    const QString key = ToolbarButtons::key(*Button);
    // A key with no entry gets an empty function, so the click returns before any look at the
    // page.
    const Action action = actions.value(key);
    if (!action)
        return;
    try {
        // Without a caret in the page (never clicked into) the buttons are
        // off: there is no place to act.
        if (!EditorSelection(*dEdit).element())
            return;
        ElementToolbar toolbar(*dEdit, CurrentProject, this);
        // With an object selected in the page, only Image acts; any other element button returns
        // and leaves the page unchanged.
        if (key != QLatin1String("Image") && toolbar.ObjectSelected())
            return;
        // The action runs through EditChecked, so each element change follows the same path as the
        // window's other page edits.
        EditChecked([&action, &toolbar] { action(toolbar); });
    } catch (const HtmlPageError &) {
        // Told at the command's boundary, as every command tells it.
        throw;
    } catch (const std::exception &error) {
        // Other std::exception failures are shown as an exclamation message and not rethrown, so
        // the click ends there.
        ShowFailure(QStringLiteral("ERROR: tlbElements_ButtonClick"), error, Dialogs::Exclamation);
    }
}

// An alignment belongs to the cell, also with the caret in bold text or a
// link inside it.
void frmMain::tlbAlign_ButtonClick(QAction *Button)
{
    const QString key = ToolbarButtons::key(*Button);
    // The key is looked up inside the page step that onPage runs, and the edit itself goes through
    // EditChecked.
    onPage([this, &key] { EditChecked([this, &key] { AlignOrTableCommand(key); }); });
}

void frmMain::AlignOrTableCommand(const QString &key)
{
    // Table commands are tried first and go to the editor as they are, with no cell lookup here.
    if (TableCommands.contains(key)) {
        dEdit->execCommand(TableCommands.value(key));
        return;
    }
    if (!Alignments.contains(key))
        return;
    // The climb toward TD may end on an element that is not a cell, so the tag is checked next.
    // Outside a cell the button does nothing.
    HtmlNode *cell = EditorSelection::climb(EditorSelection(*dEdit).requireElement(), {QStringLiteral("TD")});
    if (cell->tagName() != QLatin1String("TD"))
        return;
    // Any old alignment is removed before the new one is set. For example, "Align Center" leaves
    // the cell with align="center".
    cell->removeAttribute(QStringLiteral("align"));
    cell->setAttribute(QStringLiteral("align"), Alignments.value(key));
}

} // namespace author
