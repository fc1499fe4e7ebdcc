/*
 * A text box that holds one translation unit as runs of plain, bold, link and internal-link text.
 * Runs live in character formats: bold as heavy weight, link labels as underline with a LinkRun
 * number, internal links as strike-out with a ProtectedRun number. Each link gets its own number,
 * so neighbouring links stay apart. spans() reads fragments back into stretches of equal kind and
 * number, and Runs, TouchesProtected and the bold tools work from those stretches. The key,
 * input-method, paste, drop, cut and menu paths call TouchesProtected before they edit.
 */
#include "Translator/TextBox.h"

#include "Translator/MarkedText.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>

#include <cmath>
#include <memory>

namespace {

// Run numbers of link labels and of protected internal links.
constexpr int LinkRun = QTextFormat::UserProperty + 1;
constexpr int ProtectedRun = QTextFormat::UserProperty + 2;

TextRun::Kind kindOf(const QTextCharFormat &format)
{
    // An internal link outranks link and bold; any weight above normal counts as bold.
    if (format.hasProperty(ProtectedRun))
        return TextRun::InternalLink;
    if (format.hasProperty(LinkRun))
        return TextRun::Link;
    return format.fontWeight() > QFont::Normal ? TextRun::Bold : TextRun::Plain;
}

int runOf(const QTextCharFormat &format)
{
    // Plain and bold formats have neither property and give 0.
    return format.intProperty(format.hasProperty(ProtectedRun) ? ProtectedRun : LinkRun);
}

bool isLink(TextRun::Kind kind)
{
    return kind == TextRun::Link || kind == TextRun::InternalLink;
}

// Plain gives an empty format, so text inserted with it drops any bold or link look the cursor
// carried.
QTextCharFormat formatOf(TextRun::Kind kind, int run)
{
    QTextCharFormat format;
    switch (kind) {
    case TextRun::Plain:
        break;
    case TextRun::Bold:
        format.setFontWeight(QFont::Bold);
        break;
    case TextRun::Link:
        format.setFontUnderline(true);
        format.setProperty(LinkRun, run);
        break;
    case TextRun::InternalLink:
        format.setFontStrikeOut(true);
        format.setProperty(ProtectedRun, run);
        break;
    }
    return format;
}

// Return and Enter count as insertions because they add a paragraph break; otherwise the first
// character must be printable or a tab, so control shortcuts do not count.
bool insertsText(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return true;
    const QString text = event->text();
    return !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t'));
}

} // namespace

TextBox::TextBox(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    // The box is as high as its text: it never scrolls, and the wheel
    // goes on to the pane.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes on to the next box; a tab character is no text of a unit.
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(2);
    // The boxes write at 8.5 pt, whatever the desktop's font size.
    QFont boxFont = font();
    boxFont.setPointSizeF(BoxFontSize);
    setFont(boxFont);
}

void TextBox::SetRuns(const QList<TextRun> &runs)
{
    // Undo is off while the box is filled, so the loaded text is not an undoable step.
    document()->setUndoRedoEnabled(false);
    clear();
    QTextCursor cursor(document());
    for (const TextRun &run : runs)
        cursor.insertText(run.text, formatOf(run.kind, isLink(run.kind) ? ++m_runNumber : 0));
    document()->setUndoRedoEnabled(true);
    // The cursor starts at the beginning, with nothing selected.
    setTextCursor(QTextCursor(document()));
}

QList<TextBox::Span> TextBox::spans() const
{
    QList<Span> spans;
    // The separator between blocks leaves a one-position gap between their fragments, so a span
    // never runs across blocks.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const TextRun::Kind kind = kindOf(fragment.charFormat());
            const int run = isLink(kind) ? runOf(fragment.charFormat()) : 0;
            const int from = fragment.position();
            // Neighbouring fragments of equal kind and number are merged into one span.
            const int to = from + fragment.length();
            if (!spans.isEmpty() && spans.last().to == from && spans.last().kind == kind && spans.last().run == run)
                spans.last().to = to;
            else
                spans.append({from, to, kind, run});
        }
    }
    return spans;
}

