/*
 * Lays out a topic's two languages side by side as pairs of controls, appending each pair to
 * SourceControls and TargetControls and keeping its place in twips in m_twips. BuildBoxes walks
 * both text trees unit by unit through the Add... methods, which make hidden text boxes, picture
 * boxes or marker labels; ShowControls then shows them, and the scroll bars are set from
 * LayoutTop, the running bottom of the layout. ArrangeBoxes places the stored pairs again, handing
 * each table's run of markers to ArrangeTable, and runs again when a box's text takes another
 * height. Find, reveal and bold act on the box that holds focus.
 */
#include "Translator/BilingualView.h"

#include "Translator/BoxStyle.h"
#include "Translator/MarkedText.h"
#include "Translator/MarkerLabel.h"
#include "Translator/PictureBox.h"
#include "Translator/TextBox.h"
#include "Translator/TextTree.h"
#include "Translator/TextTreeNode.h"
#include "Translator/frmFind.h"
#include "editor/ImagePreview.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/FormPlacement.h"
#include "store/ImagePath.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace translator {

namespace {

// Rounding as the layout's formulas ask: halves to the even neighbour.
int rounded(double value)
{
    // With the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(value));
}

// The height in twips that shows the whole longer text of a pair at the
// width in twips: each box as it lays its text out.
int pairHeight(const TextBox *source, const TextBox *target, int width)
{
    // Both boxes get the same height, so the lines of a pair stay level across the two panes.
    const int pixels = FormPlacement::twipsToPixels(width);
    return FormPlacement::pixelsToTwips(qMax(source->HeightForWidth(pixels), target->HeightForWidth(pixels)));
}

// Gap is the space in twips above each placed control; a picture box starts at PictureWidth ×
// PictureHeight and keeps that size when its image is not loaded; one scroll bar step moves
// ScrollStep twips.
constexpr int Gap = 200;
constexpr int PictureWidth = 3375;
constexpr int PictureHeight = 2175;
constexpr int ScrollStep = 500;
// The separator lines' border width, which the layout adds below them.
constexpr int LineBorderWidth = 1;

// The line is made once, hidden, and only shown by AddIndexHeading; ClearBoxes hides it again but
// never deletes it.
QFrame *separatorLine(QWidget *pane)
{
    auto *line = new QFrame(pane);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->hide();
    return line;
}

// The paragraph units of a cell, nested ones right after the one holding them.
QList<const TextTreeNode *> paragraphs(const TextTreeNode *cell)
{
    QList<const TextTreeNode *> units;
    // Children that are not "p" are skipped with everything under them; p1 holding p2, followed by
    // p3, gives p1, p2, p3. A null cell gives an empty list.
    for (const TextTreeNode *child = cell ? cell->firstChild() : nullptr; child; child = child->nextSibling()) {
        if (child->Text != QLatin1String("p"))
            continue;
        units << child << paragraphs(child);
    }
    return units;
}

// The scroll bar's maximum for a length beyond the visible one.
int scrollMaximum(int length, int visible)
{
    // For a length of 3000 and a visible 1000: 2000 / 500 gives 4, and 3000 is beyond 4 × 500, so
    // the maximum is 5.
    int maximum = rounded(double(length - visible) / ScrollStep);
    if (length > maximum * ScrollStep)
        ++maximum;
    return maximum;
}

} // namespace

BilingualView::BilingualView(const Panes &panes, QObject *parent)
    : QObject(parent)
    , m_panes(panes)
    , m_lineEnglish(separatorLine(panes.picEnglish))
    , m_lineOther(separatorLine(panes.picOther))
{
    // Text boxes add their viewports to this filter in AddBoxPair, so the wheel over a box reaches
    // it too.
    for (QWidget *pane : {panes.picEnglish, panes.picOther})
        pane->installEventFilter(this);
}

bool BilingualView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    // The wheel event goes to the main scroll bar and is consumed, so the pane or box under the
    // mouse does not scroll by itself.
    QCoreApplication::sendEvent(m_panes.scbMain, event);
    return true;
}

BilingualView::~BilingualView() = default;

void BilingualView::SetFrame(int width, int height)
{
    m_frameWidth = width;
    m_frameHeight = height;
}

QString BilingualView::UnitKey(const TextTreeNode &unit)
{
    return unit.firstChild() ? unit.firstChild()->Key : QString();
}

