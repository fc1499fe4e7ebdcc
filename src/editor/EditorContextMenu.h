#pragma once

#include <QStringList>

class HtmlEditControl;
class HtmlNode;

// The editing control's context menu: what fits the element at the
// selection, and what the chosen item does. The menu is made afresh for
// every showing and the choice looks at the selection again.
class EditorContextMenu
{
public:
    // What the window runs for a chosen item; deleting is done here.
    enum class Action { None, EditLink, EditImage, Spelling, Synonyms, Antonyms };

    explicit EditorContextMenu(HtmlEditControl &control);

    // One empty caption: no menu.
    static QStringList Cleared();
    // The link, anchor, image-paragraph or text-selection menu; the cleared
    // menu for anything else.
    QStringList Captions() const;
    // Deletes the link, anchor or image paragraph when that was chosen; the
    // action left to the window otherwise.
    Action Choose(int index) const;

private:
    // The P (or BODY) holding the element.
    static HtmlNode *block(HtmlNode *element);
    static bool isImageParagraph(const HtmlNode *element);

    HtmlEditControl &m_control;
};
