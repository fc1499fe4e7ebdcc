#pragma once

#include <QLabel>
#include <QVariant>

// An invisible label of the bilingual view that marks where a table, a row
// or a cell begins or ends among the box pairs; its caption names the mark
// ("table", "row", "cell", "endcell", "endrow", "endtable"), a row's Tag its
// number of cells.
class MarkerLabel : public QLabel
{
    Q_OBJECT

public:
    MarkerLabel(const QString &caption, QWidget *parent);

    QVariant Tag;
};