void BilingualView::place(QWidget *control, const QRect &twips)
{
    // Later steps read a control's place back from m_twips through Twips, not from its pixel
    // geometry, so the layout keeps working in exact twips.
    m_twips.insert(control, twips);
    // A line one twip high is still drawn.
    control->setGeometry(FormPlacement::twipsToPixels(twips.left()), FormPlacement::twipsToPixels(twips.top()),
                         qMax(1, FormPlacement::twipsToPixels(twips.width())),
                         qMax(1, FormPlacement::twipsToPixels(twips.height())));
}

void BilingualView::addPair(QWidget *source, QWidget *target)
{
    // The two lists always grow together: index i in both is one pair.
    SourceControls.append(source);
    TargetControls.append(target);
}

// ---- making the pairs ---------------------------------------------------

bool BilingualView::BuildBoxes(const TextTree &source, const TextTree &target)
{
    // A box that fits its text anew while the boxes are added sets the
    // scroll bars: the positions to come back to are kept for the end.
    const int scroll = SavedScroll;
    const int pictureScroll = SavedPictureScroll;
    // ClearBoxes also sets LayoutTop and WidestPicture back to 0, so the new layout starts at the
    // top.
    ClearBoxes();
    const auto units = [](const TextTree &tree) { return tree.Root() ? tree.Root()->firstChild() : nullptr; };
    const auto isIndex = [](const TextTreeNode *unit) {
        return unit && (unit->Text == QLatin1String("primaryindex") || unit->Text == QLatin1String("secondaryindex"));
    };
    const TextTreeNode *indexSource = nullptr;
    const TextTreeNode *indexTarget = nullptr;
    // The target unit advances in step with the source unit; a target with fewer units fails,
    // while target units past the source's last one are not looked at.
    const TextTreeNode *o = units(target);
    for (const TextTreeNode *e = units(source); e; e = e->nextSibling(), o = o->nextSibling()) {
        if (!o)
            return false;
        // Index units are not placed where they stand: only the first one is kept, and the run of
        // index units starting there is added after the loop, under the heading.
        if (isIndex(e)) {
            if (!indexSource) {
                indexSource = e;
                indexTarget = o;
            }
        } else if (e->Text == QLatin1String("image")) {
            if (!e->firstChild() || !o->firstChild())
                return false;
            AddPicturePair(e->firstChild()->Text, o->firstChild()->Text);
        } else if (e->Text == QLatin1String("table")) {
            AddTable(*e, *o);
        } else if (const QString text = MarkedText::FromPieces(*e); !text.isEmpty()) {
            if (!o->firstChild())
                return false;
            // The style comes from the source unit's name, the key from the target unit.
            AddBoxPair(text, MarkedText::FromPieces(*o), UnitKey(*o), BoxStyle::ForUnit(e->Text));
        }
    }
    if (indexSource) {
        AddIndexHeading();
        o = indexTarget;
        // The run ends at the first unit that is not index words.
        for (const TextTreeNode *e = indexSource; isIndex(e); e = e->nextSibling(), o = o->nextSibling()) {
            if (!o)
                return false;
            // A source index unit without pieces is skipped; one with pieces needs a target that
            // has them too.
            if (!e->firstChild())
                continue;
            if (!o->firstChild())
                return false;
            // Index words are shown as plain text, styled by the unit's own name, "primaryindex"
            // or "secondaryindex".
            AddBoxPair(MarkedText::FromRuns({{TextRun::Plain, e->firstChild()->Text}}),
                       MarkedText::FromRuns({{TextRun::Plain, o->firstChild()->Text}}), UnitKey(*o), e->Text);
        }
    }
    ShowControls();
    SavedScroll = scroll;
    SavedPictureScroll = pictureScroll;
    // The ranges follow LayoutTop and WidestPicture as left by the Add... calls, and each set-up
    // uses its saved position once.
    SetVerticalScroll();
    SetHorizontalScroll();
    return true;
}