QList<TextRun> TextBox::Runs() const
{
    // Paragraph separators come out as "\n", one character each, so positions in this string match
    // document positions.
    const QString text = document()->toPlainText();
    QList<TextRun> runs;
    QList<int> numbers;
    auto add = [&runs, &numbers](TextRun::Kind kind, int run, const QString &piece) {
        // numbers stands beside runs, so two links of one kind join only when they share a number.
        if (!runs.isEmpty() && runs.last().kind == kind && numbers.last() == run) {
            runs.last().text += piece;
        } else {
            runs.append({kind, piece});
            numbers.append(run);
        }
    };
    int position = 0;
    std::optional<Span> previous;
    for (const Span &span : spans()) {
        // Between fragments stand only paragraph breaks: inside a run that
        // goes on after them they belong to the run, anywhere else they are
        // plain text.
        if (span.from > position) {
            // A link "x", break, "y" gives two spans with one number; the "\n" between them joins
            // the link as one run "x\ny", while a break between bold and plain spans becomes plain
            // text.
            const bool inside = previous && previous->kind == span.kind && previous->run == span.run;
            add(inside ? span.kind : TextRun::Plain, inside ? span.run : 0, text.mid(position, span.from - position));
        }
        add(span.kind, span.run, text.mid(span.from, span.to - span.from));
        position = span.to;
        previous = span;
    }
    // Text after the last fragment, such as the break before an empty last block, is plain.
    if (position < text.size())
        add(TextRun::Plain, 0, text.mid(position));
    return runs;
}

void TextBox::SetMarkedText(const QString &marked)
{
    SetRuns(MarkedText::ToRuns(marked));
}

QString TextBox::MarkedText() const
{
    return MarkedText::FromRuns(Runs());
}

void TextBox::SetLocked(bool locked)
{
    setReadOnly(locked);
    // A locked box stays selectable by mouse and keyboard, so its text can still be copied.
    if (locked)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

QTextCharFormat TextBox::formatAt(int position) const
{
    // A position that no fragment contains, such as one in an empty block, gives the block's
    // character format.
    const QTextBlock block = document()->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().contains(position))
            return it.fragment().charFormat();
    }
    return block.charFormat();
}

bool TextBox::TouchesProtected(int from, int to) const
{
    for (const Span &span : spans()) {
        if (span.kind != TextRun::InternalLink)
            continue;
        // A caret counts only strictly inside a link, so typing at its edge is allowed; a range
        // counts when it shares a character with the link. For a link at 5 to 9, carets at 5 and 9
        // are free and 7 is refused; 3 to 5 is free, 3 to 6 refused.
        if (from == to ? span.from < from && from < span.to : span.from < to && from < span.to)
            return true;
    }
    return false;
}

QTextCharFormat TextBox::ownFormat(const QTextCursor &cursor)
{
    // Without a selection this is the format of the character before the caret, so right after a
    // link it is the link's.
    if (!cursor.hasSelection())
        return cursor.charFormat();
    QTextCursor at(cursor);
    at.setPosition(cursor.selectionStart());
    return at.charFormat();
}

// True when that format is an internal link's, that is, the caret sits right after one.
bool TextBox::atLinkEdge(const QTextCursor &cursor)
{
    return ownFormat(cursor).hasProperty(ProtectedRun);
}

QTextCharFormat TextBox::insertionFormat(const QTextCursor &cursor)
{
    QTextCharFormat format = ownFormat(cursor);
    // Text typed after an internal link would otherwise take its strike-out and number and become
    // part of the link.
    if (format.hasProperty(ProtectedRun)) {
        format.clearProperty(ProtectedRun);
        format.setFontStrikeOut(false);
    }
    return format;
}

