#pragma once

#include "editor/EditorDialog.h"
#include "ui_frmTable.h"

class cDesignTable;

// Asks for the size, header row, border and caption of a new table. Closed
// by Insert the answer box holds true and the table the values; closed any
// other way the box holds false and the table is untouched.
class frmTable : public EditorDialog, private Ui::frmTable
{
    Q_OBJECT

public:
    explicit frmTable(QWidget *owner = nullptr);

    // The caller's table, filled by Insert; set before the modal showing,
    // then OKorCancel.
    void Element(cDesignTable &table);

    // The whole number a count box's text starts with: leading blanks, a
    // sign and a decimal point allowed, a half rounded to the even
    // neighbour. No number, or a negative one, gives 0; counts stop at the
    // largest the table holds.
    static qint16 Count(const QString &text);

protected:
    void Form_Load() override;

private slots:
    void cmdInsert_Click();
    void cmdCancel_Click();

private:
    cDesignTable *m_table = nullptr;
};
