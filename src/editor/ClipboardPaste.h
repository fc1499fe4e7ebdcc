#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class HtmlEditControl;
class HtmlNode;
class QRegularExpression;

// What the paste command puts over the editing page's selection. Text from
// other programs arrives only as escaped text: one line within the block it
// lands in, more lines as paragraphs where a paragraph may open and as one
// line elsewhere; the items of a list another program copied become items
// of the list item or note item they land in. The editor's own copy comes
// back as the HTML it was copied as, its anchors renamed and its translation
// identifiers dropped, so that no anchor or translation identifier of the
// book is ever doubled; copied items become items there as well, wherever in
// the item's text they land.
class ClipboardPaste
{
public:
    // newAnchorId draws the next anchor identifier of the project.
    ClipboardPaste(HtmlEditControl &control, std::function<QString()> newAnchorId);

    // What comes from outside the editor: its text, and the items of the
    // lists its HTML holds, when it holds nothing else (ClipboardText::listItems).
    struct Outside
    {
        QString text;
        QStringList items;
    };

    // Pastes the clipboard's content; copiedText and copiedHtml are what the
    // last copy or cut in the editor remembered. Throws HtmlDomError when the
    // page refuses.
    void paste(const Outside &clipboard, const QString &copiedText, const QString &copiedHtml);
    // Text dragged within the page, dropped where the selection now is: as
    // the paste of an own copy puts it there; a move keeps the anchors' names
    // (they leave their old place) and takes the text away from where it was.
    // Throws HtmlDomError when the page cannot, changing nothing.
    void dropDragged(const QString &text, const QString &html, bool move);
    // Content from outside the editor where the selection now is: list items
    // in an item as items; else one line as it is; more lines joined by
    // blanks in a list item, elsewhere a paragraph each. A drop takes it here
    // directly: it does not come from the clipboard, so an empty clipboard
    // does not stop it.
    void insertForeign(const Outside &content);

    // The text escaped, its lines (ended by LF, CR LF or CR) joined by separator.
    static QString escapedLines(const QString &text, const QString &separator);
    // The editor's copied HTML with every anchor given a new identifier, in
    // page order, keeping only its class and new name, and every translation
    // identifier removed. Without newAnchorId the anchors stay as they are.
    static QString ownCopy(const QString &html, const std::function<QString()> &newAnchorId);

private:
    static const QRegularExpression &lineEnd();
    static bool inItem(HtmlNode *element);
    static bool holdsItemsOnly(const QString &html);
    void pasteForeign(const Outside &clipboard);
    void pasteHtml(const QString &html);

    HtmlEditControl &m_control;
    std::function<QString()> m_newAnchorId;
};
