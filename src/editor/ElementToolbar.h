#pragma once

#include <QString>

class cProject;
class EditorSelection;
class HtmlEditControl;
class HtmlNode;
class QWidget;

// The element toolbar's buttons on the editing control: block formats,
// paragraph headers, lists, output markers, and new or edited anchors,
// links, images and tables. Bold is the Edit commands' toggle.
class ElementToolbar
{
public:
    // Dialogs show over owner; anchors draw their identifiers from the
    // project, links offer its book, images come from its image folder.
    ElementToolbar(HtmlEditControl &control, cProject &project, QWidget *owner);

    // A table or an image selected as an object: no button but "Image" acts.
    bool ObjectSelected() const;

    void TopicTitle();
    void Paragraph();
    // True when the selection became a note: a table paragraph it split must
    // be joined again.
    bool Note();
    void ParaHeader();
    // The bulleted or numbered list command (HtmlEditCommand); true when the
    // list was made or ended, after which a split table paragraph must be
    // joined again.
    bool List(int command);
    // "print" or "online" on the paragraph, image, table or note at the
    // selection; pressed again it is removed.
    void OutputMarker(const QString &className);
    void Anchor();
    // The link at the selection edited, or a new one over the selected text.
    void Link();
    // The image at the selection edited, or a new one inserted.
    void Image();
    void Table();

private:
    // The block-format commands can act at the selection.
    bool blockFormatAvailable();
    void setBlockFormat(const QString &name);
    HtmlNode *element() const;
    // The edited element (when there is one) removed, then the HTML pasted
    // over the selection; no HTML, nothing pasted.
    void replace(HtmlNode *existing, const QString &html);

    HtmlEditControl &m_control;
    cProject &m_project;
    QWidget *m_owner;
};
