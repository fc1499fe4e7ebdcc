#pragma once

#include <QString>

#include <functional>

class HtmlEditControl;
class QRegularExpression;

// What the paste command puts over the editing page's selection. Text from
// other programs arrives only as escaped text: one line within the block it
// lands in, more lines as paragraphs where a paragraph may open and as one
// line elsewhere; the editor's own copy comes back as the HTML it was copied
// as, its anchors renamed and its translation identifiers dropped, so that
// no anchor or translation identifier of the book is ever doubled.
class ClipboardPaste
{
public:
    // newAnchorId draws the next anchor identifier of the project.
    ClipboardPaste(HtmlEditControl &control, std::function<QString()> newAnchorId);

    // Pastes text, the clipboard's; copiedText and copiedHtml are what the
    // last copy or cut in the editor remembered. Throws HtmlDomError when the
    // page refuses.
    void paste(const QString &text, const QString &copiedText, const QString &copiedHtml);
    // Text dragged within the page, dropped where the selection now is: as
    // the paste of an own copy puts it there; a move keeps the anchors' names
    // (they leave their old place) and takes the text away from where it was.
    // Throws HtmlDomError when the page cannot, changing nothing.
    void dropDragged(const QString &text, const QString &html, bool move);
    // A clipboard's text that is not the editor's copy: nothing where the
    // control cannot paste (an empty clipboard among those).
    void pasteForeign(const QString &text);
    // Text from outside the editor where the selection now is: one line as
    // it is; more lines joined by blanks in a list item, elsewhere a
    // paragraph each. A drop
    // takes it here directly: it does not come from the clipboard, so an
    // empty clipboard does not stop it.
    void insertForeign(const QString &text);

    // The text escaped, its lines (ended by LF, CR LF or CR) joined by separator.
    static QString escapedLines(const QString &text, const QString &separator);
    // The editor's copied HTML with every anchor given a new identifier, in
    // page order, keeping only its class and new name, and every translation
    // identifier removed. Without newAnchorId the anchors stay as they are.
    static QString ownCopy(const QString &html, const std::function<QString()> &newAnchorId);

private:
    static const QRegularExpression &lineEnd();
    void pasteHtml(const QString &html);

    HtmlEditControl &m_control;
    std::function<QString()> m_newAnchorId;
};
