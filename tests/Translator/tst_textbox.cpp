/*
 * Checks TextBox, the editor that shows marked text (plain text with BOLD_mark, LINK_mark and
 * ILINK_mark tags and XML entities) as formatted runs and writes it back out. init() gives every
 * test a fresh 400×200 window holding one box, and waits until no tooltip is left from an earlier
 * refusal. cleanup() deletes the window and the box with it. show() fills the box and waits until
 * the window is active, so the key clicks that follow go to the box. apply() performs one named
 * edit at the current selection for the protected-run tests. Positions given to select() count
 * characters of the shown text, without tags.
 */
#include "common/TestSupport.h"
#include "Translator/MarkedText.h"
#include "Translator/TextBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QToolTip>
#include <QtTest>

namespace {

// "See " 0-3, the internal link 4-16, " too" 17-20.
const QString Protected = QStringLiteral("See <ILINK_mark>internal link</ILINK_mark> too");

// Turns runs back into marked text; roundTrip uses it to check that ToRuns and FromRuns undo each
// other.
QString markedText(const QList<TextRun> &runs)
{
    return MarkedText::FromRuns(runs);
}

} // namespace

// A text box of the bilingual view: marked text shown as formats and read
// back, the protected internal link, and bold.
class tst_textbox : public QObject
{
    Q_OBJECT

private:
    // Owned by window, which deletes it, and replaced with a new box in each init().
    TextBox *box = nullptr;
    // Reset in cleanup(), so no window or box carries over from one test to the next.
    std::unique_ptr<QWidget> window;

    void show(const QString &marked)
    {
        box->SetMarkedText(marked);
        box->setFocus();
        // qWaitForWindowActive fails the test if activation never comes, so focus is in place
        // before any key event is sent.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void select(int from, int to) { box->Select(from, to); }

    // One edit at the selection (a drop at from); false when a replacement was refused.
    bool apply(const QString &edit, int from)
    {
        // The clipboard holds zz before every edit, so paste inserts the same text as drop, the
        // input method and replace. Cut then overwrites it.
        QGuiApplication::clipboard()->setText(QStringLiteral("zz"));
        // The word edits use Ctrl with Backspace or Delete. Ctrl+K deletes to the end of the line
        // only where the platform binds it that way, which protectedRun allows for.
        if (edit == QLatin1String("type"))
            QTest::keyClicks(box, QStringLiteral("qq"));
        else if (edit == QLatin1String("backspace"))
            QTest::keyClick(box, Qt::Key_Backspace);
        else if (edit == QLatin1String("wordbackspace"))
            QTest::keyClick(box, Qt::Key_Backspace, Qt::ControlModifier);
        else if (edit == QLatin1String("delete"))
            QTest::keyClick(box, Qt::Key_Delete);
        else if (edit == QLatin1String("worddelete"))
            QTest::keyClick(box, Qt::Key_Delete, Qt::ControlModifier);
        else if (edit == QLatin1String("deleteline"))
            QTest::keyClick(box, Qt::Key_K, Qt::ControlModifier);
        else if (edit == QLatin1String("cut"))
            QMetaObject::invokeMethod(box, "cut");
        else if (edit == QLatin1String("cutkey"))
            QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        else if (edit == QLatin1String("paste"))
            box->paste();
        else if (edit == QLatin1String("drop"))
            drop(from);
        else if (edit == QLatin1String("inputmethod"))
            commit(QStringLiteral("zz"));
        else if (edit == QLatin1String("replace"))
            return box->ReplaceSelection(QStringLiteral("zz"));
        // Every edit except replace reports true here, even when the box refused it; only
        // ReplaceSelection returns its own answer.
        return true;
    }

    void drop(int position)
    {
        QMimeData data;
        data.setText(QStringLiteral("zz"));
        // The drop point is the centre of the caret rectangle at position, so the dropped text
        // lands at that character position.
        QTextCursor at(box->document());
        at.setPosition(position);
        const QPoint point = box->cursorRect(at).center();
        // As in a real drag, the enter event reaches the viewport first, and then the drop follows
        // at the same point.
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box->viewport(), &enter);
        QDropEvent event(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box->viewport(), &event);
    }