void BilingualView::AddBoxPair(const QString &source, const QString &target, const QString &key, const QString &style)
{
    // Both boxes are children of the panes; the view deletes them in ClearBoxes.
    auto *sourceBox = new TextBox(m_panes.picEnglish);
    auto *targetBox = new TextBox(m_panes.picOther);
    const BoxStyle boxStyle = BoxStyle::Named(style);
    for (TextBox *box : {sourceBox, targetBox}) {
        // The wheel over a box's text goes to the main scroll bar as well.
        box->viewport()->installEventFilter(this);
        box->hide();
        boxStyle.ApplyTo(*box);
        // The box's first place holds only the style's left indent; FitBoxPair reads that left
        // back (using 100 when it is 0 or less) and sets the rest.
        m_twips.insert(box, QRect(boxStyle.left, 0, 0, 0));
    }
    sourceBox->SetMarkedText(source);
    targetBox->SetMarkedText(target);
    // Nothing typed into a source box is stored.
    sourceBox->SetLocked(true);
    // The texts are set first so that the pair is measured with them.
    FitBoxPair(sourceBox, targetBox);
    targetBox->Tag = key;
    addPair(sourceBox, targetBox);
    // A text laid out anew (typed, or in the fonts of the screen it is
    // shown on) may take another height than the pair has.
    for (TextBox *box : {sourceBox, targetBox})
        connect(box->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, box,
                [this, box] { FitChangedBox(box); });
    // Cursor moves in a box without focus do not scroll the panes.
    connect(targetBox, &QTextEdit::cursorPositionChanged, targetBox, [this, targetBox] {
        if (targetBox->hasFocus())
            RevealCursor(targetBox);
    });
    emit TargetBoxAdded(targetBox);
}

void BilingualView::AddLabel(const QString &sourceCaption, const QString &targetCaption, const QVariant &sourceTag,
                             const QVariant &targetTag)
{
    auto *source = new MarkerLabel(sourceCaption, m_panes.picEnglish);
    auto *target = new MarkerLabel(targetCaption, m_panes.picOther);
    // A tag's text decides, so a count of 3 (text "3") is set while an empty tag leaves the
    // label's Tag unset.
    if (!sourceTag.toString().isEmpty())
        source->Tag = sourceTag;
    if (!targetTag.toString().isEmpty())
        target->Tag = targetTag;
    addPair(source, target);
}

void BilingualView::AddTable(const TextTreeNode &source, const TextTreeNode &target)
{
    const QString none;
    AddLabel(QStringLiteral("table"), QStringLiteral("table"), none, none);
    // The target row of the same index is taken; addTableRow makes empty target boxes when it is
    // null.
    for (int row = 0; row < source.childCount(); ++row)
        addTableRow(*source.child(row), target.child(row));
    AddLabel(QStringLiteral("endtable"), QStringLiteral("endtable"), none, none);
    // AddBoxPair fitted the table's boxes one below the other at full width; laying all pairs out
    // again from the top gives them their columns and leaves LayoutTop below the table.
    ArrangeBoxes(0);
}

void BilingualView::addTableRow(const TextTreeNode &source, const TextTreeNode *target)
{
    const QString none;
    // The source row's Tag is what ArrangeTable later reads as the row's number of cells.
    AddLabel(QStringLiteral("row"), QStringLiteral("row"), source.Tag, target ? target->Tag : QVariant());
    const QString style = source.Text == QLatin1String("header") ? QStringLiteral("header") : QStringLiteral("cell");
    for (int cell = 0; cell < source.childCount(); ++cell) {
        AddLabel(QStringLiteral("cell"), QStringLiteral("cell"), none, none);
        const QList<const TextTreeNode *> sourceUnits = paragraphs(source.child(cell));
        // A missing target row gives an empty paragraph list for each cell.
        const QList<const TextTreeNode *> targetUnits = paragraphs(target ? target->child(cell) : nullptr);
        for (qsizetype unit = 0; unit < sourceUnits.size(); ++unit) {
            // value gives null past the end, so a source paragraph without a target one gets an
            // empty target box with no key.
            const TextTreeNode *targetUnit = targetUnits.value(unit);
            AddBoxPair(MarkedText::FromPieces(*sourceUnits.at(unit)),
                       targetUnit ? MarkedText::FromPieces(*targetUnit) : QString(),
                       targetUnit ? UnitKey(*targetUnit) : QString(), style);
        }
        AddLabel(QStringLiteral("endcell"), QStringLiteral("endcell"), none, none);
    }
    AddLabel(QStringLiteral("endrow"), QStringLiteral("endrow"), none, none);
}

