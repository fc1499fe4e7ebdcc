#pragma once

#include "Translator/TextRun.h"

#include <QList>
#include <QPalette>
#include <QString>
#include <QTextEdit>

#include <optional>

class QMimeData;

// A rich text box of the bilingual view: the text of one translation unit
// with its runs as character formats. Bold text has the bold weight, a web
// link's label is underlined and an internal link is struck through; both
// kinds of link carry a run number, so neighbouring links stay apart.
//
// An internal link is protected: no change inside it is taken, whether it
// comes from the keyboard, an input method, the clipboard, a drop or the
// program (ReplaceSelection); text put at its edges stays outside it. Text
// typed at the end of a link label joins the label. Paste and drop insert
// plain text.
class TextBox : public QTextEdit
{
    Q_OBJECT

public:
    // The point size every box writes in, whatever its style.
    static constexpr qreal BoxFontSize = 8.5;

    explicit TextBox(QWidget *parent = nullptr);

    // A target box's key: the key of the first piece of its unit.
    QString Tag;

    // Shows the runs; the undo history starts with them.
    void SetRuns(const QList<TextRun> &runs);
    QList<TextRun> Runs() const;
    void SetMarkedText(const QString &marked);
    QString MarkedText() const;

    // A locked box takes no input; its text can still be selected and copied.
    void SetLocked(bool locked);
    bool Locked() const { return isReadOnly(); }

    // True when the selection is bold throughout (link runs aside); at a
    // caret, when the text typed next is bold.
    bool SelBold() const;
    // The Bold command: a selection that is bold throughout becomes plain,
    // any other becomes bold (link runs keep their format). Answers the new
    // state; a locked box changes nothing and answers none.
    std::optional<bool> MakeBold();
    // Replaces the selection (or inserts at the caret) with text in the
    // format of its first character and selects the new text. False, with
    // nothing changed, when that would change a protected run.
    bool ReplaceSelection(const QString &text);
    // Selects from .. to (positions in the plain text).
    void Select(int from, int to);
    // True when changing the text from .. to (inserting at from when the two
    // are equal) would change a protected run.
    bool TouchesProtected(int from, int to) const;

    // What a refused change inside an internal link is told: shown beside
    // the caret each time the box refuses the user's edit.
    static inline const QString LinkRefusal = QStringLiteral(
        "The struck-through text stands for a link to another topic and cannot be changed. "
        "Type before or after it; where the link leads is set in Author.");

    // Shows the selection as brightly as with the focus (a dialog that finds
    // text in the box has the focus meanwhile).
    void SetSelectionAlwaysShown(bool shown);

    // The height in pixels that shows the whole text at the width in pixels,
    // as the box lays it out in its own fonts.
    int HeightForWidth(int width) const;

public slots:
    // Cuts unless the selection holds protected text.
    void cut();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void ExplainRefusal();

    struct Span
    {
        int from;
        int to;
        TextRun::Kind kind;
        int run;
    };

    // The runs of the text as spans of positions, neighbouring fragments
    // of one run joined.
    QList<Span> spans() const;
    QTextCharFormat formatAt(int position) const;
    // The format Qt gives text inserted at the cursor (that of the character
    // before it).
    static QTextCharFormat ownFormat(const QTextCursor &cursor);
    // True when that format would put the text into an internal link.
    static bool atLinkEdge(const QTextCursor &cursor);
    // The format text inserted by cursor gets: its own, or without the
    // protection where it would join an internal link.
    static QTextCharFormat insertionFormat(const QTextCursor &cursor);
    // Inserts the text at the selection in the format insertionFormat gives,
    // unless a protected run would change; false when it refused.
    bool insertPlain(const QString &text);
    // The positions a key would change; none for a key that changes no text.
    std::optional<std::pair<int, int>> editedRange(QKeyEvent *event) const;

    int m_runNumber = 0;
    std::optional<QPalette> m_ownPalette;
};