bool TextBox::insertPlain(const QString &text)
{
    QTextCursor cursor = textCursor();
    // The selection to be replaced must not reach into an internal link; a refusal shows the
    // tooltip.
    if (TouchesProtected(cursor.selectionStart(), cursor.selectionEnd())) {
        ExplainRefusal();
        return false;
    }
    cursor.insertText(text, insertionFormat(cursor));
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

bool TextBox::SelBold() const
{
    const QTextCursor cursor = textCursor();
    // Without a selection the caret's format decides.
    if (!cursor.hasSelection())
        return kindOf(cursor.charFormat()) == TextRun::Bold;
    bool bold = false;
    for (const Span &span : spans()) {
        // Links are skipped: a selection is bold when every other span in it is bold and there is
        // at least one. Bold "ab" plus a link is bold; a selection of only a link is not.
        if (span.to <= cursor.selectionStart() || span.from >= cursor.selectionEnd() || isLink(span.kind))
            continue;
        if (span.kind != TextRun::Bold)
            return false;
        bold = true;
    }
    return bold;
}

std::optional<bool> TextBox::MakeBold()
{
    if (isReadOnly())
        return std::nullopt;
    // Toggles the weight: a fully bold selection goes normal, anything else goes bold.
    const bool bold = !SelBold();
    QTextCharFormat weight;
    weight.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    QTextCursor cursor = textCursor();
    // Without a selection the weight goes to the text typed next.
    if (!cursor.hasSelection()) {
        mergeCurrentCharFormat(weight);
        return bold;
    }
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    cursor.beginEditBlock();
    // Only the non-link parts of the selection are reweighted, so link formats and their numbers
    // are left as they are.
    for (const Span &span : spans()) {
        if (isLink(span.kind) || span.to <= from || span.from >= to)
            continue;
        QTextCursor part(document());
        part.setPosition(qMax(span.from, from));
        part.setPosition(qMin(span.to, to), QTextCursor::KeepAnchor);
        part.mergeCharFormat(weight);
    }
    cursor.endEditBlock();
    return bold;
}

bool TextBox::ReplaceSelection(const QString &text)
{
    QTextCursor cursor = textCursor();
    const int from = cursor.selectionStart();
    if (TouchesProtected(from, cursor.selectionEnd()))
        return false;
    // A replaced selection takes the format of its first character, so a corrected bold word stays
    // bold; at a bare caret the insertion format keeps the text out of a link before it.
    cursor.insertText(text, cursor.hasSelection() ? formatAt(from) : insertionFormat(cursor));
    // Leaves the new text selected.
    Select(from, from + int(text.size()));
    return true;
}

void TextBox::Select(int from, int to)
{
    QTextCursor cursor(document());
    // from becomes the anchor and to the caret, so from greater than to selects backwards.
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void TextBox::SetSelectionAlwaysShown(bool shown)
{
    if (!shown) {
        if (m_ownPalette)
            setPalette(*m_ownPalette);
        m_ownPalette.reset();
        return;
    }
    // The palette is saved only on the first call, so a second call does not save the changed one;
    // turning the setting off restores it.
    if (!m_ownPalette)
        m_ownPalette = palette();
    QPalette shownPalette = *m_ownPalette;
    // The inactive group gets the active highlight colours, so the selection stays visible while
    // another widget has focus.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        shownPalette.setColor(QPalette::Inactive, role, shownPalette.color(QPalette::Active, role));
    setPalette(shownPalette);
}

int TextBox::HeightForWidth(int width) const
{
    const int frame = 2 * frameWidth();
    // The box takes this width before it is shown again, so its own
    // document is laid out at the width it will have.
    const qreal textWidth = qMax(0, width - frame);
    // A layout at the width the document already has is kept.
    if (document()->textWidth() != textWidth)
        document()->setTextWidth(textWidth);
    // ceil keeps a fractional height from clipping the last line. Width 300 with a one-pixel frame
    // lays out at 298, and a document 40.2 high gives 43.
    return int(std::ceil(document()->size().height())) + frame;
}

void TextBox::cut()
{
    const QTextCursor cursor = textCursor();
    // Cutting would remove protected text, so it is refused; copying is left to Qt.
    if (TouchesProtected(cursor.selectionStart(), cursor.selectionEnd()))
        ExplainRefusal();
    else
        QTextEdit::cut();
}

void TextBox::ExplainRefusal()
{
    // The tooltip opens just below the caret, in screen coordinates.
    QToolTip::showText(viewport()->mapToGlobal(cursorRect().bottomLeft()), LinkRefusal, this);
}

std::optional<std::pair<int, int>> TextBox::editedRange(QKeyEvent *event) const
{
    // The range a key would change, measured on a copy of the cursor; keys that edit nothing give
    // nullopt.
    QTextCursor cursor = textCursor();
    auto extended = [&cursor](QTextCursor::MoveOperation operation) {
        // An existing selection is what a delete key removes, so it is not extended.
        if (!cursor.hasSelection())
            cursor.movePosition(operation, QTextCursor::KeepAnchor);
        return std::make_pair(cursor.selectionStart(), cursor.selectionEnd());
    };
    if (event == QKeySequence::DeleteStartOfWord)
        return extended(QTextCursor::PreviousWord);
    if (event == QKeySequence::DeleteEndOfWord)
        return extended(QTextCursor::NextWord);
    if (event == QKeySequence::DeleteEndOfLine)
        return extended(QTextCursor::EndOfBlock);
    // The whole line, from the block's start to its end.
    if (event == QKeySequence::DeleteCompleteLine) {
        cursor.movePosition(QTextCursor::StartOfBlock);
        return extended(QTextCursor::EndOfBlock);
    }
    if (event == QKeySequence::Delete)
        return extended(QTextCursor::NextCharacter);
    if (event->key() == Qt::Key_Backspace)
        return extended(QTextCursor::PreviousCharacter);
    // Cut and typed text replace just the selection, an empty range at the caret when there is
    // none.
    if (event == QKeySequence::Cut || insertsText(event))
        return std::make_pair(cursor.selectionStart(), cursor.selectionEnd());
    return std::nullopt;
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly()) {
        if (const auto range = editedRange(event)) {
            // The refused key is accepted, so Qt does not run it.
            if (TouchesProtected(range->first, range->second)) {
                ExplainRefusal();
                event->accept();
                return;
            }
            // Qt would type in the link's format here, and the character would join the link.
            if (insertsText(event) && atLinkEdge(textCursor())) {
                // At an internal link's edge: the text goes beside the link.
                const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
                insertPlain(newLine ? QStringLiteral("\n") : event->text());
                event->accept();
                return;
            }
        }
    }
    QTextEdit::keyPressEvent(event);
}

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    const QTextCursor cursor = textCursor();
    // The event passes unchanged unless text is committed into an editable box whose selection
    // touches an internal link or whose caret sits right after one.
    if (commit.isEmpty() || isReadOnly()
        || (!TouchesProtected(cursor.selectionStart(), cursor.selectionEnd()) && !atLinkEdge(cursor))) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    // The composition goes on; what it commits goes beside the link, or nowhere.
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    // Only the preedit goes on to Qt; the commit goes through insertPlain, which refuses it inside
    // a link and keeps it out of the link's format at its end.
    QTextEdit::inputMethodEvent(&composing);
    insertPlain(commit);
    event->accept();
}

