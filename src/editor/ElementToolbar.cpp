/*
 * Carries out the element toolbar's buttons on the HTML editing control. The title, paragraph,
 * note, list and header buttons run the control's block and underline commands, or reshape the
 * node that EditorSelection finds at the selection. The anchor, link, image and table buttons
 * build HTML through ElementHtml. For link and image, a value object is filled from the selected
 * element and shown in its dialog. The cOKorCancel given to each dialog is preset to changed when
 * there is an element or text to edit, and its Change() afterwards decides whether anything is
 * written.
 */
#include "editor/ElementToolbar.h"

#include "editor/EditorSelection.h"
#include "editor/ElementHtml.h"
#include "editor/cDesignTable.h"
#include "editor/cImage.h"
#include "editor/cLink.h"
#include "editor/frmImage.h"
#include "editor/frmLink.h"
#include "editor/frmTable.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlNode.h"
#include "store/cOKorCancel.h"
#include "store/cProject.h"
#include "store/mCommon.h"

#include <utility>

namespace {

const QString Normal = QStringLiteral("Normal");
const QString AfterBegin = QStringLiteral("afterBegin");

bool acts(int status)
{
    // Every status except these two counts as usable, so both enabled and latched pass.
    return status != HtmlEditCommand::NotSupported && status != HtmlEditCommand::Disabled;
}

// The image paragraph that the element is, or holds as image or caption.
HtmlNode *imageParagraph(HtmlNode *element)
{
    // The caption EM and the IMG sit directly inside the image paragraph, so clicking either one
    // edits the whole paragraph through their parent.
    if (EditorSelection::is(element, QStringLiteral("P"), QStringLiteral("image")))
        return element;
    if (EditorSelection::is(element, QStringLiteral("EM"), QStringLiteral("image")) || EditorSelection::is(element, QStringLiteral("IMG")))
        return EditorSelection::require(element->parentElement());
    return nullptr;
}

void readLink(const HtmlNode *element, cLink &link)
{
    // Only a target of exactly "local" makes a local link; any other or missing target reads as
    // web. Only web links take their label from the element's text.
    const bool local = element->getAttribute(QStringLiteral("target")) == QLatin1String("local");
    link.setIsLocal(local);
    link.setReference(element->getAttribute(QStringLiteral("href")));
    if (!local)
        link.setWebLabel(element->innerText());
}

// An image paragraph of the editor's shape: the image, a line break, the caption.
bool isWholeImageParagraph(const HtmlNode *paragraph)
{
    // Child 1 is the line break between the picture and the caption, as ElementHtml::Image writes
    // it.
    return EditorSelection::is(paragraph->firstChild(), QStringLiteral("IMG"))
           && EditorSelection::is(paragraph->childAt(2), QStringLiteral("EM"));
}

// The dialog's values on the paragraph itself: the image keeps its transid,
// and a caption whose text was left as it was keeps its markup.
void writeImage(HtmlNode *paragraph, const cImage &image, const QString &shownCaption)
{
    HtmlNode *picture = paragraph->firstChild();
    picture->setAttribute(QStringLiteral("src"), image.FileName());
    picture->setAttribute(QStringLiteral("alt"), image.ImageFormat());
    picture->setAttribute(QStringLiteral("scale"), image.ImageScale());
    // Size is written only as a pair: if either dimension is 0 or less, both attributes are
    // removed, matching ElementHtml's rule for new images.
    const bool sized = image.pxWidth() > 0 && image.pxHeight() > 0;
    for (const auto &[name, value] : {std::pair{QStringLiteral("width"), image.pxWidth()},
                                      std::pair{QStringLiteral("height"), image.pxHeight()}}) {
        if (sized)
            picture->setAttribute(name, QString::number(value));
        else
            picture->removeAttribute(name);
    }
    paragraph->setAttribute(QStringLiteral("className"), image.OutputForm());
    if (image.Description() == shownCaption)
        return;
    // An edited caption loses all its children, markup included, and gets a single plain text node
    // instead.
    HtmlNode *caption = paragraph->childAt(2);
    while (caption->firstChild())
        caption->firstChild()->removeNode(true);
    caption->appendChild(paragraph->ownerDocument()->createTextNode(image.Description()));
}

void readImage(const HtmlNode *paragraph, cImage &image)
{
    const HtmlNode *picture = paragraph->firstChild();
    if (picture) {
        image.setFileName(picture->getAttribute(QStringLiteral("src")));
        image.setImageFormat(picture->getAttribute(QStringLiteral("alt")));
        const QString scale = picture->getAttribute(QStringLiteral("scale"));
        // An empty scale leaves the cImage's scale as it was instead of clearing it.
        if (!scale.isEmpty())
            image.setImageScale(scale);
    }
    image.setOutputForm(paragraph->getAttribute(QStringLiteral("className")));
    // The caption is the third child; a paragraph with two children or fewer leaves the
    // description unset here.
    if (paragraph->childCount() > 2)
        image.setDescription(paragraph->childAt(2)->innerText());
}

// The first cell of a table paragraph; nullptr for anything else.
HtmlNode *firstCell(HtmlNode *node)
{
    if (!EditorSelection::is(node, QStringLiteral("P"), QStringLiteral("table")))
        return nullptr;
    // Descends through first children only, until a TD, which is the top-left cell; a chain of
    // first children with no TD gives nullptr.
    while (node && node->nodeName() != QLatin1String("TD"))
        node = node->firstChild();
    return node;
}

} // namespace

