/*
 * Writes the row and column counts, caption, border and header flags from the form into the
 * caller's table on Insert. Count reads the counts leniently from the text fields, and Cancel
 * leaves the table as it was.
 */
#include "editor/frmTable.h"

#include "editor/cDesignTable.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

frmTable::frmTable(QWidget *owner)
    : EditorDialog(owner)
{
    setupUi(this);
    connect(cmdInsert, &QPushButton::clicked, this, &frmTable::cmdInsert_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTable::cmdCancel_Click);
}

void frmTable::Element(cDesignTable &table)
{
    m_table = &table;
}

// The controls start with the form's own values each time.
void frmTable::Form_Load()
{
}

qint16 frmTable::Count(const QString &text)
{
    // Reads only a leading number after any blanks, with an optional sign and decimals, and
    // ignores the rest. For example, " 12.5 rows" gives 12.5, which rounds to 12; "-3" clamps to
    // 0; "abc" gives 0; "99999" clamps to 32767.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    // Rounding to nearest, the default mode, takes a half to the even neighbour.
    const double count = std::nearbyint(match.captured(1).toDouble());
    return qint16(std::clamp(count, 0.0, double(std::numeric_limits<qint16>::max())));
}

void frmTable::cmdInsert_Click()
{
    // With no table set, Insert only confirms.
    if (m_table) {
        m_table->setRowNum(Count(txtRows->text()));
        m_table->setColumnNum(Count(txtColumns->text()));
        m_table->setDescription(txtDescription->text());
        m_table->setBorder(chkBorder->isChecked());
        m_table->setHeader(chkHeader->isChecked());
    }
    confirm();
}

void frmTable::cmdCancel_Click()
{
    reject();
}
