/*
 * Edits the caller's cBook's title, author, version, date and time, and reports through the
 * caller's cOKorCancel whether any value changed. firstShown widens the text column to fit the
 * current values and places the dialog, then fills the boxes. Insert refuses empty fields and a
 * title that CheckMarkupChars rejects, writes only when something differs, and closes the dialog.
 */
#include "Author/frmBookProperties.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/ui/FormPlacement.h"
#include "store/cBook.h"
#include "store/cOKorCancel.h"
#include "store/mCommon.h"

#include <QFontMetrics>
#include <QScreen>

frmBookProperties::frmBookProperties(QWidget *owner)
    : FirstShowDialog(owner)
{
    setupUi(this);
    connect(cmdInsert, &QPushButton::clicked, this, &frmBookProperties::cmdInsert_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBookProperties::cmdCancel_Click);
}

void frmBookProperties::BookProperties(cBook &book)
{
    m_book = &book;
}

void frmBookProperties::OKorCancel(cOKorCancel &answer)
{
    m_answer = &answer;
}

void frmBookProperties::firstShown()
{
    Form_Load();
    Form_Activate();
}

void frmBookProperties::Form_Load()
{
    if (m_book)
        FitBoxes({m_book->Title(), m_book->Author(), m_book->Version(), m_book->BookDate(), m_book->BookTime()});
    // adjustSize runs after FitBoxes, so the dialog grows with the widened column before it is
    // placed.
    adjustSize();
    FormPlacement::placeOver(*this, parentWidget(), 0.25, 1.0 / 3);
}

// The boxes share one column: it widens to show the longest value whole,
// but never past the main window (or the screen without one).
void frmBookProperties::FitBoxes(const QStringList &values)
{
    const QFontMetrics metrics(txtAuthor->font());
    int widest = 0;
    for (const QString &value : values)
        widest = qMax(widest, metrics.horizontalAdvance(value));
    // A box's size hint is room for 17 "x" plus its frame, margins and cursor.
    const int margins = txtAuthor->sizeHint().width() - metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 2;
    const int room = parentWidget() ? parentWidget()->width() : screen()->availableGeometry().width();
    const int designed = txtAuthor->minimumWidth();
    // Example: with designed 200, widest value 350, margins 12, room 800 and label 60, the upper
    // bound is max(200, 680)=680, so the box gets 362; a 900-pixel value stops at 680. qMax keeps
    // the upper bound at or above designed, as qBound needs.
    txtAuthor->setMinimumWidth(qBound(designed, widest + margins, qMax(designed, room - Label1->sizeHint().width() * 2)));
}

void frmBookProperties::Form_Activate()
{
    if (m_book) {
        txtTitle->setText(m_book->Title());
        txtAuthor->setText(m_book->Author());
        txtVersion->setText(m_book->Version());
        txtDate->setText(m_book->BookDate());
        txtTime->setText(m_book->BookTime());
    }
    txtTitle->setFocus();
}

void frmBookProperties::cmdCancel_Click()
{
    if (m_answer)
        m_answer->setChange(false);
    reject();
}

void frmBookProperties::cmdInsert_Click()
{
    const QStringList texts{txtTitle->text(), txtAuthor->text(), txtVersion->text(), txtDate->text(), txtTime->text()};
    // texts[0] is the title; IsEmptyTitle catches a title that the empty check lets through.
    if (texts.contains(QString()) || mCommon::IsEmptyTitle(texts[0])) {
        if (m_answer)
            m_answer->setChange(false);
        dialogs().msgBox(QStringLiteral("All fields have to be filled!"), Dialogs::OKOnly);
        return;
    }
    // A rejected title returns with the dialog open and Change left as it was.
    if (!mCommon::CheckMarkupChars(texts[0], QStringLiteral("Book title")))
        return;
    if (m_book && m_answer) {
        const QStringList old{m_book->Title(), m_book->Author(), m_book->Version(), m_book->BookDate(), m_book->BookTime()};
        // Change becomes true only when at least one of the five values differs from the book's,
        // and an unchanged OK writes nothing.
        m_answer->setChange(texts != old);
        if (texts != old) {
            m_book->setTitle(texts[0]);
            m_book->setAuthor(texts[1]);
            m_book->setVersion(texts[2]);
            m_book->setBookDate(texts[3]);
            m_book->setBookTime(texts[4]);
        }
    }
    accept();
}