ElementToolbar::ElementToolbar(HtmlEditControl &control, cProject &project, QWidget *owner)
    : m_control(control)
    , m_project(project)
    , m_owner(owner)
{
}

HtmlNode *ElementToolbar::element() const
{
    return EditorSelection(m_control).requireElement();
}

bool ElementToolbar::ObjectSelected() const
{
    const HtmlNode *selected = EditorSelection(m_control).element();
    return EditorSelection::is(selected, QStringLiteral("TABLE")) || EditorSelection::is(selected, QStringLiteral("IMG"));
}

bool ElementToolbar::blockFormatAvailable()
{
    return acts(m_control.queryStatus(HtmlEditCommand::SetBlockFormat));
}

void ElementToolbar::setBlockFormat(const QString &name)
{
    m_control.execCommand(HtmlEditCommand::SetBlockFormat, HtmlEditCommand::DefaultOption, name);
}

void ElementToolbar::replace(HtmlNode *existing, const QString &html)
{
    if (existing)
        existing->removeNode(true);
    if (!html.isEmpty())
        EditorSelection(m_control).pasteHtml(html);
}

void ElementToolbar::TopicTitle()
{
    if (!blockFormatAvailable())
        return;
    const QString title = QStringLiteral("Heading 1");
    // The button toggles: a block already in Heading 1 goes back to Normal, and a block becomes a
    // title only when EditorSelection allows it.
    if (m_control.execCommand(HtmlEditCommand::GetBlockFormat).toString() == title)
        setBlockFormat(Normal);
    else if (EditorSelection::mayBecomeTitle(element()))
        setBlockFormat(title);
}

void ElementToolbar::Paragraph()
{
    if (blockFormatAvailable() && EditorSelection::mayLeaveNote(element()))
        setBlockFormat(Normal);
}

bool ElementToolbar::Note()
{
    if (!blockFormatAvailable() || !EditorSelection::mayLeaveNote(element()))
        return false;
    const QString note = QStringLiteral("Definition");
    // Pressed on a note, the button turns it back into a paragraph and returns false. Otherwise
    // the block is set to Normal first and then to Definition, and true is returned.
    if (m_control.execCommand(HtmlEditCommand::GetBlockFormat).toString() == note) {
        setBlockFormat(Normal);
        return false;
    }
    setBlockFormat(Normal);
    setBlockFormat(note);
    return true;
}

// A header is unwrapped only from the U itself; its content becomes the
// plain text it reads as, once.
void ElementToolbar::ParaHeader()
{
    const int status = m_control.queryStatus(HtmlEditCommand::Underline);
    if (!acts(status))
        return;
    // Any status other than latched applies underline, which makes a header. Latched means the
    // selection is already underlined, so the header is removed instead.
    if (status != HtmlEditCommand::Latched) {
        m_control.execCommand(HtmlEditCommand::Underline);
        return;
    }
    HtmlNode *header = element();
    if (header->tagName() != QLatin1String("U"))
        return;
    const QString text = header->innerText();
    // The U's children, inner markup included, give way to its plain text, and removeNode(false)
    // then drops the U but keeps that text. For example, <u>a<b>b</b></u> becomes the text "ab".
    while (header->firstChild())
        header->firstChild()->removeNode(true);
    header->replaceAdjacentText(AfterBegin, text);
    header->removeNode(false);
}

bool ElementToolbar::List(int command)
{
    const int status = m_control.queryStatus(command);
    if (!acts(status) || !EditorSelection::mayLeaveNote(element()))
        return false;
    // A latched list command means the selection is already in such a list, and setting Normal
    // ends it.
    if (status == HtmlEditCommand::Latched) {
        setBlockFormat(Normal);
    } else {
        m_control.execCommand(command, HtmlEditCommand::ListOption);
        HtmlNode *made = element();
        // When the element at the selection after the command is a DIV, that DIV is removed and
        // its children are kept.
        if (made->nodeName() == QLatin1String("DIV"))
            made->removeNode(false);
    }
    return true;
}

