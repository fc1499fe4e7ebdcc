/*
 * Creates the marker label hidden, so it never appears among the box pairs.
 */
#include "Translator/MarkerLabel.h"

MarkerLabel::MarkerLabel(const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
{
    hide();
}
