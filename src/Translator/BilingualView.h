#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVariant>

#include <optional>

class PictureBox;
class QFrame;
class QLabel;
class QScrollBar;
class QWidget;
class TextBox;
class TextTree;
class TextTreeNode;

namespace translator {

// The two text panes of Translator's main window as pairs of controls, one
// pair per translation unit: a source control in the source pane and a
// target control in the target pane at the same height. A text unit is a
// pair of text boxes, an image a pair of picture boxes, a table a grid of
// box pairs between invisible marker labels; index words come last, under a
// line and the label "Topic index words". Positions and sizes are twips
// (the controls are placed in pixels by the shared rule); a value rounded to
// a whole number goes half to the even neighbour.
//
// The window owns the view and the pane widgets it is given; the view owns
// the controls it makes, from the Add... that makes them to ClearBoxes.
class BilingualView : public QObject
{
    Q_OBJECT

public:
    struct Panes
    {
        // The pictures that hold the dynamic controls of each pane.
        QWidget *picEnglish = nullptr;
        QWidget *picOther = nullptr;
        QLabel *labEnglishIndex = nullptr;
        QLabel *labOtherIndex = nullptr;
        QScrollBar *scbMain = nullptr;
        QScrollBar *scbPicture = nullptr;
    };

    explicit BilingualView(const Panes &panes, QObject *parent = nullptr);
    ~BilingualView() override;

    // The size of the panes' frames (the source frame as wide as the
    // target's), twips; the window's layout sets it before ArrangeBoxes.
    void SetFrame(int width, int height);
    int FrameWidth() const { return m_frameWidth; }
    int FrameHeight() const { return m_frameHeight; }
    // The folder the images' files are relative to.
    QString ProjectFolder;

    // ---- making the pairs (each new control hidden until ShowControls) ----

    // The pairs of a topic from the text trees of its two languages (aligned
    // unit by unit): boxes, pictures and tables in the topic's order, the
    // index words last under their heading; then shown, and the scroll bars
    // set. False when the target tree does not match the source tree; the
    // pairs made until then stay, hidden.
    bool BuildBoxes(const TextTree &source, const TextTree &target);

    // A pair of text boxes showing the two marked texts, styled by style
    // (BoxStyle); the target box's Tag is key.
    void AddBoxPair(const QString &source, const QString &target, const QString &key, const QString &style);
    // A pair of picture boxes for two image files (as the topic stores
    // them). An image that is missing, leads outside the project's image
    // folder or cannot be read leaves its box telling that it is missing.
    void AddPicturePair(const QString &sourceFile, const QString &targetFile);
    // A pair of marker labels; a tag is set only when it is not empty.
    void AddLabel(const QString &sourceCaption, const QString &targetCaption, const QVariant &sourceTag,
                  const QVariant &targetTag);
    // The marker and box pairs of a table, from its table units of the two
    // text trees; the panes are laid out again.
    void AddTable(const TextTreeNode &source, const TextTreeNode &target);
    // The lines and the "Topic index words" labels above the index words,
    // placed, shown and added as two pairs.
    void AddIndexHeading();
    // Shows every pair but the marker labels.
    void ShowControls();
    // Removes every pair and hides the index heading.
    void ClearBoxes();
    // Locks or unlocks the target text boxes.
    void LockBoxes(bool locked);

    // The key of a unit's first piece ("" for a unit without pieces).
    static QString UnitKey(const TextTreeNode &unit);

    // ---- layout ----

    // Lays every pair out again from top (0, or a scrolled offset).
    void ArrangeBoxes(int top);
    // Moves all picture pairs to the left offset (0, or a scrolled one).
    void ShiftPictures(int offset);
    // The ranges of the vertical and horizontal scroll bars (one step 500
    // twips), restoring SavedScroll and SavedPictureScroll once.
    void SetVerticalScroll();
    void SetHorizontalScroll();
    // A control's place in its pane.
    QRect Twips(const QWidget *control) const { return m_twips.value(control); }

    // ---- the boxes ----

    QList<TextBox *> SourceBoxes() const;
    QList<TextBox *> TargetBoxes() const;
    // The target box holding focus, or null.
    TextBox *FocusedTargetBox(const QWidget *focus) const;
    // Bold on or off in the target box holding focus; the new state of the
    // Bold button, or none when nothing changed (no target box, or a locked one).
    std::optional<bool> MakeTextBold(const QWidget *focus);

    // ---- find ----

    // The number (from 1) of the box of boxes that holds focus; 0 when none
    // does.
    static int FindBoxIndex(const QList<TextBox *> &boxes, const QWidget *focus);
    // The find dialog over the boxes from box number start (its selected
    // text offered as the search text); every hit is kept in view.
    void ShowFind(const QList<TextBox *> &boxes, int start, QWidget *owner);
    // The find of the pane whose box holds focus; false when no box holds it.
    bool FindText(const QWidget *focus, QWidget *owner);
    // Scrolls the panes (scbMain) so that the box is in view.
    void RevealBox(TextBox *box);
    // Scrolls the panes so that the box's caret is in view.
    void RevealCursor(TextBox *box);
    // The target box after (or before) box in the panes' order; null at the end.
    TextBox *NextTargetBox(const TextBox *box, bool forward) const;

    // The dynamic controls of the two panes, pair by pair from the top.
    QList<QWidget *> SourceControls;
    QList<QWidget *> TargetControls;
    // The bottom of the last control placed.
    int LayoutTop = 0;
    // The width of the widest picture placed since the panes were emptied.
    int WidestPicture = 0;
    // Positions of the two scroll bars to restore at their next set-up; 0 none.
    int SavedScroll = 0;
    int SavedPictureScroll = 0;

protected:
    // The wheel turned over a pane or a box in it moves the panes' scroll bar.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A target box was made and filled: its edits, selection and keys can be
    // followed from now on.
    void TargetBoxAdded(TextBox *box);

private:
    void FitBoxPair(TextBox *source, TextBox *target);
    // A box whose text took another size: the panes are laid out again, at
    // the scroll bar's position, when its pair no longer has its text's height.
    void FitChangedBox(TextBox *box);
    // Scrolls so that the stretch top .. bottom (twips, as placed now) is in
    // view, its top first where it is higher than the frame.
    void Reveal(int top, int bottom);
    void PlacePicture(PictureBox *source, PictureBox *target);
    // Lays out the table whose "table" marker is at index; answers the
    // index of its "endtable" marker (or the end of the pairs).
    int ArrangeTable(int index);
    void DrawLines();
    void PlaceLabel();
    void addPair(QWidget *source, QWidget *target);
    void place(QWidget *control, const QRect &twips);
    void loadPicture(PictureBox *box, const QString &file, const QString &extension);
    // Draws a picture of a kind Qt's reader is not asked for (png, tif)
    // through the image library; false, the box unchanged, when the library
    // cannot read it.
    static bool LoadPictureFreeImage(PictureBox *box, const QString &path);
    void addTableRow(const TextTreeNode &source, const TextTreeNode *target);

    Panes m_panes;
    QFrame *m_lineEnglish;
    QFrame *m_lineOther;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    QHash<const QWidget *, QRect> m_twips;
    bool m_arranging = false;
};

} // namespace translator
