#pragma once

#include <QPointer>

class QObject;
class QWidget;

// Moves filter's watch from the widget it watches to target; false when it
// already watches target.
bool watchWidget(QObject &filter, QPointer<QWidget> &watched, QWidget *target);
