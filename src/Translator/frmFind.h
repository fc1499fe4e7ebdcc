#pragma once

#include "Translator/ui_frmFind.h"

#include <QDialog>
#include <QList>

class TextBox;

namespace translator {

// Find in the boxes of one pane: from the caret of the start box (after its
// selection) through the following boxes, round to the first and back to
// the start box, where the text before the caret is searched last. Each hit
// stays selected in its box and the next search goes on after it.
class frmFind : public QDialog, private Ui::frmFind
{
    Q_OBJECT

public:
    explicit frmFind(QWidget *owner = nullptr);

    // The boxes searched (numbered from 1).
    void RTFArray(const QList<TextBox *> &boxes) { m_boxes = boxes; }
    // The number of the box where the next search starts.
    void StartBox(int box) { m_startBox = box; }
    int StartBox() const { return m_startBox; }
    // Puts the text into the search field, selected whole.
    void InitString(const QString &text);

signals:
    // A hit was selected in the box.
    void BoxFound(TextBox *box);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void cmdFind_Click();
    void cmdCancel_Click();
    void txtString_Change(const QString &text);

private:
    void FindNext();
    // Searches box for the text between from and to; selects a hit.
    bool findIn(TextBox *box, int from, int to);

    QList<TextBox *> m_boxes;
    int m_startBox = 1;
};

} // namespace translator