void BilingualView::AddPicturePair(const QString &sourceFile, const QString &targetFile)
{
    auto *source = new PictureBox(m_panes.picEnglish);
    auto *target = new PictureBox(m_panes.picOther);
    // The source image's kind chooses the loader of both.
    const QString extension = QFileInfo(ImagePath::localPath(sourceFile)).suffix().toLower();
    for (auto [box, file] : {std::pair{source, sourceFile}, std::pair{target, targetFile}}) {
        box->hide();
        // The box starts at the default picture size, which it keeps when no image is loaded.
        place(box, QRect(0, 0, PictureWidth, PictureHeight));
        box->PrintMissing(file);
        loadPicture(box, file, extension);
    }
    // Both boxes take the taller height so that the pair stays level; each keeps its own width.
    const int height = qMax(Twips(source).height(), Twips(target).height());
    for (PictureBox *box : {source, target}) {
        QRect twips = Twips(box);
        twips.setHeight(height);
        place(box, twips);
    }
    // PlacePicture sets the left and top and moves LayoutTop below the pair.
    PlacePicture(source, target);
    addPair(source, target);
}

void BilingualView::loadPicture(PictureBox *box, const QString &file, const QString &extension)
{
    static const QStringList standard{QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("bmp"),
                                      QStringLiteral("gif")};
    static const QStringList library{QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("png")};
    // Only a plain file inside the project's image folder is read.
    if (!ImagePath::exists(ProjectFolder, file))
        return;
    const QString path = ImagePath::resolve(ProjectFolder, file);
    // Other kinds are not read at all, and the box keeps its default size.
    const bool loaded = standard.contains(extension)  ? box->LoadPicture(path)
                        : library.contains(extension) ? LoadPictureFreeImage(box, path)
                                                      : false;
    if (!loaded)
        return;
    // A loaded picture sets the box's size to the picture's pixels converted to twips; its place
    // is kept.
    QRect twips = Twips(box);
    twips.setSize(QSize(FormPlacement::pixelsToTwips(box->PictureSize().width()),
                        FormPlacement::pixelsToTwips(box->PictureSize().height())));
    place(box, twips);
}

bool BilingualView::LoadPictureFreeImage(PictureBox *box, const QString &path)
{
    return box->SetPicture(ImagePreview::readWithLibrary(path));
}

void BilingualView::AddIndexHeading()
{
    // The line comes first, two gaps down, then the label below it, each moving LayoutTop.
    DrawLines();
    m_lineEnglish->show();
    m_lineOther->show();
    // The line and labels are stored as pairs so that ArrangeBoxes places them again; ClearBoxes
    // only hides them.
    addPair(m_lineEnglish, m_lineOther);
    PlaceLabel();
    m_panes.labEnglishIndex->show();
    m_panes.labOtherIndex->show();
    addPair(m_panes.labEnglishIndex, m_panes.labOtherIndex);
}

void BilingualView::ShowControls()
{
    for (qsizetype pair = 0; pair < SourceControls.size(); ++pair) {
        // Any QLabel source is skipped: the marker labels stay hidden, and the index labels were
        // shown by AddIndexHeading.
        if (qobject_cast<QLabel *>(SourceControls.at(pair)))
            continue;
        SourceControls.at(pair)->show();
        TargetControls.at(pair)->show();
    }
}

void BilingualView::ClearBoxes()
{
    // These four are made once and reused, so they are hidden but kept.
    const QList<QWidget *> fixed{m_lineEnglish, m_lineOther, m_panes.labEnglishIndex, m_panes.labOtherIndex};
    for (QWidget *control : SourceControls + TargetControls) {
        if (fixed.contains(control))
            continue;
        m_twips.remove(control);
        control->hide();
        // deleteLater leaves the deletion to the event loop.
        control->deleteLater();
    }
    SourceControls.clear();
    TargetControls.clear();
    LayoutTop = 0;
    WidestPicture = 0;
    for (QWidget *control : fixed)
        control->hide();
}

void BilingualView::LockBoxes(bool locked)
{
    for (TextBox *box : TargetBoxes())
        box->SetLocked(locked);
}

// ---- layout ---------------------------------------------------------------