void ElementToolbar::OutputMarker(const QString &className)
{
    if (!blockFormatAvailable())
        return;
    // The marker goes on the nearest P or DL around the selection. The same class pressed again is
    // removed; any other value is overwritten, except that BODY is never given one.
    HtmlNode *block = EditorSelection::climb(element(), {QStringLiteral("P"), QStringLiteral("DL")});
    const QString classAttribute = QStringLiteral("className");
    if (block->getAttribute(classAttribute) == className)
        block->removeAttribute(classAttribute);
    else if (block->tagName() != QLatin1String("BODY"))
        block->setAttribute(classAttribute, className);
}

void ElementToolbar::Anchor()
{
    // An anchor is never pasted into an anchor already at the selection.
    if (EditorSelection::isAnchor(element()))
        return;
    // Each new anchor takes a fresh identifier from the project.
    EditorSelection(m_control).pasteHtml(ElementHtml::Anchor(m_project.getNewAnchorID()));
}

void ElementToolbar::Link()
{
    HtmlNode *existing = element();
    // Only a link element counts as existing; otherwise the dialog starts from the selected text,
    // or empty, and a new link is pasted.
    if (!EditorSelection::isLink(existing))
        existing = nullptr;
    cOKorCancel answer;
    cLink link;
    if (existing) {
        answer.setChange(true);
        readLink(existing, link);
    } else {
        // A selected text is offered as the text of a web link, without a
        // blank at its end.
        HtmlTextRange range = m_control.selection().createRange();
        QString text = range.isNull() ? QString() : range.text();
        if (text.endsWith(QLatin1Char(' '))) {
            // Only one trailing blank is dropped, so "foo  " still ends in one blank.
            range.moveEnd(-1);
            text = range.text();
        }
        if (!text.isEmpty()) {
            answer.setChange(true);
            link.setIsLocal(false);
            link.setWebLabel(text);
        }
    }
    frmLink form(m_owner);
    form.SetProject(m_project);
    form.LinkElement(link);
    form.OKorCancel(answer);
    dialogs().showModal(form);
    // On a confirmed answer, the old link, if any, is removed and the new one is pasted over the
    // selection.
    if (answer.Change())
        replace(existing, ElementHtml::Link(link));
}

void ElementToolbar::Image()
{
    cOKorCancel answer;
    cImage image;
    HtmlNode *selected = element();
    // With a table selected, the image button does nothing.
    if (selected->tagName() == QLatin1String("TABLE"))
        return;
    HtmlNode *existing = imageParagraph(selected);
    if (existing) {
        answer.setChange(true);
        readImage(existing, image);
    }
    // Kept from before the dialog so that writeImage can tell an edited caption from one left as
    // it was.
    const QString shownCaption = image.Description();
    frmImage form(m_owner);
    // Pictures are offered from img/<current language>/ under the project folder.
    form.ProjectFolder(m_project.GetProjectFolder() + QStringLiteral("img/") + mCommon::CurrentLanguage + QLatin1Char('/'));
    form.Element(image);
    form.OKorCancel(answer);
    dialogs().showModal(form);
    // A form that ElementHtml refuses gives empty HTML, and then nothing is written, not even into
    // an existing paragraph.
    if (!answer.Change() || ElementHtml::Image(image).isEmpty())
        return;
    // A paragraph of the editor's own shape is edited in place; any other existing paragraph is
    // removed and fresh HTML is pasted.
    if (existing && isWholeImageParagraph(existing))
        writeImage(existing, image, shownCaption);
    else
        replace(existing, ElementHtml::Image(image));
}

void ElementToolbar::Table()
{
    cOKorCancel answer;
    cDesignTable table;
    frmTable form(m_owner);
    form.Element(table);
    form.OKorCancel(answer);
    dialogs().showModal(form);
    // Nothing is pasted unless the table has at least one row and one column.
    if (!answer.Change() || table.RowNum() < 1 || table.ColumnNum() < 1)
        return;
    const HtmlTextRange after = EditorSelection(m_control).pasteHtml(ElementHtml::Table(table));
    // Typing goes on in the table's first cell. The caret stands in the
    // empty paragraph that follows the table's paragraph.
    const HtmlNode *below = after.start().node;
    // Without a start node or a TD, the caret stays where the paste left it.
    HtmlNode *cell = firstCell(below ? below->previousSibling() : nullptr);
    if (cell)
        HtmlTextRange(&m_control, {cell, 0}, {cell, 0}).select();
}
