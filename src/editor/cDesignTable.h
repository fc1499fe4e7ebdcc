#pragma once

#include <QString>
#include <QtGlobal>

// The values of a new table as the table dialog hands them to the element
// toolbar.
class cDesignTable
{
public:
    // The header row included.
    qint16 RowNum() const { return m_rowNum; }
    void setRowNum(qint16 rows) { m_rowNum = rows; }
    qint16 ColumnNum() const { return m_columnNum; }
    void setColumnNum(qint16 columns) { m_columnNum = columns; }
    // The caption.
    QString Description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    bool Border() const { return m_border; }
    void setBorder(bool border) { m_border = border; }
    // The first row is a header row.
    bool Header() const { return m_header; }
    void setHeader(bool header) { m_header = header; }

private:
    qint16 m_rowNum = 0;
    qint16 m_columnNum = 0;
    QString m_description;
    bool m_border = true;
    bool m_header = true;
};