void BilingualView::ArrangeBoxes(int top)
{
    // While this is true FitChangedBox ignores size changes, and the rollback gives back the
    // earlier value even when the layout runs inside another.
    const QScopedValueRollback arranging(m_arranging, true);
    LayoutTop = top;
    // ArrangeTable returns the index of the "endtable" marker, so the loop's step moves past the
    // whole table.
    for (int pair = 0; pair < SourceControls.size(); ++pair) {
        QWidget *source = SourceControls.at(pair);
        QWidget *target = TargetControls.at(pair);
        if (auto *box = qobject_cast<TextBox *>(source)) {
            FitBoxPair(box, qobject_cast<TextBox *>(target));
        } else if (auto *picture = qobject_cast<PictureBox *>(source)) {
            PlacePicture(picture, qobject_cast<PictureBox *>(target));
        } else if (auto *marker = qobject_cast<MarkerLabel *>(source)) {
            // Only the "table" marker starts a table; the markers inside it are read by
            // ArrangeTable.
            if (marker->text() == QLatin1String("table"))
                pair = ArrangeTable(pair);
        } else if (source == m_panes.labEnglishIndex) {
            PlaceLabel();
        } else if (source == m_lineEnglish) {
            DrawLines();
        }
    }
}

void BilingualView::FitBoxPair(TextBox *source, TextBox *target)
{
    // A box keeps its left as placed before, 100 when that left is 0 or less.
    const int sourceLeft = Twips(source).left() > 0 ? Twips(source).left() : 100;
    const int targetLeft = Twips(target).left() > 0 ? Twips(target).left() : 100;
    const int top = LayoutTop + Gap;
    // The right margin is 100 twips: a frame of 9000 with a left of 100 gives a width of 8800, and
    // the target box takes the source box's width.
    const int width = m_frameWidth - (sourceLeft + 100);
    const int height = pairHeight(source, target, width);
    place(source, QRect(sourceLeft, top, width, height));
    place(target, QRect(targetLeft, top, width, height));
    // From LayoutTop 0 and a height of 600 the pair is placed at 200 and LayoutTop becomes 800.
    LayoutTop = height + LayoutTop + Gap;
}

void BilingualView::FitChangedBox(TextBox *box)
{
    qsizetype pair = SourceControls.indexOf(box);
    if (pair < 0)
        pair = TargetControls.indexOf(box);
    // A box found in neither list gives index -1, for which value returns null, so nothing is
    // done.
    auto *source = qobject_cast<TextBox *>(SourceControls.value(pair));
    auto *target = qobject_cast<TextBox *>(TargetControls.value(pair));
    // The layout itself sets widths: the sizes it changes are its own.
    if (m_arranging || !source || !target)
        return;
    bool fits = false;
    {
        // Any size change signalled while measuring is ignored as well.
        const QScopedValueRollback measuring(m_arranging, true);
        const QRect placed = Twips(box);
        fits = pairHeight(source, target, placed.width()) == placed.height();
    }
    if (fits)
        return;
    QScrollBar *scroll = m_panes.scbMain;
    SavedScroll = scroll->value();
    // A scroll position of 3 lays out from -1500, so the part scrolled off stays above the frame.
    ArrangeBoxes(-(SavedScroll * ScrollStep));
    // The saved position is restored, limited to the new maximum.
    SetVerticalScroll();
}

void BilingualView::PlacePicture(PictureBox *source, PictureBox *target)
{
    QRect sourceTwips = Twips(source);
    QRect targetTwips = Twips(target);
    // Pictures shifted to the left by the horizontal scroll bar stay shifted.
    if (sourceTwips.left() >= 0) {
        sourceTwips.moveLeft(100);
        targetTwips.moveLeft(100);
    }
    sourceTwips.moveTop(LayoutTop + Gap);
    targetTwips.moveTop(LayoutTop + Gap);
    place(source, sourceTwips);
    place(target, targetTwips);
    // Both pictures share a height, so the source's height advances the layout.
    LayoutTop = sourceTwips.height() + LayoutTop + Gap;
    // Only the source picture's width counts toward the horizontal scroll bar.
    WidestPicture = qMax(WidestPicture, sourceTwips.width());
}