bool TextBox::canInsertFromMimeData(const QMimeData *source) const
{
    // Any source with text is accepted; insertFromMimeData keeps only its plain text.
    return source->hasText();
}

void TextBox::insertFromMimeData(const QMimeData *source)
{
    // Pasted and dropped text both go through insertPlain, so they get the same refusal and
    // insertion format as typed text.
    if (source->hasText())
        insertPlain(source->text());
}

void TextBox::dragMoveEvent(QDragMoveEvent *event)
{
    QTextEdit::dragMoveEvent(event);
    // Qt places the drop caret first; the drag is then refused over a point strictly inside an
    // internal link.
    const int position = cursorForPosition(event->position().toPoint()).position();
    if (TouchesProtected(position, position))
        event->ignore();
}

void TextBox::dropEvent(QDropEvent *event)
{
    const int position = cursorForPosition(event->position().toPoint()).position();
    if (TouchesProtected(position, position)) {
        ExplainRefusal();
        event->ignore();
        return;
    }
    // A move within this box would delete the dragged selection, so when that selection reaches
    // into an internal link the drop becomes a copy.
    const QTextCursor cursor = textCursor();
    // Moving text out of the box would take it away from where it was.
    if (event->source() == viewport() && event->dropAction() == Qt::MoveAction
        && TouchesProtected(cursor.selectionStart(), cursor.selectionEnd()))
        event->setDropAction(Qt::CopyAction);
    QTextEdit::dropEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent *event)
{
    const QTextCursor cursor = textCursor();
    const bool refused = TouchesProtected(cursor.selectionStart(), cursor.selectionEnd());
    // unique_ptr deletes the menu once exec returns.
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    // When the selection reaches into an internal link, the actions named for cut, delete and
    // paste are disabled; the other actions stay as Qt made them.
    for (QAction *action : menu->actions()) {
        const QString name = action->objectName();
        if (refused
            && (name == QLatin1String("edit-cut") || name == QLatin1String("edit-delete") || name == QLatin1String("edit-paste")))
            action->setEnabled(false);
    }
    menu->exec(event->globalPos());
}