    void commit(const QString &text)
    {
        // An input-method commit inserts text without any key event, so it takes a different path
        // from typing.
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(box, &event);
    }

private slots:
    void init()
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 200);
        box = new TextBox(window.get());
        box->resize(400, 200);
        window->show();
        // Hides any tooltip left by an earlier refusal and waits until it is gone, because tests
        // compare QToolTip::text() afterwards.
        QToolTip::hideText();
        WAIT_VERIFY(QToolTip::text().isEmpty(), TestSupport::WaitLimit);
    }
    void cleanup() { window.reset(); }

    void roundTrip_data()
    {
        // Each row gives marked text and the plain text the box shows: the tags vanish and
        // entities show as their characters.
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("shown");

        QTest::newRow("plain") << "Press the button." << "Press the button.";
        QTest::newRow("bold at the start") << "<BOLD_mark>Press</BOLD_mark> the button" << "Press the button";
        QTest::newRow("bold in the middle") << "Press <BOLD_mark>OK</BOLD_mark> now" << "Press OK now";
        QTest::newRow("bold at the end") << "Press <BOLD_mark>OK</BOLD_mark>" << "Press OK";
        QTest::newRow("link label in the middle") << "Click <LINK_mark>here</LINK_mark> now" << "Click here now";
        QTest::newRow("link label at the end") << "Click <LINK_mark>here</LINK_mark>" << "Click here";
        QTest::newRow("internal link") << Protected << "See internal link too";
        // Neighbouring runs stay separate tags in the marked text, so two links side by side are
        // not merged into one.
        QTest::newRow("bold next to a link") << "<BOLD_mark>OK</BOLD_mark><LINK_mark>here</LINK_mark>." << "OKhere.";
        QTest::newRow("two links side by side") << "<LINK_mark>a</LINK_mark><LINK_mark>b</LINK_mark>" << "ab";
        QTest::newRow("escaped characters") << "a &amp; b &lt;c&gt; <BOLD_mark>&amp;</BOLD_mark>" << "a & b <c> &";
        // Escaped tag names are only text: they show as literal tags and never become formats.
        QTest::newRow("mark strings as text") << "&lt;BOLD_mark&gt;x&lt;/LINK_mark&gt;" << "<BOLD_mark>x</LINK_mark>";
        QTest::newRow("line break in bold") << "<BOLD_mark>one\ntwo</BOLD_mark> three" << "one\ntwo three";
        QTest::newRow("empty") << "" << "";
    }

    void roundTrip()
    {
        QFETCH(QString, marked);
        QFETCH(QString, shown);
        show(marked);
        QCOMPARE(box->toPlainText(), shown);
        // Both the box and the ToRuns/FromRuns pair must return the exact input, tags and entities
        // included.
        QCOMPARE(box->MarkedText(), marked);
        QCOMPARE(markedText(MarkedText::ToRuns(marked)), marked);
    }

    void formats()
    {
        show(QStringLiteral("a<BOLD_mark>b</BOLD_mark><LINK_mark>c</LINK_mark><ILINK_mark>d</ILINK_mark>"));
        const QList<QTextCharFormat> formats = [this] {
            QList<QTextCharFormat> list;
            // A cursor's charFormat is the format of the character before its position, so
            // positions 1 to 4 read a, b, c and d.
            for (int position = 1; position <= 4; ++position) {
                QTextCursor cursor(box->document());
                cursor.setPosition(position);
                list << cursor.charFormat();
            }
            return list;
        }();
        // Plain text has normal weight and bold has bold weight; a link label is underlined
        // without strike-out, and an internal link is struck out.
        QCOMPARE(formats.at(0).fontWeight(), int(QFont::Normal));
        QCOMPARE(formats.at(1).fontWeight(), int(QFont::Bold));
        QVERIFY(formats.at(2).fontUnderline());
        QVERIFY(!formats.at(2).fontStrikeOut());
        QVERIFY(formats.at(3).fontStrikeOut());
        // Every run writes in the box's 8.5 pt.
        QCOMPARE(box->document()->defaultFont().pointSizeF(), 8.5);
        // No run sets its own point size, so each one follows the document's default font.
        for (const QTextCharFormat &format : formats)
            QVERIFY(!format.hasProperty(QTextFormat::FontPointSize));
    }

    void typedMarksStayText()
    {
        show(QString());
        // Typed tag names and a bare ampersand must stay one plain run.
        QTest::keyClicks(box, QStringLiteral("<BOLD_mark>x</LINK_mark> & y"));
        const QList<TextRun> runs = box->Runs();
        QCOMPARE(runs, (QList<TextRun>{{TextRun::Plain, QStringLiteral("<BOLD_mark>x</LINK_mark> & y")}}));
        // Stored and shown again, the text is still the text typed.
        TextBox again;
        // MarkedText() escapes what was typed, so a second box reads it back as the same single
        // plain run.
        again.SetMarkedText(box->MarkedText());
        QCOMPARE(again.Runs(), runs);
        QCOMPARE(again.toPlainText(), QStringLiteral("<BOLD_mark>x</LINK_mark> & y"));
    }

    void typingAtEdges_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("expected");

        // Typing at the end of a link label or of bold extends that run, while typing at either
        // edge of an internal link goes outside it. Caret 10 sits after "here" in "Click here".
        QTest::newRow("end of a link label extends it") << "Click <LINK_mark>here</LINK_mark>" << 10
                                                        << "Click <LINK_mark>herex</LINK_mark>";
        QTest::newRow("end of an internal link") << Protected << 17
                                                 << "See <ILINK_mark>internal link</ILINK_mark>x too";
        QTest::newRow("start of an internal link") << Protected << 4
                                                   << "See x<ILINK_mark>internal link</ILINK_mark> too";
        QTest::newRow("internal link opening the box") << "<ILINK_mark>internal link</ILINK_mark>" << 0
                                                       << "x<ILINK_mark>internal link</ILINK_mark>";
        // Caret 13 is the end of the 13-character "internal link".
        QTest::newRow("internal link ending the box") << "<ILINK_mark>internal link</ILINK_mark>" << 13
                                                      << "<ILINK_mark>internal link</ILINK_mark>x";
        QTest::newRow("end of bold") << "<BOLD_mark>OK</BOLD_mark>" << 2 << "<BOLD_mark>OKx</BOLD_mark>";
    }

    void typingAtEdges()
    {
        QFETCH(QString, marked);
        QFETCH(int, caret);
        QFETCH(QString, expected);
        show(marked);
        select(caret, caret);
        QTest::keyClick(box, Qt::Key_X);
        QCOMPARE(box->MarkedText(), expected);
    }

    void newLineAfterInternalLink()
    {
        show(Protected);
        // From the internal link's end, both the line break and the x go outside the link.
        select(17, 17);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_X);
        QCOMPARE(box->MarkedText(), QStringLiteral("See <ILINK_mark>internal link</ILINK_mark>\nx too"));
    }

    void protectedRun_data()
    {
        // Every row would change the internal link. Rows type, paste, drop, compose or replace
        // inside it at 8, or remove its last or first character from 17 or 4. Others cut or
        // overwrite the selection 2-10 that crosses its start, or delete from 2 to the line's end.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");

        QTest::newRow("type inside") << "type" << 8 << 8;
        QTest::newRow("backspace after") << "backspace" << 17 << 17;
        QTest::newRow("word backspace after") << "wordbackspace" << 17 << 17;
        QTest::newRow("delete before") << "delete" << 4 << 4;
        QTest::newRow("word delete before") << "worddelete" << 4 << 4;
        QTest::newRow("delete to the end of the line") << "deleteline" << 2 << 2;
        QTest::newRow("cut") << "cut" << 2 << 10;
        QTest::newRow("cut key") << "cutkey" << 2 << 10;
        QTest::newRow("paste inside") << "paste" << 8 << 8;
        QTest::newRow("paste over") << "paste" << 2 << 10;
        QTest::newRow("drop inside") << "drop" << 8 << 8;
        QTest::newRow("select across and type") << "type" << 2 << 10;
        QTest::newRow("select across and backspace") << "backspace" << 2 << 10;
        QTest::newRow("input method inside") << "inputmethod" << 8 << 8;
        QTest::newRow("replacement inside") << "replace" << 8 << 8;
        QTest::newRow("replacement across") << "replace" << 2 << 10;
    }

    void protectedRun()
    {
        QFETCH(QString, edit);
        QFETCH(int, from);
        QFETCH(int, to);
        show(Protected);
        select(from, to);
        const bool replaced = apply(edit, from);
        // Replace reports its refusal with false; the other edits return true from apply()
        // whatever the box did.
        QCOMPARE(replaced, edit != QLatin1String("replace"));
        // Whatever the edit, the marked text stays exactly Protected.
        QCOMPARE(box->MarkedText(), Protected);
        // The user is told why and what to do instead; the program's own
        // replacement answers its caller.
        const bool attempted = edit != QLatin1String("deleteline")
            || QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).contains(QKeySequence(Qt::CTRL | Qt::Key_K));
        // Ctrl+K counts as attempted only where the platform binds it to delete-to-end-of-line.
        // Replace and an unattempted key expect no tooltip; every other row expects LinkRefusal.
        QCOMPARE(QToolTip::text(), edit == QLatin1String("replace") || !attempted ? QString() : TextBox::LinkRefusal);
    }

    void editsBesideProtectedRun_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("expected");

        // Edits that touch only text next to the link go through. Backspace at 4 removes the space
        // before it, delete at 17 removes the space after it, and cut 17-21 takes " too".
        QTest::newRow("backspace before") << "backspace" << 4 << 4 << "See<ILINK_mark>internal link</ILINK_mark> too";
        QTest::newRow("delete after") << "delete" << 17 << 17 << "See <ILINK_mark>internal link</ILINK_mark>too";
        QTest::newRow("paste after") << "paste" << 17 << 17 << "See <ILINK_mark>internal link</ILINK_mark>zz too";
        QTest::newRow("drop after") << "drop" << 17 << 17 << "See <ILINK_mark>internal link</ILINK_mark>zz too";
        QTest::newRow("input method after") << "inputmethod" << 17 << 17 << "See <ILINK_mark>internal link</ILINK_mark>zz too";
        // Replacing "See" (0-3) with zz leaves the space and the link untouched.
        QTest::newRow("replace before") << "replace" << 0 << 3 << "zz <ILINK_mark>internal link</ILINK_mark> too";
        QTest::newRow("cut after") << "cut" << 17 << 21 << "See <ILINK_mark>internal link</ILINK_mark>";
    }

    void editsBesideProtectedRun()
    {
        QFETCH(QString, edit);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, expected);
        show(Protected);
        select(from, to);
        QVERIFY(apply(edit, from));
        QCOMPARE(box->MarkedText(), expected);
        // An accepted edit shows no tooltip.
        QCOMPARE(QToolTip::text(), QString());
    }

    void pasteIsPlainText()
    {
        show(QStringLiteral("ab"));
        // The clipboard takes ownership of data. Its HTML carries bold, but the box inserts only
        // the plain text, so no BOLD_mark appears.
        auto *data = new QMimeData;
        data->setHtml(QStringLiteral("<b>bold</b>"));
        data->setText(QStringLiteral("bold"));
        QGuiApplication::clipboard()->setMimeData(data);
        select(1, 1);
        box->paste();
        QCOMPARE(box->MarkedText(), QStringLiteral("aboldb"));
    }

    void replacementKeepsFormat()
    {
        // Replacing the bold "wrld" at 2-6 keeps bold on the new word and leaves the new word
        // selected.
        show(QStringLiteral("a <BOLD_mark>wrld</BOLD_mark> b"));
        select(2, 6);
        QVERIFY(box->ReplaceSelection(QStringLiteral("world")));
        QCOMPARE(box->MarkedText(), QStringLiteral("a <BOLD_mark>world</BOLD_mark> b"));
        QCOMPARE(box->textCursor().selectedText(), QStringLiteral("world"));
    }

    void bold_data()
    {
        // boldBefore is what SelBold() reports for the selection; boldAfter is what MakeBold()
        // returns and what SelBold() reports afterwards.
        QTest::addColumn<QString>("marked");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("boldBefore");
        QTest::addColumn<bool>("boldAfter");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain becomes bold") << "Press OK now" << 6 << 8 << false << true << "Press <BOLD_mark>OK</BOLD_mark> now";
        // A partly bold selection does not count as bold, so MakeBold makes all of 4-10, "s OK n",
        // bold.
        QTest::newRow("partly bold becomes bold") << "Press <BOLD_mark>OK</BOLD_mark> now" << 4 << 10 << false << true
                                                  << "Pres<BOLD_mark>s OK n</BOLD_mark>ow";
        QTest::newRow("fully bold becomes plain") << "Press <BOLD_mark>OK</BOLD_mark> now" << 6 << 8 << true << false
                                                  << "Press OK now";
        QTest::newRow("bold at the end of the box") << "Press OK" << 6 << 8 << false << true << "Press <BOLD_mark>OK</BOLD_mark>";
        // Bold leaves a link label or an internal link out of its runs, so the text before and
        // after becomes two separate bold runs.
        QTest::newRow("bold over a label") << "Click <LINK_mark>here</LINK_mark> now" << 0 << 14 << false << true
                                           << "<BOLD_mark>Click </BOLD_mark><LINK_mark>here</LINK_mark><BOLD_mark> now</BOLD_mark>";
        QTest::newRow("bold over an internal link") << Protected << 0 << 21 << false << true
                                                    << "<BOLD_mark>See </BOLD_mark><ILINK_mark>internal link</ILINK_mark>"
                                                       "<BOLD_mark> too</BOLD_mark>";
        // The selection 0-5 counts as bold even though its middle is a link label, so MakeBold
        // takes bold off the text around the label.
        QTest::newRow("bold around a label is bold throughout")
            << "<BOLD_mark>a </BOLD_mark><LINK_mark>b</LINK_mark><BOLD_mark> c</BOLD_mark>" << 0 << 5 << true << false
            << "a <LINK_mark>b</LINK_mark> c";
    }

    void bold()
    {
        QFETCH(QString, marked);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, boldBefore);
        QFETCH(bool, boldAfter);
        QFETCH(QString, expected);
        show(marked);
        select(from, to);
        QCOMPARE(box->SelBold(), boldBefore);
        QSignalSpy changes(box, &QTextEdit::textChanged);
        QCOMPARE(box->MakeBold(), std::optional<bool>(boldAfter));
        QCOMPARE(box->MarkedText(), expected);
        QCOMPARE(box->SelBold(), boldAfter);
        // MakeBold must emit textChanged at least once.
        QVERIFY(!changes.isEmpty());
    }

    void boldAtCaretAppliesToTyping()
    {
        show(QStringLiteral("ab"));
        select(1, 1);
        // With no selection, MakeBold returns true and applies to the text typed next, which forms
        // its own bold run between a and b.
        QCOMPARE(box->MakeBold(), std::optional<bool>(true));
        QVERIFY(box->SelBold());
        QTest::keyClicks(box, QStringLiteral("XY"));
        QCOMPARE(box->MarkedText(), QStringLiteral("a<BOLD_mark>XY</BOLD_mark>b"));
    }

    void boldInLockedBox()
    {
        show(QStringLiteral("Press OK"));
        // A locked box answers MakeBold with nullopt, emits no textChanged, and ignores typing.
        box->SetLocked(true);
        select(6, 8);
        QSignalSpy changes(box, &QTextEdit::textChanged);
        QCOMPARE(box->MakeBold(), std::nullopt);
        QCOMPARE(box->MarkedText(), QStringLiteral("Press OK"));
        QVERIFY(changes.isEmpty());
        QTest::keyClicks(box, QStringLiteral("zz"));
        QCOMPARE(box->MarkedText(), QStringLiteral("Press OK"));
    }

    void fillingIsNoUndoStep()
    {
        show(QStringLiteral("Press <BOLD_mark>OK</BOLD_mark>"));
        // SetMarkedText leaves no undo step, so two undos after typing x return to the filled text
        // and never empty the box.
        QVERIFY(!box->document()->isUndoAvailable());
        select(0, 0);
        QTest::keyClicks(box, QStringLiteral("x"));
        box->undo();
        box->undo();
        QCOMPARE(box->MarkedText(), QStringLiteral("Press <BOLD_mark>OK</BOLD_mark>"));
    }
};

QTEST_MAIN(tst_textbox)
#include "tst_textbox.moc"