int BilingualView::ArrangeTable(int index)
{
    // left is the current column, width the column width, rowHeight the tallest cell of the row so
    // far, filled the height stacked in the current cell.
    LayoutTop += Gap;
    int left = 100;
    int width = 0;
    int rowHeight = 0;
    int filled = 0;
    for (int pair = index + 1; pair < SourceControls.size(); ++pair) {
        if (auto *source = qobject_cast<TextBox *>(SourceControls.at(pair))) {
            auto *target = qobject_cast<TextBox *>(TargetControls.at(pair));
            // Boxes of one cell stack below each other from the row's top; before any "row" marker
            // the width is 0.
            const int height = pairHeight(source, target, width);
            place(source, QRect(left, LayoutTop + filled, width, height));
            place(target, QRect(left, LayoutTop + filled, width, height));
            filled += height;
            continue;
        }
        auto *marker = qobject_cast<MarkerLabel *>(SourceControls.at(pair));
        const QString mark = marker ? marker->text() : QString();
        if (mark == QLatin1String("row")) {
            // A row without cells has no columns; it takes no height either.
            const int cells = marker->Tag.toInt();
            // A frame of 9200 with 3 cells gives columns of 9000 / 3 = 3000 twips, side by side
            // from 100.
            width = cells > 0 ? rounded(double(m_frameWidth - 200) / cells) : 0;
            rowHeight = 0;
            left = 100;
        } else if (mark == QLatin1String("cell")) {
            filled = 0;
        } else if (mark == QLatin1String("endcell")) {
            // The next cell starts one column to the right, and the row grows to its tallest cell.
            left += width;
            rowHeight = qMax(rowHeight, filled);
        } else if (mark == QLatin1String("endrow")) {
            // Rows follow each other without a gap.
            LayoutTop += rowHeight;
        } else if (mark == QLatin1String("endtable")) {
            // LayoutTop is left at the table's bottom; the next pair adds its own gap.
            return pair;
        }
    }
    // Without an "endtable" marker the table runs to the last pair, which also ends ArrangeBoxes'
    // loop.
    return int(SourceControls.size());
}

void BilingualView::DrawLines()
{
    LayoutTop += 2 * Gap;
    for (QFrame *line : {m_lineEnglish, m_lineOther})
        place(line, QRect(100, LayoutTop, m_frameWidth - 300, LineBorderWidth));
    LayoutTop += LineBorderWidth;
}

void BilingualView::PlaceLabel()
{
    LayoutTop += Gap;
    // The source label's height serves both labels, so they stay level.
    const int height = FormPlacement::pixelsToTwips(m_panes.labEnglishIndex->sizeHint().height());
    for (QLabel *label : {m_panes.labEnglishIndex, m_panes.labOtherIndex})
        place(label, QRect(100, LayoutTop, FormPlacement::pixelsToTwips(label->sizeHint().width()), height));
    LayoutTop = height + LayoutTop + Gap;
}

void BilingualView::ShiftPictures(int offset)
{
    for (qsizetype pair = 0; pair < SourceControls.size(); ++pair) {
        if (!qobject_cast<PictureBox *>(SourceControls.at(pair)))
            continue;
        for (QWidget *picture : {SourceControls.at(pair), TargetControls.at(pair)}) {
            QRect twips = Twips(picture);
            // An offset of -1000 puts the pictures at -900; PlacePicture keeps such a left when
            // the panes are laid out again.
            twips.moveLeft(offset + 100);
            place(picture, twips);
        }
    }
}

void BilingualView::SetVerticalScroll()
{
    QScrollBar *scroll = m_panes.scbMain;
    // The range starts empty, so content no taller than the frame leaves nothing to scroll.
    scroll->setRange(0, 0);
    if (m_frameHeight < LayoutTop)
        scroll->setMaximum(scrollMaximum(LayoutTop, m_frameHeight));
    // A saved position is used once and then set back to 0.
    if (SavedScroll >= 1) {
        scroll->setValue(qMin(SavedScroll, scroll->maximum()));
        SavedScroll = 0;
    }
}

void BilingualView::SetHorizontalScroll()
{
    QScrollBar *scroll = m_panes.scbPicture;
    // The bar is needed when the widest picture plus its 100-twip left edge is beyond the frame.
    const bool wide = WidestPicture + 100 > m_frameWidth;
    scroll->setRange(0, wide ? scrollMaximum(WidestPicture, m_frameWidth) : 0);
    scroll->setVisible(wide);
    if (SavedPictureScroll >= 1) {
        scroll->setValue(qMin(SavedPictureScroll, scroll->maximum()));
        SavedPictureScroll = 0;
    }
}

// ---- the boxes --------------------------------------------------------------

namespace {

// Only text boxes are kept, in the pairs' order; pictures, labels and lines are left out.
QList<TextBox *> boxesOf(const QList<QWidget *> &controls)
{
    QList<TextBox *> boxes;
    for (QWidget *control : controls) {
        if (auto *box = qobject_cast<TextBox *>(control))
            boxes.append(box);
    }
    return boxes;
}

} // namespace

QList<TextBox *> BilingualView::SourceBoxes() const
{
    return boxesOf(SourceControls);
}

QList<TextBox *> BilingualView::TargetBoxes() const
{
    return boxesOf(TargetControls);
}

TextBox *BilingualView::FocusedTargetBox(const QWidget *focus) const
{
    for (TextBox *box : TargetBoxes()) {
        // Focus may be the box or a widget inside it, such as its viewport; null focus matches no
        // box.
        if (focus && (box == focus || box->isAncestorOf(focus)))
            return box;
    }
    return nullptr;
}

std::optional<bool> BilingualView::MakeTextBold(const QWidget *focus)
{
    TextBox *box = FocusedTargetBox(focus);
    // Without a focused target box nothing changes and no state is returned.
    return box ? box->MakeBold() : std::nullopt;
}

// ---- find -------------------------------------------------------------------

int BilingualView::FindBoxIndex(const QList<TextBox *> &boxes, const QWidget *focus)
{
    // Boxes are numbered from 1, so 0 can mean that no box holds focus.
    int found = 0;
    for (int number = 1; number <= boxes.size(); ++number) {
        const TextBox *box = boxes.at(number - 1);
        if (focus && (box == focus || box->isAncestorOf(focus)))
            found = number;
    }
    return found;
}

bool BilingualView::FindText(const QWidget *focus, QWidget *owner)
{
    // Target boxes are tried first; the pane whose box holds focus gives the list that is
    // searched.
    for (const QList<TextBox *> &boxes : {TargetBoxes(), SourceBoxes()}) {
        if (const int number = FindBoxIndex(boxes, focus)) {
            ShowFind(boxes, number, owner);
            return true;
        }
    }
    return false;
}

void BilingualView::ShowFind(const QList<TextBox *> &boxes, int start, QWidget *owner)
{
    // Selections stay visible while the dialog has focus, and are hidden again once it closes.
    for (TextBox *box : boxes)
        box->SetSelectionAlwaysShown(true);
    frmFind form(owner);
    form.RTFArray(boxes);
    form.StartBox(start);
    // start counts from 1, so the focused box is at start - 1.
    const QTextCursor selection = boxes.at(start - 1)->textCursor();
    if (selection.hasSelection())
        form.InitString(selection.selectedText());
    // Each hit scrolls the panes to its box.
    connect(&form, &frmFind::BoxFound, this, &BilingualView::RevealBox);
    // The modal dialog returns only when closed, so the form on the stack outlives it.
    dialogs().showModal(form);
    for (TextBox *box : boxes)
        box->SetSelectionAlwaysShown(false);
}

void BilingualView::RevealBox(TextBox *box)
{
    const QRect place = Twips(box);
    // The box's place is relative to the scrolled layout, so a negative top is above the frame.
    Reveal(place.top(), place.top() + place.height());
}

void BilingualView::RevealCursor(TextBox *box)
{
    const QRect caret = box->cursorRect();
    const int top = Twips(box).top();
    // The caret's rectangle is in pixels within the box; QRect's bottom is inclusive, hence the +
    // 1.
    Reveal(top + FormPlacement::pixelsToTwips(caret.top()), top + FormPlacement::pixelsToTwips(caret.bottom() + 1));
}

void BilingualView::Reveal(int top, int bottom)
{
    int steps = 0;
    // A top of -100 gives -(599 / 500) = -1 step and -600 gives -2, rounding away from zero so the
    // whole top comes back into view.
    if (top < 0)
        steps = -((ScrollStep - 1 - top) / ScrollStep);
    else if (bottom > m_frameHeight)
        steps = qMin((bottom - m_frameHeight + ScrollStep - 1) / ScrollStep, top / ScrollStep);
    QScrollBar *scroll = m_panes.scbMain;
    if (steps != 0)
        scroll->setValue(qBound(0, scroll->value() + steps, scroll->maximum()));
}

TextBox *BilingualView::NextTargetBox(const TextBox *box, bool forward) const
{
    const QList<TextBox *> boxes = TargetBoxes();
    const qsizetype at = boxes.indexOf(box);
    // value gives null before the first and after the last box; a box that is not a target box
    // gives null too.
    return at < 0 ? nullptr : boxes.value(forward ? at + 1 : at - 1);
}

} // namespace translator
